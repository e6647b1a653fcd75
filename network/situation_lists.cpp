#include "network/situation_lists.h"

#include <cstddef>

#include "combat/known_minefields.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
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
  if (g_terrainGrid != nullptr) {
    const std::size_t cells =
        std::size_t(g_mapRows < 0 ? 0 : g_mapRows + 1) * std::size_t(g_mapColumns < 0 ? 0 : g_mapColumns + 1);
    for (std::size_t i = 0; i < cells; ++i) {
      g_terrainGrid[i] = TerrainCell(g_terrainGrid[i] & ~(CELL_SMOKE | CELL_THERMAL_SMOKE));
    }
  }
  if (redraw != 0) {
    RebuildKnownMinefieldRegions();
    g_combatPresenter->RebuildMapPicture();
    g_combatPresenter->InvalidateMainWindow();
  }
}
