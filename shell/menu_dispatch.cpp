/*
 * Routes the event in g_event to the code that answers it. Mouse-downs are split by the window
 * part hit and updates by the window named, while key-downs pass a chain of tests in which an
 * early return consumes the key. Menu-bar clicks and Ctrl keys both become a packed menu result
 * and meet in DispatchMenuCommand, which sends it to the File or Combat handler here or to a
 * handler elsewhere. Dialogs and order-of-battle windows are reached through Subsystems(), and the
 * results steer shared flags such as g_unsavedChanges and g_autoSaveMode.
 */
#include "shell/menu_dispatch.h"

#include "combat/combat_phase.h"
#include "gamedata/game_globals.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/preferences.h"
#include "gamedata/removal_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "orders/orders_phase.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/dialog_routing.h"
#include "shell/game_loading.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/situation_map.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/unit_selection.h"
#include "shell/window_table.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/key_codes.h"

namespace {

constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyPeriod = 190;  // the key code of the period key (with Ctrl)

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

bool OobWindowsOpen() {
  return Subsystems().oobWindowsOpen();
}

// The kind carries the force number as its distance from the base: WINDOW_KIND_OOB + 3 is force 3.
// The base itself is excluded, so callers that subtract it get 1 to 8.
bool IsOobKind(int kind) {
  return kind > WINDOW_KIND_OOB && kind <= WINDOW_KIND_OOB + 8;
}

// Tab toggles Plot Unit Names only while the Map title and that item are available.
bool MapTitleOrPlotNamesOff() {
  // A missing window or menu counts as off, so Tab then does nothing.
  if (g_mainWindow == nullptr || g_plottingMenu == nullptr) return true;
  const unsigned off = pf::kMenuGrayed | pf::kMenuDisabled;
  // Positions count from 0, so 3 is the fourth title and 0 below is the first plotting item. A
  // negative state means that there is no such entry and also counts as off.
  const int title = pf::GetMenuState(pf::GetMenu(g_mainWindow->window), 3, pf::MenuBy::kPosition);
  const int item = pf::GetMenuState(g_plottingMenu, 0, pf::MenuBy::kPosition);
  return title < 0 || item < 0 || (title & off) != 0 || (item & off) != 0;
}

void DeselectIfAny() {
  if (AnyUnitSelected()) DeselectAllUnits();
}

// During an orders phase the save question stands in for the plain confirmation, so the player is
// not asked twice.
void FileQuit() {
  if (g_ordersPhaseRunning) {
    QuitWithSaveQuestion();
    return;
  }
  const int yes = Subsystems().confirmQuitOrNewGame(1);
  RedrawMapWindow();
  if (yes) RequestQuit();
}

// Items 5 and 6 exclude each other, and choosing the active one again turns auto-save off. With
// mode 5, item 5 gives mode 0 and no tick, while item 6 gives mode 6 and a tick on 6 alone.
void AutoSaveItem(int item) {
  CheckMenuItemFlag(g_fileMenu, 5, 0);
  CheckMenuItemFlag(g_fileMenu, 6, 0);
  if (g_autoSaveMode == item) {
    g_autoSaveMode = 0;
  } else {
    g_autoSaveMode = int16_t(item);
    CheckMenuItemFlag(g_fileMenu, item, 1);
  }
}

void PbmSend() {
  if (g_ownForce != FORCE_BLUE && g_ownForce != FORCE_RED) return;
  // On turn 0 the preferences come first, and a non-zero result abandons the sending before
  // anything is marked as changed.
  if (g_turn == 0 && Subsystems().preferencesDialog() != 0) {
    SetMenusOrdersPhase();
    return;
  }
  // Set before the attempt, so a failed send also leaves the game marked unsaved; a successful
  // save below clears it.
  g_unsavedChanges = 1;
  if (Subsystems().sendPbmOrders(8) == 0) {
    g_pbmOrdersSent = 1;
    // The own removal list is given up only after the send has reported 0; a failed send keeps it
    // for the next try.
    if (g_forces[g_ownForce].removals != nullptr) FreeRemovalList(g_ownForce);
    const int saved = SaveGame(SAVE_ASK_NAME);
    RedrawMapWindow();
    if (saved == 0) {
      g_unsavedChanges = 0;
      DisableMenuItemAt(g_fileMenu, 4);
    }
  }
  SetMenusOrdersPhase();
}

void PbmReceive() {
  if (g_ownForce != FORCE_BLUE && g_ownForce != FORCE_RED) return;
  g_unsavedChanges = 1;
  if (Subsystems().receivePbmOrders() == 0) {
    g_pbmOrdersReceived = 1;
    const int opponent = g_ownForce == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
    if (g_forces[opponent].removals != nullptr) {
      // The opponent's removals must be applied before their list is freed, and freeing it keeps
      // them from being applied a second time.
      ApplyRemovalList(opponent);
      FreeRemovalList(opponent);
    }
    if (g_turn == 0 && g_forces[opponent].deploymentAreaCount != 0) CheckSetupLimits(opponent);
    SetMessageLines(1, 15028, 0, 0, 0, nullptr, "");
  }
  // Rebuilding the menus releases the Combat title once both the sent and the received flags are
  // set.
  SetMenusOrdersPhase();
}

}  // namespace

