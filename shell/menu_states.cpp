/*
 * Greys, enables and ticks the entries of the main menu bar to match the state of the game.
 * LoadMainMenu must have stored the menu handles first; UpdateMenusForState then picks one state
 * function by priority. Most of these begin with everything on or everything off, apply their
 * exceptions and redraw the bar once at the end. MenusHeldGreyed objects override that choice by a
 * shared count, so nested windows keep the bar grey until the outermost one ends. A close request
 * arriving during a click wait is remembered and posted again when the last hold is gone.
 */
#include "shell/menu_states.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "combat/combat_phase.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/situation_map.h"
#include "shell/window_table.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/texts.h"

namespace {

// It points at the global handle instead of copying it, because LoadMainMenu replaces the menus
// and the tables must see the new ones. Item 0 stands for the menu's title.
struct MenuRange {
  MenuHandle* menu;
  int last;
};

// Items switched when every item is switched at once; Help stops before About.
const MenuRange kRanges[] = {{&g_fileMenu, 14},    {&g_optionsMenu, 28}, {&g_combatMenu, 4},
                             {&g_ordersMenu, 25},  {&g_mapMenu, 27},     {&g_plottingMenu, 9},
                             {&g_reportsMenu, 12}, {&g_networkMenu, 16}, {&g_helpMenu, 2}};

// The plotting menu is not among these, so switching the titles leaves its items as they are.
MenuHandle* const kTitles[] = {&g_fileMenu,    &g_combatMenu,  &g_ordersMenu,  &g_mapMenu,
                               &g_reportsMenu, &g_networkMenu, &g_optionsMenu, &g_helpMenu};

void Grey(MenuHandle menu, std::initializer_list<int> items) {
  for (int item : items) DisableMenuItemAt(menu, item);
}
void Enable(MenuHandle menu, std::initializer_list<int> items) {
  for (int item : items) EnableMenuItemAt(menu, item);
}
void GreyRange(MenuHandle menu, int first, int last) {
  for (int item = first; item <= last; ++item) DisableMenuItemAt(menu, item);
}
// The item (1-based) is greyed or disabled in its menu.
bool ItemGreyed(MenuHandle menu, int item) {
  // Items count from 1 but positions from 0, hence the subtraction. A negative state, for an item
  // that does not exist, counts as greyed.
  const int state = pf::GetMenuState(menu, item - 1, pf::MenuBy::kPosition);
  return state < 0 || (state & (pf::kMenuGrayed | pf::kMenuDisabled)) != 0;
}

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}
bool TeamsGame() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0;
}
bool TwoPlayerNetwork() {
  return (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0;
}
bool PlayByMail() {
  return (g_gameMode & MODE_PBM) != 0;
}
bool Observer() {
  return g_ownPin == PIN_OBSERVER_SEAT;
}
bool NoOrderingForce() {
  // The range test also protects the g_forces lookups in SetMenusOrdersPhase, which index by this
  // force once it is known to be valid.
  return g_orderingForce == NO_FORCE || g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS;
}
// Plot Mission Objectives has something to plot.
bool ObjectivesToPlot() {
  return g_objectivePolygonCount != 0 || g_forces[FORCE_BLUE].missionType == 3;
}

// The two play-by-mail items read their turn: "PBM Send Orders #" turn + 1 "...".
void SetPbmItemTexts() {
  char text[256] = {};
  LoadText(text, 6519, 0);
  AppendNumber(text, g_turn + 1);
  AppendTextById(text, 6521, 0);
  SetMenuItemText(g_fileMenu, 8, text);
  LoadText(text, 6520, 0);
  AppendNumber(text, g_turn + 1);
  AppendTextById(text, 6521, 0);
  SetMenuItemText(g_fileMenu, 9, text);
}

}  // namespace

void LoadMainMenu() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  std::string error;
  MenuHandle bar = LoadMenuBar(g_language, &error);
  // The old bar is read before it is replaced and destroyed only once the window no longer uses
  // it; SetMenu does not free it.
  MenuHandle old = pf::GetMenu(g_mainWindow->window);
  pf::SetMenu(g_mainWindow->window, bar);
  if (old != nullptr && old != bar) pf::DestroyMenu(old);
  // The stored handles must be renewed before any tick is set, since the old ones belong to the
  // destroyed bar.
  KeepMenuHandles(bar);
  CheckMenuMarks();
}

