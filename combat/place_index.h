// The units of every force in list order with where each stands and how far it can be seen,
// for the walks of a combat step that look for units near a place. A walk over a force's
// entries meets exactly the units the force's list walk meets, in the same order, so it can pass
// over by place alone the units a list walk would pass over too, without reading their
// records. The entries are taken afresh whenever a unit has joined or left a list since they
// were taken (g_unitPlacementEpoch), and a unit's entry follows every change of its place or
// sight ranges (NoteUnitChanged), so they are never read stale; outside a step there are none.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/units.h"

struct PlaceEntries {
  std::vector<UnitRecord*> units;
  std::vector<std::int32_t> h, v;
  // The squared distance beyond which no spotter sees the unit; with the reconnaissance rule.
  std::vector<std::int64_t> reach, reconReach;
};

// Opens the entries for its length (scopes nest).
class PlaceIndexScope {
 public:
  PlaceIndexScope();
  ~PlaceIndexScope();
  PlaceIndexScope(const PlaceIndexScope&) = delete;
  PlaceIndexScope& operator=(const PlaceIndexScope&) = delete;
};

// The entries of `force` while a scope is open, else null.
const PlaceEntries* PlaceEntriesOf(int force);

// The entries of `force` when they stand as they are, without taking them afresh; else null.
const PlaceEntries* StandingPlaceEntriesOf(int force);

// Counts the takings of the entries; with PlaceEntriesStand, whether entries read earlier still
// stand.
std::uint32_t PlaceEntriesTaking();

// Whether the entries read by PlaceEntriesOf still stand: false once a unit has joined or left
// a list since they were taken.
bool PlaceEntriesStand();

// The walk of `force`'s list that acts on the units whose place `near(h, v)` accepts, in list
// order, as `for (u = list; u != nullptr; u = u->next) if (near(u) && !act(u)) break;` does; the
// places come from the entries while a scope is open. An act may change the lists: then the walk
// goes on from the acted-on unit's next by the list itself. `near` must only read the place.
template <class Near, class Act>
void ForEachUnitNear(int force, Near near, Act act) {
  UnitRecord* u = nullptr;
  if (const PlaceEntries* e = PlaceEntriesOf(force); e != nullptr) {
    const std::uint32_t taking = PlaceEntriesTaking();
    const std::size_t n = e->units.size();
    bool walkOn = false;
    for (std::size_t i = 0; i < n; ++i) {
      UnitRecord* t = e->units[i];
      assert(t->position.h == e->h[i] && t->position.v == e->v[i]);
      assert(i + 1 == n ? t->next == nullptr : t->next == e->units[i + 1]);
      if (!near(e->h[i], e->v[i])) continue;
      if (!act(t)) return;
      if (!PlaceEntriesStand() || PlaceEntriesTaking() != taking) {
        u = t->next;
        walkOn = true;
        break;
      }
    }
    if (!walkOn) return;
  } else {
    u = g_forces[force].units;
  }
  for (; u != nullptr; u = u->next)
    if (near(u->position.h, u->position.v) && !act(u)) return;
}
