#include "combat/bridges.h"

#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"

namespace {

constexpr int kLossBooking = 2;

bool Unlink(BridgeRecord* bridge) {
  for (BridgeRecord** link = &g_bridges; *link != nullptr; link = &(*link)->next) {
    if (*link == bridge) {
      *link = bridge->next;
      return true;
    }
  }
  return false;
}

// Aircraft in the air are not touched by what happens below them.
bool StrandedInWater(UnitRecord* u, const ShortRect& rect) {
  return u->state != UNIT_OFF_MAP && !IsAirborne(u) && PointInRect(u->position, rect) != 0 &&
         UnitInWater(u, 1, nullptr) != 0;
}

}  // namespace

BridgeRecord* BridgeAtPoint(PackedPoint p) {
  for (BridgeRecord* b = g_bridges; b != nullptr; b = b->next)
    if (PointInRect(p, b->rect) != 0) return b;
  return nullptr;
}

void DestroyBridge(BridgeRecord* bridge) {
  if (bridge == nullptr || !Unlink(bridge)) return;
  const ShortRect rect = bridge->rect;
  delete bridge;
  ForEachUnit([&](UnitRecord* u) {
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0 || !StrandedInWater(u, rect)) return;
    UnloadAllCargo(u, 0);
    ReleaseTowedUnits(u, 0);
  });
  ForEachUnit([&](UnitRecord* u) {
    if (!StrandedInWater(u, rect)) return;
    AddUnitValue(kLossBooking, u, u->elements);
    RemoveUnitFromPlay(u, 1);
  });
}
