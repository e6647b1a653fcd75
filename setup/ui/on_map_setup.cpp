/*
 * Runs the part of setup in which a force's units wait in a floating window and are placed on the
 * map. RunOnMapSetup opens and fills the window, then hands control to an event loop that sends
 * clicks and keys to the deployment window, the map or the menus. The loop lives as long as
 * g_deploymentWindow is set, and the close box clears it only when no unit is waiting any more.
 * Quitting or going back to the start screen also ends the loop, with the window still open. The
 * selection is shared with the rest of the program through the unit flags, g_selectionCount and
 * g_currentUnit.
 */
#include "setup/ui/on_map_setup.h"
#include "toolbox/ui/main_window_state.h"
#include "network/net_state.h"
#include "gamedata/terrain_grid.h"
#include "toolbox/ui/port_geometry.h"

#include <cctype>
#include <cstdio>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_organisation.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "setup/deployment_layout.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/key_codes.h"

namespace {

constexpr int kDoneSound = 13616;
constexpr int kPlaceText = 10012;
constexpr int kLosItem = 13;

// Both ways out of the game are asked about together, so that the loop does not hold the player in
// this phase.
bool Abandoned() {
  return g_showStartScreen != 0 || g_quitRequested != 0;
}

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// The mouse point of the current event in the window's coordinates.
PackedPoint LocalPoint(PortRecord* port) {
  // GlobalToLocal works on the current port, so the wanted window is made current for the
  // conversion and the former port is put back.
  PackedPoint p = g_event.where;
  PortRecord* saved = SetCurrentPort(port);
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  return p;
}

void RedrawDeployment() {
  if (g_deploymentWindow != nullptr) InvalidatePortRect(g_deploymentWindow, nullptr);
}

void CloseDeploymentWindow() {
  // The place is read while the window still exists, and the main window becomes current before
  // the disposal. Clearing the pointer is what ends RunDeploymentLoop.
  GetWindowTopLeft(g_deploymentWindow, &g_prefs.deploymentWindowPos);
  SetCurrentPort(g_mainWindow);
  DisposeProgramWindow(g_deploymentWindow);
  g_deploymentWindow = nullptr;
}

void ClickInDeploymentWindow(int force) {
  // Only Control on its own opens the menu. With Control and Shift together the test fails, and
  // the click is handled as a Shift click below.
  if (g_event.modifiers == MODIFIER_CONTROL) {
    UnitActionMenu(g_deploymentWindow);
    return;
  }
  UnitRecord* u = WaitingUnitAt(force, LocalPoint(g_deploymentWindow));
  if (u != nullptr) {
    if ((g_event.modifiers & MODIFIER_SHIFT) != 0) {
      ToggleUnitSelection(u);
    } else {
      ShowUnitStatusLine(0, u, 1);
      // The count and the units' flags are both asked, so a selection recorded in only one of them
      // is cleared too.
      if (g_selectionCount != 0 || AnyUnitSelected()) {
        DeselectAllUnits();
        RedrawDeployment();
      }
      // A single selection is the flag, the count and the current unit together; all three must
      // change at once.
      u->flags1 |= FLAGS1_SELECTED;
      g_selectionCount = 1;
      g_currentUnit = u;
    }
    InvalidateUnitSymbol(u);
    return;
  }
  // A press on empty ground drops the selection first, then may draw a band that selects afresh.
  if (g_selectionCount != 0 || AnyUnitSelected()) {
    DeselectAllUnits();
    RedrawDeployment();
  }
  ShortRect band;
  if (TrackRubberBand(&band, g_event.where, g_deploymentWindow) == 0) return;
  if (SelectDeploymentUnitsInRect(force, band) != 0) RedrawDeployment();
}

// The menu bar: under Shift alone the line-of-sight item reads as its thermal form while the
// command is decoded.
void ClickInMenuBar() {
  // The wording changes only while the menu is open, and is put back before the command runs.
  const bool thermal = g_event.modifiers == MODIFIER_SHIFT;
  if (thermal) SetMenuItemText(g_mapMenu, kLosItem, LoadTextString(6524).c_str());
  const std::int32_t command = DecodeMenuCommand();
  if (thermal) SetMenuItemText(g_mapMenu, kLosItem, LoadTextString(6526).c_str());
  if (command != 0) DispatchMenuCommand(command);
}

void DeploymentClick(int force) {
  PortRecord* window = nullptr;
  const int part = FindWindowPart(0, &window);
  switch (part) {
    case PART_MENU_BAR:
      ClickInMenuBar();
      break;
    case PART_CONTENT:
      if (window == g_mainWindow && window != nullptr) {
        // The grow box is tried first, and the click counts as one on the map only when that did
        // not take it.
        if (HandleGrowBoxClick() == 0) MapContentClick();
      } else if (window != nullptr && window == g_deploymentWindow) {
        ClickInDeploymentWindow(force);
      }
      break;
    case PART_DRAG:
      HandleWindowDrag(window);
      break;
    case PART_CLOSE_BOX:
      if (window != nullptr && window == g_deploymentWindow) {
        // Every waiting unit must stand on the map first.
        if (CountUnitsAwaitingSetup(force) == 0) CloseDeploymentWindow();
      } else {
        DispatchMouseDown();
      }
      break;
    default:
      DispatchMouseDown();
      break;
  }
}

void DeploymentKey() {
  const std::intptr_t key = g_event.message;
  // Delete gives no character: it comes by its key code.
  const bool del = KeyCodeOf(key) == pf::kVkDelete;
  // Codes above 255 are function keys, except Delete, which has to get past here to reach the
  // deselection below.
  if (key > 255 && !del) {
    HandleFunctionKey(key);
    return;
  }
  const bool selection = g_selectionCount != 0 || AnyUnitSelected();
  // Clearing the selection comes before the Control and letter keys. Without a selection these
  // three keys fall through to the ordinary handling.
  if (selection && (del || key == pf::kVkBack || key == pf::kVkEscape)) {
    DeselectAllUnits();
    RedrawDeployment();
    return;
  }
  if ((g_event.modifiers & MODIFIER_CONTROL) != 0) {
    DispatchMenuCommand(MenuKeyEquivalent(int(key)));
    return;
  }
  // The unit commands have first call on a letter; one they do not take keeps its usual meaning.
  if (DeploymentKeyCommand(int(key)) == 0) HandlePlainKey(int(key));
}

void RunDeploymentLoop(int force) {
  // No point on the map has these coordinates, so the first position over it is always shown.
  PackedPoint lastReadout{-1, -1};
  while (g_deploymentWindow != nullptr && !Abandoned()) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    switch (what) {
      case EVENT_MOUSE_DOWN:
        DeploymentClick(force);
        break;
      case EVENT_KEY_DOWN:
      case EVENT_AUTO_KEY:
        DeploymentKey();
        break;
      case EVENT_UPDATE:
        DispatchUpdate();
        break;
      default:
        break;
    }
    // The network is served on every pass, with or without an event, so the other players are not
    // kept waiting by this phase.
    if (NetworkGame()) NetIdleAndHandle();
    // The read-out is taken after the event, so that the loop rests showing where the mouse is.
    if (g_cursorReadout != 0 && g_mainWindow != nullptr) {
      PackedPoint p;
      PortRecord* saved = SetCurrentPort(g_mainWindow);
      GetMouse(&p);
      SetCurrentPort(saved);
      // The read-out is renewed only when the mouse has moved and is over the map; elsewhere the
      // last one stays.
      if ((p.h != lastReadout.h || p.v != lastReadout.v) && PointInRect(p, g_mapRect)) {
        ShowPointReadout(p);
        lastReadout = p;
      }
    }
    // The loop rests only when the queue gave no event. The window and the quit state are asked
    // again, because the work above may have ended the phase, and resting then would delay the way
    // out until the next input.
    if (what == EVENT_NONE && g_deploymentWindow != nullptr && !Abandoned()) IdleUntilInput(0);
  }
}

}  // namespace

