/*
 * Runs the small modal loops of alerts and waits. An alert builds a dialog, steps its events until
 * an answer, a network message or a deadline ends it, then disposes of the dialog and makes the
 * previously current port current again. Deadlines are tick counts, with 0 for none, and the loops
 * test them themselves: the idle functions only limit how long a rest lasts. Those functions also
 * keep the orders countdown and the network clocks going, so a loop should rest through them. The
 * menu and read-out helpers work on the program's shared event, windows and menu handles.
 */
#include "shell/alerts.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/clock.h"
#include "platform/ui/cursor.h"
#include "platform/ui/menu.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shell/cursors.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_readouts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"
#include "toolbox/texts.h"

PackedPoint g_readoutPoint;

namespace {

constexpr int kTicksPerSecond = 60;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// The deadline `seconds` from now in ticks (0 when none).
std::uint32_t DeadlineIn(int seconds) {
  // Five seconds give the current count plus 300. Zero or negative seconds give no deadline.
  return seconds > 0 ? TickCount() + std::uint32_t(seconds * kTicksPerSecond) : 0;
}
bool Passed(std::uint32_t deadline) {
  // The signed difference keeps the test right when the tick count wraps: a deadline of 0xFFFFFFF0
  // and a count of 0x10 differ by 32, which is positive. This holds while the two are less than
  // 2^31 ticks apart. The deadline tick itself does not count as passed.
  return deadline != 0 && std::int32_t(TickCount() - deadline) > 0;
}
// The milliseconds after which the tick count has gone on by `ticks` at least.
std::uint32_t MillisecondsForTicks(std::uint32_t ticks) {
  // The division rounds down, so 1 is added to avoid waking early: one tick gives 16 + 1 = 17 ms,
  // where a tick lasts about 16.7.
  return ticks * 1000 / kTicksPerSecond + 1;
}
// A dialog step rests until input comes; with a deadline it wakes when the deadline is due, and
// a few times a second before that (as the network's clocks are looked at), not at every frame:
// an alert left open in a network game otherwise keeps a core busy composing the screen.
void WakeForDeadline(std::uint32_t deadline) {
  constexpr std::uint32_t kDeadlineCheckMs = 250;
  if (deadline == 0) return;
  const std::int32_t ticksLeft = std::int32_t(deadline - TickCount());
  // An overdue deadline asks for a wake at once. Ten ticks left give 167 ms, while 300 ticks give
  // 5001 ms, which the minimum below cuts to 250.
  const std::uint32_t msLeft = ticksLeft <= 0 ? 0 : MillisecondsForTicks(std::uint32_t(ticksLeft));
  pf::WakeAt(pf::Milliseconds() + std::min(msLeft, kDeadlineCheckMs));
}

// The 40 units left free at the bottom hold the buttons. At the default 240 by 138 the text ends
// at 98 and the OK button starts at 108.
void AddAlertText(PortRecord* dialog, int width, int height, const char* text) {
  ShortRect box;
  MakeRect(&box, 10, 10, width - 10, height - 40);
  AddDialogItem(dialog, 1, &box, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
}

void ShowDialogNow(PortRecord* dialog) {
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
}

// An alert shown from a dialog that lets a waiting network message wait (the host's accept
// dialog telling why a PIN was refused) lets it wait too: the message waits for that dialog all
// the same, and an alert ended at once would leave the player without its reason.
void RestAsTheDialogBeneath(PortRecord* alert) {
  if (SteppingDialogLetsMessageWait()) RestWhileMessageWaits(alert);
}

// The common body of the one-button alerts; the deadline (ticks, 0 none) ends it as OK.
void RunOneButtonAlert(int width, int height, int soundId, const char* text,
                       std::uint32_t deadline) {
  // Lives until the function returns, so the early return for a failed dialog releases it too.
  const ReplayWindowHidden replayHidden;
  SetCursorShape(CURSOR_ARROW);
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (dialog == nullptr) return;
  RestAsTheDialogBeneath(dialog);
  SetCurrentPort(dialog);
  // Added before the text because the loop below takes item index 1 as OK.
  dialog->defaultItem = AddOkButton(dialog, width - 60, height - 30, width - 10, height - 10);
  AddAlertText(dialog, width, height, text);
  if (soundId != 0) PlayResourceSound(soundId);
  ShowDialogNow(dialog);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    // Asked anew on each pass, since one wake covers at most a quarter of a second of the time
    // left.
    WakeForDeadline(deadline);
    DialogEventStep(1, dialog, &index, &id, nullptr, 0);
    if (index == 1 || index == HIT_ESCAPE || index == HIT_NETWORK_MESSAGE) break;
    if (Passed(deadline)) break;
    // Rests only after a step that found nothing, so queued input is handled without a pause
    // between events.
    if (index == 0) IdleUntilInput(deadline != 0);
  }
  DisposeProgramWindow(dialog);
  SetCurrentPort(saved);
}

}  // namespace

