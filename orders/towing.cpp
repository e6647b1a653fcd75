/*
 * Decides whether one unit may tow another and makes the link between them. CheckTowCandidate only
 * tests and returns a refusal, while AttachTowedUnit changes both units and repeats none of those
 * tests except the one for the same unit, so the check belongs before it. The link is the towed
 * unit's tower pointer together with its CARRY_TOWED bit.
 */
#include "orders/towing.h"

#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/carry_links.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

void AttachTowedUnit(UnitRecord* tower, UnitRecord* towed) {
  if (tower == nullptr || towed == nullptr || tower == towed) return;
  // Cargo and fire mission are dealt with before the unit is taken off the map.
  if ((towed->carryState & CARRY_CARRYING) != 0) UnloadAllCargo(towed, 0);
  if ((towed->carryState & CARRY_FIRING_ARTILLERY) != 0) {
    EndArtilleryMission(towed->artilleryRecord);
  }
  TakeUnitOffMap(towed, 0, 1);
  towed->carryState |= CARRY_TOWED;
  towed->tower = tower;
  NoteUnitLinked();
  towed->pin = tower->pin;
  // The battery record carries its own PIN, which must follow the unit's or the two would answer
  // to different seats.
  if (towed->artilleryRecord != nullptr) towed->artilleryRecord->pin = tower->pin;
  towed->group = tower->group;
  tower->carryState |= CARRY_TOWING;
}

namespace {

constexpr int kCannotBeTowed = 7550;
constexpr int kTooHeavy = 7551;
constexpr int kNeedsNoTow = 7552;
constexpr int kTowingAllItCan = 7554;
constexpr int kTooManyMore = 7555;
constexpr int kTowerTowing = 7556;
constexpr int kTooFarAway = 8061;

// The elements towed by the tower, over every force.
int TowedElements(const UnitRecord* tower) {
  int sum = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->tower == tower && (u->carryState & CARRY_TOWED) != 0) sum += u->elements;
    }
  }
  return sum;
}

}  // namespace

// The order of the tests decides which refusal is given when several apply. Neither pointer may be
// null.
int CheckTowCandidate(UnitRecord* tower, UnitRecord* picked) {
  if (picked == tower) return TOW_SELF;
  const UnitTypeRecord* type = UnitTypeOf(picked->typeId);
  const UnitTypeRecord* towerType = UnitTypeOf(tower->typeId);
  if (type == nullptr || type->towable == 0) return kCannotBeTowed;
  if ((picked->flags2 & FLAGS2_IMMOBILIZED) == 0 && (type->typeFlags6 & TYPE6_NEEDS_TOWER) == 0) {
    return kNeedsNoTow;
  }
  // The distance limit is waived on turn 0 and with the umpire's tools.
  if (g_umpireTools == 0 && g_turn != 0) {
    const int dh = picked->position.h - tower->position.h;
    const int dv = picked->position.v - tower->position.v;
    if (dh * dh + dv * dv > g_sqRange200) return kTooFarAway;
  }
  if (towerType == nullptr || towerType->towCapacityKg < type->weightKg) return kTooHeavy;
  const int towed = TowedElements(tower);
  // Each element of the tower tows one element.
  if (towed >= tower->elements) return kTowingAllItCan;
  // With a tower of 4 elements and 3 already towed, a unit of 1 fits, but a unit of 2 makes 5 and
  // is refused.
  if (towed + picked->elements > tower->elements) return kTooManyMore;
  // A unit that is towing cannot be towed itself, which prevents chains.
  if ((picked->carryState & CARRY_TOWING) != 0) return kTowerTowing;
  return 0;
}