// Sets ticks and changing texts from the game's globals, without touching what is greyed. A
// freshly loaded bar needs this, as its items know nothing of the current settings.
void CheckMenuMarks() {
  SetCombatSpeedMenuText();
  const bool pbm = PlayByMail();
  CheckMenuItemFlag(g_fileMenu, 5, g_autoSaveMode == 5);
  CheckMenuItemFlag(g_fileMenu, 6, g_autoSaveMode == 6);
  // The sent and received flags count only in a play-by-mail game, so values left from another
  // mode show no tick.
  CheckMenuItemFlag(g_fileMenu, 8, pbm && g_pbmOrdersSent != 0);
  CheckMenuItemFlag(g_fileMenu, 9, pbm && g_pbmOrdersReceived != 0);
  CheckMenuItemFlag(g_combatMenu, 1, g_ownOrdersDone);
  CheckPlottingMarks();
  CheckMenuItemFlag(g_mapMenu, 16, g_showScrollBars);
  CheckMenuItemFlag(g_mapMenu, 5, g_frameOwnUnits);
  // Each item follows one bit, and a tick means that the bit is set. With g_mapHideBits at 20,
  // which is 16 + 4, items 9 and 8 are ticked and items 6 and 7 are not.
  CheckMenuItemFlag(g_mapMenu, 9, g_mapHideBits & 16);
  CheckMenuItemFlag(g_mapMenu, 8, g_mapHideBits & 4);
  CheckMenuItemFlag(g_mapMenu, 6, g_mapHideBits & 8);
  CheckMenuItemFlag(g_mapMenu, 7, g_mapHideBits & 2);
  CheckMenuItemFlag(g_mapMenu, 12, g_viewTerrain);
  // Option 1 ticks item 17 alone; option 2 ticks both 17 and 18.
  CheckMenuItemFlag(g_mapMenu, 17, g_gridOption != 0);
  CheckMenuItemFlag(g_mapMenu, 18, g_gridOption == 2);
  CheckMenuItemFlag(g_mapMenu, 19, g_situationMapWindow != nullptr);
  CheckMenuItemFlag(g_mapMenu, 24, g_overlayShown);
  CheckMenuItemFlag(g_mapMenu, 26, g_placeNamesShown);
  CheckMenuItemFlag(g_mapMenu, 27, g_terrainAnalysisView);
  CheckMenuItemFlag(g_optionsMenu, 7, g_ordersTimeLimit != 0);
  CheckMenuItemFlag(g_optionsMenu, 20, g_ignoreSetupLimits);
  CheckMenuItemFlag(g_optionsMenu, 2, g_clickSoundOnly);
  CheckMenuItemFlag(g_optionsMenu, 1, g_umpireTools);
  CheckMenuItemFlag(g_networkMenu, 6, g_gamePaused);
  CheckMenuItemFlag(g_networkMenu, 8, g_umpireMustStartCombat);
  CheckOrderingForceItem();
  RedrawMenuBar();
}

void CheckPlottingMarks() {
  CheckMenuItemFlag(g_plottingMenu, 1, PlotUnitNamesTicked());
  CheckMenuItemFlag(g_plottingMenu, 2, g_plotFireSupport != 0);
  CheckMenuItemFlag(g_plottingMenu, 3, g_plotTrps != 0);
  CheckMenuItemFlag(g_plottingMenu, 4, g_plotObjectives != 0);
  CheckMenuItemFlag(g_plottingMenu, 5, g_plotMinefieldLanes != 0);
  CheckMenuItemFlag(g_plottingMenu, 8, g_plotWrecks != 0);
}

void SetCombatSpeedMenuText() {
  char text[256] = {};
  LoadText(text, 6038, 0);
  AppendNumber(text, g_combatDelay);
  // The bracket closes the text after the current delay has been added.
  AppendChar(text, ']');
  SetMenuItemText(g_optionsMenu, 5, text);
}

void CheckOrderingForceItem() {
  // Clearing all eight first leaves at most one tick. Items and forces share their numbers, so
  // force 3 ticks item 3, and no ordering force leaves none.
  for (int item = 1; item <= 8; ++item) CheckMenuItemFlag(g_ordersMenu, item, 0);
  if (g_orderingForce != NO_FORCE && g_orderingForce >= 1 && g_orderingForce <= 8) {
    CheckMenuItemFlag(g_ordersMenu, g_orderingForce, 1);
  }
}

