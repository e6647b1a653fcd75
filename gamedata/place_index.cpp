#include "gamedata/place_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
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
  // Each force's grid, made when first asked for after a taking or a join.
  PlaceGrid grids[FORCE_SLOTS];
  bool gridStands[FORCE_SLOTS] = {};
  std::uint64_t moves = 0;
  // The unit whose entry waits to be written: a step changes a unit's place and then its sight
  // ranges, often in several calls, and the entry is written once, before anything reads the
  // entries or another unit changes.
  const UnitRecord* pending = nullptr;
  // The grid the cells of the entries index.
  const TerrainCell* cellGrid = nullptr;
  int cellColumns = 0, cellRows = 0, cellSize = 0;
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
  e.cell[i] = TerrainCellIndex(u->position);
  const std::int64_t own = std::max(u->visibleRange, u->thermalVisibleRange);
  e.reach[i] = own;
  e.reconReach[i] = std::max<std::int64_t>(own, g_sqRange1500);
}

// Places are 16-bit: the outer buckets reach to the ends of that range.
constexpr std::int32_t kLowestPlace = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kHighestPlace = std::numeric_limits<std::int16_t>::max();
// A grid wider than this keeps the places beyond it in its outer buckets.
constexpr std::int64_t kMostBucketsAcross = 512;

// Widens the range of rows and columns that may hold units to the bucket's.
void Occupy(PlaceGrid& grid, std::size_t bucket) {
  const int row = int(bucket / std::size_t(grid.columns));
  const int column = int(bucket % std::size_t(grid.columns));
  grid.rowLow = std::min(grid.rowLow, row);
  grid.rowHigh = std::max(grid.rowHigh, row);
  grid.columnLow = std::min(grid.columnLow, column);
  grid.columnHigh = std::max(grid.columnHigh, column);
  const PlaceBox low = BoxOfBucket(grid, grid.columnLow, grid.rowLow);
  const PlaceBox high = BoxOfBucket(grid, grid.columnHigh, grid.rowHigh);
  grid.occupied = PlaceBox{low.left, low.top, high.right, high.bottom};
}

void RaiseReach(PlaceGrid& grid, PlaceGrid::Bucket& b, PlaceGrid::Band& band, std::int64_t reach,
                std::int64_t recon) {
  band.reach = std::max(band.reach, reach);
  band.reconReach = std::max(band.reconReach, recon);
  b.reach = std::max(b.reach, reach);
  b.reconReach = std::max(b.reconReach, recon);
  grid.reach = std::max(grid.reach, reach);
  grid.reconReach = std::max(grid.reconReach, recon);
}

// Lays the grid over the map and every place of the force, and puts the units in.
void MakeGrid(PlaceGrid& grid, const PlaceEntries& e) {
  std::int64_t lowH = 0, lowV = 0;
  std::int64_t highH = std::int64_t(g_mapColumns) * g_cellSize;
  std::int64_t highV = std::int64_t(g_mapRows) * g_cellSize;
  for (std::size_t i = 0; i < e.units.size(); ++i) {
    lowH = std::min<std::int64_t>(lowH, e.h[i]);
    highH = std::max<std::int64_t>(highH, e.h[i]);
    lowV = std::min<std::int64_t>(lowV, e.v[i]);
    highV = std::max<std::int64_t>(highV, e.v[i]);
  }
  // Only the buckets within the rows and columns that held units can differ from new ones:
  // they are emptied under the layout they were filled in.
  for (int row = grid.rowLow; row <= grid.rowHigh; ++row) {
    for (int column = grid.columnLow; column <= grid.columnHigh; ++column) {
      PlaceGrid::Bucket& bucket =
          grid.buckets[std::size_t(row) * std::size_t(grid.columns) + std::size_t(column)];
      for (PlaceGrid::Band& band : bucket.bands) {
        band.units.clear();
        band.reach = band.reconReach = -1;
      }
      bucket.count = 0;
      bucket.reach = bucket.reconReach = -1;
    }
  }
  const std::int64_t size = PlaceGrid::kBucketSize;
  grid.originH = std::int32_t(lowH);
  grid.originV = std::int32_t(lowV);
  grid.columns = std::int32_t(std::clamp<std::int64_t>((highH - lowH) / size + 1, 1, kMostBucketsAcross));
  grid.rows = std::int32_t(std::clamp<std::int64_t>((highV - lowV) / size + 1, 1, kMostBucketsAcross));
  const std::size_t count = std::size_t(grid.columns) * std::size_t(grid.rows);
  if (grid.buckets.size() < count) grid.buckets.resize(count);
  grid.reach = grid.reconReach = -1;
  grid.rowLow = grid.rows;
  grid.columnLow = grid.columns;
  grid.rowHigh = grid.columnHigh = -1;
  for (std::size_t i = 0; i < e.units.size(); ++i) {
    const std::size_t bucket = std::size_t(grid.BucketOf(e.h[i], e.v[i]));
    PlaceGrid::Bucket& b = grid.buckets[bucket];
    if (b.count++ == 0) Occupy(grid, bucket);
    PlaceGrid::Band& band = b.bands[PlaceGrid::BandOf(e.reach[i])];
    band.units.push_back(std::uint32_t(i));
    RaiseReach(grid, b, band, e.reach[i], e.reconReach[i]);
  }
}

