#include "combat/bridges.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "gamedata/carry_links.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"

namespace {

constexpr int kLossBooking = 2;
// Loads of loads are weighed this many levels down; a deeper chain (or a loop in damaged links)
// adds nothing more.
constexpr int kLoadLevels = 4;

// The copies open in WeighedAsScope, each with the unit it stands for, innermost last.
std::vector<std::pair<const UnitRecord*, const UnitRecord*>> s_weighedAs;

std::int64_t TypeWeight(const UnitRecord* u) {
  const UnitTypeRecord* type = UnitTypeOf(u->typeId);
  return type != nullptr ? type->weightKg : 0;
}

// What a unit carries and tows: the whole weight, and the heaviest single element with its share
// of its own loads.
struct Loads {
  std::int64_t whole = 0;
  std::int64_t heaviestElement = 0;
};

Loads LoadsOf(const UnitRecord* holder, int level);

// One element of the unit with its share of its loads.
std::int64_t ElementWeight(const UnitRecord* u, const Loads& loads) {
  const std::int64_t elements = std::max<std::int64_t>(1, u->elements);
  const std::int64_t share = (loads.whole + elements - 1) / elements;
  return TypeWeight(u) + std::max(share, loads.heaviestElement);
}

Loads LoadsOf(const UnitRecord* holder, int level) {
  Loads loads;
  if (level >= kLoadLevels || (holder->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0)
    return loads;
  ForEachUnitLinkedTo(holder, [&](const UnitRecord* p) {
    if ((!RidesIn(p, holder) && !TowedBy(p, holder)) || p->elements <= 0) return;
    const Loads inner = LoadsOf(p, level + 1);
    loads.whole += std::int64_t(p->elements) * TypeWeight(p) + inner.whole;
    loads.heaviestElement = std::max(loads.heaviestElement, ElementWeight(p, inner));
  });
  return loads;
}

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

std::int64_t WeightOnBridge(const UnitRecord* unit) {
  if (unit == nullptr) return 0;
  if ((unit->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0) return TypeWeight(unit);
  const UnitRecord* holder = unit;
  for (auto it = s_weighedAs.rbegin(); it != s_weighedAs.rend(); ++it)
    if (it->first == holder) holder = it->second;
  return ElementWeight(unit, LoadsOf(holder, 0));
}

bool BridgeHolds(const BridgeRecord& bridge, const UnitRecord* unit) {
  return bridge.capacity >= WeightOnBridge(unit);
}

const BridgeRecord* BridgeHoldingAt(PackedPoint p, std::int64_t weight) {
  for (const BridgeRecord* b = g_bridges; b != nullptr; b = b->next)
    if (PointInRect(p, b->rect) != 0 && b->capacity >= weight) return b;
  return nullptr;
}

const BridgeRecord* BridgeCrossedAt(PackedPoint p, std::int64_t weight) {
  if (const BridgeRecord* b = BridgeHoldingAt(p, weight)) return b;
  return BridgeAtPoint(p);
}

WeighedAsScope::WeighedAsScope(const UnitRecord* copy, const UnitRecord* unit) {
  s_weighedAs.emplace_back(copy, unit);
}

WeighedAsScope::~WeighedAsScope() {
  s_weighedAs.pop_back();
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
