// Line of sight over the terrain grid: a straight sight line between two map points compared
// with the obstacle height of every cell between them, a short masking test for air observers
// and air targets, and the sort that orders a unit's candidate targets by distance.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/smoke_cells.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "toolbox/geometry.h"

constexpr int MAX_FIRE_CANDIDATES = 100;

// Candidate targets of the firing unit, sorted by their `sortDistance`.
extern UnitRecord* g_fireCandidates[MAX_FIRE_CANDIDATES];

// The thermal sight a unit looks through: none, one that works against every target, or an
// air-defence sight that works only against aircraft (its type's TYPE5_THERMAL_VS_AIR). Every
// choice between a unit's plain and thermal sight, of the line of sight and of the range, asks
// ThermalAgainst (or ThermalAgainstKind with this, worked out once for many targets).
enum class ThermalSight : std::uint8_t { kNone, kAll, kAircraftOnly };
ThermalSight ThermalSightOf(const UnitRecord* observer);
// 1 when a thermal sight of the kind works against an aircraft (or anything else), else 0.
inline int ThermalAgainstClass(ThermalSight sight, bool aircraft) {
  return sight == ThermalSight::kAll || (sight == ThermalSight::kAircraftOnly && aircraft) ? 1 : 0;
}
// The same against the target. Its class is read only for a sight that asks it: spotting runs
// this for every enemy in reach, and the class lies apart from the ranges read with it.
inline int ThermalAgainstKind(ThermalSight sight, const UnitRecord* target) {
  if (sight != ThermalSight::kAircraftOnly) return ThermalAgainstClass(sight, false);
  return ThermalAgainstClass(sight, (target->classFlags & CLASS_AIRCRAFT) != 0);
}
// 1 when the observer sees the target through its thermal sight, else 0 (its plain sight).
inline int ThermalAgainst(const UnitRecord* observer, const UnitRecord* target) {
  if (observer->thermalSight == 0) return 0;
  return ThermalAgainstKind(ThermalSightOf(observer), target);
}
// The same for a point on the ground: an artillery target, a map object, the end of a line of
// sight check.
inline int ThermalAgainstGround(const UnitRecord* observer) {
  if (observer->thermalSight == 0) return 0;
  return ThermalAgainstClass(ThermalSightOf(observer), false);
}
// The squared range within which the observer sees the target: the target's thermal range where
// the observer's thermal sight works against it, else its normal range (before any rule of the
// observer's own, as a recon team's).
inline std::int32_t SeenRange(const UnitRecord* observer, const UnitRecord* target) {
  return ThermalAgainst(observer, target) != 0 ? target->thermalVisibleRange : target->visibleRange;
}
// The visibility cap of the observer's sight against a point on the ground.
std::int32_t GroundSightCap(const UnitRecord* observer);

// 1 when a sight at the elevation level (2 or more: airborne), thermal or not, sees from one
// point to the other; 0 when blocked or when either end is off the grid.
int PointLineOfSight(int elevationLevel, int thermal, PackedPoint from, PackedPoint to);
// 1 when the observer sees the target: both positions and sight elevations, and the observer's
// thermal sight where it works against this target.
int UnitLineOfSight(const UnitRecord* observer, const UnitRecord* target);
// UnitLineOfSight from one observer to many targets, for a fire turn that tests every enemy in
// reach: what depends on the observer alone (its cell, the terrain there, its thermal sight and
// elevation) is worked out once. The observer must stay where it is, and the smoke cells as they
// are, while one is in use.
class SightFrom {
 public:
  explicit SightFrom(const UnitRecord* observer);
  // The same as UnitLineOfSight(observer, target).
  int To(const UnitRecord* target) const;
  // The same again where `cell` is the index in the terrain grid of the target's cell, or -1 when
  // its place is off the grid (see TerrainCellIndex): between two ground units with no smoke in
  // either cell, the common case of a fire turn, the kept answer is read in line.
  int ToCell(const UnitRecord* target, std::int32_t cell) const;

 private:
  const UnitRecord* observer_;
  PackedPoint position_;
  ThermalSight thermal_ = ThermalSight::kNone;
  bool inGrid_ = false, air_ = false;
  int column_ = 0, row_ = 0;
  std::uint16_t cell_ = 0;
  std::uint32_t index_ = 0;
  // In the grid, on the ground, no smoke in its cell, and the kept answers open and up to date
  // with the smoke cells.
  bool ground_ = false;
  std::uint64_t keyHigh_ = 0;  // the kept answers' key of its cell, with the test of cover
  std::uint32_t toBits_ = 0;   // the key's bits of a target cell: cover
};

// PointLineOfSight from many points to one, for the observers of an artillery target: the target
// point's cell is worked out once. The smoke cells must stay as they are while one is in use.
class SightToPoint {
 public:
  explicit SightToPoint(PackedPoint to);
  // The same as PointLineOfSight(elevationLevel, thermal, from, to). Inline: from a ground cell
  // without smoke, the common case, the kept answer is read in line.
  int From(int elevationLevel, int thermal, PackedPoint from) const;

 private:
  int FromAnyCell(int elevationLevel, int thermal, PackedPoint from) const;