const PlaceGrid* GridOf(int force) {
  const PlaceEntries* e = PlaceEntriesOf(force);
  if (e == nullptr) return nullptr;
  if (!g_index.gridStands[force]) {
    MakeGrid(g_index.grids[force], *e);
    g_index.gridStands[force] = true;
  }
  return &g_index.grids[force];
}

// The columns and rows of the buckets that may hold a place within squared distance `squared`
// of (h, v).
struct BucketSpan {
  int column0, column1, row0, row1;
};
BucketSpan SpanAround(const PlaceGrid& grid, std::int64_t h, std::int64_t v,
                      std::int64_t squared) {
  const std::int64_t r = std::int64_t(std::sqrt(double(squared))) + 1;
  return {grid.ColumnOf(h - r), grid.ColumnOf(h + r), grid.RowOf(v - r), grid.RowOf(v + r)};
}

// Puts the indices below `size` gathered from several buckets (each run in list order) back in
// list order: through a bit for each unit of the force, so that the cost grows with the indices
// and a 64th of the force, not with a sort's count times its logarithm.
void RestoreListOrder(std::uint32_t* indices, std::size_t count, int runs, std::size_t size) {
  if (runs <= 1) return;
  static std::vector<std::uint64_t> bits;
  const std::size_t words = (size + 63) / 64;
  if (bits.size() < words) bits.resize(words);
  std::fill(bits.begin(), bits.begin() + std::ptrdiff_t(words), 0);
  for (std::size_t k = 0; k < count; ++k) bits[indices[k] >> 6] |= std::uint64_t(1) << (indices[k] & 63);
  std::size_t k = 0;
  for (std::size_t w = 0; w < words; ++w) {
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
      indices[k++] = std::uint32_t(w * 64 + std::size_t(__builtin_ctzll(word)));
  }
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
    e.cell.resize(n);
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
  g_index.cellGrid = g_terrainGrid;
  g_index.cellColumns = g_mapColumns;
  g_index.cellRows = g_mapRows;
  g_index.cellSize = g_cellSize;
  g_index.taken = true;
  g_index.pending = nullptr;
  ++g_index.taking;
  for (bool& stands : g_index.gridStands) stands = false;
}

Slot* FindSlot(const UnitRecord* unit) {
  const std::size_t mask = g_index.slots.size() - 1;
  for (std::size_t s = SlotOf(unit) & mask; g_index.slots[s].unit != nullptr; s = (s + 1) & mask)
    if (g_index.slots[s].unit == unit) return &g_index.slots[s];
  return nullptr;
}

