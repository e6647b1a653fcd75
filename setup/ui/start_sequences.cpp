#include "gamedata/terrain_grid.h"
#include "setup/ui/start_sequences.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/standard_dialogs.h"

#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/passwords.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/situation_lists.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "setup/artillery_order.h"
#include "setup/follow_on.h"
#include "setup/force_visibility.h"
#include "setup/scenario_markers.h"
#include "setup/seat.h"
#include "setup/ui/follow_on_dialog.h"
#include "setup/ui/on_map_setup.h"
#include "setup/units_to_set_up.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/force_passwords.h"
#include "shell/map_interaction.h"
#include "shell/map_overlays.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/situation_map.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kPasswordField = 3;
constexpr int kTextPasswordRefused = 5729;
constexpr int kShowBlueToRed = 0x100;
constexpr int kShowRedToBlue = 0x200;

bool Abandoned() {
  return g_showStartScreen != 0 || g_quitRequested != 0;
}

bool TeamsClient() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isClient != 0;
}

void MainWindowCurrent() {
  if (g_mainWindow != nullptr) SetCurrentPort(g_mainWindow);
}

void InvalidateMap() {
  if (g_mainWindow != nullptr) InvalidatePortRect(g_mainWindow, nullptr);
}

// The map and an open Situation Map show what the sides may now see.
void RebuildMap() {
  RenderMapOffscreen();
  DrawMapOverlays();
  DrawSituationMap();
  RedrawMapWindow();
}

// The sides set up on this seat: until a side's set-up is over, a save keeps its waiting units
// waiting (a save in the first side's orders must not take the second side's set-up away).
void SetUpToCome(std::uint16_t forces) {
  g_setupToComeForces = forces;
}

void SetUpOver(int force) {
  g_setupToComeForces = std::uint16_t(g_setupToComeForces & ~g_forceBits[force]);
}

// The side's waiting units are set up, then its follow-on groups get their entry points.
// True when the sequence goes on.
bool SetUpSide(int force) {
  if (ForceHasUnitsToSetUp(force)) RunOnMapSetup(force);
  MainWindowCurrent();
  InvalidateMap();
  if (Abandoned()) return false;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr && g_quitRequested == 0; g = g->next) {
    if (IsPendingFollowOnGroup(g)) FollowOnEntryDialog(force, g, nullptr);
  }
  if (Abandoned()) return false;
  SetUpOver(force);
  return true;
}

void OrdersItem(int item, bool checked) {
  CheckMenuItemFlag(g_ordersMenu, item, checked ? 1 : 0);
}

// A side that has a password already (a saved game with set-up still to do) gives it before
// anything of the side shows or changes: whoever loads the file must neither see the side's
// units and orders nor remove or replace its password. False when the player gave up (after
// declining to try again): the refusal has been told, and the game and the file are as they were.
bool SidePasswordGiven(int force) {
  if (!PasswordIsSet(g_forces[force].password)) return true;
  // The prompt belongs to no side yet: the status line of the side before goes.
  ClearMessageLines();
  if (AskForcePassword(force, 1) != 0) return true;
  ShowAlert(0, 1, 0, 0, kRefusalSound, 0, kTextPasswordRefused, nullptr);
  return false;
}

// The other side's things during a side's set-up: shown when the scenario lets it see them.
void ShowOtherSide(int other, int flag) {
  SetForceUnitsVisible(other, (g_scenarioFlags & flag) != 0 ? 1 : 0);
  InvalidateMap();
}

}  // namespace

