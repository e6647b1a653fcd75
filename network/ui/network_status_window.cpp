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
#include "network/ui/net_dialog_parts.h"
#include "network/ui/network_tools.h"
#include "network/ui/send_sound_window.h"
#include "reports/ui/report_window.h"
#include "reports/ui/text_lines_window.h"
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

// The window's height as last set with its grip, kept from one opening to the next. While it is 0
// the default height is used.
std::int16_t g_networkStatusWindowHeight = 0;

namespace {

constexpr int kWidth = 510;
constexpr int kDefaultHeight = 300;
constexpr int kDisconnect = 204;
constexpr int kUpdate = 205;
constexpr int kGetOrders = 206;
constexpr int kGrip = 207;
constexpr int kPing = 208;
constexpr int kSoundDone = 13616;
constexpr int kTextNotUntilCombatOver = 17005;

// The player a row was built for. The transport takes a player that leaves out of the list at
// once, while the rows stand until the window opens again: the row's own record is acted on, and
// only while it is still listed. Row 0 (this computer) and no selection name none.
enum class Selection { kNone, kGone, kPlayer };

// The list counts its selection from 1, so 0 is no selection, 1 is this computer's row, and a
// selection of 3 reads row 2. The record's pointer is checked against the list of players before
// anything is read through it, and *player stays null unless the result is kPlayer.
Selection SelectedPlayer(ScrollingList* list, NetPlayer** player) {
  *player = nullptr;
  if (list == nullptr || list->selected <= 1) return Selection::kNone;
  char text[256];
  const ListRow* row = GetListRowText(text, nullptr, list->selected - 1, list);
  if (row == nullptr || row->data == nullptr) return Selection::kNone;
  auto* record = static_cast<NetPlayer*>(row->data);
  if (!IsListedPlayer(record)) return Selection::kGone;
  *player = record;
  return Selection::kPlayer;
}

// Tells the user itself when it returns true, so the caller has only to stop.
bool CombatStillRunningElsewhere() {
  if (g_remoteCombatRunning == 0) return false;
  ShowAlert(0, 0, 0, 0, kSoundRefusal, 0, kTextNotUntilCombatOver, nullptr);
  return true;
}

}  // namespace

