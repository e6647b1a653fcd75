/*
 * Finds the ordering force's support markers under a map point and moves overlapping ones apart.
 * All three functions work on the marker rectangles stored in the force's active artillery and air
 * records, artillery first. Spreading overwrites those rectangles, and ResetSupportMarkerRects
 * computes them again from the targets.
 */
#include "orders/support_marker_hits.h"

#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/fire_missions.h"
#include "orders/ordering_force.h"

namespace {

constexpr int kSpreadStep = 20;
constexpr int kSpreadBottom = 620;

bool HasOrderingForce() {
  return g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS;
}

bool EmptyRect(const ShortRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Carries the last placed rectangle and the next step from one marker to the next. An empty
// rectangle means that no marker has been placed yet.
struct Spread {
  int dh = 0;
  int dv = 0;
  ShortRect accumulated{};

  // The first marker stays, as both steps start at 0; later ones are placed from the previous
  // marker, not from their own position. With a first bottom of 590 the next lies at 610, and
  // since 610 + 20 reaches 620 the third goes back up to 590, each 20 further right.
  void Move(ShortRect* marker) {
    if (EmptyRect(accumulated)) accumulated = *marker;
    const ShortRect moved = {static_cast<int16_t>(accumulated.top + dv),
                             static_cast<int16_t>(accumulated.left + dh),
                             static_cast<int16_t>(accumulated.bottom + dv),
                             static_cast<int16_t>(accumulated.right + dh)};
    *marker = moved;
    accumulated = moved;
    // Near the bottom the markers turn: the next one goes up when this one's bottom plus the
    // step it was just moved by reaches the bottom, else down.
    dv = moved.bottom + dv >= kSpreadBottom ? -kSpreadStep : kSpreadStep;
    dh = kSpreadStep;
  }
};

}  // namespace

void CountMarkersAtPoint(PackedPoint p, int* count, int* kind, ArtilleryRecord** artillery,
                         AirSortieRecord** sortie) {
  *kind = MARKER_NONE;
  *artillery = nullptr;
  *sortie = nullptr;
  if (!HasOrderingForce()) {
    *count = 0;
    return;
  }
  ForceRecord& force = g_forces[g_orderingForce];
  // Hits are added to the caller's count, which must therefore be 0 on entry.
  for (ArtilleryRecord* a = force.artillery; a != nullptr && *count <= 1; a = a->next) {
    if (a->active == 0 || !PointInRect(p, a->markerRect)) continue;
    ++*count;
    *kind = MARKER_ARTILLERY;
    *artillery = a;
  }
  for (AirSortieRecord* s = force.airSorties; s != nullptr && *count < 2; s = s->next) {
    if (s->active == 0 || !PointInRect(p, s->markerRect)) continue;
    ++*count;
    *kind = MARKER_AIR;
    *sortie = s;
  }
  if (*count >= 2) {
    *kind = MARKER_NONE;
    *artillery = nullptr;
    *sortie = nullptr;
  }
}

void SpreadMarkersAtPoint(PackedPoint p) {
  if (!HasOrderingForce()) return;
  ForceRecord& force = g_forces[g_orderingForce];
  Spread spread;
  for (ArtilleryRecord* a = force.artillery; a != nullptr; a = a->next) {
    // Each marker is tested where it lies before its own move and is visited once. The air loop
    // goes on with the same chain, so sorties land beyond the artillery markers.
    if (a->active != 0 && PointInRect(p, a->markerRect)) spread.Move(&a->markerRect);
  }
  for (AirSortieRecord* s = force.airSorties; s != nullptr; s = s->next) {
    if (s->active != 0 && PointInRect(p, s->markerRect)) spread.Move(&s->markerRect);
  }
}

void ResetSupportMarkerRects() {
  if (!HasOrderingForce()) return;
  ForceRecord& force = g_forces[g_orderingForce];
  for (ArtilleryRecord* a = force.artillery; a != nullptr; a = a->next) {
    // Inactive records keep their old rectangle, which the hit tests ignore.
    if (a->active != 0) a->markerRect = SupportMarkerRect(a->target);
  }
  for (AirSortieRecord* s = force.airSorties; s != nullptr; s = s->next) {
    if (s->active != 0) s->markerRect = SupportMarkerRect(s->target);
  }
}
