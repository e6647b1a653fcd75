/*
 * Takes the program from the end of one game to the start of the next. RunStartScreen clears what
 * the last game left, then repeats RunGameSetupWindow until it yields a kind of load, a scenario
 * run from the review or a request to quit. In the window a click on a radio changes a
 * SetupWindowState, and Apply makes the items follow it, so the state and not the buttons holds
 * the choice. After loading, the window title is set and the start sequence of the chosen mode
 * runs, unless a saved game can simply go on.
 */
#include "setup/ui/start_screen.h"
#include "toolbox/event_record.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"

#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "network/net_state.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/desktop.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "setup/game_reset.h"
#include "setup/seat.h"
#include "setup/start_choices.h"
#include "setup/ui/information_screens.h"
#include "setup/ui/scenario_review.h"
#include "setup/ui/start_sequences.h"
#include "setup/umpire_ai.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/force_passwords.h"
#include "shell/game_loading.h"
#include "shell/main_window.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/situation_map.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kShowSound = 3009;
constexpr int kDoneSound = 13616;
constexpr int kHeight = 350;
constexpr int kOk = 201;
constexpr int kQuit = 202;
constexpr int kReview = 205;
constexpr int kReplay = 218;
constexpr int kHiddenArea = 235;
constexpr int kTitlePicture = 25911;
// Light green of the title and the group labels, (153, 255, 51).
constexpr pf::ColorRef kLabelGreen = 0x0233ff99u;
constexpr const char* kProgramTitle = "Korvan";

ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

void AddText(PortRecord* d, int id, ShortRect r, const std::string& text, pf::ColorRef color,
             int size) {
  AddDialogItem(d, 1, &r, text.c_str(), 0, 0, 1, color, ITEM_STATIC_TEXT, id, 0, size);
}

