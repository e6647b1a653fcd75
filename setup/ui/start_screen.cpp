#include "setup/ui/start_screen.h"

#include <string>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/window.h"
#include "setup/game_reset.h"
#include "setup/seat.h"
#include "gamedata/game_globals.h"
#include "shell/game_loading.h"
#include "shell/main_window.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/situation_map.h"
#include "shell/unit_symbols.h"
#include "toolbox/files.h"
#include "toolbox/ui/menus.h"
#include "toolbox/texts.h"

// Not yet built
// Without the set-up window and the start sequences, the start screen
// loads the bundled sample scenario as a solitaire game and starts its orders phase.
int RunStartScreen() {
  if (g_situationMapWindow != nullptr) {
    DisposeProgramWindow(g_situationMapWindow);
    g_situationMapWindow = nullptr;
  }
  if (g_replayWindow != nullptr) CloseReplayWindow();
  g_replayState = 0;
  g_replayStep = 0;
  g_showStartScreen = 0;
  ResetGame();
  DisableMenuBar();
  SetDefaultPreferences(&g_prefs, 0);
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = 2;

  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  const std::string scenarios = std::string(folder) + kSampleScenarioFolder;
  if (MakeFileSpec(0, scenarios, kSampleScenarioName, &g_scenarioFileSpec) != 0 ||
      StartGame(0, LOAD_REVIEWED_SCENARIO) != 0) {
    // Without the set-up window there is nothing else to choose: the program ends.
    RequestQuit();
    return 1;
  }
  g_ordersPhaseRunning = 1;
  g_orderingForce = FORCE_BLUE;
  g_ownForce = FORCE_BLUE;
  // Without the deployment window, Blue's waiting units stand where the scenario proposes them.
  UnitRecord* first = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_AWAITING_SETUP && (u->carryState & CARRY_CARRIED) == 0) {
      u->state = UNIT_ON_MAP;
    }
    if (first == nullptr && u->state == UNIT_ON_MAP) first = u;
  }
  for (int force = 1; force < FORCE_SLOTS; ++force) UpdateForceSymbols(force);
  // The player sees Blue and what Blue has spotted, as after a solitaire start.
  RefreshPlayerView();
  if (first != nullptr) ScrollMapToPoint(first->position);
  if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
    pf::SetWindowText(g_mainWindow->window, std::string("Korvan - ") + g_scenarioName);
  }
  CheckMenuItemFlag(g_ordersMenu, 1, 1);
  UpdateMenusForState();
  return 0;
}

// Not yet built
void ShowIntroScreen() {}
