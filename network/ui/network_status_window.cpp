// The Network Status window: every participant's role, progress and last exchange times, and
// the umpire's actions on the selected player.
#include <cstdint>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "network/admin_rows.h"
#include "network/net_exchange.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/network_tools.h"
#include "network/ui/send_sound_window.h"
#include "reports/ui/report_window.h"
#include "reports/ui/text_lines_export.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"

std::int16_t g_networkStatusWindowHeight = 0;

namespace {

constexpr int kWidth = 510;
constexpr int kDefaultHeight = 300;
constexpr int kList = 201;
constexpr int kCopy = 202;
constexpr int kSave = 203;
constexpr int kDisconnect = 204;
constexpr int kUpdate = 205;
constexpr int kGetOrders = 206;
constexpr int kGrip = 207;
constexpr int kPing = 208;
constexpr int kSoundDone = 13616;
constexpr int kTextNotUntilCombatOver = 17005;

ShortRect Rect(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

DialogItem* AddButton(PortRecord* d, ShortRect r, int textId, int id) {
  return AddDialogItem(d, 1, &r, LoadTextString(textId).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, id,
                       0, 10);
}

// Row n (0 is this computer's own record) names the n-th record after the own one.
NetPlayer* SelectedPlayer(ScrollingList* list) {
  if (list == nullptr || list->selected <= 1 || g_netPlayers == nullptr) return nullptr;
  int n = list->selected - 1;
  NetPlayer* p = g_netPlayers;
  for (int counted = 0; p != nullptr && counted < n && counted < 200; ++counted) p = p->next;
  return p;
}

bool CombatStillRunningElsewhere() {
  if (g_remoteCombatRunning == 0) return false;
  ShowAlert(0, 0, 0, 0, kSoundRefusal, 0, kTextNotUntilCombatOver, nullptr);
  return true;
}

}  // namespace

int NetworkStatusWindow() {
  const int height = g_networkStatusWindowHeight > 0 ? g_networkStatusWindowHeight : kDefaultHeight;
  const bool french = g_language == 2;
  const std::string title = LoadTextString(5542);
  const std::string fileName = TimedListFileName(5542);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, height, title.c_str(), &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  DisableMenuBar();
  SetCurrentPort(d);
  SetPortFont(4, 12, 0);
  ShortRect left = Rect(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = Rect(kWidth - 16, 1, kWidth - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = Rect(0, 0, kWidth, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title.c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = Rect(10, 25, kWidth - 10, height - 100);
  DialogItem* listItem = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, kList, 0, 10);
  ScrollingList* list = listItem != nullptr ? listItem->list : nullptr;
  if (list != nullptr) {
    list->fontId = 3;
    list->fontSize = 10;
  }
  ShortRect note = Rect(10, height - 96, kWidth - 10, height - 82);
  AddDialogItem(d, 1, &note, LoadTextString(8574).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 9);
  const int row1 = height - 78, row2 = height - 53, row3 = height - 28;
  AddButton(d, Rect(10, row1, 190, row1 + 20), 5554, kDisconnect);
  AddButton(d, Rect(200, row1, 340, row1 + 20), 16025, kPing);
  AddButton(d, Rect(10, row2, 280, row2 + 20), 5555, kUpdate);
  AddButton(d, Rect(10, row3, 230, row3 + 20), 8578, kGetOrders);
  const int buttonsLeft = kWidth - (french ? 176 : 124);
  AddButton(d, Rect(buttonsLeft, row2, kWidth - 20, row2 + 20), 15145, kCopy);
  AddButton(d, Rect(buttonsLeft, row3, kWidth - 20, row3 + 20), 15146, kSave);
  AddGrowBox(d, Rect(kWidth - 15, height - 15, kWidth, height), kGrip);
  if (g_isClient != 0) {
    HideDialogItem(d, kDisconnect, 0);
    HideDialogItem(d, kPing, 0);
  }
  if (g_isClient != 0 || (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0)
    HideDialogItem(d, kUpdate, 0);

  ReportLines lines;
  BuildNetworkStatusRows(&lines);
  if (list != nullptr) {
    int row = 0;
    for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, l.record, 0, l.color);
    SetListScrollRange(list, row);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);

  int reopen = 0;
  NetPlayer* soundFor = nullptr;
  bool done = false;
  while (!done && g_quitRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    const int code = id != 0 ? int(id) : index;
    NetPlayer* player = SelectedPlayer(list);
    switch (code) {
      case 1:
      case 2:
      case HIT_NETWORK_MESSAGE:
        done = true;
        break;
      case kDisconnect:
        if (player == nullptr) break;
        CloseConnection(player, nullptr);
        reopen = 1;
        done = true;
        break;
      case kUpdate:
      case kGetOrders:
        if (player == nullptr || CombatStillRunningElsewhere()) break;
        if (code == kUpdate) {
          SendSituationUpdate(player);
        } else {
          ReceivePlayerOrders(player);
        }
        reopen = 1;
        done = true;
        break;
      case kPing: {
        if (player == nullptr || player->endpoint == nullptr) break;
        SetCursorShape(CURSOR_WAIT);
        const bool answered = PingPlayer(player->endpoint);
        SetCursorShape(CURSOR_ARROW);
        PlayResourceSound(answered ? kSoundDone : kSoundRefusal);
        SetCurrentPort(d);
        if (DialogItem* item = FindDialogItem(d, kPing)) DrawDialogItem(d, item);
        break;
      }
      case kCopy:
        CopyLinesToClipboard(list);
        break;
      case kSave:
        SaveLinesAsText(fileName.c_str(), list);
        SetCurrentPort(d);
        break;
      case kGrip: {
        int newHeight = 0;
        DragWindowHeight(d, kDefaultHeight, &newHeight);
        if (newHeight != 0) {
          g_networkStatusWindowHeight = std::int16_t(newHeight);
          reopen = 1;
          done = true;
        }
        break;
      }
      case HIT_LIST_DOUBLE_CLICK:
        if ((g_event.modifiers & MODIFIER_OPTION) != 0 && player != nullptr) {
          soundFor = player;
          done = true;
        }
        break;
      case HIT_TITLE_DRAG:
        HandleWindowDrag(d);
        DrawMockDialog(d, 0);
        break;
      case HIT_UP_ARROW:
      case HIT_DOWN_ARROW:
      case HIT_WHEEL_UP:
      case HIT_WHEEL_DOWN:
        ScrollListOneRow(list, code);
        break;
      default:
        break;
    }
  }
  GetWindowTopLeft(d, &g_prefs.adminWindowPos);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
  if (soundFor != nullptr) {
    RedrawMapWindow();
    SendSoundWindow(soundFor);
  }
  return reopen;
}
