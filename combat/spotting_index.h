// The units of every force in list order with where each stood and how far it can be seen,
// taken for the fire segment's spotting. A walk over a force's entries meets exactly the units
// the force's list walk meets, in the same order, so the spotter can pass over by place alone
// the units beyond their sight range (which the list walk passes over too) without reading
// their records. The entries are taken afresh whenever a unit has moved, joined or left a list
// since they were taken, and a unit's reach is updated whenever its sight ranges change, so
// they are never read stale; outside a fire segment there are none.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/units.h"

struct SpottingEntries {
  std::vector<UnitRecord*> units;
  std::vector<std::int32_t> h, v;
  // The squared distance beyond which no spotter sees the unit; with the reconnaissance rule.
  std::vector<std::int64_t> reach, reconReach;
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
const SpottingEntries* SpottingEntriesOf(int force);

// Every change of a unit's sight ranges reports here.
void NoteSightRangeChange(const UnitRecord* unit);
