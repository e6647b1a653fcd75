/*
 * Walks the linked entrenchment list, stopping at the first hit.
 */
#include "shell/map_hit_tests.h"

#include "gamedata/support_records.h"

int IsPointOnEntrenchment(PackedPoint point) {
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next)
    if (PointInRect(point, e->rect)) return 1;
  // An empty list also ends here.
  return 0;
}
