// The units of every force in list order with where each stands and how far it can be seen,
// for the walks of a combat step that look for units near a place. A walk over a force's
// entries meets exactly the units the force's list walk meets, in the same order, so it can pass
// over by place alone the units a list walk would pass over too, without reading their
// records. The entries are taken afresh whenever a unit has joined or left a list since they
// were taken (g_unitPlacementEpoch), and a unit's entry follows every change of its place or
// sight ranges (NoteUnitChanged), so they are never read stale; outside a step there are none.
// The entry of the unit noted last is written once that unit is done: when another unit is
// noted, or before anything here is read (every function below that gives the entries, the grid,
// units from them or the count of takings or moves writes it first), so a step that changes a
// unit's place and then its sight ranges in several calls writes its entry once.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/combat_counts.h"
#include "gamedata/units.h"

struct PlaceEntries {
  std::vector<UnitRecord*> units;
  std::vector<std::int32_t> h, v;
  // The index of the terrain cell of the place (TerrainCellIndex), or -1 off the grid.
  std::vector<std::int32_t> cell;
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

// The places a bucket of the grid may hold, both bounds included.
struct PlaceBox {
  std::int32_t left, top, right, bottom;
};

// The units of a force by place: square buckets of kBucketSize map units, each holding the
// indices of its units' entries in list order and at least the largest reach of any of them (a
// reach only grows until the grid is made again), so that a
// walk looking for units near a place reads only the buckets that could hold one. The outer
// buckets reach to the ends of the place range, so every place has its bucket. Within a bucket
// the units are kept apart by their own reach in bands, each with its own largest reach: units
// seen only from close by (most of a force in contact) are not read for an observer beyond
// their band's reach even where the bucket holds a unit seen from kilometres away. The grid
// follows the entries: NoteUnitChanged moves a unit between buckets and bands and keeps the
// reaches.
struct PlaceGrid {
  static constexpr std::int32_t kBucketSize = 100;
  // Bands of own reach: up to half a bucket, up to a bucket and a half, and beyond.
  static constexpr int kBands = 3;
  static int BandOf(std::int64_t reach) {
    constexpr std::int64_t kNear = kBucketSize / 2, kMiddle = 3 * kBucketSize / 2;
    return reach <= kNear * kNear ? 0 : reach <= kMiddle * kMiddle ? 1 : 2;
  }
  struct Band {
    std::vector<std::uint32_t> units;  // ascending
    std::int64_t reach = -1, reconReach = -1;
  };
  struct Bucket {
    Band bands[kBands];
    std::size_t count = 0;  // the units of all its bands
    // The largest of its bands' reaches.
    std::int64_t reach = -1, reconReach = -1;
  };
  std::int32_t originH = 0, originV = 0, columns = 1, rows = 1;
  std::vector<Bucket> buckets;  // row by row
  // At least the reaches of every bucket, and the rows and columns of every bucket holding units.
  std::int64_t reach = -1, reconReach = -1;
  int rowLow = 0, rowHigh = -1, columnLow = 0, columnHigh = -1;
  PlaceBox occupied{0, 0, -1, -1};  // the places of those rows and columns

  int ColumnOf(std::int64_t h) const { return Clamp((h - originH) / kBucketSize, h < originH, columns); }
  int RowOf(std::int64_t v) const { return Clamp((v - originV) / kBucketSize, v < originV, rows); }
  int BucketOf(std::int64_t h, std::int64_t v) const { return RowOf(v) * columns + ColumnOf(h); }

 private:
  static int Clamp(std::int64_t cell, bool before, std::int32_t count) {
    if (before) return 0;
    return cell >= count ? count - 1 : int(cell);
  }
};


PlaceBox BoxOfBucket(const PlaceGrid& grid, int column, int row);

// The squared distance from (h, v) to the nearest and to the farthest place of `box`.
inline std::int64_t NearestSquared(const PlaceBox& b, std::int64_t h, std::int64_t v) {
  const std::int64_t dh = h < b.left ? b.left - h : h > b.right ? h - b.right : 0;
  const std::int64_t dv = v < b.top ? b.top - v : v > b.bottom ? v - b.bottom : 0;
  return dh * dh + dv * dv;
}
inline std::int64_t FarthestSquared(const PlaceBox& b, std::int64_t h, std::int64_t v) {
  const std::int64_t dh = std::max(h - b.left, b.right - h);
  const std::int64_t dv = std::max(v - b.top, b.bottom - v);
  return dh * dh + dv * dv;
}

// The areas a walk near a place names: Bounds() holds every place the walk may accept, and a
// bucket is read only if area(box) says its box may hold one. Within squared distance `squared`
// of (h, v), or within the rectangle (both bounds included):
struct WithinDistance {
  std::int64_t h, v, squared;
  PlaceBox Bounds() const {
    const std::int64_t r = std::int64_t(std::sqrt(double(std::max<std::int64_t>(squared, 0)))) + 1;
    return PlaceBox{Limit(h - r), Limit(v - r), Limit(h + r), Limit(v + r)};
  }
  bool operator()(const PlaceBox& b) const { return NearestSquared(b, h, v) <= squared; }
  static std::int32_t Limit(std::int64_t x) {
    return std::int32_t(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
  }
};
struct WithinRect {
  std::int32_t left, top, right, bottom;
  PlaceBox Bounds() const { return PlaceBox{left, top, right, bottom}; }
  bool operator()(const PlaceBox& b) const {
    return b.left <= right && left <= b.right && b.top <= bottom && top <= b.bottom;
  }
};

// The grid of `force` while a scope is open, else null; it stands for the entries
// PlaceEntriesOf gives.
const PlaceGrid* PlaceGridOf(int force);

// Counts the moves of units from one bucket to another.
std::uint64_t PlaceGridMoves();

// What became of the entries and the grid a walk read at `taking` and `moves`, asked after each
// of its acts in one call: 0 both stand as read; 1 the entries no longer stand or were taken
// afresh (as !PlaceEntriesStand() || PlaceEntriesTaking() != taking); 2 they stand, but a unit
// moved from one bucket to another (PlaceGridMoves() != moves).
int PlaceWalkChange(std::uint32_t taking, std::uint64_t moves);

// The indices, in list order, of `force`'s units whose place lies within their reach (with the
// reconnaissance rule: recon) of (h, v); the same as a pass over all its entries finds. A scope
// must be open. The indices stay until the next call.
std::size_t UnitsInSightOf(int force, std::int64_t h, std::int64_t v, bool recon,
                           const std::uint32_t** indices);

// The indices, in list order, of `force`'s units in the buckets that meet `bounds` and whose box
// `area` accepts, into
// `out` (resized to hold them; never shrunk). A scope must be open.
std::size_t UnitsInArea(int force, const PlaceBox& bounds,
                        bool (*area)(const void*, const PlaceBox&), const void* context,
                        std::vector<std::uint32_t>& out);

namespace place_index_detail {
// A buffer of indices for each walk in progress (walks nest through their acts).
class WalkBuffer {
 public:
  WalkBuffer();
  ~WalkBuffer();
  WalkBuffer(const WalkBuffer&) = delete;
  WalkBuffer& operator=(const WalkBuffer&) = delete;
  std::vector<std::uint32_t>& get() { return *buffer_; }

