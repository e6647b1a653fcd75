#include "combat/spotting_index.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_moves.h"

namespace {

struct Slot {
  const UnitRecord* unit = nullptr;
  std::uint32_t force = 0, index = 0;
};

struct SpottingIndex {
  bool open = false;
  bool taken = false;
  std::uint32_t epoch = 0;
  SpottingEntries forces[FORCE_SLOTS];
  // Open addressing from a unit to its entry, for the changes of sight ranges.
  std::vector<Slot> slots;
};

SpottingIndex g_index;

std::size_t SlotOf(const UnitRecord* u) {
  const auto key = reinterpret_cast<std::uintptr_t>(u);
  return static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull);
}

// The largest squared range SightRange can give for the unit: its own two ranges, and with the
// reconnaissance rule the 1,500 metres it may raise them to.
void SetReach(SpottingEntries& e, std::size_t i, const UnitRecord* u) {
  const std::int64_t own = std::max(u->visibleRange, u->thermalVisibleRange);
  e.reach[i] = own;
  e.reconReach[i] = std::max<std::int64_t>(own, g_sqRange1500);
}

void Take() {
  std::size_t total = 0;
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    SpottingEntries& e = g_index.forces[f];
    e.units.clear();
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) e.units.push_back(u);
    const std::size_t n = e.units.size();
    e.h.resize(n);
    e.v.resize(n);
    e.reach.resize(n);
    e.reconReach.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const UnitRecord* u = e.units[i];
      e.h[i] = u->position.h;
      e.v[i] = u->position.v;
      SetReach(e, i, u);
    }
    total += n;
  }
  std::size_t capacity = 16;
  while (capacity < 2 * total) capacity *= 2;
  g_index.slots.assign(capacity, Slot{});
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    const SpottingEntries& e = g_index.forces[f];
    for (std::size_t i = 0; i < e.units.size(); ++i) {
      std::size_t s = SlotOf(e.units[i]) & (capacity - 1);
      while (g_index.slots[s].unit != nullptr) s = (s + 1) & (capacity - 1);
      g_index.slots[s] = Slot{e.units[i], std::uint32_t(f), std::uint32_t(i)};
    }
  }
  g_index.epoch = g_unitPlacementEpoch;
  g_index.taken = true;
}

}  // namespace

SpottingIndexScope::SpottingIndexScope() {
  g_index.open = true;
  g_index.taken = false;
}

SpottingIndexScope::~SpottingIndexScope() {
  g_index.open = false;
  g_index.taken = false;
}

const SpottingEntries* SpottingEntriesOf(int force) {
  if (!g_index.open || force < 0 || force >= FORCE_SLOTS) return nullptr;
  if (!g_index.taken || g_index.epoch != g_unitPlacementEpoch) Take();
  return &g_index.forces[force];
}

void NoteSightRangeChange(const UnitRecord* unit) {
  if (!g_index.taken || unit == nullptr) return;
  const std::size_t mask = g_index.slots.size() - 1;
  for (std::size_t s = SlotOf(unit) & mask; g_index.slots[s].unit != nullptr; s = (s + 1) & mask) {
    const Slot& slot = g_index.slots[s];
    if (slot.unit != unit) continue;
    SetReach(g_index.forces[slot.force], slot.index, unit);
    return;
  }
  // A unit in no list: it joins one only by a change that has the entries taken afresh.
}
