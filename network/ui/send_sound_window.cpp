/*
 * Lists the names from ReadSoundList and, on Send or a double click, sends the chosen one to the
 * players and plays it here. RunTextLinesWindow runs the window and passes hits to the ownHit
 * lambda; while a sound plays, WaitWhilePlaying takes the events instead and the two stop buttons
 * are shown. The list's selected counts from 1 with 0 for none, while g_lastSoundRow counts from
 * 0. StartSoundFile stands apart: it starts a file from the program folder without a window.
 */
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
#include "network/ui/net_dialog_parts.h"
#include "reports/ui/text_lines_window.h"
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
#include "toolbox/ui/window_drags.h"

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
  // Moves just far enough. With 20 rows a page and row 0 on top, row 25 scrolls by 6 and becomes
  // the last visible row; with row 10 on top, row 3 scrolls by -7 and becomes the first.
  const int perPage = ListRowsPerPage(list);
  if (row >= list->firstVisible + perPage) {
    ScrollList(0, row - (list->firstVisible + perPage) + 1, list);
  } else if (row < list->firstVisible) {
    ScrollList(0, row - list->firstVisible, list);
  }
}

// An empty result stands for no list, no selection or a row without text; the caller then neither
// sends nor plays.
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
    // The window is dragged by its title while the sound plays, as at any other time.
    if (ServeDialogTitleDrag(d, index)) continue;
    // Asking the device whether the sound plays replaces probing it with a silent sound.
    if (!pf::SoundPlaying()) break;
    // Hits without an item have id 0 and are told apart by index, so both kinds are folded into
    // one code.
    const int code = id != 0 ? int(id) : index;
    // Ends only the wait: closeAfter is still false, so the window stays open. The caller stops
    // the sound itself, whichever way the loop ends.
    if (code == kStopHere || code == 1) break;
    if (code == HIT_UNHANDLED_KEY) {
      // The low byte of the event message is the character. Keys other than Escape and the full
      // stop do not interrupt the sound.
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
  // Folder and path are joined as they are, so a separator must come from one of them. The short
  // delay follows only a successful start.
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
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  AddCloseBoxesAndTitle(d, kWidth, title.c_str());
  ScrollingList* list = AddLinesList(d, Rect(8, 25, 292, 344), kList);
  AddButton(d, Rect(220, 372, 290, 392), 10059, kSend);
  AddButton(d, Rect(54, 372, 210, 392), 10061, kStopAll);
  AddButton(d, Rect(54, 349, 210, 369), 10060, kStopHere);

  if (list != nullptr) {
    int row = 0;
    // After the loop row is the number of names, which serves as the scroll range and as the limit
    // for the remembered row.
    for (const std::string& name : ReadSoundList()) SetListRow(name.c_str(), row++, list, nullptr, 0, 0);
    SetListScrollRange(list, row);
    // The list can be shorter than when the row was remembered: row 12 of a list that now has 10
    // names selects nothing.
    if (g_lastSoundRow >= 0 && g_lastSoundRow < row) {
      SetListSelection(1, g_lastSoundRow, list);
      ScrollListToRow(g_lastSoundRow, list);
    }
  }
  // Hidden before the window is first shown, as they have a use only while a sound plays.
  HideDialogItem(d, kStopHere, 0);
  HideDialogItem(d, kStopAll, 0);
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);

  TextLinesWindow w(d, list);
  w.keptTopLeft = &g_prefs.infoWindowPos;
  w.arrowKeysScroll = false;
  // The captures are references to locals, which holds because RunTextLinesWindow returns before
  // this function does.
  w.ownHit = [&](int code) {
    if (code == kList && list != nullptr && list->selected != 0) {
      g_lastSoundRow = short(list->selected - 1);
      return LinesHit::kHandled;
    }
    if (code != kSend && !ListDoubleClicked(code, kList)) return LinesHit::kNotMine;
    if (list != nullptr && list->selected != 0) g_lastSoundRow = short(list->selected - 1);
    const std::string name = SelectedName(list);
    if (name.empty()) return LinesHit::kHandled;
    const std::string file = name + ".wav";
    // The players are served first, so a file that cannot be played here has still been sent; in
    // that case there is no wait and no stop button.
    SendSoundToPlayers(player, file.c_str());
    if (PlaySoundFile(file.c_str()) == 0) return LinesHit::kHandled;
    ShowStopButtons(d, true);
    const bool close = WaitWhilePlaying(d);
    StopSoundFile();
    ShowStopButtons(d, false);
    return close ? LinesHit::kClose : LinesHit::kHandled;
  };
  RunTextLinesWindow(w);
  CloseTextLinesWindow(d, saved, &g_prefs.infoWindowPos);
}