void WakeForNetworkClocks() {
  constexpr std::uint32_t kNetworkLookMs = 250;
  if (NetworkGame()) pf::WakeAt(pf::Milliseconds() + kNetworkLookMs);
}

void WakeForClocksOnShow() {
  if (g_ordersTimeLimit != 0) {
    // Drawn at once: a loop that holds a button leaves the paints of the map window for after it.
    UpdateOrdersTimeLimitBox(1);
    // Asked after the box is drawn. A result of 0 means that no wake is needed for the countdown.
    if (const std::uint32_t ticks = TicksToCountdownsNextSecond()) {
      pf::WakeAt(pf::Milliseconds() + MillisecondsForTicks(ticks));
    }
  }
  WakeForNetworkClocks();
}

void IdleUntilInput(int deadlinePending) {
  if (!deadlinePending) {
    IdleUntilInputOrTicks(0);
  } else {
    WakeForClocksOnShow();
    // A short sleep in place of a blocking wait: control returns to the caller within moments, and
    // the caller then tests its deadline.
    if (!EventAvailable(0, nullptr)) pf::CurrentBackend().Sleep(15);
  }
}

void IdleUntilInputOrTicks(std::uint32_t ticks) {
  // The clocks first, so that they go on while input keeps the loop from resting.
  WakeForClocksOnShow();
  // Input already waiting must be handled first, so the function returns without blocking.
  if (EventAvailable(0, nullptr)) return;
  if (ticks != 0) pf::WakeAt(pf::Milliseconds() + MillisecondsForTicks(ticks));
  pf::WaitMessage();
}

void IdleWithPaintPending() {
  WakeForClocksOnShow();
  pf::WaitForInput();
}

void ShowAlert(int greyMenus, int redrawMap, int width, int height, int soundId, int textBase,
               int textOffset, const char* text) {
  // Stays empty when greying is not asked for. Otherwise the menus are held until the function
  // returns, which includes the redraw of the map.
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  const std::uint32_t deadline = NetworkGame() ? DeadlineIn(5) : 0;
  if (width == 0) width = ALERT_DEFAULT_WIDTH;
  if (height == 0) height = ALERT_DEFAULT_HEIGHT;
  char message[256];
  AlertText(message, textBase, textOffset, text);
  RunOneButtonAlert(width, height, soundId, message, deadline);
  if (redrawMap) RedrawMapWindow();
}

void ShowAlertWithTimeout(int greyMenus, int redrawMap, int width, int height, int soundId,
                          int textBase, int textOffset, const char* text, int seconds) {
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  if (width == 0) width = ALERT_DEFAULT_WIDTH;
  if (height == 0) height = ALERT_DEFAULT_HEIGHT;
  char message[256];
  AlertText(message, textBase, textOffset, text);
  if (soundId == 0) {
    PlayClickSound();
    PlayClickSound();
  }
  // The alert comes up over this window, so it is remembered and raised again afterwards. It may
  // be destroyed while the alert's loop handles events, hence the IsWindow test.
  pf::Window front = pf::GetActiveWindow();
  RunOneButtonAlert(width, height, soundId, message, DeadlineIn(seconds));
  if (front != nullptr && pf::IsWindow(front)) pf::BringWindowToTop(front);
  RedrawMenuBar();
  if (redrawMap) {
    RedrawMapWindow();
  } else if (g_currentPort != nullptr) {
    // The alert has already restored the port, so this repaints the port that was current before
    // the call.
    InvalidatePortRect(g_currentPort, &g_currentPort->portRect);
  }
}