// A radio: the 18 x 14 pictures of the sprite sheet, the label at its right.
void AddRadio(PortRecord* d, int id, int left, int top, const std::string& label) {
  ShortRect r = Rect(left, top, left + 18, top + 14);
  // The first rectangle is the place in the window and the other four are pictures in the sprite
  // sheet, each 18 by 14 like the place itself.
  ShortRect cells[5] = {r, Rect(344, 293, 362, 307), Rect(325, 306, 343, 320),
                        Rect(325, 293, 343, 307), Rect(344, 306, 362, 320)};
  AddDialogItem(d, 5, cells, label.c_str(), r.right + 5, r.bottom - 3, 1, 0,
                ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
}

std::string ForceName(int force) {
  char name[64] = {};
  ForceColourName(name, force);
  return name;
}

// The buttons and the version line are placed from the right edge and so move out with the wider
// French window; the title picture and the choices keep fixed places from the left.
void Build(PortRecord* d, int w) {
  const int h = kHeight;
  ShortRect ok = Rect(w - 50, h - 30, w - 10, h - 10);
  d->defaultItem = AddDialogItem(d, 1, &ok, LoadTextString(6116).c_str(), 0, 0, 1, 0,
                                 ITEM_PUSH_BUTTON, kOk, 0, 10);
  ShortRect quit = Rect(w - 108, h - 30, w - 58, h - 10);
  AddDialogItem(d, 1, &quit, LoadTextString(7515).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, kQuit, 0,
                10);
  ShortRect review = Rect(w - 218, h - 30, w - 116, h - 10);
  AddDialogItem(d, 1, &review, LoadTextString(19018).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                kReview, 0, 10);
  char version[32] = {};
  FormatProgramVersion(version);
  AddText(d, 0, Rect(w - 113, h - 50, w - 8, h - 35),
          std::string(kProgramTitle) + " " + version + "  " + kBuildCode, g_lightYellow, 10);
  ShortRect picture = Rect(10, 10, 177, 85);
  if (DialogItem* item = AddDialogItem(d, 1, &picture, "", 0, 0, 1, 0, ITEM_BITMAP_RESOURCE, 0, 0,
                                       0)) {
    item->bitmapResourceId = kTitlePicture;
  }
  for (int k = 0; k < 4; ++k) {
    AddText(d, 206 + k, Rect(10, 95 + 18 * k, 170, 110 + 18 * k), LoadTextString(19012 + k),
            kLabelGreen, 12);
  }
  AddText(d, 211, Rect(10, h - 55, 180, h - 5),
          LoadTextString(19022) + " " + LoadTextString(19024), g_lightYellow, 9);
  AddText(d, 213, Rect(190, 10, 390, 25), LoadTextString(19001), kLabelGreen, 12);
  AddRadio(d, CHOICE_SOLITAIRE, 205, 28, LoadTextString(19002));
  AddRadio(d, CHOICE_HOT_SEAT, 205, 45, LoadTextString(19003));
  AddRadio(d, CHOICE_PLAY_BY_MAIL, 205, 62, LoadTextString(19005));
  AddRadio(d, CHOICE_NETWORK_TWO_PLAYER, 205, 79, LoadTextString(19004));
  AddRadio(d, CHOICE_NETWORK_TEAMS, 205, 96, LoadTextString(5513));
  {
    ShortRect r = Rect(205, 113, 223, 127);
    // The second pair of pictures repeats the first, where the radios have four different ones:
    // this item works as a button, and a click on it ends the window.
    ShortRect cells[5] = {r, Rect(344, 225, 362, 239), Rect(344, 238, 362, 252),
                          Rect(344, 225, 362, 239), Rect(344, 238, 362, 252)};
    AddDialogItem(d, 5, cells, LoadTextString(19166).c_str(), r.right + 5, r.bottom - 3, 1, 0,
                  ITEM_PICTURE_TEXT_BUTTON, kReplay, 0, 10);
  }
  AddText(d, 229, Rect(190, 133, 420, 148), LoadTextString(5514), kLabelGreen, 12);
  AddRadio(d, CHOICE_HOST, 205, 151, LoadTextString(5515));
  AddRadio(d, CHOICE_JOIN, 290, 151, LoadTextString(5516));
  AddText(d, 219, Rect(190, 171, 390, 186), LoadTextString(19007), kLabelGreen, 12);
  AddRadio(d, CHOICE_BLUE, 205, 189, ForceName(1));
  AddRadio(d, CHOICE_RED, 260, 189, ForceName(2));
  AddRadio(d, CHOICE_OBSERVER, 315, 189, LoadTextString(19156));
  AddText(d, 222, Rect(190, 209, 390, 224), LoadTextString(19008), kLabelGreen, 12);
  AddRadio(d, CHOICE_STANDARD_SCENARIO, 205, 227, LoadTextString(19009));
  AddRadio(d, CHOICE_SAVED_GAME, 323, 227, LoadTextString(19010));
  // An item without text or picture, 20 pixels square in the bottom left corner; a click on it
  // goes to ToggleUmpireAI.
  ShortRect hot = Rect(5, h - 25, 25, h - 5);
  AddDialogItem(d, 1, &hot, "", 0, 0, 1, 0, ITEM_HOT_AREA, kHiddenArea, 0, 10);
}

void Show(PortRecord* d, int id, bool shown) {
  DialogItem* item = FindDialogItem(d, id);
  // An item that is missing, or already as wanted, is left alone.
  if (item == nullptr || (item->visible != 0) == shown) return;
  if (shown) {
    ShowDialogItem(d, id, 0);
  } else {
    HideDialogItem(d, id, 0);
  }
}

void Select(PortRecord* d, int id, bool on) {
  // Sets only a value that differs, so Apply can go through all the radios after each click.
  if (GetItemValue(d, id, 0) != int(on)) SetItemValue(d, id, 0, on ? 1 : 0);
}

// The items as the state says.
void Apply(PortRecord* d, const SetupWindowState& s) {
  for (int id : {CHOICE_SOLITAIRE, CHOICE_HOT_SEAT, CHOICE_PLAY_BY_MAIL, CHOICE_NETWORK_TWO_PLAYER,
                 CHOICE_NETWORK_TEAMS}) {
    Select(d, id, s.choice.mode == id);
  }
  // While the network group is hidden neither role is selected, although the state still holds
  // one.
  for (int id : {CHOICE_HOST, CHOICE_JOIN}) Select(d, id, s.networkShown && s.choice.role == id);
  for (int id : {CHOICE_BLUE, CHOICE_RED, CHOICE_OBSERVER}) Select(d, id, s.choice.force == id);
  for (int id : {CHOICE_STANDARD_SCENARIO, CHOICE_SAVED_GAME}) Select(d, id, s.load == id);
  for (int id : {219, int(CHOICE_BLUE), int(CHOICE_RED)}) Show(d, id, s.forceShown);
  // The observer button needs both flags: it goes with the force group, and within it has a
  // condition of its own.
  Show(d, CHOICE_OBSERVER, s.forceShown && s.observerShown);
  for (int id : {229, int(CHOICE_HOST), int(CHOICE_JOIN)}) Show(d, id, s.networkShown);
  Show(d, CHOICE_SAVED_GAME, s.savedGameShown);
  InvalidatePortRect(d, nullptr);
}

// The menu items the chosen mode changes.
void ApplyChoiceToMenus(const StartChoice& c) {
  // Item 7 of the Options menu is the orders time limit, which is not offered in hot seat and
  // play-by-mail games.
  if (c.mode == CHOICE_HOT_SEAT || c.mode == CHOICE_PLAY_BY_MAIL) DisableMenuItemAt(g_optionsMenu, 7);
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isClient != 0) {
    CheckMenuItemFlag(g_fileMenu, 5, 0);
    CheckMenuItemFlag(g_fileMenu, 6, 0);
  }
}

