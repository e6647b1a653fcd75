/*
 * Empties the received lists first and then the lists in play, for each force from slot 1 and for
 * the shared ones, and last the smoke cells, which are terrain data and not a list.
 */
#include "network/situation_lists.h"

#include <cstddef>

#include "combat/known_minefields.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"

void ClearSituationLists(int redraw) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    FreeRecordList(g_forces[f].receivedUnits);
    FreeRecordList(g_forces[f].receivedArtillery);
    FreeRecordList(g_forces[f].receivedAirSorties);
  }
  FreeRecordList(g_incomingTrps);
  FreeRecordList(g_incomingMissiles);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    FreeRecordList(g_forces[f].units);
    FreeRecordList(g_forces[f].artillery);
    FreeRecordList(g_forces[f].airSorties);
  }
  FreeRecordList(g_trps);
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_bridges);
  FreeRecordList(g_entrenchments);
  FreeRecordList(g_landingZones);
  FreeRecordList(g_minefields);
  FreeRecordList(g_obstacles);
  FreeRecordList(g_unitTallies);
  FreeRecordList(g_smokeClouds);
  FreeRecordList(g_wrecks);
  ClearEverySmokeCell();
  // Runs only after everything is freed, so the minefield regions and the picture are rebuilt from
  // the emptied lists. With zero they are left as they were.
  if (redraw != 0) {
    RebuildKnownMinefieldRegions();
    g_combatPresenter->RebuildMapPicture();
    g_combatPresenter->InvalidateMainWindow();
  }
}
