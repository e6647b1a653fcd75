/*
 * Puts the symbols of a spread-out stack back: where the rectangle a unit's position gives differs
 * from the one it holds, the old frame is invalidated, the rectangle recomputed and the new frame
 * invalidated.
 */
#include "shell/stack_expansion.h"

#include "gamedata/units.h"
#include "shell/map_window.h"
#include "shell/unit_symbols.h"
#include "shell/window_table.h"

int g_stackExpanded = 0;

namespace {

bool SameRect(const ShortRect& a, const ShortRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

void PutSymbolsBack() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u; u = u->next) {
      if (u->state == UNIT_OFF_MAP) continue;
      // The rectangle is worked out on a copy first, so a unit already in place is neither changed
      // nor invalidated.
      UnitRecord probe = *u;
      ComputeUnitSymbolRect(&probe, u->position);
      if (SameRect(probe.symbolRect, u->symbolRect)) continue;
      InvalidateMapRect(&u->frameRect);
      ComputeUnitSymbolRect(u, u->position);
      InvalidateMapRect(&u->frameRect);
      if (u == Subsystems().ordersWindowUnit()) {
        ShortRect* highlight = Subsystems().ordersHighlightRect();
        InvalidateMapRect(highlight);
        *highlight = u->frameRect;
        InvalidateMapRect(highlight);
      }
    }
  }
}

}  // namespace

void CollapseStackExpansion(int redraw) {
  if (!g_stackExpanded) return;
  g_stackExpanded = 0;
  PutSymbolsBack();
  if (redraw) RedrawMapWindow();
}
