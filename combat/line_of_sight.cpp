#include "combat/line_of_sight.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gamedata/combat_counts.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

UnitRecord* g_fireCandidates[MAX_FIRE_CANDIDATES];

namespace {

struct CellPos {
  int column;
  int row;
};

CellPos CellOf(PackedPoint p) {
  return {p.h / g_cellSize, p.v / g_cellSize};
}

bool InGrid(CellPos c) {
  return g_terrainGrid != nullptr && c.column >= 0 && c.row >= 0 && c.column < g_mapColumns &&
         c.row < g_mapRows;
}

// Callers check InGrid first.
TerrainCell CellAt(CellPos c) {
  return g_terrainGrid[c.column + c.row * g_mapColumns];
}

bool SameCell(CellPos a, CellPos b) {
  return a.column == b.column && a.row == b.row;
}

constexpr bool OpaqueSmoke(TerrainCell cell, int thermal) {
  return (cell & CELL_SMOKE) != 0 && (thermal == 0 || (cell & CELL_THERMAL_SMOKE) != 0);
}

constexpr int EndHeight(TerrainCell cell) {
  return (cell & CELL_HIGH_GROUND) != 0 ? 2 : 1;
}

// The height a cell's content reaches in a sight line, by the cell's low bits, for a plain sight
// ([0]) and a thermal one ([1]): the ground 1 or 2 (high ground), one more for woods, towns and
// blocking cells, otherwise two more for smoke the sight cannot pierce.
constexpr TerrainCell kObstacleBits = 0x00FF;
static_assert(((CELL_HIGH_GROUND | CELL_WOODS | CELL_LOS_BLOCK | CELL_TOWN | CELL_SMOKE |
                CELL_THERMAL_SMOKE) &
               ~kObstacleBits) == 0);
constexpr auto kObstacleHeights = [] {
  std::array<std::array<float, kObstacleBits + 1>, 2> table{};
  for (int thermal = 0; thermal < 2; ++thermal) {
    for (int bits = 0; bits <= kObstacleBits; ++bits) {
      const TerrainCell cell = TerrainCell(bits);
      int height = EndHeight(cell);
      if ((cell & (CELL_WOODS | CELL_LOS_BLOCK | CELL_TOWN)) != 0)
        height += 1;
      else if (OpaqueSmoke(cell, thermal))
        height += 2;
      table[thermal][bits] = float(height);
    }
  }
  return table;
}();

bool WithinRange125(PackedPoint a, PackedPoint b) {
  return SquaredDistance(a, b) <= double(g_sqRange125);
}

int SquaredCellDistance(CellPos a, CellPos b) {
  const int dc = a.column - b.column, dr = a.row - b.row;
  return dc * dc + dr * dr;
}

// Woods and towns are not solid: a sight from inside one sees a short way through it.
bool PassesNearEnd(CellPos a, TerrainCell cellA, CellPos b, TerrainCell cellB, CellPos c,
                   TerrainCell cellC) {
  constexpr int kNearSquared = 9;
  if (g_cellSize != 5) return false;
  const bool woodsA = (cellA & CELL_WOODS) != 0, woodsB = (cellB & CELL_WOODS) != 0;
  if (woodsA || woodsB) {
    if ((cellC & CELL_WOODS) == 0) return false;
    const CellPos end = woodsB ? b : a;
    return SquaredCellDistance(end, c) < kNearSquared;
  }
  const bool townA = (cellA & CELL_TOWN) != 0, townB = (cellB & CELL_TOWN) != 0;
  if ((townA || townB) && (cellC & CELL_TOWN) != 0) {
    const CellPos end = townB ? b : a;
    return SquaredCellDistance(end, c) < kNearSquared;
  }
  return false;
}

// The ground walk from A to B (both in the grid). `throughCover` lets a sight between units
// pass the woods or town cells next to a woods or town end.
//
// The walk is a Bresenham line that reaches B after `major` steps, so only the cells of the first
// major - 1 steps are tested. It steps through the grid by index (one step along the major axis,
// sometimes one along the minor) and works out a cell's column and row only when the cell blocks.
// `a` and `b` are the cells of `pa` and `pb`, worked out once by the caller.
int WalkCells(int thermal, CellPos a, CellPos b, TerrainCell cellA, TerrainCell cellB,
              bool throughCover);

using sight_line_detail::g_sightMemo;
using sight_line_detail::kSightMemoSize;
using sight_line_detail::SightMemo;
using sight_line_detail::SightMemoEntry;

// Whether answers are being kept; if so, those kept before the smoke cells last changed are
// dropped first.
[[gnu::always_inline]] inline bool KeptAnswersOpen() {
  SightMemo& memo = g_sightMemo;
  if (memo.depth == 0) return false;
  if (memo.smokeEpoch != SmokeCellsEpoch()) {
    memo.smokeEpoch = SmokeCellsEpoch();
    memo.Drop();
  }
  return true;
}

// The walk from A to B where A's terrain cell and its index in the grid are known.
inline int WalkLineOfSightFrom(int thermal, PackedPoint pa, PackedPoint pb, CellPos a, CellPos b,
                               TerrainCell cellA, std::uint32_t from, bool throughCover) {
  const TerrainCell cellB = CellAt(b);
  if ((cellA & CELL_SMOKE) != 0 || (cellB & CELL_SMOKE) != 0) {
    ++g_combatCounts.sightLinesWalked;
    if (WithinRange125(pa, pb)) return 1;
    if (thermal == 0 || (cellA & CELL_THERMAL_SMOKE) != 0 || (cellB & CELL_THERMAL_SMOKE) != 0)
      return 0;
    return WalkCells(thermal, a, b, cellA, cellB, throughCover);
  }
  if (SameCell(a, b)) return 1;
  if (!KeptAnswersOpen()) {
    ++g_combatCounts.sightLinesWalked;
    return WalkCells(thermal, a, b, cellA, cellB, throughCover);
  }
  const SightMemo& memo = g_sightMemo;
  const std::uint32_t to = std::uint32_t(b.column + b.row * g_mapColumns) |
                           (thermal != 0 ? 1u << 30 : 0u) | (throughCover ? 1u << 31 : 0u);
  const std::uint64_t key = (std::uint64_t(from) << 32) | to;
  SightMemoEntry& e = sight_line_detail::SightMemoSlot(key);
  if (e.generation == memo.generation && e.from == from && e.to == to) return e.answer;
  ++g_combatCounts.sightLinesWalked;
  const int answer = WalkCells(thermal, a, b, cellA, cellB, throughCover);
  e = SightMemoEntry{from, to, memo.generation, answer};
  return answer;
}

int WalkLineOfSight(int thermal, PackedPoint pa, PackedPoint pb, CellPos a, CellPos b,
                    bool throughCover) {
  return WalkLineOfSightFrom(thermal, pa, pb, a, b, CellAt(a),
                             std::uint32_t(a.column + a.row * g_mapColumns), throughCover);
}

// The walk of the cells between a and b, after the smoke test and for two cells apart.
int WalkCells(int thermal, CellPos a, CellPos b, TerrainCell cellA, TerrainCell cellB,
              bool throughCover) {
  if (SameCell(a, b)) return 1;
  const int dc = b.column - a.column, dr = b.row - a.row;
  const bool columnMajor = std::abs(dc) >= std::abs(dr);
  const int major = columnMajor ? std::abs(dc) : std::abs(dr);
  const int minor = columnMajor ? std::abs(dr) : std::abs(dc);
  const float start = float(EndHeight(cellA));
  const float step = (float(EndHeight(cellB)) - start) / float(major);
  const std::ptrdiff_t columns = g_mapColumns;
  const std::ptrdiff_t columnStep = dc >= 0 ? 1 : -1, rowStep = dr >= 0 ? columns : -columns;
  const std::ptrdiff_t majorStep = columnMajor ? columnStep : rowStep;
  const std::ptrdiff_t minorStep = columnMajor ? rowStep : columnStep;
  const float* const heights = kObstacleHeights[thermal == 0 ? 0 : 1].data();
  const TerrainCell* const grid = g_terrainGrid;
  std::ptrdiff_t at = a.column + std::ptrdiff_t(a.row) * columns;
  int error = 2 * minor - major;
  float sight = start + step;
  for (int i = 1; i < major; ++i) {
    at += majorStep;
    if (error >= 0) {
      at += minorStep;
      error -= 2 * major;
    }
    error += 2 * minor;
    const TerrainCell cellC = grid[at];
    if (heights[cellC & kObstacleBits] > sight) {
      const CellPos c{int(at % columns), int(at / columns)};
      if (!(throughCover && PassesNearEnd(a, cellA, b, cellB, c, cellC))) return 0;
    }
    sight += step;
  }
  return 1;
}

}  // namespace

