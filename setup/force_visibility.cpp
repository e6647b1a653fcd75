/*
 * Sets a force's visibility in two forms: a flag bit on each placed unit, and a drawn byte on the
 * works and bridges, whose lists hold all owners and are filtered by owner.
 */
#include "setup/force_visibility.h"

#include "gamedata/support_records.h"
#include "gamedata/units.h"

namespace {

template <class R>
void SetDrawn(R* head, int force, int visible) {
  for (R* r = head; r != nullptr; r = r->next) {
    if (r->owner == force) r->drawn = std::uint8_t(visible != 0);
  }
}

}  // namespace

void SetForceUnitsVisible(int force, int visible) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // Units off the map keep their flag as it was, whichever way the call goes.
    if (u->state == UNIT_OFF_MAP) continue;
    if (visible) {
      u->flags2 |= FLAGS2_VISIBLE;
    } else {
      u->flags2 = std::uint16_t(u->flags2 & ~FLAGS2_VISIBLE);
    }
  }
  SetDrawn(g_minefields, force, visible);
  SetDrawn(g_obstacles, force, visible);
  SetDrawn(g_entrenchments, force, visible);
  SetDrawn(g_landingZones, force, visible);
  // The map's own bridges (owner 255) are no force's and keep theirs.
  SetDrawn(g_bridges, force, visible);
}