  PackedPoint to_;
  bool inGrid_ = false;
  int column_ = 0, row_ = 0;
  std::uint16_t cell_ = 0;
  std::uint32_t index_ = 0;
  // In the grid, no smoke in its cell, and the kept answers open and up to date with the smoke
  // cells: a ground observer's kept answer is read in line.
  bool kept_ = false;
};

// Masking test at the low end of a sight line between the ground and the air.
int AirLineOfSight(int thermal, PackedPoint low, PackedPoint high);
// While one is open, the answers of the sight lines between two ground points whose end cells
// hold no smoke are kept for their pair of cells (in that order: from A to B is not from B to A),
// their thermal flag and their test of cover, and given again without a walk: such a walk depends
// on nothing else, and within a combat minute the grid changes only by its smoke marks; every
// change of the grid's cells (SmokeCellsEpoch) drops what was kept. Scopes nest; the outermost
// drops what was kept.
class SightLineMemoScope {
 public:
  SightLineMemoScope();
  ~SightLineMemoScope();
  SightLineMemoScope(const SightLineMemoScope&) = delete;
  SightLineMemoScope& operator=(const SightLineMemoScope&) = delete;
};

namespace sight_line_detail {
// The kept answers: a table by pair of cells, each answer marked with the generation it was kept
// in; a new generation drops them all at once.
struct SightMemoEntry {
  std::uint32_t from = 0, to = 0;
  std::uint32_t generation = 0;
  std::int32_t answer = 0;
};
constexpr int kSightMemoBits = 15;
constexpr std::size_t kSightMemoSize = std::size_t(1) << kSightMemoBits;
struct SightMemo {
  int depth = 0;
  std::uint32_t generation = 0;
  unsigned smokeEpoch = 0;
  std::vector<SightMemoEntry> entries;
  void Drop() {
    if (++generation == 0) {
      // The generations wrapped: no old answer may pass for a new one.
      entries.assign(kSightMemoSize, SightMemoEntry{});
      generation = 1;
    }
  }
};
extern SightMemo g_sightMemo;
inline SightMemoEntry& SightMemoSlot(std::uint64_t key) {
  return g_sightMemo.entries[std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSightMemoBits))];
}
// Walks the ground sight line between two cells of the grid without smoke, and keeps the answer
// in `slot`.
int WalkAndKeep(SightMemoEntry& slot, std::uint32_t from, std::uint32_t to, int thermal,
                TerrainCell cellA, TerrainCell cellB);
}  // namespace sight_line_detail

inline int SightFrom::ToCell(const UnitRecord* target, std::int32_t cell) const {
  if (cell < 0) return 0;
  if (!ground_ || target->sightElevation >= 2) return To(target);
  assert(sight_line_detail::g_sightMemo.depth > 0 &&
         sight_line_detail::g_sightMemo.smokeEpoch == SmokeCellsEpoch());
  const TerrainCell cellB = g_terrainGrid[cell];
  if ((cellB & CELL_SMOKE) != 0) return To(target);
  if (std::uint32_t(cell) == index_) return 1;
  const std::uint32_t to =
      std::uint32_t(cell) | toBits_ | std::uint32_t(ThermalAgainstKind(thermal_, target)) << 30;
  sight_line_detail::SightMemoEntry& e = sight_line_detail::SightMemoSlot(keyHigh_ | to);
  if (e.generation == sight_line_detail::g_sightMemo.generation && e.from == index_ && e.to == to)
    return e.answer;
  return sight_line_detail::WalkAndKeep(e, index_, to, int(to >> 30) & 1, cell_, cellB);
}

inline int SightToPoint::From(int elevationLevel, int thermal, PackedPoint from) const {
  if (!kept_ || elevationLevel >= 2) return FromAnyCell(elevationLevel, thermal, from);
  // PointLineOfSight's cell of the point, and its test of the grid's bounds.
  const int column = from.h / g_cellSize, row = from.v / g_cellSize;
  if (column < 0 || row < 0 || column >= g_mapColumns || row >= g_mapRows) return 0;
  const std::uint32_t index = std::uint32_t(column + row * g_mapColumns);
  const TerrainCell cellA = g_terrainGrid[index];
  if ((cellA & CELL_SMOKE) != 0) return FromAnyCell(elevationLevel, thermal, from);
  assert(sight_line_detail::g_sightMemo.depth > 0 &&
         sight_line_detail::g_sightMemo.smokeEpoch == SmokeCellsEpoch());
  if (index == index_) return 1;
  const std::uint32_t to = index_ | (thermal != 0 ? 1u << 30 : 0u);
  sight_line_detail::SightMemoEntry& e =
      sight_line_detail::SightMemoSlot((std::uint64_t(index) << 32) | to);
  if (e.generation == sight_line_detail::g_sightMemo.generation && e.from == index && e.to == to)
    return e.answer;
  return sight_line_detail::WalkAndKeep(e, index, to, thermal != 0 ? 1 : 0, cellA, cell_);
}

// -1, 0 or 1 as a's `sortDistance` is smaller than, equal to or larger than b's.
int CompareSortDistance(const UnitRecord* a, const UnitRecord* b);
// Sorts g_fireCandidates[start .. end-1] nearest first; peers must get the same order from the
// same list, so the procedure (not just the result) is fixed.
void SortCandidatesByDistance(int start, int end);
