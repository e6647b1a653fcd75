#include "setup/game_reset.h"

#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/list_appenders.h"
#include "gamedata/map_scale.h"
#include "gamedata/per_game_state.h"
#include "gamedata/preferences.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/removal_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "opponent/task_routes.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "reports/report_builders.h"
#include "setup/scenario_markers.h"
#include "setup/seat.h"
#include "setup/umpire_ai.h"
#include "toolbox/random.h"

void FreeGameLists() {
  // Slot 0 too: the files carry every slot's lists and the loaders read them into it.
  for (int f = 0; f < FORCE_SLOTS; ++f) FreeForceLists(f);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    ForceRecord& force = g_forces[f];
    // Every task group goes with its route list (the umpire's computer player keeps none
    // across games).
    while (force.groups != nullptr) {
      TaskGroup* next = force.groups->next;
      FreeRouteList(force.groups);
      delete force.groups;
      force.groups = next;
    }
    if (force.removals != nullptr) FreeRemovalList(f);
  }
  FreeRecordList(g_wrecks);
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_incomingMissiles);
  FreeRecordList(g_smokeClouds);
  FreeRecordList(g_trps);
  FreeRecordList(g_incomingTrps);
  FreeRecordList(g_unitTallies);
  FreeRecordList(g_minefields);
  FreeRecordList(g_bridges);
  FreeRecordList(g_obstacles);
  FreeRecordList(g_landingZones);
  FreeRecordList(g_restrictedAreas);
  FreeRecordList(g_entrenchments);
  FreeRecordList(g_optionalGroupsUsed);
}

int ResetGame() {
  // 1. Roles and options. The umpire's switch that lets the computer play goes with the
  // computer opponent it sets: it belongs to the game it was set for (a switch set for the next
  // game is set after this reset, in the start screen's set-up window).
  g_computerOpponent = 0;
  g_umpireUsingAI = 0;
  g_minutesPerPhase = 1;
  g_scenarioDisplayFlags = 0;
  g_fogForces = 0;
  g_fogChosenForces = 0;
  g_umpireSeat = 0;
  g_shortReport = 0;
  g_reportSortByPin = 0;
  g_reportPinFilter = 0;
  g_oobSavedSymbolSize = 0;
  // The computer's fire-support lock belongs to the game that fired the smoke.
  g_opponentState = 0;
  // 2. Network.
  g_friendlyFog = 0;
  g_gamePaused = 0;
  g_isHost = 0;
  g_isClient = 0;
  g_netTransferRunning = 0;
  g_umpireMustStartCombat = 1;
  g_combatStartMode = 0;
  ResetNetworkGlobals();
  g_ownPin = 0;
  g_ownForce = 0;
  // 3. Map and scenario.
  g_mapNumber = 0;
  g_scenarioNumber = 0;
  if ((g_mapFormat == MAP_FORMAT_DAT || g_mapFormat == MAP_FORMAT_T3) && g_mapFile != nullptr) {
    CloseMapFile();
  }
  ReleaseScenarioModule();
  // A saved game's module stays with the saved-game reader until its next load; the new game
  // names no module until its own scenario or saved game is loaded.
  g_scenarioModule = nullptr;
  g_mapFormat = MAP_FORMAT_DAT;
  // The map picture and the game's windows go with the game.
  g_combatPresenter->ForgetGameWindows();
  // 4.
  g_umpireTools = 0;
  g_markersToConvert = 0;
  g_cursorReadout = 0;
  // 5. The loaders never leave half-built lists, so they are always freed.
  FreeGameLists();
  DisposeTerrainGrid();
  // What the rules kept between calls of the freed game: stops to tell, memos by address.
  ForgetPerGameState(PerGameSide::kEngine);
  // 6.
  ResetSop(&g_copiedSop);
  ClearCopiedOrders();
  // 9. The visibility caps at the start scale.
  SetMapScale(10, 10);
  SetVisibilityCaps();
  // 10.
  g_pendingRandomSeed = 0;
  g_utmOriginEasting = 0;
  g_utmOriginNorthing = 0;
  g_mapVersion = 0;
  // Each game asks again whether to end it, and no side starts with the last game's award.
  g_askToEndGame = 1;
  g_blueVictoryAwarded = 0;
  g_redVictoryAwarded = 0;
  g_runOutActive = 0;
  g_ignoreSetupLimits = 0;
  g_ordersDeadline = 0;
  g_ordersTimeExpired = 0;
  g_turn = 0;
  g_plotTrps = 0;
  g_plotFireSupport = 0;
  g_plotMinefieldLanes = 0;
  g_plotObjectives = 0;
  g_gameSource = 0;
  g_elapsedMinutes = 0;
  g_gameClock = 0;
  g_clockSecond = 0;
  g_clockMinute = 0;
  g_ordersTimeLimit = 0;
  g_timeLimitBeginsCombat = 0;
  g_ordersPhaseRunning = 0;
  g_combatRunning = 0;
  g_ownOrdersDone = 0;
  g_pbmOrdersSent = 0;
  g_pbmOrdersReceived = 0;
  g_allOrdersDone = 0;
  g_remoteCombatRunning = 0;
  g_netIconKind = 2;
  g_symbolInfoMode = 2;
  g_orderingForce = 0;
  g_gameOver = 0;
  // A replay of a finished game must not run the set-up of a saved game loaded before it.
  g_setupPendingForce = 0;
  g_setupToComeForces = 0;
  g_unsavedChanges = 1;
  g_gameRandomIndex = 0;
  // The computer's first group that may take any route plan draws one afresh.
  g_lastRoutePlan = 0;
  // 11.
  SeedGameRandom(g_combatHost->TickCount());
  // 12.
  g_scenarioFlags = 0;
  // 7, 8, 13 and 14. The sprite sheet goes; the menus and the map's display options start
  // afresh; the deployment window closes.
  g_combatPresenter->ResetGameMenus();
  // 15.
  if ((g_gameMode & MODE_NETWORK) != 0) CloseAllConnections();
  // 16.
  g_mapRect = ShortRect{};
  g_refState = 1;
  // 17 and 18: list heads were freed above; the records start afresh, Blue and Red free to
  // fire on each other.
  ResetForces();
  return 0;
}
