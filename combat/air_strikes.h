// Air strikes: a sortie's aircraft arrives over its target, chooses what to attack, spots the
// ground round it, takes air-defence and ground fire, then fights an enemy aircraft or bombs;
// afterwards the sortie returns to alert, is aborted or is used up.
#pragma once

#include "toolbox/geometry.h"

struct AirSortieRecord;
struct UnitRecord;
struct WeaponRecord;

// Damage points of the air strike under way.
extern int g_strikeDamage;
// The position of the unit a bomb flashed last.
extern PackedPoint g_bombFlashPoint;

// Cumulative percentages of the three lighter outcomes of a hit on a strike aircraft, by the
// air-defence weapon's row (AAWP word 13, 0..3).
inline constexpr int AIRCRAFT_HIT_THRESHOLDS[4][3] = {
    {75, 90, 95}, {65, 85, 90}, {50, 80, 90}, {35, 65, 80}};

// The sortie attacks its target.
void RunAirStrike(int force, AirSortieRecord* sortie);
// The sortie's mission ends early and the sortie returns to alert (null: nothing).
void EndAirMission(AirSortieRecord* sortie);
// 0, 1 or 2: damage points 2, 3 or 5 to a strike aircraft the weapon hit; 3 shoots it down.
int AircraftHitOutcome(const WeaponRecord* weapon);
// The sortie leaves its force's list and is freed.
void DeleteAirSortie(AirSortieRecord* sortie);
// The temporary aircraft unit of a strike over the sortie's target; null when none could be made.
UnitRecord* NewStrikeAircraft(int force, AirSortieRecord* sortie);
// Frees the strike aircraft after every link to it (targets, missiles aimed at it) is cut.
void FreeStrikeAircraft(UnitRecord* aircraft);
// What the aircraft attacks: an enemy aircraft near the target, else the nearest enemy ground
// unit outside smoke; the sortie's target and aim and the aircraft move onto it.
UnitRecord* ChooseStrikeTarget(UnitRecord* aircraft, AirSortieRecord* sortie);
// The aircraft spots the ground round it and takes fire; 1 when it is still flying.
int AircraftArrival(UnitRecord* aircraft);
// 1 when the firer's fire-control restrictions let it engage the target.
int AirTargetAllowed(const UnitRecord* firer, const UnitRecord* target);
// % chance that the firer gets a shot at the aircraft (0 when it cannot).
int AircraftExposure(const UnitRecord* firer, const UnitRecord* aircraft);
// The bombs fall round the target and hit units and bridges within the bomb radius.
void DropBombs(int force, AirSortieRecord* sortie, int applyLossesNow);
// The aim point of the bombs, dispersed by the aircraft's damage.
void DisperseBombAim(AirSortieRecord* sortie);
void ApplyBombEffects(AirSortieRecord* sortie, int applyLossesNow);
// 1 when the unit was affected.
int BombEffectOnUnit(AirSortieRecord* sortie, UnitRecord* unit);