int QuitWithSaveQuestion() {
  if (g_ordersPhaseRunning) {
    const int answer = Subsystems().askSaveBeforeQuit();
    RedrawMapWindow();
    if (answer == SAVE_BEFORE_QUIT_SAVE) {
      const int saved = SaveGame(SAVE_ASK_NAME);
      RedrawMapWindow();
      // SaveGame gives 0 for success. With any other result the program stays open, so the game is
      // not lost to a cancelled or failed save.
      if (saved != 0) return 0;
    } else if (answer != SAVE_BEFORE_QUIT_DONT_SAVE) {
      return 0;
    }
  }
  RequestQuit();
  return 1;
}

void DispatchMouseDown() {
  PortRecord* window = nullptr;
  const int part = FindWindowPart(0, &window);
  const int kind = window != nullptr ? GetWindowKind(window) : 0;
  switch (part) {
    case PART_MENU_BAR: {
      const std::int32_t command = DecodeMenuCommand();
      if (command != 0) DispatchMenuCommand(command);
      break;
    }
    case PART_SYSTEM:
      SystemClickHook(&g_event, window);
      break;
    case PART_CONTENT:
      // The null test matters because g_mainWindow may be null too, and a click outside any window
      // would then match it.
      if (window == g_mainWindow && window != nullptr) {
        // The map takes no clicks while order-of-battle windows are open. The corner box is tried
        // first, and only a click it declines goes on to the map.
        if (!OobWindowsOpen() && HandleGrowBoxClick() == 0) MapContentClick();
      } else if (IsWindow(WindowId::kComms, window)) {
        PressWindow(WindowId::kComms);
      } else if (IsWindow(WindowId::kReplay, window)) {
        PressWindow(WindowId::kReplay);
      } else if (OobWindowsOpen() && IsOobKind(kind)) {
        ForceRosterClick(kind - WINDOW_KIND_OOB);
      }
      break;
    case PART_DRAG:
      HandleWindowDrag(window);
      break;
    case PART_CLOSE_BOX:
      if (IsWindow(WindowId::kComms, window)) {
        CloseWindow(WindowId::kComms);
      } else if (window != nullptr && window == g_situationMapWindow) {
        CloseSituationMap();
      } else if (IsOobKind(kind)) {
        Subsystems().closeOobWindows();
      }
      break;
    default:
      break;
  }
}

// The order of the tests decides who gets a key. Open order-of-battle windows take any key as a
// request to close, and a foreground kComms window takes text before the shortcuts below can see
// it.
void DispatchKeyDown() {
  if (OobWindowsOpen()) {
    Subsystems().closeOobWindows();
    return;
  }
  const std::intptr_t message = g_event.message;
  // A key without a character (Ctrl+period among them) comes by its key code, not as a
  // character and not as a function key.
  const int keyCode = KeyCodeOf(message);
  if (message > 255 && keyCode == 0) {
    HandleFunctionKey(message);
    return;
  }
  PortRecord* comms = WindowPort(WindowId::kComms);
  if (comms != nullptr && comms->window != nullptr && pf::GetForegroundWindow() == comms->window) {
    FloatingTextKey(int(message));
    return;
  }
  // Tab ends here even when the item is unavailable, so it does not reach HandlePlainKey while a
  // map is loaded and no combat runs.
  if (message == kKeyTab && g_mapLoaded && !g_combatRunning) {
    if (!MapTitleOrPlotNamesOff()) HandlePlottingMenu(1);
    return;
  }
  if (g_runOutActive && keyCode == kKeyPeriod) StopGameRunOut(1);
  // There is no return after deselecting: the same key goes on to the plain-key or menu handling
  // below.
  if (AnyUnitSelected() &&
      (keyCode == kKeyPeriod || message == kKeyReturn || message == kKeyEscape)) {
    DeselectAllUnits();
  }
  if ((g_event.modifiers & MODIFIER_CONTROL) == 0) {
    HandlePlainKey(int(message));
    return;
  }
  // With no kComms window open, Ctrl+W falls through to the menu equivalents.
  if (message == 'w' && WindowPort(WindowId::kComms) != nullptr) {
    CloseWindow(WindowId::kComms);
    return;
  }
  int character = int(message);
  // These modifier combinations are matched by key code and replaced with the character that the
  // menu lookup is to use.
  if ((g_event.modifiers & MODIFIER_OPTION) != 0 && keyCode == 195) character = 'v';
  if ((g_event.modifiers & MODIFIER_SHIFT) != 0) {
    if (keyCode == 187) character = 107;
    if (keyCode == 182) character = 'd';
  }
  DispatchMenuCommand(MenuKeyEquivalent(character));
}

