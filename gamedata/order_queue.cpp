/*
 * Keeps each unit's order queue: two ways to append and one to drop the front order. An order is
 * first checked against the unit and the room left, then written behind the last one. Only an
 * order that lands in first place is acted on at once, by handing the unit to the step hook.
 * Dropping the front order moves the others up and prepares the unit for a move that comes next.
 */
#include "gamedata/order_queue.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"

namespace {

bool IsMove(int kind) {
  return kind >= 0 && kind <= ORDER_MOVE_REVERSE;
}

bool ComputerPlays(const UnitRecord* unit) {
  return g_computerOpponent != 0 && unit->force == g_computerForce;
}

// A full queue drops the order; a player ordering by hand hears a click.
bool QueueFull(const UnitRecord* unit) {
  if (unit->orderCount < MAX_ORDERS) return false;
  // The computer's orders, and those given outside the orders phase, are dropped silently.
  if (g_ordersPhaseRunning && !ComputerPlays(unit)) g_combatPresenter->PlayClickSound();
  return true;
}

}  // namespace

bool UnitMayTakeOrder(UnitRecord* unit, int kind) {
  switch (kind) {
    case ORDER_POP_SMOKE:
    case ORDER_HALT:
      return (unit->classFlags & CLASS_AIRCRAFT) == 0;
    case ORDER_BUILD_MINEFIELD:
      return IsMineDispenserType(unit->typeId);
    case ORDER_DEPLOY_BRIDGE:
    case ORDER_RECOVER_BRIDGE:
      return IsBridgeLayerType(unit->typeId);
    case ORDER_LINE_CHARGE: {
      int found = 0;
      FindMineClearingCharge(unit, nullptr, &found, nullptr, nullptr, nullptr);
      return found != 0;
    }
    case ORDER_BREACH_OBSTACLE: {
      // The attachment class is a bit field that starts at bit 2, so the shift turns it into a
      // plain number; classes 1 to 6 may breach as infantry does.
      int attachment = (unit->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
      return (unit->classFlags & CLASS_INFANTRY) != 0 || (attachment >= 1 && attachment <= 6);
    }
    case ORDER_DISARM_BOMB:
      return (unit->classFlags2 & CLASS2_DISARMS_BOMBS) != 0;
    default:
      return true;
  }
}

void AddUnitOrder(UnitRecord* unit, int kind, int value, int h, int v) {
  if (unit == nullptr || !UnitMayTakeOrder(unit, kind) || QueueFull(unit)) return;
  // Orders are numbered from 1, with the current one in orders[1]. A full queue therefore uses
  // index MAX_ORDERS, and the QueueFull test above has to come first.
  const int k = unit->orderCount + 1;
  OrderEntry& e = unit->orders[k];
  e.kind = static_cast<uint8_t>(kind);
  // The order kind decides where the arguments go. Kinds 39 to 43 keep the value and a point, 44
  // keeps the point alone, and the others put the value in v: a wait of 30 seconds has v = 30.
  if (kind >= ORDER_BUILD_MINEFIELD && kind <= ORDER_BREACH_OBSTACLE) {
    e.param = static_cast<int16_t>(value);
    e.h = static_cast<int16_t>(h);
    e.v = static_cast<int16_t>(v);
  } else if (kind == ORDER_DISARM_BOMB) {
    e.h = static_cast<int16_t>(h);
    e.v = static_cast<int16_t>(v);
  } else {
    e.v = static_cast<int16_t>(value);
  }
  unit->orderCount = static_cast<uint8_t>(k);
  if (k == 1) g_ruleHooks.stepUnitOrder(unit);
}

void AddMoveOrder(int mayLeaveMap, UnitRecord* unit, int kind, PackedPoint point, int mode) {
  if (unit == nullptr || (unit->flags2 & FLAGS2_IMMOBILIZED) != 0) return;
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  if (type == nullptr || type->speed == 0.0f) return;
  // The offset is added before the map test, so it is the shifted point that is kept on the map.
  if ((unit->flags2 & FLAGS2_FORMATION_OFFSET) != 0) {
    point.v = static_cast<int16_t>(point.v + unit->formationOffsetV);
    point.h = static_cast<int16_t>(point.h + unit->formationOffsetH);
  }
  // The computer's units are held to the map even when the caller allows leaving it.
  if ((mayLeaveMap == 0 || ComputerPlays(unit)) && !PointInRect(point, g_mapInnerRect)) {
    // The force's exit side stays open; an exit side of 8 (any) opens none.
    const ShortRect& r = g_mapInnerRect;
    // Sides count 0 top, 2 right, 4 bottom and 6 left. With a left edge of 10, a point at 4 moves
    // to 12 unless the exit side is 6. A force outside the table gets -1, which closes all four.
    const int exitSide = unit->force < FORCE_SLOTS ? g_forces[unit->force].exitSide : -1;
    if (point.h <= r.left && exitSide != 6) point.h = static_cast<int16_t>(r.left + 2);
    if (point.v <= r.top && exitSide != 0) point.v = static_cast<int16_t>(r.top + 2);
    if (point.h >= r.right && exitSide != 2) point.h = static_cast<int16_t>(r.right - 2);
    if (point.v >= r.bottom && exitSide != 4) point.v = static_cast<int16_t>(r.bottom - 2);
  }
  if ((unit->classFlags & CLASS_AIRCRAFT) != 0 && (kind == ORDER_POP_SMOKE || kind == ORDER_HALT)) {
    return;
  }
  if (QueueFull(unit)) return;
  const int k = unit->orderCount + 1;
  OrderEntry& e = unit->orders[k];
  e.kind = static_cast<uint8_t>(kind);
  e.v = point.v;
  e.h = point.h;
  e.param = 0;
  e.mode = static_cast<uint8_t>(mode);
  unit->orderCount = static_cast<uint8_t>(k);
  // Behind other orders the move just waits; mode, clock and facing still belong to the order
  // being carried out.
  if (k != 1) return;
  unit->currentMoveMode() = static_cast<uint8_t>(mode);
  unit->nextActionTime = g_gameClock;
  if (!g_ordersPhaseRunning && kind == ORDER_MOVE) {
    unit->facing = static_cast<uint8_t>(DirectionSector(ORDER_MOVE, unit->position, point));
    g_combatPresenter->RefreshUnitSymbol(unit);
  }
  g_combatPresenter->DrawUnit(unit);
  g_ruleHooks.stepUnitOrder(unit);
}

UnitRecord* DropFirstOrder(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0) return unit;
  // The count is capped so that the shift never reads beyond orders[MAX_ORDERS]. With three
  // orders, 2 and 3 move to places 1 and 2 and the count becomes 2.
  const int n = unit->orderCount > MAX_ORDERS ? MAX_ORDERS : unit->orderCount;
  for (int k = 1; k < n; ++k) unit->orders[k] = unit->orders[k + 1];
  unit->orderCount = static_cast<uint8_t>(n - 1);
  if (unit->orderCount > 0 && IsMove(unit->orders[1].kind)) {
    const OrderEntry& first = unit->orders[1];
    // A landed helicopter or UAV has to leave the ground before its next order can move it.
    if ((unit->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0 &&
        unit->altitude == ALTITUDE_LANDED) {
      SetAltitudeState(unit, ALTITUDE_NOE);
    }
    unit->facing = static_cast<uint8_t>(
        DirectionSector(first.kind, unit->position, PackedPoint{first.v, first.h}));
    g_combatPresenter->RefreshUnitSymbol(unit);
  }
  // An empty queue puts the mode back to 0.
  unit->currentMoveMode() = unit->orderCount > 0 ? unit->orders[1].mode : 0;
  return unit;
}