int ShowTwoButtonAlert(int netTimeoutSeconds, int soundId, int greyMenus, int giveWay, int width,
                       int height, const char* text, const char* button1, const char* button2) {
  const ReplayWindowHidden replayHidden;
  SetCursorShape(CURSOR_ARROW);
  const std::uint32_t deadline = NetworkGame() ? DeadlineIn(netTimeoutSeconds) : 0;
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (dialog == nullptr) return ALERT_TIMED_OUT;
  RestAsTheDialogBeneath(dialog);
  SetCurrentPort(dialog);
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  // The font is set before the labels are measured, because the button widths follow from it.
  SetPortFont(3, 10, 0);
  const int width1 = StringWidth(button1 ? button1 : "") + 10;
  const int width2 = StringWidth(button2 ? button2 : "") + 10;
  ShortRect rects[3] = {};
  MakeRect(&rects[0], width - 10 - width1, height - 32, width - 10, height - 12);
  dialog->defaultItem = AddDialogItem(dialog, 3, rects, button1 ? button1 : "", 0, 0, 1, 0,
                                      ITEM_PUSH_BUTTON, 1, 0, 10);
  // The second button is laid out leftwards from the first with a gap of 10. In an alert 270 wide
  // with labels of 40 and 30, the first spans 210 to 260 and the second 160 to 200.
  const int right2 = width - 10 - width1 - 10;
  MakeRect(&rects[0], right2 - width2, height - 32, right2, height - 12);
  AddDialogItem(dialog, 3, rects, button2 ? button2 : "", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 10);
  AddAlertText(dialog, width, height, text ? text : "");
  if (soundId != 0) PlayResourceSound(soundId);
  ShowDialogNow(dialog);
  // A waiting network message ends the alert when the caller asked it to give way; else the
  // message stays stored, unread, for the loop after the alert, and the alert rests meanwhile
  // and takes the player's answer.
  if (!giveWay) RestWhileMessageWaits(dialog);
  int result = 0;
  while (result == 0) {
    int index = 0;
    std::int32_t id = 0;
    WakeForDeadline(deadline);
    DialogEventStep(1, dialog, &index, &id, nullptr, 1);
    // The answer is tested first, so a button chosen in the same step wins over a network message
    // or a deadline just passed.
    if (id == 1 || id == 2) {
      result = id;
    } else if (index == HIT_NETWORK_MESSAGE) {
      result = ALERT_TIMED_OUT;
    } else if (Passed(deadline)) {
      result = ALERT_TIMED_OUT;
    } else if (index == 0) {
      IdleUntilInput(deadline != 0);
    }
  }
  DisposeProgramWindow(dialog);
  SetCurrentPort(saved);
  holdMenus.reset();
  return result;
}

int MemoryErrorAlert() {
  char text[256] = "Memory Allocation Error!";
  char quit[256] = "Quit";
  char resume[256] = "Continue";
  LoadTextAt(text, 15018, 0);
  LoadTextAt(quit, 7515, 0);
  LoadTextAt(resume, 7514, 0);
  const int answer = ShowTwoButtonAlert(0, 0, 0, 0, 270, 100, text, quit, resume);
  // Only an explicit Quit ends the program. If the alert cannot be made, which is likely when
  // memory is short, its result of 99 counts as Continue.
  if (answer == 1) {
    RequestQuit();
    return 1;
  }
  return 2;
}

void WaitForUserOrTimeout(int ticks, int cue) {
  ClickWaitHold hold;
  const std::uint32_t deadline = ticks > 0 ? TickCount() + std::uint32_t(ticks) : 0;
  if (cue) {
    PlayClickSound();
    SetCursorShape(CURSOR_WAIT_FOR_USER);
  }
  for (;;) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_MOUSE_DOWN || what == EVENT_KEY_DOWN) break;
    // This loop takes events directly, without a dialog step, so it must pass updates on itself or
    // the windows would stay unpainted during the wait.
    if (what == EVENT_UPDATE) DispatchUpdate();
    if (NetworkGame()) {
      // The network has to be served here as well. A message that arrives ends the wait and is
      // left in g_pendingMessageType for the caller.
      NetIdle();
      if (g_pendingMessageType != 0) break;
    }
    if (Passed(deadline)) break;
    if (what == EVENT_NONE) IdleUntilInput(deadline != 0);
  }
  if (cue) {
    SetCursorShape(CURSOR_ARROW);
    ClearMessageLines();
  }
}

