// Bridges in play: the one under a point, and bridges lost.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct BridgeRecord;
struct UnitRecord;

// The first bridge whose rectangle holds the point, or null.
BridgeRecord* BridgeAtPoint(PackedPoint point);

// The weight a unit puts on a bridge, the one weight every rule of a unit against a bridge reads:
// one element of its type with that element's share of all it carries and tows, foot passengers
// and the loads of its loads included, and never less than that element with the heaviest
// single element of its loads. A unit that neither carries nor tows weighs its type's weight.
std::int64_t WeightOnBridge(const UnitRecord* unit);

// Whether the bridge bears the unit alone.
bool BridgeHolds(const BridgeRecord& bridge, const UnitRecord* unit);

// Where bridges overlap, the first at the point that bears the weight, or null.
const BridgeRecord* BridgeHoldingAt(PackedPoint point, std::int64_t weight);

// The bridge a unit of that weight crosses at the point: the first there that bears it (as its
// step takes), else the first there, which cannot bear it; null where there is none.
const BridgeRecord* BridgeCrossedAt(PackedPoint point, std::int64_t weight);

// While open, a copy of a unit, driven ahead to time or foresee its route, weighs on a bridge as
// the unit: the loads name the unit, not the copy. Scopes nest (a copy of a copy).
class WeighedAsScope {
 public:
  WeighedAsScope(const UnitRecord* copy, const UnitRecord* unit);
  ~WeighedAsScope();
  WeighedAsScope(const WeighedAsScope&) = delete;
  WeighedAsScope& operator=(const WeighedAsScope&) = delete;
};

// Takes the bridge out of the list and frees it; what stood on it over water goes down with it:
// carriers and towers first set their loads down, then every unit left in the water is lost.
void DestroyBridge(BridgeRecord* bridge);
