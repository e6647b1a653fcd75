/*
 * Carries out the work on an open Communications window: adding rows, sending the typed line,
 * redrawing and closing. Sent and received lines both end in AppendCommsRow, which finds the list
 * through g_commsWindow, so a closed window simply drops them. The functions that draw set the
 * window as the current port and put the former one back. CloseCommsWindow clears the shared item
 * pointers and g_commsWindow, which callers test to learn that the window has gone.
 */
#include "network/ui/comms_window_actions.h"

#include <cstring>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/window_positions.h"
#include "network/net_chat.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/comms_window.h"
#include "shell/dialog_routing.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

DialogItem* g_commsListItem = nullptr;

namespace {

constexpr int kList = 226;
constexpr int kSoundComms = 18199;

// Looks the list up by its id and not through g_commsListItem, which may be cleared while the
// window is still open.
ScrollingList* CommsList() {
  if (g_commsWindow == nullptr) return nullptr;
  DialogItem* item = FindDialogItem(g_commsWindow, kList);
  return item != nullptr ? item->list : nullptr;
}

}  // namespace

void AppendCommsRow(const char* text) {
  ScrollingList* list = CommsList();
  if (list == nullptr || text == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_commsWindow);
  // Rows count from 0, so the present count is the new row's index: with 3 rows the text goes to
  // row 3 and the range becomes 4.
  const int rows = ListRowCount(list);
  SetListRow(text, rows, list, nullptr, 0, 0);
  SetListScrollRange(list, rows + 1);
  if (rows + 1 > ListRowsPerPage(list)) ScrollList(0, 1, list);
  DrawScrollingList(0, list);
  SetCurrentPort(saved);
}

void ShowChatLine(const char* text) {
  if (g_commsWindow == nullptr) return;
  AppendCommsRow(text);
  PlayResourceSound(kSoundComms);
  if (g_commsWindow->window != nullptr && pf::GetForegroundWindow() != g_commsWindow->window)
    pf::SetActiveWindow(g_commsWindow->window);
}

void RedrawCommsWindow() {
  if (g_commsWindow == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_commsWindow);
  DrawMockDialog(g_commsWindow, 1);
  SetCurrentPort(saved);
}

void CloseCommsWindow() {
  if (g_commsWindow == nullptr) return;
  // Closing from the close box under a dialog has played the sound already.
  if (g_commsListItem != nullptr) PlayResourceSound(kSoundComms);
  g_commsListItem = nullptr;
  g_commsTextItem = nullptr;
  PackedPoint at;
  // Read while the window still exists; the position is kept for the next opening.
  GetWindowTopLeft(g_commsWindow, &at);
  KeepFloatingWindowPos(at);
  if (g_currentPort == g_commsWindow) SetCurrentPort(g_mainWindow);
  DisposeProgramWindow(g_commsWindow);
  g_commsWindow = nullptr;
  RedrawMapWindow();
  UpdateMenusForState();
}

void SendChatFromWindow() {
  if (g_commsWindow == nullptr || g_commsTextItem == nullptr) return;
  DialogItem* field = g_commsTextItem;
  const bool host = g_isClient == 0;
  // The host's own record is in the list, so a single record there means nobody is listening.
  const bool nobody = g_netPlayers == nullptr || (host && g_netPlayers->next == nullptr);
  if (!nobody && field->text[0] != '\0') {
    char callSign[16] = {};
    // At most 15 bytes go into 16 zeroed ones, which leaves the terminator. The whole line is at
    // most 15 + 2 + 80 = 97 characters.
    std::memcpy(callSign, g_prefs.callSign, 15);
    const std::string text = std::string(callSign) + ": " + std::string(field->text, 0, 80);
    SendChatFromSeat(std::uint16_t(CommsRecipientMask()), text.c_str());
    // The send can lose the connection and close the window, and field would then point to a
    // disposed item.
    if (g_commsWindow == nullptr) return;
    AppendCommsRow(text.c_str());
    PlayResourceSound(kSoundComms);
  }
  // Reached without a send as well: with nobody to hear it, the typed line is emptied all the
  // same.
  field->text[0] = '\0';
  g_commsWindow->editPosition = 0;
  RedrawDialogItem(g_commsWindow, field);
}