// Brings the unit's entry, and its bucket and band of a standing grid, up to its place and sight
// ranges.
void WriteEntry(const UnitRecord* unit) {
  Slot* slot = FindSlot(unit);
  // A unit in no list (a probe or a copy), or one that joined a list after the entries were
  // taken: then the epoch has moved on and they are taken afresh before they are read.
  if (slot == nullptr) return;
  PlaceEntries& e = g_index.forces[slot->force];
  const std::size_t i = slot->index;
  const std::int64_t reach = std::max<std::int64_t>(unit->visibleRange, unit->thermalVisibleRange);
  const bool moved = e.h[i] != unit->position.h || e.v[i] != unit->position.v;
  // A unit may have changed and changed back, or not changed at all, since it was noted.
  if (!moved && e.reach[i] == reach) return;
  ++g_combatCounts.placeUpdates;
  const int fromBand = PlaceGrid::BandOf(e.reach[i]);
  const int toBand = PlaceGrid::BandOf(reach);
  const bool grid = g_index.gridStands[slot->force];
  PlaceGrid& g = g_index.grids[slot->force];
  const int from = grid ? g.BucketOf(e.h[i], e.v[i]) : 0;
  // As SetEntry writes it, the cell only where the place changed.
  if (moved) {
    e.h[i] = unit->position.h;
    e.v[i] = unit->position.v;
    e.cell[i] = TerrainCellIndex(unit->position);
  }
  e.reach[i] = reach;
  e.reconReach[i] = std::max<std::int64_t>(reach, g_sqRange1500);
  if (!grid) return;
  const int to = moved ? g.BucketOf(e.h[i], e.v[i]) : from;
  PlaceGrid::Bucket& now = g.buckets[std::size_t(to)];
  PlaceGrid::Band& nowBand = now.bands[toBand];
  if (from != to || fromBand != toBand) {
    PlaceGrid::Bucket& was = g.buckets[std::size_t(from)];
    PlaceGrid::Band& wasBand = was.bands[fromBand];
    const std::uint32_t index = std::uint32_t(i);
    wasBand.units.erase(std::lower_bound(wasBand.units.begin(), wasBand.units.end(), index));
    nowBand.units.insert(std::upper_bound(nowBand.units.begin(), nowBand.units.end(), index),
                         index);
    if (from != to) {
      --was.count;
      // A bucket that held units lies within the rows and columns that hold units already.
      if (now.count++ == 0) Occupy(g, std::size_t(to));
      ++g_index.moves;
    }
  }
  // A band's reach only grows until the grid is made again: a reach that shrinks or leaves
  // costs a band read for nothing at worst, where counting the band again at every change of
  // a sight range would cost more than it spares.
  RaiseReach(g, now, nowBand, e.reach[i], e.reconReach[i]);
}

// Writes the entry of the unit noted last, if the entries it was noted in still stand: entries
// taken afresh hold it already.
void WritePendingEntry() {
  const UnitRecord* unit = g_index.pending;
  if (unit == nullptr) return;
  g_index.pending = nullptr;
  if (g_index.taken && g_index.epoch == g_unitPlacementEpoch) WriteEntry(unit);
}

}  // namespace

CombatCounts g_combatCounts;

PlaceBox BoxOfBucket(const PlaceGrid& grid, int column, int row) {
  const std::int32_t size = PlaceGrid::kBucketSize;
  return PlaceBox{column == 0 ? kLowestPlace : grid.originH + column * size,
                  row == 0 ? kLowestPlace : grid.originV + row * size,
                  column == grid.columns - 1 ? kHighestPlace : grid.originH + (column + 1) * size - 1,
                  row == grid.rows - 1 ? kHighestPlace : grid.originV + (row + 1) * size - 1};
}

const PlaceGrid* PlaceGridOf(int force) {
  return GridOf(force);
}

std::uint64_t PlaceGridMoves() {
  WritePendingEntry();
  return g_index.moves;
}

namespace {
// Not inlined: the walks ask PlaceWalkChange after every act, and most acts leave no entry to
// write, so its common path stays short.
[[gnu::noinline]] void WritePendingEntryOutOfLine() {
  WritePendingEntry();
}
}  // namespace

int PlaceWalkChange(std::uint32_t taking, std::uint64_t moves) {
  if (!PlaceEntriesStand()) return 1;
  if (g_index.pending != nullptr) WritePendingEntryOutOfLine();
  if (g_index.taking != taking) return 1;
  return g_index.moves != moves ? 2 : 0;
}