void DispatchUpdate() {
  // For an update event the message field holds the window pointer itself.
  PortRecord* window = reinterpret_cast<PortRecord*>(g_event.message);
  if (window == nullptr) return;
  const int kind = GetWindowKind(window);
  if (window == g_mainWindow) {
    RedrawMapWindow();
  } else if (window == WindowPort(WindowId::kDeployment)) {
    RedrawWindow(WindowId::kDeployment);
  } else if (window == g_situationMapWindow) {
    PaintSituationMapWindow();
  } else if (window == WindowPort(WindowId::kComms)) {
    RedrawWindow(WindowId::kComms);
  } else if (OobWindowsOpen() && IsOobKind(kind)) {
    Subsystems().redrawOobWindow(window, kind - WINDOW_KIND_OOB);
  } else if (window == WindowPort(WindowId::kReplay)) {
    RedrawWindow(WindowId::kReplay);
  } else {
    // A window that none of the branches knows gets an empty begin and end pair, which marks its
    // update as answered without drawing.
    BeginUpdate(window);
    EndUpdate(window);
  }
}

void DispatchMenuCommand(std::int32_t menuResult) {
  // The bounds run from item 0 of the File menu to the highest item of the French Help menu. A
  // result of 0, meaning nothing was chosen, is dropped here.
  if (menuResult < (std::int32_t(MENU_FILE) << 16) ||
      menuResult > (std::int32_t(MENU_HELP + MENU_FRENCH_OFFSET) << 16) + 65535) {
    return;
  }
  // The high word is the menu and the low word the item: 19660805 is 300 * 65536 + 5, so menu 300,
  // item 5.
  const int menu = int(menuResult >> 16);
  const int item = int(menuResult & 0xFFFF);
  if (menu == MENU_PLOTTING || menu == MENU_PLOTTING_FRENCH) {
    HandlePlottingMenu(item);
    return;
  }
  // Ids from 300 up belong to the French bar; taking off the offset lets one switch serve both
  // languages.
  const int english = menu >= 300 ? menu - MENU_FRENCH_OFFSET : menu;
  switch (english) {
    case MENU_FILE:
      HandleFileMenu(item);
      break;
    case MENU_COMBAT:
      HandleCombatMenu(item);
      break;
    case MENU_MAP:
      HandleMapMenu(item);
      break;
    default:
      // Orders, Reports, Network, Options and Help: their subsystems' handlers.
      RunRegisteredMenu(english, item);
      break;
  }
}

void HandleFunctionKey(std::intptr_t keyMessage) {
  // The key code sits in bits 8 to 15: message 0x7000 gives 0x70. A match at table index 4 means
  // F5, and with no match key stays 0 and nothing happens.
  const int code = int((keyMessage >> 8) & 0xFF);
  int key = 0;
  for (int i = 0; i < 12; ++i) {
    if (FUNCTION_KEY_CODES[i] == code) key = i + 1;
  }
  switch (key) {
    case 1:
      RunRegisteredMenu(MENU_HELP, 1);
      break;
    case 2:
      CycleSymbolSize();
      break;
    case 3:
      CycleSymbolInfo();
      break;
    case 4:
      ToggleSymbolStyle();
      break;
    case 5:
      // A function key does not pass through the menu, so the greyed state has to be tested here
      // for the key to obey it.
      if (!IsMenuItemDisabled(MENU_MAP, 24)) ViewOrChangeOverlay(0);
      break;
    case 6:
      if (!IsMenuItemDisabled(MENU_MAP, 26)) TogglePlaceNames();
      break;
    case 8:
      if (!IsMenuItemDisabled(MENU_MAP, 27)) ToggleTerrainAnalysis();
      break;
    case 9:
      g_cursorReadout = g_cursorReadout ? 0 : 1;
      if (!g_cursorReadout) ClearMessageLines();
      PlayResourceSound(kSoundClick);
      break;
    case 11:
      g_autoScroll = g_autoScroll ? 0 : 1;
      g_statusFlashCount = 2;
      PlayResourceSound(kSoundAltClick);
      // The flag has already been switched, so the text tells the new state.
      SetMessageLines(1, g_autoScroll ? 10054 : 10055, 0, 0, 0, nullptr, "");
      break;
    case 12:
      OpenCommsWindow(nullptr);
      break;
    default:
      break;
  }
}

