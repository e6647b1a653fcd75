/*
 * Runs a small floating control window for watching a recorded game and turns clicks on its
 * buttons into requests. The click handler loads no turn itself: it writes g_replayState,
 * g_replayStep and g_replayRewind, and leaves acting on them to the code that runs the replay. The
 * window exists exactly while g_replayWindow is non-null, and the functions that draw in it or
 * close it return at once when it is null. Drawing code makes the window the current port and then
 * puts the former port back, so callers keep drawing where they were.
 */
#include "orders/ui/replay_window.h"

#include <cstdio>
#include <cstring>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/window.h"
#include "shell/dialog_utilities.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/status_bar.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

PortRecord* g_replayWindow = nullptr;
std::int16_t g_replayRewind = 0;
std::int16_t g_replayPauseEachMinute = 0;

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 95;
constexpr int kTextTitle = 19166;
constexpr int kTextPauseEachMinute = 19163;
constexpr int kTextTime = 19164;
constexpr int kTextTurn = 19165;
constexpr int kHelpReplay = 3;

constexpr int kItemRewind = 201;
constexpr int kItemBack = 202;
constexpr int kItemPlay = 203;
constexpr int kItemForward = 204;
constexpr int kItemTime = 206;
constexpr int kItemTurn = 207;
constexpr int kItemPause = 208;
constexpr int kItemHelp = 209;

// ShortRect lists top before left, so this cell starts at row 273, column 76; Rect below takes
// left first.
constexpr ShortRect kCheckedBoxCell = {273, 76, 288, 91};

ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

// The first rectangle is the button's place in the window; the other four are picture cells, two
// stacked at cellLeft and two at cellLeftOn. With cellLeft 105 the pair is (105,404)-(134,427) and
// (105,428)-(134,451). Play alone passes two different columns, 105 and 135, so its picture can
// change with the item value; the others repeat one column.
void AddPictureButton(PortRecord* d, int id, int left, int top, int cellLeft, int cellLeftOn) {
  const ShortRect rects[5] = {
      Rect(left, top, left + 29, top + 23), Rect(cellLeft, 404, cellLeft + 29, 427),
      Rect(cellLeft, 428, cellLeft + 29, 451), Rect(cellLeftOn, 404, cellLeftOn + 29, 427),
      Rect(cellLeftOn, 428, cellLeftOn + 29, 451)};
  DialogItem* item = AddDialogItem(d, 5, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, id, 0, 10);
  if (item != nullptr) item->tracksPress = 1;
}

void BuildWindow(PortRecord* d) {
  const std::string title = LoadTextString(kTextTitle);
  ShortRect r = Rect(0, 0, kWidth, kDialogTitleBand);
  AddDialogItem(d, 1, &r, title.c_str(), 0, 0, 1, kItemTextColor, ITEM_STATIC_TEXT, 0, 0, 10);
  // The time and turn items start empty because ShowReplayClock fills them, and it looks them up
  // by id.
  r = Rect(10, 25, 70, 38);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, kItemTextColor, ITEM_STATIC_TEXT, kItemTime, 0, 9);
  r = Rect(72, 25, 134, 38);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, kItemTextColor, ITEM_STATIC_TEXT, kItemTurn, 0, 9);
  const ShortRect help[2] = {Rect(155, 25, 170, 40), kCheckBoxCell};
  AddDialogItem(d, 2, help, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, kItemHelp, 0, 10);
  AddPictureButton(d, kItemRewind, 10, 45, 45, 45);
  AddPictureButton(d, kItemBack, 44, 45, 75, 75);
  AddPictureButton(d, kItemPlay, 78, 45, 105, 135);
  AddPictureButton(d, kItemForward, 112, 45, 165, 165);
  const std::string pause = LoadTextString(kTextPauseEachMinute);
  const ShortRect box[4] = {Rect(10, 72, 28, 86), kCheckBoxCell, ShortRect{}, kCheckedBoxCell};
  AddDialogItem(d, 4, box, pause.c_str(), 0, 0, 1, kItemTextColor, ITEM_CHECK_BOX, kItemPause, 0,
                9);
  // The flag outlives the window, so a reopened window has to take its check mark from it.
  SetItemValue(d, kItemPause, 0, g_replayPauseEachMinute != 0 ? 1 : 0);
}

// Value 0 is the paused face of the button and 1 the playing face. The item is drawn here
// directly, so the change doesn't wait for the next full redraw.
void SetPlayValue(int value) {
  if (g_replayWindow == nullptr) return;
  SetItemValue(g_replayWindow, kItemPlay, 0, value);
  if (DialogItem* item = FindDialogItem(g_replayWindow, kItemPlay)) {
    PortRecord* saved = SetCurrentPort(g_replayWindow);
    DrawDialogItem(g_replayWindow, item);
    SetCurrentPort(saved);
  }
}

void Pause() {
  g_replayState = REPLAY_PAUSED;
  SetPlayValue(0);
}

bool WindowInFront() {
  return g_replayWindow != nullptr && g_replayWindow->window != nullptr &&
         pf::GetForegroundWindow() == g_replayWindow->window;
}

}  // namespace

void PrepareReplayView() {
  g_gameMode = MODE_HOT_SEAT;
  g_ownForce = 0;
  g_fogChosenForces = 0;
  g_fogForces = 0;
  // Slot 0 is skipped; forces are numbered from 1. Units off the map keep their flags as they are.
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_OFF_MAP) u->flags2 |= FLAGS2_VISIBLE;
    }
  }
}

void StartGameReplay() {
  OpenReplayWindow();
  PrepareReplayView();
  g_orderingForce = NO_FORCE;
}

