/*
 * Walks linked lists and stops at the first rectangle holding the point. While markers exist, the
 * combined test looks at one force's marker units instead of the entrenchment records, which are
 * searched without regard to force.
 */
#include "gamedata/map_hit_tests.h"

#include "gamedata/compressed_sections.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"

namespace {
constexpr int kEntrenchmentMarkerType = 1;
}

int IsPointOnEntrenchmentMarker(int force, PackedPoint point) {
  if (!g_entrenchmentMarkersExist || force < 0 || force >= FORCE_SLOTS) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // A marker counts once it stands on the map, set up or fixed there by the scenario.
    const bool placed = u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
    if (u->typeId == kEntrenchmentMarkerType && placed && PointInRect(point, u->symbolRect)) {
      return 1;
    }
  }
  return 0;
}

int IsPointOnUnitOrWork(int force, PackedPoint point) {
  // A miss among the markers is final: a point inside an entrenchment but on no marker of this
  // force gives 0.
  if (g_entrenchmentMarkersExist) return IsPointOnEntrenchmentMarker(force, point);
  return IsPointOnEntrenchment(point);
}

int IsPointOnEntrenchment(PackedPoint point) {
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next) {
    if (PointInRect(point, e->rect)) return 1;
  }
  return 0;
}