// Returns the loop's answer. The menu command calls again while it is 1, and that is how the rows
// are brought up to date after an action: they are built once per opening and not changed in
// between.
int NetworkStatusWindow() {
  const int height = g_networkStatusWindowHeight > 0 ? g_networkStatusWindowHeight : kDefaultHeight;
  const bool french = g_language == 2;
  const std::string title = LoadTextString(5542);
  const std::string fileName = TimedListFileName(5542);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, height, title.c_str(), &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(4, 12, 0);
  AddCloseBoxesAndTitle(d, kWidth, title.c_str());
  ScrollingList* list =
      AddLinesList(d, Rect(10, 25, kWidth - 10, height - 100), LINES_LIST_ID, 3, 10);
  ShortRect note = Rect(10, height - 96, kWidth - 10, height - 82);
  AddDialogItem(d, 1, &note, LoadTextString(8574).c_str(), 0, 0, 1, kItemTextColor,
                ITEM_STATIC_TEXT, 0, 0, 9);
  // All rows hang from the bottom edge, so a taller window gives its extra height to the list. At
  // the default 300 the list spans 25 to 200, the note 204 to 218, and the button rows start at
  // 222, 247 and 272.
  const int row1 = height - 78, row2 = height - 53, row3 = height - 28;
  AddButton(d, Rect(10, row1, 190, row1 + 20), 5554, kDisconnect);
  AddButton(d, Rect(200, row1, 340, row1 + 20), 16025, kPing);
  AddButton(d, Rect(10, row2, 280, row2 + 20), 5555, kUpdate);
  AddButton(d, Rect(10, row3, 230, row3 + 20), 8578, kGetOrders);
  // Copy and Save start at 386, or at 334 when g_language is 2, which makes them 52 pixels wider;
  // their right edge stays at 490.
  const int buttonsLeft = kWidth - (french ? 176 : 124);
  AddButton(d, Rect(buttonsLeft, row2, kWidth - 20, row2 + 20), 15145, LINES_COPY_ID);
  AddButton(d, Rect(buttonsLeft, row3, kWidth - 20, row3 + 20), 15146, LINES_SAVE_ID);
  AddGrowBox(d, Rect(kWidth - 15, height - 15, kWidth, height), kGrip);
  // Disconnect and Ping are shown to the host alone. The update button is also hidden from the
  // host in a two-player network game.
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
    // The record stored with each row is what SelectedPlayer later reads back as the row's data.
    for (const ReportLine& l : lines) SetListRow(l.text.c_str(), row++, list, l.record, 0, l.color);
    SetListScrollRange(list, row);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);

  // Remembered by the hit handler and used after the loop, since the sound window opens only when
  // this one is closed.
  NetPlayer* soundFor = nullptr;
  TextLinesWindow w(d, list);
  w.CopyAndSave(LINES_COPY_ID, LINES_SAVE_ID, fileName.c_str());
  w.Grip(kGrip, kDefaultHeight, &g_networkStatusWindowHeight);
  w.ownHit = [&](int code) {
    NetPlayer* player = nullptr;
    // Worked out anew for every hit, because a player may leave while the window is open.
    const Selection selection = SelectedPlayer(list, &player);
    const bool acts = code == kDisconnect || code == kUpdate || code == kGetOrders ||
                      code == kPing ||
                      (ListDoubleClicked(code) && (g_event.modifiers & MODIFIER_OPTION) != 0);
    // The selected player has left since the rows were built: nothing, and fresh rows.
    if (acts && selection == Selection::kGone) return LinesHit::kReopen;
    switch (code) {
      case kDisconnect:
        if (player == nullptr) return LinesHit::kHandled;
        // The connection's end makes the rows out of date, so the window is reopened.
        CloseConnection(player, nullptr);
        return LinesHit::kReopen;
      case kUpdate:
      case kGetOrders:
        // The player is tested first, so that no combat alert appears when no row of another
        // player is selected.
        if (player == nullptr || CombatStillRunningElsewhere()) return LinesHit::kHandled;
        if (code == kUpdate) {
          // False means the user cancelled the update; the window then stays open as it was.
          if (!AskToCollectBeforeUpdate(player)) return LinesHit::kHandled;
          SendSituationUpdate(player);
        } else {
          ReceivePlayerOrders(player);
        }
        return LinesHit::kReopen;
      case kPing: {
        if (player == nullptr || player->endpoint == nullptr) return LinesHit::kHandled;
        // The wait cursor covers the ping, which gives its answer before the next line runs. The
        // sound tells the result: one for an answer, another for none.
        SetCursorShape(CURSOR_WAIT);
        const bool answered = PingPlayer(player->endpoint);
        SetCursorShape(CURSOR_ARROW);
        PlayResourceSound(answered ? kSoundDone : kSoundRefusal);
        // Drawing goes to the current port, so the dialog's is set before the button is drawn
        // again.
        SetCurrentPort(d);
        if (DialogItem* item = FindDialogItem(d, kPing)) DrawDialogItem(d, item);
        return LinesHit::kHandled;
      }
      case HIT_LIST_DOUBLE_CLICK:
        // A double click counts only with Option held and another player's row selected; otherwise
        // it is swallowed.
        if ((g_event.modifiers & MODIFIER_OPTION) == 0 || player == nullptr) {
          return LinesHit::kHandled;
        }
        soundFor = player;
        return LinesHit::kClose;
      default:
        return LinesHit::kNotMine;
    }
  };
  const int reopen = RunTextLinesWindow(w);
  // The window is closed and the menus are brought up to date before the sound window opens, so
  // the two are never open together.
  CloseTextLinesWindow(d, saved, &g_prefs.adminWindowPos);
  UpdateMenusForState();
  if (soundFor != nullptr) {
    RedrawMapWindow();
    SendSoundWindow(soundFor);
  }
  return reopen;
}
