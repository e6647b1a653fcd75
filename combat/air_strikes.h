// Air strikes of the forces' sorties, and the damage the ground fire does to strike aircraft.
#pragma once

struct AirSortieRecord;
struct WeaponRecord;

// Damage points of the air strike under way.
extern int g_strikeDamage;

// The sortie attacks its target.
void RunAirStrike(int force, AirSortieRecord* sortie);
// The sortie's mission ends.
void EndAirMission(AirSortieRecord* sortie);
// 0, 1 or 2: damage points 2, 3 or 5 to a strike aircraft the weapon hit; any other value kills.
int AircraftHitOutcome(const WeaponRecord* weapon);
