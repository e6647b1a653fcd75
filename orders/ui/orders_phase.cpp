#include "orders/ui/orders_phase.h"

#include "gamedata/saved_games.h"
#include "gamedata/game_globals.h"
#include "shell/alerts.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/ui/events.h"

// Not yet built
// The phase's network, time-limit, support-window and read-out duties come later; meanwhile
// the phase runs the plain event loop so that the game can be played with the menus.
void RunOrdersPhase() {
  g_ordersPhaseRunning = 1;
  UpdateMenusForState();
  while (g_ordersPhaseRunning && !g_showStartScreen && !g_quitRequested) {
    switch (GetNextEvent(-1, &g_event, 0, nullptr)) {
      case EVENT_MOUSE_DOWN:
        DispatchMouseDown();
        break;
      case EVENT_KEY_DOWN:
      case EVENT_AUTO_KEY:
        DispatchKeyDown();
        break;
      case EVENT_UPDATE:
        DispatchUpdate();
        break;
      case EVENT_NONE:
        IdleUntilInput(0);
        break;
      default:
        break;
    }
  }
}

// Not yet built
void RunReplayPhase() {
  g_replayState = 0;
}

// Not yet built
void HandleOrdersMenu(int) {}