void HandleFileMenu(int item) {
  // These items open a dialog or may leave the game, so the selection is dropped first.
  if (item == 1 || item == 2 || item == 4 || item == 14) DeselectIfAny();
  switch (item) {
    case 1:
      Subsystems().showAboutScenario();
      break;
    case 2:
      // Only the flag is raised here; the start screen is not run from inside the menu handler.
      if (Subsystems().confirmQuitOrNewGame(0)) g_showStartScreen = 1;
      break;
    case 4:
      if (SaveGame(SAVE_ASK_NAME) == 0) {
        RedrawMapWindow();
        // A save that did not succeed leaves the unsaved mark standing.
        g_unsavedChanges = 0;
      } else {
        RedrawMapWindow();
      }
      break;
    case 5:
    case 6:
      AutoSaveItem(item);
      break;
    case 8:
      PbmSend();
      break;
    case 9:
      PbmReceive();
      break;
    case 11:
      Subsystems().importOrderOfBattle();
      break;
    case 12:
      Subsystems().exportOrderOfBattle();
      break;
    case 14:
      FileQuit();
      break;
    default:
      break;
  }
}

void HandleCombatMenu(int item) {
  switch (item) {
    case 1:
      DeselectIfAny();
      if (NetworkGame()) {
        if (g_netState == NET_STATE_IDLE) {
          ShowAlertWithTimeout(1, 1, 0, 0, kSoundRefusal, 0, 0,
                               "You are not connected to an opponent.  Start or restart the "
                               "Korvan network and try again.",
                               3);
          return;
        }
        // The host of a teams game may not start combat while the count of players needing an
        // update is above zero.
        if (g_isHost && (g_gameMode & MODE_TEAMS_NETWORK) != 0) {
          const int count = CountPlayersNeedingUpdate();
          if (count != 0) {
            WarnPlayersNeedUpdate(count);
            return;
          }
        }
        PlayResourceSound(kSoundAltClick);
      }
      // The first start goes through the preferences, and a non-zero result cancels it. A client
      // skips the dialog, and play-by-mail is left out because PbmSend asks on turn 0.
      if (g_turn == 0 && (g_gameMode & MODE_PBM) == 0) {
        if (!g_isClient && Subsystems().preferencesDialog() != 0) return;
        g_unsavedChanges = 1;
      }
      BeginCombatPhaseCommand();
      break;
    case 2:
      Subsystems().beginCombatOptionsDialog(0);
      break;
    case 4:
      DeselectIfAny();
      if (g_runOutActive) {
        StopGameRunOut(1);
      } else {
        // Units marked as removed are purged before the run-out starts. Slot 0 is skipped, as
        // forces count from 1.
        for (int force = 1; force < FORCE_SLOTS; ++force) {
          if (g_forces[force].unitsRemoved) PurgeRemovedUnits(force);
        }
        StartGameRunOut();
      }
      break;
    default:
      break;
  }
}

int HandleGrowBoxClick() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return 0;
  const pf::Point local =
      pf::ScreenToClient(g_mainWindow->window, {g_event.where.h, g_event.where.v});
  const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  // In an 800 by 600 client area with a 16-pixel bar, x from 784 to 799 and y from 584 to 599 hit
  // the box. The right and bottom edges are themselves outside.
  if (local.x < client.right - SCROLL_BAR_SIZE || local.y < client.bottom - SCROLL_BAR_SIZE ||
      local.x >= client.right || local.y >= client.bottom) {
    return 0;
  }
  InvalidatePortRect(g_mainWindow, nullptr);
  // The 1 tells DispatchMouseDown that the click is used up, so the map below the box does not get
  // it.
  return 1;
}

void HandleWindowDrag(PortRecord* window) {
  if (window == nullptr || window->window == nullptr) return;
  DragMoveWindow(window, g_event.where, 0);
  // A drag can end with this window still in the background, so it is raised explicitly.
  if (window == WindowPort(WindowId::kComms) && pf::GetForegroundWindow() != window->window) {
    pf::BringWindowToTop(window->window);
  }
}

int RosterTypeAt(int force, int x, int y) {
  // A force outside the slots gives 0, the same answer as a click on nothing, so callers need one
  // test.
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return Subsystems().oobEntryAt(force, x, y);
}

void ForceRosterClick(int force) {
  const pf::Point p = pf::PointOf(g_event.windowMessage.lParam);
  const int typeId = RosterTypeAt(force, p.x, p.y);
  if (typeId == 0) return;
  // The result -999 closes the order-of-battle windows as well; any other leaves them open for the
  // next click.
  if (Subsystems().runUnitDataBaseWindow(typeId) == -999) Subsystems().closeOobWindows();
}
