#include "combat/place_index.h"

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

struct PlaceIndex {
  int depth = 0;
  bool taken = false;
  std::uint32_t epoch = 0;
  std::uint32_t taking = 0;
  std::size_t total = 0;
  PlaceEntries forces[FORCE_SLOTS];
  // Open addressing from a unit to its entry, for the changes of place and sight ranges.
  std::vector<Slot> slots;
};

PlaceIndex g_index;

std::size_t SlotOf(const UnitRecord* u) {
  const auto key = reinterpret_cast<std::uintptr_t>(u);
  return static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull);
}

// The place, and the largest squared range SightRange can give for the unit: its own two
// ranges, and with the reconnaissance rule the 1,500 metres it may raise them to.
void SetEntry(PlaceEntries& e, std::size_t i, const UnitRecord* u) {
  e.h[i] = u->position.h;
  e.v[i] = u->position.v;
  const std::int64_t own = std::max(u->visibleRange, u->thermalVisibleRange);
  e.reach[i] = own;
  e.reconReach[i] = std::max<std::int64_t>(own, g_sqRange1500);
}

void Take() {
  std::size_t total = 0;
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    PlaceEntries& e = g_index.forces[f];
    e.units.clear();
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) e.units.push_back(u);
    const std::size_t n = e.units.size();
    e.h.resize(n);
    e.v.resize(n);
    e.reach.resize(n);
    e.reconReach.resize(n);
    for (std::size_t i = 0; i < n; ++i) SetEntry(e, i, e.units[i]);
    total += n;
  }
  std::size_t capacity = 16;
  while (capacity < 4 * total) capacity *= 2;
  g_index.total = total;
  g_index.slots.assign(capacity, Slot{});
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    const PlaceEntries& e = g_index.forces[f];
    for (std::size_t i = 0; i < e.units.size(); ++i) {
      std::size_t s = SlotOf(e.units[i]) & (capacity - 1);
      while (g_index.slots[s].unit != nullptr) s = (s + 1) & (capacity - 1);
      g_index.slots[s] = Slot{e.units[i], std::uint32_t(f), std::uint32_t(i)};
    }
  }
  g_index.epoch = g_unitPlacementEpoch;
  g_index.taken = true;
  ++g_index.taking;
}

Slot* FindSlot(const UnitRecord* unit) {
  const std::size_t mask = g_index.slots.size() - 1;
  for (std::size_t s = SlotOf(unit) & mask; g_index.slots[s].unit != nullptr; s = (s + 1) & mask)
    if (g_index.slots[s].unit == unit) return &g_index.slots[s];
  return nullptr;
}

}  // namespace

PlaceIndexScope::PlaceIndexScope() {
  ++g_index.depth;
}

PlaceIndexScope::~PlaceIndexScope() {
  if (--g_index.depth == 0) g_index.taken = false;
}

const PlaceEntries* PlaceEntriesOf(int force) {
  if (g_index.depth <= 0 || force < 0 || force >= FORCE_SLOTS) return nullptr;
  if (!g_index.taken || g_index.epoch != g_unitPlacementEpoch) Take();
  return &g_index.forces[force];
}

const PlaceEntries* StandingPlaceEntriesOf(int force) {
  if (g_index.depth <= 0 || force < 0 || force >= FORCE_SLOTS || !PlaceEntriesStand())
    return nullptr;
  return &g_index.forces[force];
}

std::uint32_t PlaceEntriesTaking() {
  return g_index.taking;
}

bool PlaceEntriesStand() {
  return g_index.taken && g_index.epoch == g_unitPlacementEpoch;
}

void NoteUnitJoined(const UnitRecord* unit, const UnitRecord* after, int force) {
  // Standing entries take the unit in where it joined; any doubt has them taken afresh.
  Slot* previous = after != nullptr && PlaceEntriesStand() ? FindSlot(after) : nullptr;
  if (!PlaceEntriesStand() || unit == nullptr || force < 0 || force >= FORCE_SLOTS ||
      (after != nullptr && (previous == nullptr || previous->force != std::uint32_t(force))) ||
      2 * (g_index.total + 1) > g_index.slots.size()) {
    NoteUnitPlacementChange();
    return;
  }
  PlaceEntries& e = g_index.forces[force];
  const std::size_t at = previous != nullptr ? previous->index + 1 : e.units.size();
  e.units.insert(e.units.begin() + std::ptrdiff_t(at), const_cast<UnitRecord*>(unit));
  e.h.insert(e.h.begin() + std::ptrdiff_t(at), 0);
  e.v.insert(e.v.begin() + std::ptrdiff_t(at), 0);
  e.reach.insert(e.reach.begin() + std::ptrdiff_t(at), 0);
  e.reconReach.insert(e.reconReach.begin() + std::ptrdiff_t(at), 0);
  SetEntry(e, at, unit);
  for (std::size_t k = at + 1; k < e.units.size(); ++k) FindSlot(e.units[k])->index = std::uint32_t(k);
  const std::size_t mask = g_index.slots.size() - 1;
  std::size_t s = SlotOf(unit) & mask;
  while (g_index.slots[s].unit != nullptr) s = (s + 1) & mask;
  g_index.slots[s] = Slot{unit, std::uint32_t(force), std::uint32_t(at)};
  ++g_index.total;
  // Walks over the entries read before go on by the list.
  ++g_index.taking;
}

void NoteUnitChanged(const UnitRecord* unit) {
  if (!g_index.taken || unit == nullptr) return;
  if (Slot* slot = FindSlot(unit); slot != nullptr) {
    SetEntry(g_index.forces[slot->force], slot->index, unit);
    return;
  }
  // A unit in no list (a probe or a copy), or one that joined a list after the entries were
  // taken: then the epoch has moved on and they are taken afresh before they are read.
}
