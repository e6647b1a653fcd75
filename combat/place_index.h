// The units of every force in list order with where each stands and how far it can be seen,
// for the walks of a combat step that look for units near a place. A walk over a force's
// entries meets exactly the units the force's list walk meets, in the same order, so it can pass
// over by place alone the units a list walk would pass over too, without reading their
// records. The entries are taken afresh whenever a unit has joined or left a list since they
// were taken (g_unitPlacementEpoch), and a unit's entry follows every change of its place or
// sight ranges (NoteUnitChanged), so they are never read stale; outside a step there are none.
#pragma once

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

// Whether the entries read by PlaceEntriesOf still stand: false once a unit has joined or left
// a list. A walk that may change the lists checks it after every unit it acts on.
bool PlaceEntriesStand();