int ShowPopupMenu(int count, const char (*texts)[64], int disabledBits) {
  if (count <= 0 || texts == nullptr) return 0;
  std::vector<pf::MenuItemSpec> items;
  for (int i = 0; i < count; ++i) {
    pf::MenuItemSpec item;
    // The length is bounded, so a text that fills all 64 bytes needs no terminator.
    item.text = std::string(texts[i], strnlen(texts[i], 64));
    // Ids start at 1 so that 0 can mean that nothing was chosen.
    item.id = i + 1;
    // Only the first seven items can be greyed; a value of 4 greys the third.
    if (i < 7 && (disabledBits & (1 << i)) != 0) item.flags = pf::kMenuGrayed;
    items.push_back(std::move(item));
  }
  pf::Menu menu = pf::CreateMenu(items);
  if (menu == nullptr) return 0;
  // Uses the position of the last event, so the menu must be opened before another event
  // overwrites g_event.
  const pf::Point at{g_event.where.h, g_event.where.v};
  const int chosen =
      pf::TrackPopupMenu(menu, at, g_mainWindow != nullptr ? g_mainWindow->window : nullptr);
  pf::DestroyMenu(menu);
  return chosen;
}

int ScrollListForEvent(ScrollingList* list, int hitCode, int pageRows) {
  // Escape and control-click are answered before the list is checked, so they work for a dialog
  // without a list.
  if (hitCode == HIT_ESCAPE) return 2;
  if (hitCode == HIT_CONTROL_CLICK) return 3;
  if (list == nullptr || list->owner == nullptr) return 0;
  int rows = 0;
  switch (hitCode) {
    case HIT_DOWN_ARROW:
      rows = pageRows > 0 ? pageRows : 1;
      break;
    case HIT_UP_ARROW:
      rows = pageRows > 0 ? -pageRows : -1;
      break;
    case HIT_WHEEL_DOWN:
      rows = pageRows > 0 ? pageRows : 3;
      break;
    case HIT_WHEEL_UP:
      rows = pageRows > 0 ? -pageRows : -3;
      break;
    default:
      return 0;
  }
  ScrollList(1, rows, list);
  // Redraws the list at once, so the new rows show before the caller's next event step.
  BeginUpdate(list->owner);
  DrawScrollingList(0, list);
  EndUpdate(list->owner);
  return 0;
}

int IsMenuItemDisabled(int menu, int item) {
  // Both arrays run in the order of the menu bar, because the index found also serves as the
  // title's position there. A menu inserted into one must go into the other and into the bar at
  // the same place.
  MenuHandle handles[] = {g_fileMenu,    g_combatMenu,  g_ordersMenu,  g_mapMenu,
                          g_reportsMenu, g_networkMenu, g_optionsMenu, g_helpMenu};
  const int numbers[] = {MENU_FILE,    MENU_COMBAT,  MENU_ORDERS,  MENU_MAP,
                         MENU_REPORTS, MENU_NETWORK, MENU_OPTIONS, MENU_HELP};
  int position = -1;
  for (int i = 0; i < 8; ++i) {
    if (menu == numbers[i] || menu == numbers[i] + MENU_FRENCH_OFFSET) position = i;
  }
  if (position < 0 || g_mainWindow == nullptr || handles[position] == nullptr) return 1;
  const unsigned off = pf::kMenuGrayed | pf::kMenuDisabled;
  pf::Menu bar = pf::GetMenu(g_mainWindow->window);
  const int title = pf::GetMenuState(bar, position, pf::MenuBy::kPosition);
  // A negative state means the lookup failed, and it counts as disabled.
  if (title < 0 || (title & off) != 0) return 1;
  // Callers count items from 1 and positions start at 0, so item 3 is looked up at position 2.
  const int state = pf::GetMenuState(handles[position], item - 1, pf::MenuBy::kPosition);
  return state < 0 || (state & off) != 0 ? 1 : 0;
}

void ShowPointReadout(PackedPoint point, const char* line2) {
  g_readoutPoint = point;
  char line[256] = {};
  LoadText(line, 6100, 0);
  if (line[0] == '\0') std::strcpy(line, "UTM ");
  char utm[32] = {};
  FormatUtmText(utm, point.h, point.v);
  AppendText(line, utm);
  AppendText(line, " E");
  // The fallback keeps the divisions below from dividing by zero. With a cell size of 10, the
  // point (127, 64) lies in column 12, row 6.
  const int cellSize = g_cellSize > 0 ? g_cellSize : 10;
  const int column = point.h / cellSize;
  const int row = point.v / cellSize;
  // The high-ground digit follows the E directly; the space comes after it.
  AppendNumber(line, MapCellBits(column, row, MAP_CELL_HIGH_GROUND) != 0 ? 1 : 0);
  AppendSpace(line);
  DescribeCellTerrain(point, column, row, line, nullptr);
  SetMessageLines(1, 0, 0, 0, 0, line, line2);
}

