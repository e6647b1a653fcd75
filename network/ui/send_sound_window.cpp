#include "network/ui/send_sound_window.h"

#include <cstdint>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "network/net_chat.h"
#include "network/net_messages.h"
#include "platform/ui/clock.h"
#include "platform/ui/message.h"
#include "platform/ui/sound.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/event_record.h"
#include "toolbox/files.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

short g_lastSoundRow = 0;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 400;
constexpr int kList = 200;
constexpr int kSend = 201;
constexpr int kStopHere = 202;
constexpr int kStopAll = 203;
constexpr int kStartTicks = 5;
constexpr int kKeyEscape = 27;
constexpr int kKeyPeriod = 46;

ShortRect Rect(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

void AddButton(PortRecord* d, ShortRect r, int textId, int id) {
  AddDialogItem(d, 1, &r, LoadTextString(textId).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0,
                10);
}

void ShowStopButtons(PortRecord* d, bool show) {
  for (int id : {kStopHere, kStopAll}) {
    if (show) {
      ShowDialogItem(d, id, 0);
    } else {
      HideDialogItem(d, id, 0);
    }
  }
  DrawMockDialog(d, 0);
}

// Scrolls the list so that the row is visible.
void ScrollListToRow(int row, ScrollingList* list) {
  if (list == nullptr) return;
  const int perPage = ListRowsPerPage(list);
  if (row >= list->firstVisible + perPage) {
    ScrollList(0, row - (list->firstVisible + perPage) + 1, list);
  } else if (row < list->firstVisible) {
    ScrollList(0, row - list->firstVisible, list);
  }
}

std::string SelectedName(ScrollingList* list) {
  if (list == nullptr || list->selected == 0) return "";
  char text[256] = {};
  int length = 0;
  if (GetListRowText(text, &length, list->selected - 1, list) == nullptr) return "";
  return text;
}

// Waits while this computer's own sound plays; true when the window is to close afterwards.
bool WaitWhilePlaying(PortRecord* d) {
  bool closeAfter = false;
  while (g_soundStopRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    // No input may come while the sound plays: look at the device again soon.
    pf::WakeAt(pf::Milliseconds() + 15);
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Asking the device whether the sound plays replaces probing it with a silent sound.
    if (!pf::SoundPlaying()) break;
    const int code = id != 0 ? int(id) : index;
    if (code == kStopHere || code == 1) break;
    if (code == HIT_UNHANDLED_KEY) {
      const int c = int(g_event.message & 0xff);
      if (c == kKeyEscape || c == kKeyPeriod) break;
    }
    if (code == HIT_NETWORK_MESSAGE) {
      closeAfter = true;
      break;
    }
    if (code == kStopAll) {
      SendStopSoundToAll();
      break;
    }
  }
  return closeAfter;
}

}  // namespace

bool StartSoundFile(const char* relativePath) {
  char folder[kMaxPathLength + 1] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  if (!PlayWaveFile(std::string(folder) + relativePath, relativePath, false)) return false;
  Delay(kStartTicks, nullptr);
  return true;
}

void SendSoundWindow(NetPlayer* player) {
  PortRecord* saved = g_currentPort;
  const std::string title = LoadTextString(5580);
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, title.c_str(),
                                &g_prefs.infoWindowPos);
  if (d == nullptr) return;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  ShortRect left = Rect(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = Rect(kWidth - 16, 1, kWidth - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = Rect(0, 0, kWidth, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title.c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = Rect(8, 25, 292, 344);
  DialogItem* listItem = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, kList, 0, 10);
  ScrollingList* list = listItem != nullptr ? listItem->list : nullptr;
  AddButton(d, Rect(220, 372, 290, 392), 10059, kSend);
  AddButton(d, Rect(54, 372, 210, 392), 10061, kStopAll);
  AddButton(d, Rect(54, 349, 210, 369), 10060, kStopHere);

  if (list != nullptr) {
    int row = 0;
    for (const std::string& name : ReadSoundList()) SetListRow(name.c_str(), row++, list, nullptr, 0, 0);
    SetListScrollRange(list, row);
    if (g_lastSoundRow >= 0 && g_lastSoundRow < row) {
      SetListSelection(1, g_lastSoundRow, list);
      ScrollListToRow(g_lastSoundRow, list);
    }
  }
  HideDialogItem(d, kStopHere, 0);
  HideDialogItem(d, kStopAll, 0);
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);

  bool done = false;
  while (!done && g_quitRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    const int code = id != 0 ? int(id) : index;
    if (code == kList && list != nullptr && list->selected != 0) {
      g_lastSoundRow = short(list->selected - 1);
    } else if (code == kSend || code == HIT_LIST_DOUBLE_CLICK) {
      if (list != nullptr && list->selected != 0) g_lastSoundRow = short(list->selected - 1);
      const std::string name = SelectedName(list);
      if (name.empty()) continue;
      const std::string file = name + ".wav";
      SendSoundToPlayers(player, file.c_str());
      if (PlaySoundFile(file.c_str()) != 0) {
        ShowStopButtons(d, true);
        done = WaitWhilePlaying(d);
        StopSoundFile();
        ShowStopButtons(d, false);
      }
    } else if (code == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      GetWindowTopLeft(d, &g_prefs.infoWindowPos);
    } else if (code == HIT_WHEEL_DOWN || code == HIT_WHEEL_UP) {
      ScrollListOneRow(list, code);
    } else if (code == HIT_NETWORK_MESSAGE || code == 1) {
      done = true;
    }
  }
  GetWindowTopLeft(d, &g_prefs.infoWindowPos);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
}