ThermalSight ThermalSightOf(const UnitRecord* observer) {
  if (observer->thermalSight == 0) return ThermalSight::kNone;
  const UnitTypeRecord* type = UnitTypeOf(observer->typeId);
  if (type != nullptr && (type->typeFlags5 & TYPE5_THERMAL_VS_AIR) != 0)
    return ThermalSight::kAircraftOnly;
  return ThermalSight::kAll;
}

std::int32_t GroundSightCap(const UnitRecord* observer) {
  return ThermalAgainstGround(observer) != 0 ? g_maxThermalRange : g_maxVisualRange;
}

namespace sight_line_detail {
SightMemo g_sightMemo;

// Flattened: the walk is inlined here, as fire turns call it a million times a minute.
[[gnu::flatten]] int WalkAndKeep(SightMemoEntry& slot, std::uint32_t from, std::uint32_t to, int thermal,
                TerrainCell cellA, TerrainCell cellB) {
  ++g_combatCounts.sightLinesWalked;
  const int columns = g_mapColumns;
  const std::uint32_t cell = to & ~(3u << 30);
  const CellPos a{int(from % std::uint32_t(columns)), int(from / std::uint32_t(columns))};
  const CellPos b{int(cell % std::uint32_t(columns)), int(cell / std::uint32_t(columns))};
  const int answer = WalkCells(thermal, a, b, cellA, cellB, (to & (1u << 31)) != 0);
  slot = SightMemoEntry{from, to, g_sightMemo.generation, answer};
  return answer;
}
}  // namespace sight_line_detail

