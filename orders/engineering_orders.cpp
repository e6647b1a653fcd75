/*
 * Turns a picked map point into engineering entries in a unit's queue. Line charges, breaching and
 * bridge recovery look up the object under the point and require the queued route to end close
 * enough to it, while site work adds its own approach move. AddUnitOrder may refuse an entry, so
 * success is read from the growth of the queue.
 */
#include "orders/engineering_orders.h"

#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/unit_orders.h"

namespace {

// Measures from the last waypoint, not from where the unit is now, so work can be queued behind a
// move. Both sides are squared, which avoids a root: offsets of 30 and 40 give 2500.
bool Within(const UnitRecord* unit, PackedPoint target, std::int32_t sqRange) {
  const PackedPoint from = LastWaypoint(unit);
  const int dh = target.h - from.h;
  const int dv = target.v - from.v;
  return dh * dh + dv * dv <= sqRange;
}

int QueueTargetWork(UnitRecord* unit, int kind, int value, PackedPoint target,
                    std::int32_t sqRange) {
  if (!Within(unit, target, sqRange)) return ENGINEER_TOO_FAR;
  if (FreeOrderEntries(unit) < 1) return ENGINEER_NO_ROOM;
  const int before = unit->orderCount;
  AddUnitOrder(unit, kind, value, target.h, target.v);
  return unit->orderCount > before ? ENGINEER_QUEUED : ENGINEER_NO_TARGET;
}

}  // namespace

// A count above MAX_ORDERS is treated as full, so the result is never negative.
int FreeOrderEntries(const UnitRecord* unit) {
  const int used = unit->orderCount < MAX_ORDERS ? unit->orderCount : MAX_ORDERS;
  return MAX_ORDERS - used;
}

int SiteEntriesNeeded(const UnitRecord* unit) {
  return PredictQueueEndOf(unit).posture != POSTURE_MOVING ? 3 : 2;
}

int QueueSiteWork(UnitRecord* unit, int kind, int value, PackedPoint site, int mode) {
  // Checked before anything is added: with 2 entries free and a queue that does not end moving, 3
  // are needed and the queue stays unchanged.
  if (FreeOrderEntries(unit) < SiteEntriesNeeded(unit)) return ENGINEER_NO_ROOM;
  if (PredictQueueEndOf(unit).posture != POSTURE_MOVING) {
    AddUnitOrder(unit, ORDER_POSTURE_MOVING, 0, 0, 0);
  }
  AddMoveOrder(0, unit, ORDER_MOVE, site, mode);
  // Counted after the approach move, so that only the work entry decides the result.
  const int before = unit->orderCount;
  AddUnitOrder(unit, kind, value, site.h, site.v);
  return unit->orderCount > before ? ENGINEER_QUEUED : ENGINEER_NO_TARGET;
}

int QueueLineCharge(UnitRecord* unit, PackedPoint point) {
  bool tooFar = false;
  for (MinefieldRecord* f = g_minefields; f != nullptr; f = f->next) {
    if (!PointInRect(point, f->markerRect)) continue;
    const int r = QueueTargetWork(unit, ORDER_LINE_CHARGE, f->kind, f->location, g_sqRange150);
    // Any answer except too far is final, a full queue included. Only a minefield out of reach
    // lets the search go on to obstacles.
    if (r != ENGINEER_TOO_FAR) return r;
    tooFar = true;
    break;
  }
  int result = ENGINEER_NO_TARGET;
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (!PointInRect(point, o->rect)) continue;
    result = QueueTargetWork(unit, ORDER_LINE_CHARGE, o->typeBits, o->location, g_sqRange150);
    break;
  }
  return tooFar ? ENGINEER_TOO_FAR : result;
}

int QueueBreach(UnitRecord* unit, PackedPoint point) {
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (!PointInRect(point, o->rect)) continue;
    return QueueTargetWork(unit, ORDER_BREACH_OBSTACLE, o->typeBits, o->location, g_sqRange150);
  }
  return ENGINEER_NO_TARGET;
}

int BridgeSite(PackedPoint picked, PackedPoint* site) {
  *site = picked;
  // A separate first pass, so that one obstacle that cannot be spanned rules out the point even if
  // another there can. On that result the site still holds the picked point.
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (PointInRect(picked, o->rect) && o->bridgeable == 0) return ENGINEER_CANNOT_SPAN;
  }
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (PointInRect(picked, o->rect)) *site = o->location;
  }
  return ENGINEER_QUEUED;
}

int QueueRecoverBridge(UnitRecord* unit, PackedPoint point) {
  for (BridgeRecord* b = g_bridges; b != nullptr; b = b->next) {
    // Other bridges under the point are passed over, so a vehicle-laid one further down the list
    // is still found.
    if (!PointInRect(point, b->rect) || b->laidByVehicle == 0) continue;
    return QueueTargetWork(unit, ORDER_RECOVER_BRIDGE, 0, b->point, g_sqRange200);
  }
  return ENGINEER_NO_TARGET;
}