std::size_t UnitsInSightOf(int force, std::int64_t h, std::int64_t v, bool recon,
                           const std::uint32_t** indices) {
  static std::vector<std::uint32_t> found;
  static std::vector<const PlaceGrid::Band*> accepted;
  *indices = nullptr;
  const PlaceGrid* grid = GridOf(force);
  if (grid == nullptr) return 0;
  const std::int64_t most = recon ? grid->reconReach : grid->reach;
  // Nothing to read when every bucket holding units is out of the largest reach (forces still
  // far apart).
  if (grid->rowHigh < 0 || most < 0 || NearestSquared(grid->occupied, h, v) > most) return 0;
  const PlaceEntries& e = g_index.forces[force];
  const std::size_t size = e.units.size();
  // Kept at the size of the largest force met, so that no turn clears them again.
  if (found.size() < size) found.resize(size);
  if (accepted.size() < PlaceGrid::kBands * grid->buckets.size())
    accepted.resize(PlaceGrid::kBands * grid->buckets.size());
  const std::int64_t* reach = (recon ? e.reconReach : e.reach).data();
  const std::int32_t* hs = e.h.data();
  const std::int32_t* vs = e.v.data();
  std::uint32_t* out = found.data();
  *indices = out;
  // The bands of the buckets within their reach, and the units they hold.
  const BucketSpan span = SpanAround(*grid, h, v, most);
  std::size_t buckets = 0, held = 0;
  for (int row = std::max(span.row0, grid->rowLow); row <= std::min(span.row1, grid->rowHigh);
       ++row) {
    const PlaceBox rowBox = BoxOfBucket(*grid, 0, row);
    const std::int64_t dv = v < rowBox.top ? rowBox.top - v : v > rowBox.bottom ? v - rowBox.bottom : 0;
    const std::int64_t dv2 = dv * dv;
    if (dv2 > most) continue;
    const std::size_t first = std::size_t(row) * std::size_t(grid->columns);
    for (int column = std::max(span.column0, grid->columnLow);
         column <= std::min(span.column1, grid->columnHigh); ++column) {
      const PlaceGrid::Bucket& b = grid->buckets[first + std::size_t(column)];
      if (b.count == 0) continue;
      const PlaceBox box = BoxOfBucket(*grid, column, row);
      const std::int64_t dh = h < box.left ? box.left - h : h > box.right ? h - box.right : 0;
      const std::int64_t nearest = dh * dh + dv2;
      if (nearest > (recon ? b.reconReach : b.reach)) continue;
      for (const PlaceGrid::Band& band : b.bands) {
        if (band.units.empty() || nearest > (recon ? band.reconReach : band.reach)) continue;
        accepted[buckets++] = &band;
        held += band.units.size();
      }
    }
  }
  std::size_t count = 0;
  if (2 * held > size) {
    // Most of the force is in buckets in reach: one pass over all the entries in list order
    // reads them faster than the buckets and needs no ordering. Unrolled, the pass spends fewer
    // instructions on the loop than on the entries.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < size; ++i) {
      const std::int64_t dh = hs[i] - h, dv = vs[i] - v;
      out[count] = std::uint32_t(i);
      count += dh * dh + dv * dv <= reach[i] ? 1 : 0;
    }
    g_combatCounts.placeEntriesRead += size;
    return count;
  }
  g_combatCounts.placeEntriesRead += held;
  if (buckets == 1) {
    for (const std::uint32_t i : accepted[0]->units) {
      const std::int64_t dh = hs[i] - h, dv = vs[i] - v;
      out[count] = i;
      count += dh * dh + dv * dv <= reach[i] ? 1 : 0;
    }
    return count;
  }
  // From several bands: each unit in reach sets its bit, and the bits give the list order.
  static std::vector<std::uint64_t> bits;
  const std::size_t words = (size + 63) / 64;
  if (bits.size() < words) bits.resize(words);
  std::uint64_t* const word = bits.data();
  std::fill(word, word + words, 0);
  for (std::size_t a = 0; a < buckets; ++a) {
    for (const std::uint32_t i : accepted[a]->units) {
      const std::int64_t dh = hs[i] - h, dv = vs[i] - v;
      word[i >> 6] |= std::uint64_t(dh * dh + dv * dv <= reach[i] ? 1 : 0) << (i & 63);
    }
  }
  for (std::size_t w = 0; w < words; ++w) {
    for (std::uint64_t set = word[w]; set != 0; set &= set - 1)
      out[count++] = std::uint32_t(w * 64 + std::size_t(__builtin_ctzll(set)));
  }
  return count;
}

std::size_t UnitsInArea(int force, const PlaceBox& bounds,
                        bool (*area)(const void*, const PlaceBox&), const void* context,
                        std::vector<std::uint32_t>& out) {
  const PlaceGrid* grid = GridOf(force);
  if (grid == nullptr) return 0;
  const PlaceEntries& e = g_index.forces[force];
  if (out.size() < e.units.size()) out.resize(e.units.size());
  std::size_t count = 0;
  int runs = 0;
  if (bounds.left > bounds.right || bounds.top > bounds.bottom) return 0;
  const int column0 = grid->ColumnOf(bounds.left), column1 = grid->ColumnOf(bounds.right);
  const int row0 = grid->RowOf(bounds.top), row1 = grid->RowOf(bounds.bottom);
  for (int row = row0; row <= row1; ++row) {
    for (int column = column0; column <= column1; ++column) {
      const PlaceGrid::Bucket& b = grid->buckets[std::size_t(row * grid->columns + column)];
      if (b.count == 0 || !area(context, BoxOfBucket(*grid, column, row))) continue;
      for (const PlaceGrid::Band& band : b.bands) {
        if (band.units.empty()) continue;
        std::copy(band.units.begin(), band.units.end(), out.begin() + std::ptrdiff_t(count));
        count += band.units.size();
        ++runs;
      }
    }
  }
  g_combatCounts.placeEntriesRead += count;
  RestoreListOrder(out.data(), count, runs, e.units.size());
  return count;
}

