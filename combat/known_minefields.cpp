/*
 * Gathers the known bits of all minefield cells into one region per force, replacing the region
 * built before.
 */
#include "combat/known_minefields.h"

#include <vector>

#include "combat/minefields.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"

void RebuildKnownMinefieldRegions() {
  std::vector<pf::RegionSpan> spans[FORCE_SLOTS];
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    for (int column = 0; column < MINE_GRID_SIZE; ++column) {
      for (int row = 0; row < MINE_GRID_SIZE; ++row) {
        const uint8_t known = m->cells[column][row][0];
        if (known == 0) continue;
        const int h = m->markerRect.left + column;
        const int v = m->markerRect.top + row;
        for (int f = 1; f < FORCE_SLOTS; ++f) {
          // Each known cell becomes a span one unit wide, from h up to h + 1 on row v.
          if ((known & g_forceBits[f]) != 0) spans[f].push_back(pf::RegionSpan{v, h, h + 1});
        }
      }
    }
  }
  // Forces without known mines are included, so that an outdated region becomes empty.
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    pf::Region*& region = g_forces[f].knownMinefieldRegion;
    if (region == nullptr) region = new pf::Region();
    *region = pf::Region::FromSpans(std::move(spans[f]));
  }
}
