/*
 * Builds a window from the rows of the network error list, with an explanation above them and
 * buttons to copy or save them below, and runs the shared lines-window loop on it. The list is
 * filled before the window appears. When a time limit is given, two hooks are added to the loop:
 * one wakes it at short intervals, the other compares the clock with the closing tick after it.
 */
#include "network/ui/network_errors_window.h"

#include <cstdint>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "network/admin_rows.h"
#include "network/net_state.h"
#include "platform/ui/clock.h"
#include "platform/ui/message.h"
#include "network/ui/net_dialog_parts.h"
#include "reports/ui/text_lines_window.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 400;
constexpr int kList = 200;
constexpr int kTitle = 8600;
constexpr int kTicksPerSecond = 60;
constexpr std::uint32_t kClockCheckMs = 15;

}  // namespace

void NetworkErrorsWindow(int seconds, int textId) {
  if (g_netErrorList == nullptr) return;
  const std::string title = LoadTextString(kTitle);
  const std::string fileName = title + ".txt";
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, title.c_str(), &g_prefs.infoWindowPos);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  AddCloseBoxesAndTitle(d, kWidth, title.c_str());
  ShortRect text = Rect(8, 25, 292, 75);
  AddDialogItem(d, 1, &text, LoadTextString(textId).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 10);
  ScrollingList* list = AddLinesList(d, Rect(8, 85, 292, 363), kList);
  AddCopyAndSaveButtons(d, kWidth, kHeight - 30, kHeight - 10, LINES_COPY_ID, LINES_SAVE_ID);
  if (list != nullptr) {
    ReportLines lines;
    BuildNetworkErrorRows(&lines);
    int row = 0;
    // The counter ends as the number of rows, which the scroll range needs: three lines fill rows
    // 0 to 2 and leave it at 3.
    for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, nullptr, 0, 0);
    SetListScrollRange(list, row);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  PlayResourceSound(kSoundRefusal);
  // Taken after the window is drawn, so building it does not use up the time. Ten seconds give 600
  // ticks. The 0 of an unlimited window is never compared, as the closing test is not installed
  // then.
  const std::uint32_t closeAt = seconds > 0 ? TickCount() + std::uint32_t(seconds * kTicksPerSecond) : 0;

  TextLinesWindow w(d, list);
  w.CopyAndSave(LINES_COPY_ID, LINES_SAVE_ID, fileName.c_str());
  w.keptTopLeft = &g_prefs.infoWindowPos;
  w.arrowKeysScroll = false;
  if (seconds > 0) {
    // The step rests until input comes; with a closing time it must look at the clock soon.
    w.beforeStep = [] { pf::WakeAt(pf::Milliseconds() + kClockCheckMs); };
    // The signed difference keeps the test right when the tick counter wraps. With closeAt at 5, a
    // count of 0xFFFFFFFB gives -10 and the window stays; at 5 it gives 0 and the window closes.
    w.closeAfterHit = [closeAt] { return std::int32_t(TickCount() - closeAt) >= 0; };
  }
  RunTextLinesWindow(w);
  CloseTextLinesWindow(d, saved, nullptr);
}
