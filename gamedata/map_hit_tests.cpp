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
    if (u->typeId == kEntrenchmentMarkerType && u->state == UNIT_ON_MAP &&
        PointInRect(point, u->symbolRect)) {
      return 1;
    }
  }
  return 0;
}

int IsPointOnUnitOrWork(int force, PackedPoint point) {
  if (g_entrenchmentMarkersExist) return IsPointOnEntrenchmentMarker(force, point);
  return IsPointOnEntrenchment(point);
}

int IsPointOnEntrenchment(PackedPoint point) {
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next) {
    if (PointInRect(point, e->rect)) return 1;
  }
  return 0;
}