int StartSolitaireGame() {
  // 1.
  g_showStartScreen = 0;
  SetUpToCome(g_forceBits[FORCE_BLUE]);
  DisableMenuItemAt(g_fileMenu, 8);
  DisableMenuItemAt(g_fileMenu, 9);
  g_orderingForce = FORCE_BLUE;
  g_fogForces = std::uint16_t(g_fogForces & ~g_forceBits[FORCE_BLUE]);
  // 2.
  SetForceUnitsVisible(FORCE_BLUE, 1);
  if ((g_scenarioFlags & kShowRedToBlue) != 0) {
    SetForceUnitsVisible(FORCE_RED, 1);
    RedrawMapWindow();
  }
  // 3.
  OrdersItem(1, true);
  for (int item = 1; item <= 3; ++item) EnableMenuItemAt(g_helpMenu, item);
  RedrawMenuBar();
  // 4. The computer's units never wait: ForceHasUnitsToSetUp places any a saved game holds.
  ForceHasUnitsToSetUp(g_computerForce);
  if (ForceHasUnitsToSetUp(FORCE_BLUE)) RunOnMapSetup(FORCE_BLUE);
  // 5.
  MainWindowCurrent();
  if (Abandoned()) return 1;
  // 6.
  for (TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr && g_quitRequested == 0;
       g = g->next) {
    if (IsPendingFollowOnGroup(g)) FollowOnEntryDialog(FORCE_BLUE, g, nullptr);
  }
  // 7.
  SetUpOver(FORCE_BLUE);
  InvalidateMap();
  OrderOffMapArtilleryFirst(FORCE_BLUE);
  OrderOffMapArtilleryFirst(FORCE_RED);
  // 8.
  return g_quitRequested != 0 ? 1 : 0;
}

int StartHotSeatGame() {
  // 1.
  g_orderingForce = FORCE_BLUE;
  g_showStartScreen = 0;
  SetUpToCome(std::uint16_t(g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]));
  SetMenusOrdersPhase();
  // 2. A scenario that holds a side's fog of war back until set-up ends shows that side's
  // set-up to the other player.
  ShowOtherSide(FORCE_RED, kShowRedToBlue);
  if ((g_scenarioFlags & kShowBlueToRed) == 0) SetForceUnitsVisible(FORCE_BLUE, 0);
  // 3. A side that gives up its password leaves the game unstarted: the start screen comes back.
  if (!SidePasswordGiven(FORCE_BLUE)) return 1;
  ForcePasswordDialog(FORCE_BLUE);
  RedrawMapWindow();
  SetMenuBarEnabled(1);
  DisableMenuItemAt(g_combatMenu, 0);
  RedrawMenuBar();
  // 4, 5.
  SetForceUnitsVisible(FORCE_BLUE, 1);
  InvalidateMap();
  if (!SetUpSide(FORCE_BLUE)) return 1;
  // 6.
  RunForceOrdersLoop(FORCE_BLUE);
  // 7.
  OrdersItem(1, false);
  DisableMenuItemAt(g_ordersMenu, 1);
  EnableMenuItemAt(g_ordersMenu, 2);
  OrdersItem(2, true);
  if (Abandoned()) return 1;
  // 8.
  const bool blueFogged = (g_fogChosenForces & g_forceBits[FORCE_BLUE]) != 0;
  if ((g_scenarioFlags & kShowBlueToRed) == 0 && blueFogged) SetForceUnitsVisible(FORCE_BLUE, 0);
  RebuildMap();
  // 9.
  g_orderingForce = FORCE_RED;
  SetMenusOrdersPhase();
  if (!SidePasswordGiven(FORCE_RED)) return 1;
  ForcePasswordDialog(FORCE_RED);
  RedrawMapWindow();
  OrdersItem(1, false);
  OrdersItem(2, true);
  RedrawMenuBar();
  // 10, 11.
  SetForceUnitsVisible(FORCE_RED, 1);
  RebuildMap();
  if (!SetUpSide(FORCE_RED)) return 1;
  InvalidateMap();
  // 12.
  RunForceOrdersLoop(FORCE_RED);
  if (Abandoned()) return 1;
  // 13. No side orders now: Red's status line goes with its orders.
  g_orderingForce = NO_FORCE;
  ClearMessageLines();
  if (g_umpireSeat == 0) g_fogForces = g_fogChosenForces;
  const bool teamsUmpire = (g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_umpireSeat != 0;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    SetForceUnitsVisible(force, teamsUmpire || (g_fogChosenForces & g_forceBits[force]) == 0);
  }
  // 14.
  RebuildMap();
  InvalidateMap();
  RedrawMenuBar();
  return Abandoned() ? 1 : 0;
}

