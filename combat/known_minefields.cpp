#include "combat/known_minefields.h"

#include "gamedata/support_records.h"
#include "gamedata/units.h"

// Not yet built: the known-minefield regions.
void RebuildKnownMinefieldRegions() {}

int HasKnownMinefieldAt(int force, PackedPoint p) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (m->active == 0) continue;
    if (m->owner != force && (m->knownMask & g_forceBits[force]) == 0) continue;
    if (PointInRect(p, m->markerRect)) return 1;
  }
  return 0;
}