// The loop starts at 0 so that the titles are switched too. Nothing is redrawn here, which lets a
// caller apply its exceptions before the bar is shown.
void EnableAllMenuItems() {
  for (const MenuRange& r : kRanges) {
    for (int item = 0; item <= r.last; ++item) EnableMenuItemAt(*r.menu, item);
  }
}

void DisableAllMenuItems() {
  for (const MenuRange& r : kRanges) {
    for (int item = 0; item <= r.last; ++item) DisableMenuItemAt(*r.menu, item);
  }
}

// Switching off greys the titles alone. The items beneath keep their own state, so switching on
// again brings back what was there.
void SetMenuBarEnabled(int on) {
  if (!on) {
    for (MenuHandle* title : kTitles) DisableMenuItemAt(*title, 0);
    RedrawMenuBar();
    return;
  }
  Enable(g_fileMenu, {0});
  EnableMenuItemAt(g_combatMenu, 0);
  // In play-by-mail, combat has to wait until the own orders are sent and the opponent's received;
  // either one missing keeps the title grey.
  if (PlayByMail() && !(g_pbmOrdersSent && g_pbmOrdersReceived)) DisableMenuItemAt(g_combatMenu, 0);
  EnableMenuItemAt(g_ordersMenu, 0);
  EnableMenuItemAt(g_mapMenu, 0);
  if (NetworkGame()) EnableMenuItemAt(g_networkMenu, 0);
  EnableMenuItemAt(g_reportsMenu, 0);
  EnableMenuItemAt(g_optionsMenu, 0);
  EnableMenuItemAt(g_helpMenu, 0);
  RedrawMenuBar();
}

void DisableMenuBar() {
  SetMenuBarEnabled(0);
}

// Takes away the items of the Orders and Options menus that an OrdersLocked state forbids. It does
// not redraw, so the caller has to.
void DisableOrderGivingItems() {
  Grey(g_ordersMenu, {10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 24});
  Grey(g_optionsMenu, {3});
  Grey(g_ordersMenu, {25});
}

namespace {

// How many holds of the menu bar live now, and how many of them are click waits.
int g_menuHoldingWindows = 0;
// Kept apart from the holds because a new close request is remembered only while a click wait
// lives.
int g_clickWaits = 0;
// A close request of the main window made during a click wait, to be made again once nothing
// holds the bar.
bool g_closeKept = false;
// The first parameter of a kept close request made again: a window or alert that still holds
// the bar when it comes keeps it again instead of refusing it as a new request.
constexpr std::uintptr_t kCloseMadeAgain = 0x6B65;

// True when every title of the bar is greyed: a hold (or a command around it) has it greyed;
// every state of the game itself leaves File on.
bool MenuBarGreyed() {
  if (g_mainWindow == nullptr) return false;
  pf::Menu bar = pf::GetMenu(g_mainWindow->window);
  const int count = pf::GetMenuItemCount(bar);
  // A bar without titles is not taken for a greyed one, so a hold that began with it still updates
  // the menus at its end.
  if (count <= 0) return false;
  for (int position = 0; position < count; ++position) {
    const int state = pf::GetMenuState(bar, position, pf::MenuBy::kPosition);
    if (state >= 0 && (state & (pf::kMenuGrayed | pf::kMenuDisabled)) == 0) return false;
  }
  return true;
}

// Posted, so that it is answered by whatever loop the player is in once the bar is back, as any
// close request.
void MakeKeptCloseRequestAgain() {
  if (!g_closeKept) return;
  // The flag is cleared before posting, so one kept request is posted once. If it has to wait
  // again, KeepCloseRequest sets the flag anew.
  g_closeKept = false;
  if (g_mainWindow != nullptr && pf::IsWindow(g_mainWindow->window)) {
    pf::PostMessage(g_mainWindow->window, pf::kMsgClose, kCloseMadeAgain, 0);
  }
}

}  // namespace

ReplayWindowHidden::ReplayWindowHidden() {
  PortRecord* replay = WindowPort(WindowId::kReplay);
  // Nothing is recorded when the window is absent or already invisible, so the destructor will not
  // show a window that was hidden beforehand.
  if (replay == nullptr || replay->window == nullptr || !pf::IsWindowVisible(replay->window))
    return;
  ShowPortWindow(replay, 0);
  hidden_ = replay;
}

