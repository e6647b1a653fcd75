#include "network/ui/network_errors_window.h"

#include <cstdint>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "network/admin_rows.h"
#include "network/net_state.h"
#include "platform/ui/clock.h"
#include "platform/ui/message.h"
#include "reports/ui/text_lines_export.h"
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
constexpr int kCopy = 202;
constexpr int kSave = 203;
constexpr int kTitle = 8600;
constexpr int kTicksPerSecond = 60;
constexpr std::uint32_t kClockCheckMs = 15;

ShortRect Rect(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

}  // namespace

void NetworkErrorsWindow(int seconds, int textId) {
  if (g_netErrorList == nullptr) return;
  const bool french = g_language == 2;
  const std::string title = LoadTextString(kTitle);
  const std::string fileName = title + ".txt";
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, title.c_str(), &g_prefs.infoWindowPos);
  if (d == nullptr) return;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  ShortRect left = Rect(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = Rect(kWidth - 16, 1, kWidth - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = Rect(0, 0, kWidth, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title.c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect text = Rect(8, 25, 292, 75);
  AddDialogItem(d, 1, &text, LoadTextString(textId).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 10);
  ShortRect listRect = Rect(8, 85, 292, 363);
  DialogItem* listItem = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, kList, 0, 10);
  ScrollingList* list = listItem != nullptr ? listItem->list : nullptr;
  const int saveLeft = french ? 160 : 191;
  ShortRect save = Rect(saveLeft, 370, 280, 390);
  AddDialogItem(d, 1, &save, LoadTextString(15146).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, kSave, 0,
                10);
  const int copyRight = saveLeft - 5;
  ShortRect copy = Rect(copyRight - (french ? 166 : 114), 370, copyRight, 390);
  AddDialogItem(d, 1, &copy, LoadTextString(15145).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, kCopy, 0,
                10);
  if (list != nullptr) {
    ReportLines lines;
    BuildNetworkErrorRows(&lines);
    int row = 0;
    for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, nullptr, 0, 0);
    SetListScrollRange(list, row);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  PlayResourceSound(kSoundRefusal);
  const std::uint32_t closeAt = seconds > 0 ? TickCount() + std::uint32_t(seconds * kTicksPerSecond) : 0;

  bool done = false;
  while (!done && g_quitRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    // The step rests until input comes; with a closing time it must look at the clock soon.
    if (seconds > 0) pf::WakeAt(pf::Milliseconds() + kClockCheckMs);
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    const int code = id != 0 ? int(id) : index;
    switch (code) {
      case 1:
      case 2:
      case HIT_NETWORK_MESSAGE:
        done = true;
        break;
      case kCopy:
        CopyLinesToClipboard(list);
        break;
      case kSave:
        SaveLinesAsText(fileName.c_str(), list);
        SetCurrentPort(d);
        break;
      case HIT_TITLE_DRAG:
        HandleWindowDrag(d);
        DrawMockDialog(d, 0);
        GetWindowTopLeft(d, &g_prefs.infoWindowPos);
        break;
      case HIT_WHEEL_DOWN:
      case HIT_WHEEL_UP:
        ScrollListOneRow(list, code);
        break;
      default:
        break;
    }
    if (seconds > 0 && std::int32_t(TickCount() - closeAt) >= 0) done = true;
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
}