int StartNetworkOrMailGame() {
  // 1.
  g_showStartScreen = 0;
  const std::uint16_t here = SidesSetUpHere();
  // 2.
  for (int item = 1; item <= 8; ++item) DisableMenuItemAt(g_ordersMenu, item);
  for (int item : {7, 8, 6, 5, 9}) DisableMenuItemAt(g_mapMenu, item);
  // 3. Such a seat holds no situation of its own: the host sends it.
  const bool keepsNone = TeamsClient() || g_ownPin == PIN_OBSERVER_SEAT;
  if (keepsNone) {
    ClearSituationLists(0);
    FreeGroupRouteLists();
  }
  struct Side {
    bool here;
    int force;
    int other;
    int otherFlag;
  };
  const Side sides[2] = {
      {(here & g_forceBits[FORCE_BLUE]) != 0, FORCE_BLUE, FORCE_RED, kShowRedToBlue},
      {(here & g_forceBits[FORCE_RED]) != 0, FORCE_RED, FORCE_BLUE, kShowBlueToRed}};
  SetUpToCome(here);
  // 4, 5.
  for (const Side& s : sides) {
    if (!s.here) continue;
    g_orderingForce = std::int16_t(s.force);
    OrdersItem(s.force, true);
    if (s.force == FORCE_BLUE) {
      DisableMenuItemAt(g_combatMenu, 0);
    }
    RedrawMenuBar();
    if (!TeamsClient()) {
      if (!SidePasswordGiven(s.force)) return 1;
      ForcePasswordDialog(s.force);
    }
    RedrawMapWindow();
    OrderOffMapArtilleryFirst(s.force);
    ShowOtherSide(s.other, s.otherFlag);
    SetForceUnitsVisible(s.force, 1);
    if (!SetUpSide(s.force)) return 1;
  }
  // 6.
  if (g_umpireSeat != 0) {
    g_orderingForce = FORCE_BLUE;
    g_fogForces = 0;
    SetMenusOrdersPhase();
    RefreshPlayerView();
  } else if (keepsNone) {
    // Nothing was set up here, so nothing gave the menus back: a joining seat logs on from
    // the Network menu.
    UpdateMenusForState();
  }
  return 0;
}

namespace {

void PasswordTexts(PortRecord* d, int force, int height, bool french) {
  char line[256] = {};
  ForceColourName(line, force);
  AppendColon(line);
  AppendSpace(line);
  std::strncat(line, LoadTextString(15125).c_str(), 255 - std::strlen(line));
  ShortRect r;
  MakeRect(&r, 10, 10, 364, 70);
  AddDialogItem(d, 1, &r, line, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  MakeRect(&r, 10, 80, 364, french ? 110 : 95);
  AddDialogItem(d, 1, &r, LoadTextString(15126).c_str(), 0, 0, 1, g_lightYellow,
                ITEM_STATIC_TEXT, 0, 0, 10);
  MakeRect(&r, 10, french ? 120 : 105, 364, french ? 165 : 135);
  AddDialogItem(d, 1, &r, LoadTextString(15127).c_str(), 0, 0, 1, g_lightYellow,
                ITEM_STATIC_TEXT, 0, 0, 10);
  MakeRect(&r, 10, height - 30, 130, height - 10);
  if (DialogItem* field = AddDialogItem(d, 1, &r, "", 0, 0, 1, g_black, ITEM_EDIT_TEXT,
                                        kPasswordField, 0, 10)) {
    // The password is drawn as bullets and never copied out of the field.
    field->masked = 1;
    field->maxLength = 255;
  }
}

// Stores the typed password; false (after the alert) when it is too long or cannot be kept.
bool StorePassword(int force, const char* entry) {
  if (std::strlen(entry) > std::size_t(PASSWORD_MAX_LENGTH)) {
    ShowAlert(0, 1, 0, 0, kRefusalSound, 0, 8012, nullptr);
    return false;
  }
  if (!SetForcePassword(g_forces[force].password, entry)) {
    // The old password stays: a password that cannot be kept safely is not kept at all.
    ShowAlert(0, 1, 0, 0, kRefusalSound, 0, 0,
              "The password could not be stored. The force keeps its previous password.");
    return true;
  }
  std::memset(g_enteredPasswords[force], 0, sizeof g_enteredPasswords[force]);
  std::memcpy(g_enteredPasswords[force], entry, std::strlen(entry));
  return true;
}

}  // namespace

void ForcePasswordDialog(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  if (TeamsClient() || g_ownPin == PIN_OBSERVER_SEAT) return;
  const bool french = g_language == 2;
  const int height = french ? 200 : 180;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 374, height, "", nullptr);
  if (d == nullptr) return;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  // The prompt belongs to no side yet: the status line of the side before goes.
  ClearMessageLines();
  d->defaultItem = AddOkButton(d, 314, height - 30, 364, height - 10);
  PasswordTexts(d, force, height, french);
  FocusDialogItem(d, kPasswordField, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE && (g_gameMode & MODE_NETWORK) != 0) break;
    if (g_quitRequested != 0) break;
    if (id != 1) continue;
    char entry[256] = {};
    GetItemText(d, kPasswordField, 0, entry);
    const bool done = StorePassword(force, entry);
    std::memset(entry, 0, sizeof entry);
    if (done) break;
    RedrawMapWindow();
    SetItemText(d, kPasswordField, 0, "");
    SetCurrentPort(d);
    FocusDialogItem(d, kPasswordField, 0);
    DrawMockDialog(d, 0);
  }
  // The typed text leaves no copy in the disposed field.
  if (DialogItem* field = FindDialogItem(d, kPasswordField)) {
    std::memset(field->text, 0, sizeof field->text);
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
}