ReplayWindowHidden::~ReplayWindowHidden() {
  // Closed meanwhile (a new game chosen inside the window), it stays closed.
  if (hidden_ == nullptr || WindowPort(WindowId::kReplay) != hidden_) return;
  // Shown without activation, so the window the player is now using keeps the focus.
  ShowWindowNoActivate(hidden_);
}

// The bar has to be examined before this hold greys it, otherwise foundGreyed_ would be true every
// time. A nested hold finds the bar grey and leaves it so; the outermost one restores it.
MenusHeldGreyed::MenusHeldGreyed() : foundGreyed_(MenuBarGreyed()) {
  ++g_menuHoldingWindows;
  DisableMenuBar();
}

MenusHeldGreyed::~MenusHeldGreyed() {
  // The count must drop first, because UpdateMenusForState greys the bar again while it is above
  // 0. With two nested holds the inner end takes it from 2 to 1 and keeps the bar grey; the outer
  // end takes it to 0 and updates the menus.
  --g_menuHoldingWindows;
  if (foundGreyed_) {
    DisableMenuBar();
  } else {
    UpdateMenusForState();
  }
  // Comes after the bar has been settled, and only for the last hold, so the request does not meet
  // a window that would have to keep it again.
  if (g_menuHoldingWindows == 0) MakeKeptCloseRequestAgain();
}

// Only counts. The kept request is posted by the end of the last MenusHeldGreyed, so a click wait
// relies on living inside such a hold.
ClickWaitHold::ClickWaitHold() {
  ++g_clickWaits;
}

ClickWaitHold::~ClickWaitHold() {
  --g_clickWaits;
}

// True means that the request has been noted and should not be acted on now. With one hold and no
// click wait, an ordinary request gives false, while one carrying kCloseMadeAgain is kept. Several
// requests merge into a single flag.
bool KeepCloseRequest(std::uintptr_t wParam) {
  const bool madeAgain = wParam == kCloseMadeAgain;
  if (g_clickWaits == 0 && !(madeAgain && g_menuHoldingWindows > 0)) return false;
  g_closeKept = true;
  return true;
}

// The first condition that fits wins, so the order is the priority: holds come before a blocked
// player, open windows before the phase beneath them, and a replay before the orders phase it runs
// in. With no phase running, the orders menus serve as the default.
void UpdateMenusForState() {
  if (g_mainWindow == nullptr) return;
  if (g_menuHoldingWindows > 0) {
    DisableMenuBar();
  } else if (PlayerAccessBlocked()) {
    SetMenusPausedClient();
  } else if (WindowPort(WindowId::kOrders) != nullptr) {
    SetMenusOrdersWindow();
  } else if (WindowPort(WindowId::kDeployment) != nullptr) {
    SetMenusDeploymentWindow();
  } else if (g_runOutActive) {
    SetMenusRunOut();
  } else if (g_ordersPhaseRunning && g_replayState != 0) {
    SetMenusReplay();
  } else if (g_ordersPhaseRunning) {
    SetMenusOrdersPhase();
  } else if (g_combatRunning) {
    SetMenusCombatPhase();
  } else {
    SetMenusOrdersPhase();
  }
  ClearMainWindowTopmost();
}

void SetMenusPausedClient() {
  DisableAllMenuItems();
  // Quit stays reachable for a blocked player. The title, item 0, must be enabled with it, or the
  // menu could not be opened.
  Enable(g_fileMenu, {0, 14});
  RedrawMenuBar();
}

void SetMenusOrdersWindow() {
  DisableAllMenuItems();
  Enable(g_fileMenu, {0, 14});
  Enable(g_ordersMenu, {0, 19, 20, 21, 22});
  Enable(g_mapMenu, {0, 1, 2, 3, 27});
  DisableMenuItemAt(g_helpMenu, 0);
  RedrawMenuBar();
}