// Shift and Alt together on the hidden area switch the umpire's use of the computer.
void ToggleUmpireAI() {
  // Either source will do for each key: the modifiers recorded with the event or the state of the
  // key now.
  const bool shift = (g_event.modifiers & MODIFIER_SHIFT) != 0 || pf::KeyIsDown(pf::kVkShift);
  const bool alt = (g_event.modifiers & MODIFIER_OPTION) != 0 || pf::KeyIsDown(pf::kVkAlt);
  if (!shift || !alt) return;
  g_umpireUsingAI = g_umpireUsingAI != 0 ? 0 : 1;
  // The computer opponent is switched together with the umpire's setting, so the two agree after
  // each toggle.
  g_computerOpponent = g_umpireUsingAI;
  ShowAlert(0, 0, 0, 0, kDoneSound, 0, g_umpireUsingAI != 0 ? 19161 : 19162, nullptr);
}

// The window is hidden while the review runs; true when it ended with Run It.
bool Review(PortRecord* d, ReviewedScenario* reviewed) {
  ShowHideWindow(d, 0);
  RedrawMapWindow();
  ReviewScenarios(d, reviewed);
  ShowHideWindow(d, 1);
  RedrawMapWindow();
  // The review opens windows of its own, so this one is made the current port again before it is
  // drawn.
  SetCurrentPort(d);
  DrawMockDialog(d, 0);
  return reviewed->chosen != 0;
}

}  // namespace

