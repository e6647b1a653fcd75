// Line of sight over the terrain grid: a straight sight line between two map points compared
// with the obstacle height of every cell between them, a short masking test for air observers
// and air targets, and the sort that orders a unit's candidate targets by distance.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct UnitRecord;

constexpr int MAX_FIRE_CANDIDATES = 100;

// Candidate targets of the firing unit, sorted by their `sortDistance`.
extern UnitRecord* g_fireCandidates[MAX_FIRE_CANDIDATES];

// 1 when a sight at the elevation level (2 or more: airborne), thermal or not, sees from one
// point to the other; 0 when blocked or when either end is off the grid.
int PointLineOfSight(int elevationLevel, int thermal, PackedPoint from, PackedPoint to);
// 1 when the observer sees the target: both positions and sight elevations, and the observer's
// thermal sight where it works against this target.
int UnitLineOfSight(const UnitRecord* observer, const UnitRecord* target);
// UnitLineOfSight from one observer to many targets, for a fire turn that tests every enemy in
// reach: what depends on the observer alone (its cell, the terrain there, its thermal sight and
// elevation) is worked out once. The observer must stay where it is while one is in use.
class SightFrom {
 public:
  explicit SightFrom(const UnitRecord* observer);
  // The same as UnitLineOfSight(observer, target).
  int To(const UnitRecord* target) const;

 private:
  const UnitRecord* observer_;
  PackedPoint position_;
  int thermal_ = 0;  // 0 none, 1 against every target, 2 against aircraft only
  bool inGrid_ = false, air_ = false;
  int column_ = 0, row_ = 0;
  std::uint16_t cell_ = 0;
  std::uint32_t index_ = 0;
};
// Masking test at the low end of a sight line between the ground and the air.
int AirLineOfSight(int thermal, PackedPoint low, PackedPoint high);
// While one is open, the answers of the sight lines between two ground points whose end cells
// hold no smoke are kept for their pair of cells (in that order: from A to B is not from B to A),
// their thermal flag and their test of cover, and given again without a walk: such a walk depends
// on nothing else, and within a fire segment the grid changes only by its smoke marks, whose
// every change drops what was kept. Scopes nest; the outermost drops what was kept.
class SightLineMemoScope {
 public:
  SightLineMemoScope();
  ~SightLineMemoScope();
  SightLineMemoScope(const SightLineMemoScope&) = delete;
  SightLineMemoScope& operator=(const SightLineMemoScope&) = delete;
};

// -1, 0 or 1 as a's `sortDistance` is smaller than, equal to or larger than b's.
int CompareSortDistance(const UnitRecord* a, const UnitRecord* b);
// Sorts g_fireCandidates[start .. end-1] nearest first; peers must get the same order from the
// same list, so the procedure (not just the result) is fixed.
void SortCandidatesByDistance(int start, int end);