void RunForceOrdersLoop(int force) {
  // 1.
  PlayClickSound();
  if (g_orderingForce != NO_FORCE) {
    std::string line;
    char name[64] = {};
    ForceColourName(name, g_orderingForce);
    line = std::string(name) + " - " + LoadTextString(16008);
    SetMessageLines(1, 0, 0, 0, 0, line.c_str(), "");
  } else {
    ClearMessageLines();
  }
  // 2.
  SetCursorShape(CURSOR_WAIT);
  ClearOrdersPhaseUnitMarks();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->artilleryRecord != nullptr) u->artilleryRecord->firstTarget = PackedPoint{};
    }
  }
  OrderOffMapArtilleryFirst(force);
  SetCursorShape(CURSOR_ARROW);
  g_requestedOrderingForce = g_orderingForce;
  // 3.
  PackedPoint lastReadout{-1, -1};
  while (!Abandoned() && g_ordersPhaseRunning != 0 &&
         g_requestedOrderingForce == g_orderingForce) {
    ServeSupportWindowRequest();
    if (g_pendingOrdersUnit != nullptr) {
      UnitRecord* unit = g_pendingOrdersUnit;
      g_pendingOrdersUnit = nullptr;
      RunUnitOrdersWindow(unit);
      continue;
    }
    // The orders loop's own handling: an Alt-click opens the support marker under it, the
    // wheel scrolls the map and redraws the range circle.
    const int what = ServeOrdersLoopEvent(1);
    // The read-out is taken after the event, so that the loop rests showing where the mouse is.
    if (g_cursorReadout != 0) {
      PackedPoint p;
      GetMouse(&p);
      if ((p.h != lastReadout.h || p.v != lastReadout.v) && PointInRect(p, g_mapRect)) {
        ShowPointReadout(p);
        lastReadout = p;
      }
    }
    // Nothing came: rest until input does, unless something asks the loop to act or end.
    if (what == EVENT_NONE && !Abandoned() && g_ordersPhaseRunning != 0 &&
        g_requestedOrderingForce == g_orderingForce && g_supportWindowRequest == 0 &&
        g_pendingOrdersUnit == nullptr) {
      IdleUntilInput(0);
    }
  }
  // 4.
  if (g_symbolInfoMode == 3 || UnitHidingOn()) ClearUnitHiding(1);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (ArtilleryRecord* a = g_forces[f].artillery; a != nullptr; a = a->next) {
      a->firstTarget = PackedPoint{};
    }
    for (AirSortieRecord* s = g_forces[f].airSorties; s != nullptr; s = s->next) {
      s->firstTarget = PackedPoint{};
    }
  }
  if (g_plotFireSupport != 0 || g_plotTrps != 0) {
    for (int item : {2, 3, 5}) CheckMenuItemFlag(g_plottingMenu, item, 0);
    g_plotFireSupport = 0;
    g_plotTrps = 0;
    g_plotMinefieldLanes = 0;
    RedrawMapWindow();
  }
  DeselectAllUnits();
}
