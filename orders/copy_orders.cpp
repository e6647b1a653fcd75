#include "orders/copy_orders.h"

#include "gamedata/game_globals.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/unit_orders.h"
#include "orders/unit_organisation.h"

namespace {

OrderEntry& Header() {
  return g_copiedOrders.slots[0];
}

bool MayBreach(const UnitRecord* u) {
  const int item = (u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
  return (u->classFlags & CLASS_INFANTRY) != 0 || (item >= 1 && item <= 6);
}

bool CarriesLineCharge(const UnitRecord* u) {
  const UnitTypeRecord* type = UnitTypeOf(u->typeId);
  return type != nullptr && (type->typeFlags6 & TYPE6_MINE_CLEARING_VEHICLE) != 0;
}

void PasteEntry(UnitRecord* unit, const OrderEntry& e) {
  switch (e.kind) {
    case ORDER_MOVE:
    case ORDER_MOVE_REVERSE:
      if (PredictQueueEndOf(unit).posture > POSTURE_MOVING) {
        AddUnitOrder(unit, ORDER_POSTURE_MOVING, 0, 0, 0);
      }
      // Clamped inside the map's edges: a pasted route never takes a unit off the map. Only
      // waypoints given in the orders window carry a mode byte; a pasted one carries none.
      AddMoveOrder(0, unit, e.kind, PackedPoint{e.v, e.h}, 0);
      break;
    case ORDER_BUILD_MINEFIELD:
    case ORDER_DEPLOY_BRIDGE:
    case ORDER_RECOVER_BRIDGE:
    case ORDER_DISARM_BOMB:
      break;  // one engineer's work at one site
    case ORDER_LINE_CHARGE:
      // Only a type that carries a line charge itself takes one: a charge on a towed load
      // belongs to the unit that was given it. The order's own rule still checks the charge.
      if (CarriesLineCharge(unit)) AddUnitOrder(unit, e.kind, e.param, e.h, e.v);
      break;
    case ORDER_BREACH_OBSTACLE:
      if (MayBreach(unit)) AddUnitOrder(unit, e.kind, e.param, e.h, e.v);
      break;
    default:
      AddUnitOrder(unit, e.kind, e.v, 0, 0);
      break;
  }
}

}  // namespace

int CopiedOrdersForce() {
  return Header().v;
}

int CopiedOrdersCount() {
  const int n = Header().h;
  return n < 0 ? 0 : (n > MAX_ORDERS ? MAX_ORDERS : n);
}

bool ExcludedFromCopy(const UnitRecord* unit) {
  return unit == nullptr || unit->typeId <= LAST_MARKER_KIND ||
         (unit->classFlags & CLASS_ITEM) != 0;
}

void CopyOrdersFromUnit(UnitRecord* unit) {
  if (ExcludedFromCopy(unit)) return;
  const int count = unit->orderCount < MAX_ORDERS ? unit->orderCount : MAX_ORDERS;
  Header().v = unit->force;
  Header().h = static_cast<int16_t>(count);
  for (int k = 1; k <= count; ++k) g_copiedOrders.slots[k] = unit->orders[k];
}

void CopySopFromUnit(UnitRecord* unit) {
  if (ExcludedFromCopy(unit)) return;
  g_copiedSop = unit->sop;
}

int PasteCopiedOrders(UnitRecord* unit, int append) {
  if (ExcludedFromCopy(unit) || !MayCommandUnitPin(unit)) return 0;
  if (unit->force != CopiedOrdersForce()) return 0;
  const int count = CopiedOrdersCount();
  if (count == 0 || !append) {
    ClearAllOrders(unit);
    unit->orders[1] = OrderEntry{};
    if (count == 0) return 1;
  }
  // Copied before the loop: the unit's own queue may be the source.
  CopiedOrders copy = g_copiedOrders;
  for (int k = 1; k <= count; ++k) PasteEntry(unit, copy.slots[k]);
  return 1;
}
