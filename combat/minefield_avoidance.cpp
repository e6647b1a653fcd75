#include "combat/minefield_avoidance.h"

#include "combat/fire_presenter.h"
#include "combat/minefields.h"
#include "combat/movement.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_moves.h"
#include "gamedata/units.h"
#include "opponent/task_routes.h"
#include "gamedata/game_globals.h"
#include "toolbox/random.h"
#include "toolbox/sound_ids.h"

namespace {

// A trace that did not close counts as this many steps when the two ways are compared.
constexpr int kUnclosedSteps = 20000;

bool Has(uint16_t flags, uint16_t bits) {
  return (flags & bits) != 0;
}

bool ComputerSide(const UnitRecord* unit) {
  return g_computerOpponent != 0 && unit->force == g_computerForce;
}

bool Crossing(const UnitRecord* unit) {
  return Has(unit->sop.word0, SOP_CROSS_MINES_NORMAL_SPEED) ||
         Has(unit->sop.word1, SOP_CROSS_MINES_BREACHING_SPEED);
}

// The computer does not skirt: it decides at random whether to cross at normal speed.
void ComputerDecidesToCross(UnitRecord* unit) {
  const int chance = Has(unit->classFlags, CLASS_INFANTRY) ? 50 : 15;
  if (Random(100) < chance) unit->sop.word0 |= SOP_CROSS_MINES_NORMAL_SPEED;
}

bool InKnownRegion(const UnitRecord* unit, PackedPoint p) {
  if (unit->force >= FORCE_SLOTS) return false;
  return PointInRegion(p, g_forces[unit->force].knownMinefieldRegion) != 0;
}

}  // namespace

void ReactToKnownMinefield(UnitRecord* unit) {
  if (unit == nullptr || Crossing(unit)) return;
  if (!HasKnownMinefieldAt(unit->force, unit->position)) {
    if (ComputerSide(unit))
      ComputerDecidesToCross(unit);
    else
      PlanDetourAroundMinefield(unit);
    return;
  }
  if (ComputerSide(unit)) {
    ComputerDecidesToCross(unit);
  } else if (!InKnownRegion(unit, unit->nextStepPoint)) {
    // Inside a known field only the cells the force has marked are walked.
    unit->orderCount = 0;
    unit->nextStepPoint = unit->position;
  }
}

void EnterUnknownMinefield(UnitRecord* unit) {
  if (unit == nullptr) return;
  int chance = 40;
  if (Has(unit->classFlags, CLASS_INFANTRY))
    chance = Has(unit->classFlags2, CLASS2_CLEARS_MINES) ? 95 : 60;
  if (Random(100) >= chance) return;
  Presenter().ScrollTo(unit->nextStepPoint);
  Presenter().PlaySound(kSoundClick);
  MinefieldDetected(unit, unit->nextStepPoint);
  ReactToKnownMinefield(unit);
}

void PlanDetourAroundMinefield(UnitRecord* unit) {
  if (unit == nullptr) return;
  PackedPoint exit{}, entry{};
  {
    // Without a crossing on the map there is no way round to trace: the unit takes its step.
    UnitRecord probe = *unit;
    probe.facing = uint8_t(DirectionSector(5, unit->position, unit->nextStepPoint));
    if (!FindMinefieldCrossing(&probe, &exit, &entry)) return;
  }
  int dir = 0;
  int a = TraceMinefieldEdge(unit, &dir, 0, &exit, 0);
  if (a == TRACE_NOT_CLOSED) a = kUnclosedSteps;
  int b = TraceMinefieldEdge(unit, &dir, 0, &exit, 1);
  if (b == TRACE_NOT_CLOSED) b = kUnclosedSteps;
  // The detour is given up when the second way fails, whatever the first way found: kept as
  // the game plays it, since replays depend on it.
  if (a != 0 && b == kUnclosedSteps) {
    unit->sop.word0 |= SOP_CROSS_MINES_NORMAL_SPEED;
    return;
  }
  TraceMinefieldEdge(unit, &dir, 1, &exit, a < b ? 0 : 1);
  FirePresenter& p = Presenter();
  p.RefreshUnitSymbol(unit);
  p.InvalidateFrame(unit);
  p.MoveUnitSymbol(unit, unit->position);
  p.InvalidateFrame(unit);
  if (ComputerSide(unit))
    SendUnitToTaskObjective(unit, exit, dir);
  else
    AddMoveOrder(0, unit, ORDER_MOVE, exit, 0);
}

int TraceMinefieldEdge(UnitRecord* unit, int* direction, int addOrders, PackedPoint* exitPoint,
                       int side) {
  unit->orderCount = 0;
  unit->facing = uint8_t(DirectionSector(5, unit->position, unit->nextStepPoint));
  PackedPoint exit{}, entry = unit->position;
  if (!FindMinefieldCrossing(unit, &exit, &entry)) return TRACE_NOT_CLOSED;
  if (exitPoint != nullptr) *exitPoint = exit;
  unit->position = entry;
  NoteUnitChanged(unit);
  int dir = unit->facing;
  PackedPoint cur = entry;
  for (int steps = 1; steps <= TRACE_LIMIT; ++steps) {
    int sideMined = 0, aheadMined = 0;
    PackedPoint ahead{};
    MinefieldEdgeProbe(unit->force, dir, cur, &sideMined, &aheadMined, &ahead, side);
    if (aheadMined) {
      dir = (dir + (side == 0 ? 1 : 7)) & 7;
    } else if (sideMined) {
      cur = ahead;
    } else {
      dir = (dir + (side == 0 ? 6 : 2)) & 7;
      cur = ahead;
      // The last entry of the queue is kept for the exit point: a belt with more corners than
      // the queue holds is still skirted to its far side, the corners beyond left out.
      if (addOrders && unit->orderCount < MAX_ORDERS - 1) AddMoveOrder(0, unit, ORDER_MOVE, cur, 0);
    }
    if (direction != nullptr) *direction = dir;
    if (DistanceUnits(exit, cur) < 2) return steps;
  }
  return TRACE_NOT_CLOSED;
}

void MinefieldEdgeProbe(int force, int direction, PackedPoint point, int* sideMined,
                        int* aheadMined, PackedPoint* aheadPoint, int side) {
  const PackedPoint ahead = StepPoint(point, direction & 7);
  const PackedPoint beside = StepPoint(point, (direction + (side == 0 ? 7 : 1)) & 7);
  if (aheadPoint != nullptr) *aheadPoint = ahead;
  if (sideMined != nullptr) *sideMined = HasKnownMinefieldAt(force, beside);
  if (aheadMined != nullptr) *aheadMined = HasKnownMinefieldAt(force, ahead);
}

int FindMinefieldCrossing(const UnitRecord* unit, PackedPoint* exitPoint, PackedPoint* entryPoint) {
  PackedPoint p = unit->position;
  PackedPoint entry = p;
  // The walk along the facing line ends at the map's edge when no known field lies on it.
  while (!HasKnownMinefieldAt(unit->force, p)) {
    if (!PointInRect(p, g_mapRect)) return 0;
    entry = p;
    p = StepPoint(p, unit->facing);
  }
  while (HasKnownMinefieldAt(unit->force, p)) p = StepPoint(p, unit->facing);
  if (entryPoint != nullptr) *entryPoint = entry;
  if (exitPoint != nullptr) *exitPoint = p;
  return 1;
}