// Sizes the window for the number of units waiting now and opens it at the place kept in the
// preferences. On failure g_deploymentWindow stays null, which the caller must check.
void OpenDeploymentWindow(int force) {
  int width = 0, height = 0;
  DeploymentWindowSize(CountUnitsAwaitingSetup(force), g_symbolWidth, g_symbolHeight, &width,
                       &height);
  PackedPoint at = g_prefs.deploymentWindowPos;
  PortRecord* w = NewMockDialog(DIALOG_PANELLED, width, height, "", &at);
  if (w == nullptr) return;
  // The window carries its force's number as its kind.
  SetWindowKind(w, force);
  ShortRect box = {1, 1, 16, 16};
  w->defaultItem = AddDialogItem(w, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = {1, std::int16_t(width - 16), 16, std::int16_t(width - 1)};
  AddDialogItem(w, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = {0, 0, 18, std::int16_t(width)};
  AddDialogItem(w, 1, &band, LoadTextString(15005).c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  g_deploymentWindow = w;
  // The window floats over the map: the clicks that place its units must not bury it.
  pf::SetWindowPos(w->window, pf::kInsertTopmost, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  ShowWindowNoActivate(w);
}

void LayoutDeploymentWindowUnits(int force) {
  // The layout comes first, as the symbol rectangles below are worked out from the units'
  // positions. Units in other states are passed over.
  LayOutWaitingUnits(force, g_symbolWidth, g_symbolHeight);
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_AWAITING_SETUP) ComputeUnitSymbolRect(u, u->position);
  }
  SetMessageLines(0, kPlaceText, 0, 0, 0, nullptr, nullptr);
}

// Returns once the window is closed or the game is left. A deployment window that is already open
// is used again, not opened twice.
void RunOnMapSetup(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  // 1.
  g_selectionCount = 0;
  g_currentUnit = nullptr;
  SetMenusDeploymentWindow();
  RedrawMapWindow();
  // 2.
  if (g_deploymentWindow == nullptr) OpenDeploymentWindow(force);
  if (g_deploymentWindow == nullptr) return;
  // The units need their places before the window is drawn.
  LayoutDeploymentWindowUnits(force);
  DrawDeploymentWindow();
  PlayResourceSound(kDoneSound);
  // 3.
  RunDeploymentLoop(force);
  // 4. The window's placing prompt goes with it.
  SetMenusOrdersPhase();
  // The loop can end with units still selected, and the orders phase must not start with them as
  // current.
  g_selectionCount = 0;
  g_currentUnit = nullptr;
  ClearMessageLines();
}

UnitRecord* DeploymentWindowUnitAtCursor() {
  // Without an ordering force or an open window there is no unit to find. Otherwise the mouse's
  // present position is used, not that of the last event.
  if (g_orderingForce == NO_FORCE || g_deploymentWindow == nullptr) return nullptr;
  PackedPoint p;
  PortRecord* saved = SetCurrentPort(g_deploymentWindow);
  GetMouse(&p);
  SetCurrentPort(saved);
  return WaitingUnitAt(g_orderingForce, p);
}

// Returns 1 when the key was one of its commands, whatever the command then achieved, and 0 to let
// the caller try the key elsewhere.
int DeploymentKeyCommand(int key) {
  if (g_orderingForce == NO_FORCE) return 0;
  if (g_selectionCount == 0 && !AnyUnitSelected()) return 0;
  // std::tolower is defined only for 0 to 255 and EOF. DeploymentKey diverts larger codes, and a
  // Delete it lets through without a selection stops at the check above.
  switch (std::tolower(key)) {
    case 's':
      SplitUnits(g_orderingForce, nullptr);
      return 1;
    case 'j':
      JoinUnits(g_orderingForce, nullptr);
      return 1;
    case 'u':
      UnloadUnits(g_orderingForce, UNLOAD_CARRIED | UNLOAD_TOWED, nullptr);
      return 1;
    case 'l':
      LoadUnit(g_orderingForce, nullptr);
      return 1;
    default:
      return 0;
  }
}
