// Air strikes: the damage the ground fire does to the strike aircraft under way.
#pragma once

struct WeaponRecord;

// Damage points of the air strike under way.
extern int g_strikeDamage;

// 0, 1 or 2: damage points 2, 3 or 5 to a strike aircraft the weapon hit; any other value kills.
int AircraftHitOutcome(const WeaponRecord* weapon);