void SetMenusDeploymentWindow() {
  DisableAllMenuItems();
  Enable(g_optionsMenu, {1});
  Enable(g_fileMenu, {0, 1, 2, 14});
  Enable(g_optionsMenu, {0, 19, 20});
  Enable(g_mapMenu, {0, 1, 2, 3});
  Enable(g_plottingMenu, {1});
  if (g_mapLargerThanScreen) EnableMenuItemAt(g_mapMenu, 19);
  Enable(g_mapMenu, {11, 17, 13, 14, 16, 18});
  Enable(g_plottingMenu, {4});
  if (g_mapFormat == 302 || g_mapFormat == 303) EnableMenuItemAt(g_mapMenu, 23);
  Enable(g_mapMenu, {24, 25, 26});
  // Only the title comes back: the report items stay greyed from the start of this function.
  EnableMenuItemAt(g_reportsMenu, 0);
  EnableMenuItemAt(g_mapMenu, 27);
  EnableMenuItemAt(g_optionsMenu, 18);
  Enable(g_ordersMenu, {0, 13, 14, 15, 16});
  // The umpire of a teams game keeps a few Network items during deployment; for anyone else the
  // whole menu stays off.
  if (TeamsGame() && g_umpireSeat) Enable(g_networkMenu, {0, 16, 4});
  Enable(g_helpMenu, {1, 2, 3});
  RedrawMenuBar();
}

void SetMenusRunOut() {
  EnableAllMenuItems();
  char text[256] = {};
  LoadText(text, 6544, 0);
  // The item takes a different text here because choosing it during a run-out stops the run-out,
  // as HandleCombatMenu shows.
  SetMenuItemText(g_combatMenu, 4, text);
  Grey(g_fileMenu, {1, 2, 4, 5, 6, 8, 9, 11, 12});
  Grey(g_combatMenu, {1, 2});
  DisableMenuItemAt(g_ordersMenu, 0);
  GreyRange(g_mapMenu, 5, 9);
  if (!ObjectivesToPlot()) DisableMenuItemAt(g_plottingMenu, 4);
  if (!g_mapLargerThanScreen) DisableMenuItemAt(g_mapMenu, 19);
  GreyRange(g_plottingMenu, 1, 9);
  GreyRange(g_mapMenu, 23, 27);
  Grey(g_networkMenu, {0});
  Grey(g_optionsMenu, {0});
  Grey(g_helpMenu, {0});
  RedrawMenuBar();
}

void SetMenusReplay() {
  // Starting from all off makes the lists below the complete set of allowed items. Orders, Combat,
  // Network and Help are not listed and so stay grey at their titles.
  DisableAllMenuItems();
  Enable(g_fileMenu, {0, 1, 2, 14});
  Enable(g_mapMenu, {0, 1, 2, 3, 12, 13, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27});
  Enable(g_plottingMenu, {1, 4, 8, 9});
  Enable(g_reportsMenu, {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12});
  Enable(g_optionsMenu, {0, 2, 3, 5});
  RedrawMenuBar();
}

void SetMenusCombatPhase() {
  EnableAllMenuItems();
  Grey(g_fileMenu, {1, 2, 4, 5, 6, 8, 9, 11, 12});
  // Everything was enabled first, so what is missing from this list stays usable: items 2, 4, 5, 9
  // and 21. An item added to the menu would also stay on unless it is listed.
  Grey(g_optionsMenu,
       {3, 11, 18, 14, 20, 19, 10, 13, 12, 16, 15, 17, 7, 6, 8, 1, 22, 25, 23, 24, 26, 27, 28});
  // During a run-out the title stays on, so the player can still reach the item that stops it.
  if (!g_runOutActive) DisableMenuItemAt(g_combatMenu, 0);
  DisableMenuItemAt(g_ordersMenu, 0);
  GreyRange(g_mapMenu, 5, 9);
  if (!g_mapLargerThanScreen) DisableMenuItemAt(g_mapMenu, 19);
  GreyRange(g_mapMenu, 23, 26);
  // Item 4 is left out because the next line decides it by whether there is something to plot.
  Grey(g_plottingMenu, {1, 2, 3, 5, 6, 7, 8, 9});
  if (!ObjectivesToPlot()) DisableMenuItemAt(g_plottingMenu, 4);
  Grey(g_reportsMenu, {0});
  Grey(g_networkMenu, {0});
  Grey(g_helpMenu, {0});
  RedrawMenuBar();
}