 private:
  std::vector<std::uint32_t>* buffer_;
};

// Goes on with the walk of the entries from `start` as a pass over all of them does; returns the
// unit whose next the list walk goes on from, or null when the walk is done.
template <class Near, class Act>
UnitRecord* WalkEntriesFrom(const PlaceEntries* e, std::size_t start, std::uint32_t taking,
                            Near& near, Act& act, bool* done) {
  *done = true;
  const std::size_t n = e->units.size();
  for (std::size_t i = start; i < n; ++i) {
    UnitRecord* t = e->units[i];
    assert(t->position.h == e->h[i] && t->position.v == e->v[i]);
    assert(i + 1 == n ? t->next == nullptr : t->next == e->units[i + 1]);
    if (!near(e->h[i], e->v[i])) continue;
    if (!act(t)) {
      g_combatCounts.placeEntriesRead += i + 1 - start;
      return nullptr;
    }
    if (PlaceWalkChange(taking, 0) == 1) {
      g_combatCounts.placeEntriesRead += i + 1 - start;
      *done = false;
      return t;
    }
  }
  g_combatCounts.placeEntriesRead += n - start;
  return nullptr;
}

// The plain list walk from `u` on, where no entries stand or they stopped standing.
template <class Near, class Act>
void WalkListFrom(UnitRecord* u, Near& near, Act& act) {
  for (; u != nullptr; u = u->next)
    if (near(u->position.h, u->position.v) && !act(u)) return;
}
}  // namespace place_index_detail

// The walk of `force`'s list that acts on the units whose place `near(h, v)` accepts, in list
// order, as `for (u = list; u != nullptr; u = u->next) if (near(u) && !act(u)) break;` does; the
// places come from the entries while a scope is open. An act may change the lists: then the walk
// goes on from the acted-on unit's next by the list itself. `near` must only read the place.
template <class Near, class Act>
void ForEachUnitNear(int force, Near near, Act act) {
  UnitRecord* u = nullptr;
  if (const PlaceEntries* e = PlaceEntriesOf(force); e != nullptr) {
    bool done = false;
    UnitRecord* t =
        place_index_detail::WalkEntriesFrom(e, 0, PlaceEntriesTaking(), near, act, &done);
    if (done) return;
    u = t->next;
  } else {
    u = g_forces[force].units;
  }
  place_index_detail::WalkListFrom(u, near, act);
}

// The same walk where `area` (as WithinDistance) names the buckets that may hold a place `near`
// accepts: only the units of those buckets are read. A unit an act moves to another bucket has the walk go
// on over all the entries from there.
template <class Area, class Near, class Act>
void ForEachUnitNear(int force, const Area& area, Near near, Act act) {
  UnitRecord* u = nullptr;
  if (const PlaceEntries* e = PlaceEntriesOf(force); e != nullptr) {
    const std::uint32_t taking = PlaceEntriesTaking();
    const std::uint64_t moves = PlaceGridMoves();
    place_index_detail::WalkBuffer buffer;
    std::vector<std::uint32_t>& gathered = buffer.get();
    const std::size_t found = UnitsInArea(
        force, area.Bounds(),
        [](const void* a, const PlaceBox& b) { return (*static_cast<const Area*>(a))(b); },
        &area, gathered);
    bool done = true;
    UnitRecord* t = nullptr;
    for (std::size_t k = 0; k < found; ++k) {
      const std::size_t i = gathered[k];
      t = e->units[i];
      assert(t->position.h == e->h[i] && t->position.v == e->v[i]);
      if (!near(e->h[i], e->v[i])) continue;
      if (!act(t)) return;
      const int change = PlaceWalkChange(taking, moves);
      if (change == 1) {
        done = false;
        break;
      }
      if (change == 2) {
        t = place_index_detail::WalkEntriesFrom(e, i + 1, taking, near, act, &done);
        break;
      }
    }
    if (done) return;
    u = t->next;
  } else {
    u = g_forces[force].units;
  }
  place_index_detail::WalkListFrom(u, near, act);
}