SightLineMemoScope::SightLineMemoScope() {
  if (g_sightMemo.depth++ == 0) {
    if (g_sightMemo.entries.empty()) g_sightMemo.entries.assign(kSightMemoSize, SightMemoEntry{});
    g_sightMemo.smokeEpoch = SmokeCellsEpoch();
    g_sightMemo.Drop();
  }
}

SightLineMemoScope::~SightLineMemoScope() {
  --g_sightMemo.depth;
}

int AirLineOfSight(int thermal, PackedPoint low, PackedPoint high) {
  if (WithinRange125(low, high)) return 1;
  static constexpr int kOffsets[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                         {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  const CellPos l = CellOf(low);
  CellPos n = l;
  const int sector = DirectionSector(5, low, high);
  if (sector >= 0 && sector < 8) n = {l.column + kOffsets[sector][0], l.row + kOffsets[sector][1]};
  if (!InGrid(n) || !InGrid(l)) return 0;
  if (OpaqueSmoke(CellAt(l), thermal)) return 0;
  const TerrainCell cellN = CellAt(n);
  if (OpaqueSmoke(cellN, thermal) || (cellN & (CELL_WOODS | CELL_TOWN)) != 0) return 0;
  return 1;
}

int PointLineOfSight(int elevationLevel, int thermal, PackedPoint from, PackedPoint to) {
  if (g_cellSize <= 0) return 0;
  const CellPos a = CellOf(from), b = CellOf(to);
  if (!InGrid(a) || !InGrid(b)) return 0;
  if (elevationLevel >= 2) return AirLineOfSight(thermal, to, from);
  return WalkLineOfSight(thermal, from, to, a, b, false);
}

SightToPoint::SightToPoint(PackedPoint to) : to_(to) {
  if (g_cellSize <= 0) return;
  const CellPos b = CellOf(to);
  if (!InGrid(b)) return;
  inGrid_ = true;
  column_ = b.column;
  row_ = b.row;
  cell_ = CellAt(b);
  index_ = std::uint32_t(b.column + b.row * g_mapColumns);
  const bool open = KeptAnswersOpen();
  kept_ = (cell_ & CELL_SMOKE) == 0 && open;
}

int SightToPoint::FromAnyCell(int elevationLevel, int thermal, PackedPoint from) const {
  assert(!inGrid_ || (g_cellSize > 0 && SameCell(CellOf(to_), CellPos{column_, row_})));
  if (!inGrid_) return 0;
  const CellPos a = CellOf(from);
  if (!InGrid(a)) return 0;
  if (elevationLevel >= 2) return AirLineOfSight(thermal, to_, from);
  return WalkLineOfSight(thermal, from, to_, a, CellPos{column_, row_}, false);
}

int UnitLineOfSight(const UnitRecord* observer, const UnitRecord* target) {
  if (observer == nullptr || target == nullptr) return 0;
  const int thermal = ThermalAgainst(observer, target);
  if (g_cellSize <= 0) return 0;
  const CellPos a = CellOf(observer->position), b = CellOf(target->position);
  if (!InGrid(a) || !InGrid(b)) return 0;
  const bool observerAir = observer->sightElevation >= 2;
  const bool targetAir = target->sightElevation >= 2;
  if (observerAir && targetAir) return 1;
  if (observerAir) return AirLineOfSight(thermal, target->position, observer->position);
  if (targetAir) return AirLineOfSight(thermal, observer->position, target->position);
  return WalkLineOfSight(thermal, observer->position, target->position, a, b, true);
}

SightFrom::SightFrom(const UnitRecord* observer)
    : observer_(observer), position_(observer->position) {
  thermal_ = ThermalSightOf(observer);
  air_ = observer->sightElevation >= 2;
  if (g_cellSize <= 0) return;
  const CellPos a = CellOf(position_);
  if (!InGrid(a)) return;
  inGrid_ = true;
  column_ = a.column;
  row_ = a.row;
  cell_ = CellAt(a);
  index_ = std::uint32_t(a.column + a.row * g_mapColumns);
  const bool open = KeptAnswersOpen();
  ground_ = !air_ && (cell_ & CELL_SMOKE) == 0 && open;
  keyHigh_ = (std::uint64_t(index_) << 32) | (1u << 31);
  toBits_ = 1u << 31;
}

int SightFrom::To(const UnitRecord* target) const {
  assert(observer_->position.h == position_.h && observer_->position.v == position_.v);
  if (target == nullptr || !inGrid_) return 0;
  const int thermal = ThermalAgainstKind(thermal_, target);
  const CellPos b = CellOf(target->position);
  if (!InGrid(b)) return 0;
  const bool targetAir = target->sightElevation >= 2;
  if (air_ && targetAir) return 1;
  if (air_) return AirLineOfSight(thermal, target->position, position_);
  if (targetAir) return AirLineOfSight(thermal, position_, target->position);
  return WalkLineOfSightFrom(thermal, position_, target->position, CellPos{column_, row_}, b,
                             cell_, index_, true);
}

int CompareSortDistance(const UnitRecord* a, const UnitRecord* b) {
  if (a->sortDistance < b->sortDistance) return -1;
  if (a->sortDistance > b->sortDistance) return 1;
  return 0;
}

namespace {

struct KeyedCandidate {
  double distance;
  UnitRecord* unit;
};

// One partition step of the game's quicksort of a[start .. end-1] around a[start], as the
// procedure makes it, so the same order of ties; returns where the pivot goes (the final j). The
// scans move i up from the left to a key not below the pivot (or to the end) and j down from the
// right to one not above it (or to the pivot's place), swap the two and go on until they meet:
// together they read each key about once.
int PartitionKeyed(KeyedCandidate* a, int start, int end) {
  const double pivot = a[start].distance;
  int i = start, j = end;
  for (;;) {
    do ++i;
    while (i < end && !(a[i].distance >= pivot));
    do --j;
    while (j > start && !(a[j].distance <= pivot));
    if (i >= j) return j;
    std::swap(a[i], a[j]);
  }
}

// The game's quicksort of the candidates (first element as the pivot), on the distances copied
// out of the records: the same comparisons and swaps, so the same order, ties included.
void QuickSortKeyed(KeyedCandidate* a, int start, int end) {
  while (end - start > 1) {
    if (end - start == 2) {
      // The partition of two: the scans meet at the second, and the pivot goes behind it, only
      // where its key is at or below the pivot's (never where either is not a number).
      if (a[start + 1].distance <= a[start].distance) std::swap(a[start], a[start + 1]);
      return;
    }
    const int j = PartitionKeyed(a, start, end);
    std::swap(a[start], a[j]);
    if (j - start < end - (j + 1)) {
      QuickSortKeyed(a, start, j);
      start = j + 1;
    } else {
      QuickSortKeyed(a, j + 1, end);
      end = j;
    }
  }
}

}  // namespace

void SortCandidatesByDistance(int start, int end) {
  if (start < 0) start = 0;
  if (end > MAX_FIRE_CANDIDATES) end = MAX_FIRE_CANDIDATES;
  const int n = end - start;
  if (n < 2) return;
  // Sorting copies of the distances spares a visit to a unit record at every comparison.
  KeyedCandidate keyed[MAX_FIRE_CANDIDATES];
  for (int k = 0; k < n; ++k)
    keyed[k] = {g_fireCandidates[start + k]->sortDistance, g_fireCandidates[start + k]};
  QuickSortKeyed(keyed, 0, n);
  for (int k = 0; k < n; ++k) g_fireCandidates[start + k] = keyed[k].unit;
}