// After everything is enabled, the numbered steps take items away and none gives one back, apart
// from the early return of step 2. An item is therefore usable only if no step objects, and a new
// rule has to be written as a reason to grey.
void SetMenusOrdersPhase() {
  const bool network = NetworkGame();
  const bool teams = TeamsGame();
  const bool twoPlayer = TwoPlayerNetwork();
  const bool pbm = PlayByMail();
  const bool hotSeat = (g_gameMode & MODE_HOT_SEAT) != 0;
  const bool solitaire = (g_gameMode & MODE_SOLITAIRE) != 0;
  const bool noForce = NoOrderingForce();
  const bool umpireOff = g_umpireTools == 0;

  // 1.
  EnableAllMenuItems();
  CheckOrderingForceItem();
  CheckMenuItemFlag(g_optionsMenu, 20, g_ignoreSetupLimits);
  CheckMenuItemFlag(g_optionsMenu, 1, g_umpireTools);
  // 2. The combat phase runs on the other computers: only Quit (and the host's status). A seat
  // with no connection waits for nobody: it keeps its menus, to log on from the Network menu.
  if (network && g_remoteCombatRunning && !g_umpireSeat && g_netState != NET_STATE_IDLE) {
    DisableAllMenuItems();
    Enable(g_fileMenu, {0, 14});
    if (g_isHost) EnableMenuItemAt(g_networkMenu, 5);
    RedrawMenuBar();
    return;
  }
  // 3.
  if (network) {
    // Without a connection combat cannot be started, matching the refusal in HandleCombatMenu.
    if (g_netState == NET_STATE_IDLE) Grey(g_combatMenu, {1, 2});
    if (Observer()) {
      Grey(g_combatMenu, {0});
      Grey(g_ordersMenu, {0});
      Grey(g_optionsMenu, {8});
    }
    if (g_isClient && teams) Grey(g_optionsMenu, {8});
    if (g_isClient || twoPlayer) Grey(g_combatMenu, {2});
    if (g_isClient && twoPlayer) Grey(g_optionsMenu, {7});
    if (!g_isHost) Grey(g_networkMenu, {5});
  }
  // 4.
  if (!teams) {
    Grey(g_combatMenu, {2});
    Grey(g_mapMenu, {5, 6});
  } else if (g_isClient) {
    Grey(g_fileMenu, {4, 5, 6});
  }
  // 5.
  if (pbm) {
    if (g_turn > 0) Grey(g_optionsMenu, {1});
    Grey(g_optionsMenu, {7});
    // Once orders have been sent or received the player's own are frozen, so giving orders and
    // changing the related options end here, as they do with no ordering force.
    if (g_pbmOrdersSent || g_pbmOrdersReceived || noForce) {
      Grey(g_ordersMenu, {10, 11, 17, 19, 20, 21, 22, 24});
      Grey(g_optionsMenu, {3});
      Grey(g_ordersMenu, {25});
      Grey(g_optionsMenu, {10, 19, 16, 6, 11, 8, 18, 14, 20, 12, 13, 15, 17, 1});
    }
    SetPbmItemTexts();
    // The exchange runs one way. Before sending, Send is on and Receive is grey; after sending,
    // Send is ticked and grey while Receive is on; after receiving, both are ticked and grey and
    // the Combat title is released.
    if (g_pbmOrdersSent) {
      CheckMenuItemFlag(g_fileMenu, 8, 1);
      Grey(g_fileMenu, {8});
    } else {
      Grey(g_fileMenu, {9});
    }
    if (g_pbmOrdersReceived) {
      Grey(g_fileMenu, {9});
      CheckMenuItemFlag(g_fileMenu, 9, 1);
    }
    if (!(g_pbmOrdersSent && g_pbmOrdersReceived)) Grey(g_combatMenu, {0});
  } else {
    // 6.
    Grey(g_fileMenu, {8, 9});
  }
  // 7.
  if (umpireOff) {
    Grey(g_fileMenu, {11, 12});
    Grey(g_ordersMenu, {17});
  }
  // 8.
  if (noForce) GreyRange(g_reportsMenu, 8, 12);
  if (g_turn == 0 || umpireOff) Grey(g_optionsMenu, {22});
  if (umpireOff) Grey(g_optionsMenu, {25, 22, 23, 24, 26, 27, 28});
  if (noForce) Grey(g_optionsMenu, {25});
  // Item 21 lies outside both ranges and keeps its state. On turn 3 without umpire tools items 10
  // to 20 go grey; on turn 0 with an ordering force this step leaves them alone.
  if ((g_turn > 0 && umpireOff) || noForce) {
    GreyRange(g_optionsMenu, 10, 20);
    GreyRange(g_optionsMenu, 22, 28);
  }
  // 9.
  if (hotSeat) {
    Grey(g_optionsMenu, {7});
    // At a shared computer combat may start only when no side is in the middle of giving orders.
    if (!noForce) Grey(g_combatMenu, {1});
  }
  if (pbm) Grey(g_optionsMenu, {25});
  // 10.
  if ((g_isClient && teams) || (Observer() && twoPlayer)) {
    Grey(g_optionsMenu, {6, 7});
    GreyRange(g_optionsMenu, 10, 20);
    GreyRange(g_optionsMenu, 22, 28);
    CheckMenuItemFlag(g_optionsMenu, 1, g_umpireTools);
    Grey(g_optionsMenu, {1});
  }
  // 11.
  if (g_turn < 1 || network || pbm || (hotSeat && umpireOff)) Grey(g_combatMenu, {4});
  // 12.
  if (noForce) {
    Grey(g_ordersMenu, {10, 11});
  } else {
    // The index is valid here because noForce has ruled out numbers beyond the slots. A force
    // whose pointer is null has nothing of that kind to order.
    if (g_forces[g_orderingForce].artillery == nullptr) Grey(g_ordersMenu, {10});
    if (g_forces[g_orderingForce].airSorties == nullptr) Grey(g_ordersMenu, {11});
  }
  // 13.
  if (solitaire || (umpireOff && !g_umpireSeat && !hotSeat)) {
    GreyRange(g_ordersMenu, 1, 8);
  } else if (umpireOff && !noForce) {
    for (int item = 1; item <= 8; ++item) {
      if (item != g_orderingForce) DisableMenuItemAt(g_ordersMenu, item);
    }
  }
  // 14.
  if (noForce) Grey(g_ordersMenu, {13, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25});
  if (g_isClient && teams) Grey(g_ordersMenu, {17});
  // 15.
  if (!ObjectivesToPlot()) Grey(g_plottingMenu, {4});
  if (!g_mapLargerThanScreen) Grey(g_mapMenu, {19});
  if (g_mapFormat != 302 && g_mapFormat != 303) Grey(g_mapMenu, {23});
  // 16.
  if (noForce) {
    // The umpire's seat keeps item 5 even when no force is giving orders.
    if (!g_umpireSeat) Grey(g_mapMenu, {5});
    Grey(g_mapMenu, {6, 7, 8, 9});
    Grey(g_plottingMenu, {5, 2, 3, 6, 7});
  }
  // 17.
  CheckMenuItemFlag(g_networkMenu, 6, g_gamePaused);
  CheckMenuItemFlag(g_networkMenu, 8, g_umpireMustStartCombat);
  if (!g_umpireSeat && !network) Grey(g_networkMenu, {0});
  if (!g_umpireSeat && network) {
    Grey(g_networkMenu, {2, 8, 10, 11, 12, 13, 14, 6});
    // Items 16 and 4 need manual orders to be allowed and a player who is not an observer; failing
    // either one greys both.
    if (!(g_allowManualOrders && !Observer())) Grey(g_networkMenu, {16, 4});
  }
  // 18.
  if (g_netState == NET_STATE_IDLE) Grey(g_networkMenu, {3});
  if (twoPlayer && g_turn > 0) Grey(g_optionsMenu, {1});
  // 19.
  if (OrdersLocked(0)) DisableOrderGivingItems();
  if (Subsystems().oobWindowsOpen()) {
    // Greying the titles is enough to close the whole bar while order-of-battle windows are open;
    // the items keep the states worked out above.
    for (MenuHandle* title : kTitles) DisableMenuItemAt(*title, 0);
  }
  // A Combat menu with nothing to choose (a hot-seat side giving orders before anyone may run
  // the game out) is greyed at its title, as the hot-seat start and the orders window's end
  // leave it, so that every way into a side's orders shows the same bar.
  if (ItemGreyed(g_combatMenu, 1) && ItemGreyed(g_combatMenu, 2) && ItemGreyed(g_combatMenu, 4)) {
    Grey(g_combatMenu, {0});
  }
  // 20.
  RedrawMenuBar();
}