namespace place_index_detail {
namespace {
// A deque: a walk that nests deeper adds a buffer without moving those of the walks around it.
std::deque<std::vector<std::uint32_t>> g_walkBuffers;
std::size_t g_walkDepth = 0;
}  // namespace

WalkBuffer::WalkBuffer() {
  if (g_walkBuffers.size() <= g_walkDepth) g_walkBuffers.resize(g_walkDepth + 1);
  buffer_ = &g_walkBuffers[g_walkDepth++];
}

WalkBuffer::~WalkBuffer() {
  --g_walkDepth;
}
}  // namespace place_index_detail

PlaceIndexScope::PlaceIndexScope() {
  ++g_index.depth;
}

PlaceIndexScope::~PlaceIndexScope() {
  if (--g_index.depth == 0) {
    g_index.taken = false;
    g_index.pending = nullptr;
  }
}

const PlaceEntries* PlaceEntriesOf(int force) {
  if (g_index.depth <= 0 || force < 0 || force >= FORCE_SLOTS) return nullptr;
  if (!g_index.taken || g_index.epoch != g_unitPlacementEpoch || g_index.cellGrid != g_terrainGrid ||
      g_index.cellColumns != g_mapColumns || g_index.cellRows != g_mapRows ||
      g_index.cellSize != g_cellSize)
    Take();
  else
    WritePendingEntry();
  return &g_index.forces[force];
}

const PlaceEntries* StandingPlaceEntriesOf(int force) {
  if (g_index.depth <= 0 || force < 0 || force >= FORCE_SLOTS || !PlaceEntriesStand())
    return nullptr;
  WritePendingEntry();
  return &g_index.forces[force];
}

std::uint32_t PlaceEntriesTaking() {
  WritePendingEntry();
  return g_index.taking;
}

bool PlaceEntriesStand() {
  return g_index.taken && g_index.epoch == g_unitPlacementEpoch;
}

void NoteUnitJoined(const UnitRecord* unit, const UnitRecord* after, int force) {
  // Standing entries take the unit in where it joined; any doubt has them taken afresh.
  WritePendingEntry();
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
  e.cell.insert(e.cell.begin() + std::ptrdiff_t(at), -1);
  e.reach.insert(e.reach.begin() + std::ptrdiff_t(at), 0);
  e.reconReach.insert(e.reconReach.begin() + std::ptrdiff_t(at), 0);
  SetEntry(e, at, unit);
  // The indices after it have moved on by one, in the grid too, where it goes into its bucket.
  if (g_index.gridStands[force]) {
    PlaceGrid& grid = g_index.grids[force];
    const std::uint32_t first = std::uint32_t(at);
    for (int row = grid.rowLow; row <= grid.rowHigh; ++row) {
      for (int column = grid.columnLow; column <= grid.columnHigh; ++column) {
        PlaceGrid::Bucket& b =
            grid.buckets[std::size_t(row) * std::size_t(grid.columns) + std::size_t(column)];
        for (PlaceGrid::Band& band : b.bands)
          for (std::uint32_t& i : band.units) i += i >= first ? 1 : 0;
      }
    }
    const std::size_t bucket = std::size_t(grid.BucketOf(e.h[at], e.v[at]));
    PlaceGrid::Bucket& b = grid.buckets[bucket];
    if (b.count++ == 0) Occupy(grid, bucket);
    PlaceGrid::Band& band = b.bands[PlaceGrid::BandOf(e.reach[at])];
    band.units.insert(std::lower_bound(band.units.begin(), band.units.end(), first), first);
    RaiseReach(grid, b, band, e.reach[at], e.reconReach[at]);
  }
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
  if (!g_index.taken || unit == nullptr || unit == g_index.pending) return;
  WritePendingEntry();
  g_index.pending = unit;
}
