// The units of every force in list order with where each stood, taken for the fire segment's
// spotting. A walk over a force's entries meets exactly the units the force's list walk meets,
// in the same order, so the spotter can pass over by place alone the units beyond every sight
// range (which the list walk passes over too) without reading their records. The entries are
// taken afresh whenever a unit has moved, joined or left a list since they were taken, so they
// are never read stale; outside a fire segment there are none.
#pragma once

#include <vector>

#include "gamedata/units.h"

struct PlacedUnit {
  UnitRecord* unit;
  PackedPoint place;
};

// Opens the entries for the length of a fire segment.
class SpottingIndexScope {
 public:
  SpottingIndexScope();
  ~SpottingIndexScope();
  SpottingIndexScope(const SpottingIndexScope&) = delete;
  SpottingIndexScope& operator=(const SpottingIndexScope&) = delete;
};

// The entries of `force` while a fire segment has them open, else null.
const std::vector<PlacedUnit>* SpottingEntries(int force);

// A squared map distance no unit's sight range exceeds while the entries stand: the largest
// range any unit had when they were taken, and the caps every later change of a range obeys.
double SpottingBound();
