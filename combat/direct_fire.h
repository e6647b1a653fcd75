// The direct-fire segment of a 15-second step: every unit in play gets one fire opportunity,
// spots the enemies it can see, chooses a target by its priorities or by default, chooses the
// weapon slot or slots to fire and fires.
#pragma once

#include "combat/line_of_sight.h"
#include "gamedata/units.h"

struct WeaponRecord;

// The working record of one unit's turn.
struct FireChoice {
  int candidateCount;
  int element;
  int useCarriedTeam;
  int score[WEAPON_SLOTS];
  const WeaponRecord* weapon[WEAPON_SLOTS];
};

void RunFireSegment();
void RunFireRounds();
void FireUnit(UnitRecord* unit);
// Fills g_fireCandidates and returns the count (recon units spot as snipers).
int SpotTargets(UnitRecord* unit);
int SpotTargetsSniper(UnitRecord* unit);
int SpottingShownToViewer(const UnitRecord* spotter, const UnitRecord* target);
UnitRecord* ChooseTargetBySop(UnitRecord* unit, FireChoice* choice);
UnitRecord* ChooseTargetDefault(UnitRecord* unit, FireChoice* choice);
int BestWeaponSlot(const UnitRecord* unit, const FireChoice* choice);
// Hit % (> 0) when the weapon in the slot can engage the target, else 0.
int WeaponEngageScore(int thermalOnly, int slot, const WeaponRecord* weapon, UnitRecord* firer,
                      UnitRecord* target);
int InFixedMountArc(const UnitRecord* firer, const UnitRecord* target);
// Set when the user asks to quit, or to step a replay, during the segment.
bool FireRoundsInterrupted();
