// Units leaving the map: after every combat phase and run-out minute, every placed unit outside
// the map leaves play for good and may count toward its force's exit goal.
#include <cstdio>

#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "opponent/opfor_tasks.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/unit_operations.h"
#include "setup/seat.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTextUnitsExited = 7502;
constexpr int kExitFlashes = 6;
constexpr int kExitSideNorth = 0;
constexpr int kExitSideEast = 2;
constexpr int kExitSideSouth = 4;
constexpr int kExitSideWest = 6;
constexpr int kExitSideAny = 8;
constexpr int kReturnTopV = 40;
constexpr int kReturnBottomV = 300;
constexpr int kReturnShiftH = 720;

// Leaving is measured against the playable map inside its margin, the same rectangle movement
// stops at and move orders are clamped to (right and bottom edges excluded); a unit standing in
// the margin of the whole map rectangle would otherwise never leave.
bool OutsideMap(PackedPoint p) {
  return PointInRect(p, g_mapInnerRect) == 0;
}

bool LeftThroughSide(const UnitRecord* unit, int side) {
  const ShortRect& r = g_mapInnerRect;
  const PackedPoint p = unit->position;
  switch (side) {
    case kExitSideNorth:
      return p.v <= r.top;
    case kExitSideEast:
      return p.h >= r.right;
    case kExitSideSouth:
      return p.v >= r.bottom;
    case kExitSideWest:
      return p.h <= r.left;
    case kExitSideAny:
      return true;
    default:
      return false;
  }
}

bool ExitCredited(const UnitRecord* unit) {
  if (g_forces[FORCE_BLUE].missionType == 0 || g_forces[FORCE_RED].missionType == 0) return true;
  const ForceRecord& force = g_forces[unit->force];
  return force.exitSideRule != 0 && LeftThroughSide(unit, force.exitSide);
}

bool PlayersTold(int force) {
  if (force == g_orderingForce || g_replayState != 0) return true;
  return (g_gameMode & MODE_NETWORK) != 0 && (g_ownPin == 0 || g_ownPin == PIN_OBSERVER_SEAT);
}

// One walk over the force's list; *released is set when a leaving unit set down its cargo or
// loads, which then stand outside the map too.
int WalkForceUnitsLeaving(int force, bool* released) {
  int count = 0;
  UnitRecord* next = nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = next) {
    next = u->next;
    if (u->state == UNIT_OFF_MAP || !OutsideMap(u->position)) continue;
    if (g_computerOpponent && u->force == g_computerForce &&
        (u->classFlags & CLASS_AIRCRAFT) != 0) {
      ReturnHelicopterToMap(u);
      continue;
    }
    if ((u->carryState & CARRY_CARRYING) != 0 &&
        RunUnitOperation(UNIT_OP_UNLOAD, u, nullptr, UnitOpFrom::kOwnPlayer) != 0)
      *released = true;
    if ((u->carryState & CARRY_TOWING) != 0 && ReleaseTowAsPlayer(u) != 0) *released = true;
    count += u->elements;
    ExitUnitFromMap(u);
  }
  return count;
}

}  // namespace

void RemoveUnitsLeavingMap() {
  CombatPresenter& presenter = *g_combatPresenter;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    const int n = RemoveForceUnitsLeavingMap(force);
    if (n <= 0 || !PlayersTold(force)) continue;
    char text[300] = {};
    std::snprintf(text, sizeof text, "%d ", n);
    AppendForceColourName(text, force);
    char tail[256] = {};
    LoadText(tail, kTextUnitsExited, 0);
    AppendText(text, tail);
    presenter.PlaySound(kSoundNews);
    presenter.ShowFlashingMessage(text, kExitFlashes);
  }
}

int RemoveForceUnitsLeavingMap(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  bool released = false;
  int count = WalkForceUnitsLeaving(force, &released);
  if (released) {
    bool again = false;
    count += WalkForceUnitsLeaving(force, &again);
  }
  return count;
}

void ExitUnitFromMap(UnitRecord* unit) {
  if (unit == nullptr) return;
  if (ExitCredited(unit)) AddUnitValue(1, unit, unit->elements);
  g_combatPresenter->InvalidateMapArea(unit->symbolRect);
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->typeId == unit->typeId && t->force == unit->force) {
      t->elementsExited = static_cast<std::int16_t>(t->elementsExited + unit->elements);
      break;
    }
  }
  RemoveUnitFromPlay(unit, 1);
  g_combatPresenter->RedrawMap();
}

void ReturnHelicopterToMap(UnitRecord* unit) {
  if (unit == nullptr) return;
  UnitRecord* lead = nullptr;
  for (TaskGroup* g = g_forces[g_computerForce].groups; g != nullptr && lead == nullptr;
       g = g->next) {
    if (GroupHoldsFixedPosition(g) == 0) lead = FindTaskLeadUnit(unit->force, g);
  }
  PackedPoint target = unit->position;
  if (lead != nullptr) {
    target = lead->position;
  } else {
    if (target.v < kReturnTopV) target.v = kReturnTopV;
    if (target.v > kReturnBottomV) target.v = kReturnBottomV;
    target.h = static_cast<std::int16_t>(target.h + kReturnShiftH);
  }
  unit->orderCount = 0;
  AddMoveOrder(1, unit, ORDER_MOVE, target, 0);
}
