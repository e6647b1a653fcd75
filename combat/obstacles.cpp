/*
 * Carries out breach, bridge-laying and bridge-recovery orders and the effect of a line charge on
 * an obstacle. Breaching only marks the unit and its work site here; the minute-by-minute work is
 * done by `EngineerWork`, which finds the workers by that site. Laying and recovering a bridge
 * flip the state of the obstacles under it and the layer's `itemValue`, so the two must stay
 * mirror images.
 */
#include "combat/obstacles.h"

#include <algorithm>

#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/per_minute_events.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "setup/bridges_setup.h"
#include "gamedata/map_scale.h"
#include "toolbox/random.h"

namespace {

constexpr int kWaterTerrainClass = 6;

bool WithinSquaredRange(const UnitRecord* unit, PackedPoint point, int32_t squaredRange) {
  return SquaredDistance(unit->position, point) <= double(squaredRange);
}

// Bridged and cleared share the obstacle's state byte: a bridged obstacle counts as cleared.
void SetBridged(ObstacleRecord* o, bool bridged) {
  // State 1 also keeps `EngineerWork` off the obstacle, since it works only where the state is 0.
  o->state = int8_t(bridged ? 1 : 0);
}

// Tells a cleared obstacle from one that is merely bridged: `ClearObstacle` stores exactly these
// values, while `SetBridged` leaves them alone.
bool ObstacleCleared(const ObstacleRecord& o) {
  return o.troopWorkLeft == 0.0f && o.vehicleWorkLeft == 0.0f && o.crossingTracked == 100 &&
         o.crossingWheeled == 100 && o.crossingInfantry == 100;
}

int BridgeLoadClass(int typeId) {
  switch (typeId) {
    case 1366:
    case 1724:
      return 60;
    case 1396:
      return 50;
    case 1993:
    case 2000:
      return 80;
    default:
      return 70;
  }
}

// A landed aircraft on the span counts as a load; one in the air or a watercraft does not.
bool BridgeOccupied(const BridgeRecord& bridge) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP || !PointInRect(u->position, bridge.rect)) continue;
      if (TerrainClassOf(CellBitsAt(u->position)) != kWaterTerrainClass) continue;
      if ((u->classFlags & CLASS_AIRCRAFT) != 0 && u->altitude > 0) continue;
      if ((u->classFlags & CLASS_WATERCRAFT) != 0) continue;
      return true;
    }
  }
  return false;
}

}  // namespace

void StartBreaching(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr) return;
  // Units other than infantry qualify only through an attachment class from 1 to 6.
  const int itemClass = (unit->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
  if ((unit->classFlags & CLASS_INFANTRY) == 0 && (itemClass < 1 || itemClass > 6)) return;
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (!PointsEqual(o->location, point) || !WithinSquaredRange(unit, point, g_sqRange150))
      continue;
    unit->flags3 |= FLAGS3_WORKING;
    unit->workSite = point;
    return;
  }
}

void DeployBridge(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr || unit->itemValue == 0 || !WithinSquaredRange(unit, point, g_sqRange200))
    return;
  // One unbridgeable obstacle refuses the whole order, so all are tested before the first state is
  // changed.
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (PointInRect(point, o->rect) && o->bridgeable == 0) return;
  }
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (PointInRect(point, o->rect)) SetBridged(o, true);
  }
  NewBridge(1, unit->force, point, BridgeLoadClass(unit->typeId), unit->spottedByMask,
            (unit->flags2 & FLAGS2_VISIBLE) != 0 ? 1 : 0);
  // Zero means the bridge is laid; `RecoverBridge` demands zero and sets it back to 1.
  unit->itemValue = 0;
}

void RecoverBridge(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr || unit->itemValue != 0) return;
  // Holding the link rather than the record lets the bridge be taken out at the list head and
  // further down alike.
  BridgeRecord** link = &g_bridges;
  for (; *link != nullptr; link = &(*link)->next) {
    const BridgeRecord& b = **link;
    if (PointsEqual(b.point, point) && b.laidByVehicle != 0 &&
        WithinSquaredRange(unit, point, g_sqRange200) && !BridgeOccupied(b))
      break;
  }
  if (*link == nullptr) return;
  BridgeRecord* bridge = *link;
  // Obstacles under the bridge block again, except those cleared for good.
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (o->state != 0 && PointInRect(bridge->point, o->rect) && !ObstacleCleared(*o))
      SetBridged(o, false);
  }
  *link = bridge->next;
  delete bridge;
  unit->itemValue = 1;
  Presenter().RebuildMapPicture();
  Presenter().InvalidateMap();
}

void BreachObstacleByLineCharge(ObstacleRecord* o) {
  if (o == nullptr) return;
  if (o->typeBits == OBSTACLE_WIRE) {
    const int c = Random(70) + 30;
    o->crossingTracked = uint8_t(std::min(100, o->crossingTracked + c));
    o->crossingWheeled = uint8_t(std::min(100, o->crossingWheeled + c));
    o->crossingInfantry = uint8_t(std::min(100, o->crossingInfantry + c));
    // Infantry crossing alone decides: a draw of 20 adds 50, so 40 becomes 90 and the wire stays,
    // while 50 becomes 100 and it is cleared for every class.
    if (o->crossingInfantry >= 100) ClearObstacle(o, 1);
  } else if ((o->typeBits & OBSTACLE_WIRE) != 0) {
    // Wire tangled with other works: the charge opens a path for foot troops only so far.
    if (o->crossingInfantry <= 50)
      o->crossingInfantry = uint8_t(std::min(50, o->crossingInfantry + Random(70) + 30));
  } else if (o->lineChargeBreaches != 0) {
    ClearObstacle(o, 1);
  }
}