// Answers through loadKind, which stays 0 if the window could not be made or the program is to
// quit; the record in reviewed counts only with LOAD_REVIEWED_SCENARIO. The radios act on the
// state alone, and nothing of the choice reaches the game until the loop has ended.
void RunGameSetupWindow(int, int* loadKind, ReviewedScenario* reviewed) {
  *loadKind = 0;
  PortRecord* saved = g_currentPort;
  if (g_mainWindow != nullptr) {
    SetCurrentPort(g_mainWindow);
    FillRectColor(g_mainWindow->portRect, g_black);
  }
  const int width = g_language == 2 ? 480 : 430;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, kHeight, "", nullptr);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  Build(d, width);
  SetupWindowState state;
  Apply(d, state);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  PlayResourceSound(kShowSound);
  bool ranIt = false;
  bool replay = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Tested before the ids, since a request to quit can come up during the step without a click
    // on the Quit button.
    if (g_quitRequested != 0) break;
    if (id == kOk) break;
    if (id == kQuit) {
      RequestQuit();
      break;
    }
    if (id == kReplay) {
      // Chosen here and acted on later: RunStartScreen begins the replay once the game is loaded
      // and finds this state no longer 0.
      g_replayState = REPLAY_PAUSED;
      replay = true;
      break;
    }
    if (id == kReview) {
      if (Review(d, reviewed)) {
        ranIt = true;
        break;
      }
      continue;
    }
    if (id == kHiddenArea) {
      ToggleUmpireAI();
      continue;
    }
    // The radios are known by this span of ids, so a new choice must get an id inside it or its
    // click is ignored.
    if (id >= CHOICE_SOLITAIRE && id <= CHOICE_OBSERVER) {
      ClickSetupRadio(&state, id);
      Apply(d, state);
    }
  }
  // A replay loads a saved game whatever the radios say, and the start choice is not applied.
  if (replay) {
    *loadKind = LOAD_SAVED_GAME;
  } else if (g_quitRequested == 0) {
    *loadKind = ranIt ? LOAD_REVIEWED_SCENARIO : SetupLoadKind(state);
    ApplyStartChoice(state.choice);
    // Comes after ApplyStartChoice because it looks at the game mode and the client flag as well
    // as at the choice.
    ApplyChoiceToMenus(state.choice);
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
}

namespace {

// The mode's start sequence: 0 ready for the first orders phase, else abandoned.
int RunStartSequence() {
  // Tested first, so a game with the network or mail bit goes this way whatever other mode bits it
  // has. With none of the known bits there is nothing to run, and the result is 0.
  if ((g_gameMode & (MODE_NETWORK | MODE_PBM)) != 0) return StartNetworkOrMailGame();
  if ((g_gameMode & MODE_SOLITAIRE) != 0) return StartSolitaireGame();
  if ((g_gameMode & MODE_HOT_SEAT) != 0) return StartHotSeatGame();
  return 0;
}

void SetTitle(const std::string& text) {
  if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
    pf::SetWindowText(g_mainWindow->window, text);
  }
}

}  // namespace

std::string LoadedScenarioFileName() {
  // A saved game names its scenario also after its first orders phase (source 3).
  if ((g_gameSource == 2 || g_gameSource == 3) && g_scenarioName[0] != '\0') {
    // A name of Bridge gives Bridge.sce. The length is bounded because the name may fill its array
    // without a closing zero.
    return std::string(g_scenarioName, strnlen(g_scenarioName, sizeof g_scenarioName)) + ".sce";
  }
  // The file spec already holds a file name, so no ending is added.
  return std::string(g_scenarioFileSpec.name, strnlen(g_scenarioFileSpec.name, kFileSpecFieldSize));
}

std::string GameWindowTitle() {
  std::string title = std::string(kProgramTitle) + " - " + LoadedScenarioFileName();
  // Only a saved game gets a third part, the name of its own file, after the program and the
  // scenario.
  if (g_gameSource == 2) {
    title += " - " + std::string(g_savedGameSpec.name,
                                 strnlen(g_savedGameSpec.name, sizeof g_savedGameSpec.name));
  }
  return title;
}