void OpenReplayWindow() {
  if (g_replayWindow != nullptr) {
    // A second open request only brings the existing window forward, so there is never more than
    // one to dispose of.
    if (!WindowInFront()) pf::SetActiveWindow(g_replayWindow->window);
    return;
  }
  const PackedPoint at = g_prefs.floatingWindowPos;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED_ALT, kWidth, kHeight, "", &at);
  if (d == nullptr) return;
  SetWindowKind(d, WINDOW_KIND_REPLAY);
  SetCurrentPort(d);
  BuildWindow(d);
  // This must be set before ShowReplayClock, which returns without writing anything while the
  // pointer is null.
  g_replayWindow = d;
  ShowReplayClock();
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  // A floating window: it stays over the map while the player works there.
  pf::SetWindowPos(d->window, pf::kInsertTopmost, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  DrawMockDialog(d, 0);
  // With no port current beforehand, the main window becomes current instead of the floating one.
  SetCurrentPort(saved == nullptr ? g_mainWindow : saved);
}

void CloseReplayWindow() {
  if (g_replayWindow == nullptr) return;
  // The position has to be read while the window still exists; the next open starts from it.
  GetWindowTopLeft(g_replayWindow, &g_prefs.floatingWindowPos);
  // Moving off this port before disposal keeps g_currentPort from pointing at a window that is
  // gone.
  if (g_currentPort == g_replayWindow) SetCurrentPort(g_mainWindow);
  DisposeProgramWindow(g_replayWindow);
  g_replayWindow = nullptr;
  // When the program is quitting or the start screen is due, the map and menus aren't refreshed.
  if (!g_quitRequested && !g_showStartScreen) {
    RedrawMapWindow();
    UpdateMenusForState();
  }
}

void RedrawReplayWindow() {
  if (g_replayWindow == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_replayWindow);
  DrawMockDialog(g_replayWindow, 1);
  SetCurrentPort(saved);
}

void ShowReplayClock() {
  if (g_replayWindow == nullptr) return;
  char time[64] = {};
  char turn[64] = {};
  // During a rewind both strings stay empty, so the old time and turn are blanked rather than left
  // standing.
  if (!g_replayRewind) {
    LoadText(time, kTextTime, 0);
    char clock[16] = {};
    FormatClockText(clock, 0);
    AppendText(time, clock);
    LoadText(turn, kTextTurn, 0);
    // g_turn counts from 0, so the first turn is shown as 1.
    AppendNumber(turn, g_turn + 1);
  }
  PortRecord* saved = SetCurrentPort(g_replayWindow);
  for (const auto& [id, text] : {std::pair<int, const char*>{kItemTime, time}, {kItemTurn, turn}}) {
    SetItemText(g_replayWindow, id, 0, text);
    if (DialogItem* item = FindDialogItem(g_replayWindow, id)) {
      // Erasing first keeps the end of a longer old text from showing beside a shorter new one.
      EraseRect(item->rect);
      DrawDialogItem(g_replayWindow, item);
    }
  }
  SetCurrentPort(saved);
}

void ShowReplayTimeAndTurn() {
  // Any state other than REPLAY_PAUSED is shown as playing.
  SetPlayValue(g_replayState == REPLAY_PAUSED ? 0 : 1);
  ShowReplayClock();
}

void HandleReplayWindowClick() {
  if (g_replayWindow == nullptr) return;
  // The window floats over the map already; the map keeps the keyboard.
  PortRecord* saved = SetCurrentPort(g_replayWindow);
  int index = 0;
  // An id still 0 after the event step means no control was chosen, and the switch then does
  // nothing.
  std::int32_t id = 0;
  DialogEventStep(0, g_replayWindow, &index, &id, nullptr, 0);
  SetCurrentPort(saved);
  switch (id) {
    // Rewind asks for the same step value as Back, 202, and is told apart by g_replayRewind. That
    // flag also makes ShowReplayClock show blank texts until it is cleared.
    case kItemRewind:
      g_replayState = REPLAY_PAUSED;
      g_replayRewind = 1;
      g_replayStep = 202;
      SetPlayValue(0);
      break;
    case kItemBack:
      // On turn 0 there is nothing earlier, so the click is ignored and a running replay keeps
      // playing.
      if (g_turn > 0) {
        if (g_replayState == REPLAY_PLAYING) Pause();
        g_replayStep = 202;
      }
      break;
    case kItemPlay:
      if (g_replayState == REPLAY_PLAYING) {
        Pause();
      } else {
        g_replayState = REPLAY_PLAYING;
        SetPlayValue(1);
      }
      break;
    case kItemForward:
      // Stepping by hand stops continuous play first; a replay that isn't playing keeps its state.
      if (g_replayState == REPLAY_PLAYING) Pause();
      g_replayStep = 204;
      break;
    case kItemPause:
      ToggleDialogItem(g_replayWindow, kItemPause);
      // The flag is read back from the item after the toggle, so the box and the flag can't
      // disagree.
      g_replayPauseEachMinute =
          static_cast<std::int16_t>(GetItemValue(g_replayWindow, kItemPause, 0));
      if (DialogItem* item = FindDialogItem(g_replayWindow, kItemPause)) {
        PortRecord* port = SetCurrentPort(g_replayWindow);
        DrawDialogItem(g_replayWindow, item);
        SetCurrentPort(port);
      }
      break;
    case kItemHelp:
      // The window is topmost and would cover the help text, so it is hidden until the help call
      // returns.
      ShowHideWindow(g_replayWindow, 0);
      RedrawMapWindow();
      ShowHelpText(kHelpReplay, nullptr);
      RedrawMapWindow();
      ShowHideWindow(g_replayWindow, 1);
      break;
    default:
      break;
  }
}