// Returns 1 when the program is to quit or the game failed to load, and 0 otherwise. An abandoned
// start sequence also returns 0; g_showStartScreen is then 1, which is how the caller can tell it
// from a game that is ready.
int RunStartScreen() {
  // 1.
  if (g_situationMapWindow != nullptr) CloseSituationMapWindow();
  if (g_replayWindow != nullptr) CloseReplayWindow();
  // Must be cleared before the setup window runs, since that window sets it again when a replay is
  // chosen.
  g_replayState = 0;
  g_replayStep = 0;
  g_replayFirstTurn = 0;
  ForgetReplayPasswords();
  // The next replay starts with the window's requests off: no rewind, no pause each minute.
  g_replayPauseEachMinute = 0;
  g_replayRewind = 0;
  // 2.
  RedrawMapWindow();
  ClearMessageLines();
  SetCurrentPort(g_mainWindow);
  // 3.
  SetDefaultPreferences(&g_prefs, 0);
  if (g_mainWindow != nullptr) SetPortOrigin(0, 0);
  // 4. The last game's scroll bars go with it: the start screen shows none.
  g_showStartScreen = 0;
  for (int item = 1; item <= 8; ++item) EnableMenuItemAt(g_ordersMenu, item);
  DestroyMapScrollBars();
  g_showScrollBars = 0;
  SetMenuBarEnabled(1);
  CheckMenuItemFlag(g_optionsMenu, 1, 0);
  SetMenuItemText(g_fileMenu, 8, LoadTextString(6522).c_str());
  SetMenuItemText(g_fileMenu, 9, LoadTextString(6523).c_str());
  if (g_runOutActive != 0) SetMenuItemText(g_combatMenu, 4, LoadTextString(6543).c_str());
  // 5.
  ResetGame();
  DisableMenuBar();
  // 6. With no map loaded nothing bounds scrolling, and the window takes the whole screen again
  // (a loaded game had fitted it to its map). It goes back to the place it was made at, its
  // client area the screen: the fitting keeps the frame where the client area was, so a frame
  // on the screen here would push every fitted window down by the caption and menu bar.
  g_mapRect = ShortRect{};
  g_mapLoaded = 0;
  if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
    const pf::Rect screen = pf::GetDesktopRect();
    SizeWindow(g_mainWindow, screen.Width(), screen.Height(), 1);
    MoveWindowTo(g_mainWindow, 0, 0, 0);
    SetCurrentPort(g_mainWindow);
    // The whole window turns black as at start-up, the status bar's strip and the part the
    // window grew by too: the drawing was clipped to the last game's map view.
    g_viewRect = g_mainWindow->portRect;
    ClipRect(g_mainWindow->portRect);
    FillRectColor(g_mainWindow->portRect, g_black);
    ValidatePortRect(g_mainWindow, nullptr);
  }
  SetTitle(kProgramTitle);
  // 7.
  if (ReloadUnitSymbolBitmaps() != 0) {
    // Without the unit symbols no game can be shown, so a failed reload ends the program rather
    // than going on to the setup window.
    RequestQuit();
    return 1;
  }
  // 8.
  DisableMenuItemAt(g_fileMenu, 0);
  DisableMenuItemAt(g_optionsMenu, 0);
  RedrawMenuBar();
  SetCursorShape(CURSOR_ARROW);
  // 9.
  int failed = 0;
  while (g_quitRequested == 0) {
    int kind = 0;
    // Made anew for each round, so nothing from an earlier review is carried over.
    ReviewedScenario reviewed;
    RunGameSetupWindow(0, &kind, &reviewed);
    if (g_quitRequested != 0) break;
    // No kind of load and no request to quit: the setup window is simply run again.
    if (kind == 0) continue;
    // StartGame is given only the kind, so the reviewed file must be in the global spec before the
    // call.
    if (kind == LOAD_REVIEWED_SCENARIO) g_scenarioFileSpec = reviewed.spec;
    failed = StartGame(0, kind);
    // A failed load is not tried again here; the flag asks for the start screen, and the function
    // returns 1 below.
    if (failed != 0) g_showStartScreen = 1;
    break;
  }
  // 10.
  if (failed != 0 || g_quitRequested != 0) return 1;
  // 11.
  SetTitle(GameWindowTitle());
  g_ordersPhaseRunning = 1;
  // With the umpire using the computer no force is left waiting for its set-up, which also lets a
  // saved game take the short way below.
  if (g_setupPendingForce != 0 && g_umpireUsingAI != 0) g_setupPendingForce = 0;
  // 12.
  if (g_replayState != 0) StartGameReplay();
  // 13.
  if (g_gameSource == 2 && g_setupPendingForce == 0) {
    // A saved game with no set-up pending skips the start sequence and only needs its map drawn.
    InvalidatePortRect(g_mainWindow, nullptr);
    RedrawMapWindow();
  } else if (RunStartSequence() != 0 && g_quitRequested == 0) {
    // The sequence was given up without quitting, so the start screen is wanted again.
    g_showStartScreen = 1;
  }
  // 14.
  return 0;
}
