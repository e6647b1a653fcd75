// Network > More Network Tools...: the umpire's switches for the players, the "combat done"
// signal, collecting orders, the player's own orders to the umpire and the response time-out.
#include <cstdint>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/ui/net_dialog_parts.h"
#include "network/ui/network_tools.h"
#include "reports/ui/text_lines_window.h"
#include "setup/umpire_ai.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/sounds.h"

namespace {

// These numbers are the items' ids and also the codes the hit handler switches on. Three of them,
// kGetAllOrders, kSendOwnOrders and kHiddenArea, serve as the dialog's result too, so none of
// those may be 0, which means that nothing is left to do.
constexpr int kReposition = 221;
constexpr int kAllCombatDone = 224;
constexpr int kGetAllOrders = 226;
constexpr int kSendOwnOrders = 227;
constexpr int kManualOrders = 228;
constexpr int kTimeout = 229;
constexpr int kHiddenArea = 230;
constexpr int kWidth = 350;
constexpr int kHeight = 200;
constexpr int kSoundSetting = 3006;
constexpr int kSoundDone = 13616;
constexpr int kTextNotConnected = 17018;

bool IsHost() {
  return g_isClient == 0;
}

// The first record in the list is this computer's own, so a list of one record counts as having no
// players.
bool HostWithPlayers() {
  return IsHost() && g_netPlayers != nullptr && g_netPlayers->next != nullptr;
}

// Sends a message to every player after this computer's own record; a player whose send fails
// is disconnected without listing when asked.
template <typename Send>
void SendToPlayers(Send send, bool disconnectFailures) {
  if (g_netPlayers == nullptr) return;
  ForEachJoinedPlayer([&](NetPlayer* p) {
    // A nonzero return from send counts as a failure. Without disconnectFailures it is passed over
    // and the player stays connected.
    if (send(p) != 0 && disconnectFailures) DisconnectPlayer(p, 0);
  });
}

void Redraw(PortRecord* d, int id) {
  SetCurrentPort(d);
  if (DialogItem* item = FindDialogItem(d, id)) DrawDialogItem(d, item);
}

}  // namespace

// Runs the dialog once and returns what the caller has to do after it is closed, or 0 for nothing,
// also when no dialog could be made. The switches and the combat signal act at once while the
// window is open; the exchanges of orders wait until it is gone.
int MoreNetworkToolsDialog() {
  const std::string title = LoadTextString(15168);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, title.c_str(), &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  AddCloseBoxesAndTitle(d, kWidth, title.c_str());
  const bool host = IsHost();
  // An observer gets neither the umpire's items nor the player's button, so for him the window
  // holds just its title and close boxes.
  const bool player = !host && g_ownPin != PIN_OBSERVER;
  // The top of the next item, moved on by the two helpers below. For the host the check boxes fall
  // at 25 and 44, the buttons at 63 and 88 and the time-out field at 113.
  int y = 25;
  auto check = [&](int textId, int id, bool on) {
    DialogItem* box = AddCheckBox(d, Rect(10, y, 28, y + 14), LoadTextString(textId), id, on);
    // The text starts 5 pixels right of the box, whose right edge is 28, and 3 above its bottom.
    if (box != nullptr) box->textPos = PackedPoint{std::int16_t(y + 11), 33};
    y += 19;
  };
  auto button = [&](int textId, int id) {
    AddButton(d, Rect(10, y, 300, y + 20), textId, id);
    y += 25;
  };
  if (host) {
    check(7572, kReposition, g_instantReposition != 0);
    check(8576, kManualOrders, g_allowManualOrders != 0);
    button(5560, kAllCombatDone);
    button(8575, kGetAllOrders);
  }
  if (player) button(8577, kSendOwnOrders);
  if (host) {
    AddEditField(d, Rect(10, y, 40, y + 16), std::to_string(g_netTimeout), kTimeout, 3, true);
    AddLabel(d, Rect(45, y, kWidth - 10, y + 30), LoadTextString(16028));
    ShortRect hidden = Rect(0, kHeight - 20, 20, kHeight);
    AddDialogItem(d, 1, &hidden, "", 0, 0, 1, 0, ITEM_HOT_AREA, kHiddenArea, 0, 10);
    FocusDialogItem(d, kTimeout, 0);
  }
  ShowDialog(d);

  // The hit handler writes this through its reference capture, so it has to outlive the window's
  // loop.
  int result = 0;
  TextLinesWindow w(d, nullptr);
  w.keptTopLeft = &g_prefs.adminWindowPos;
  w.ownHit = [&](int code) {
    const bool networkItem = code == kReposition || code == kManualOrders ||
                             code == kAllCombatDone || code == kGetAllOrders ||
                             code == kSendOwnOrders;
    // Tested before the switch, so that no setting changes while there is no connection. The
    // time-out field and the hidden area are not in the list and go on working offline.
    if (networkItem && g_netState == NET_STATE_IDLE) {
      ShowAlertWithTimeout(0, 1, 0, 0, kSoundRefusal, 0, kTextNotConnected, nullptr, 3);
      SetCurrentPort(d);
      DrawMockDialog(d, 0);
      return LinesHit::kHandled;
    }
    switch (code) {
      case kReposition:
        if (!HostWithPlayers()) break;
        // Flipped before the sending, because the function passed to SendToPlayers reads the
        // global to choose its message. The other order would send the players the old setting.
        g_instantReposition = g_instantReposition != 0 ? 0 : 1;
        SetItemValue(d, kReposition, 0, g_instantReposition);
        Redraw(d, kReposition);
        SendToPlayers(
            [](NetPlayer* p) {
              return SendShortMessage(p->endpoint, g_instantReposition != 0
                                                       ? NET_MSG_REPOSITION_ON
                                                       : NET_MSG_REPOSITION_OFF);
            },
            true);
        break;
      case kManualOrders:
        if (!HostWithPlayers()) break;
        g_allowManualOrders = g_allowManualOrders != 0 ? 0 : 1;
        SetItemValue(d, kManualOrders, 0, g_allowManualOrders);
        Redraw(d, kManualOrders);
        SendToPlayers(
            [](NetPlayer* p) {
              // The value carries the new state: 100 when manual orders are allowed, 101 when they
              // are not. Unlike the reposition message, a failed send here does not cost the
              // player his connection.
              return SendValueMessage(p->endpoint, NET_MSG_MANUAL_ORDERS,
                                      g_allowManualOrders != 0 ? 100 : 101);
            },
            false);
        break;
      case kAllCombatDone:
        if (!HostWithPlayers()) break;
        PlayResourceSound(kSoundSetting);
        // Cleared before the menus are updated, so that they are worked out from the new state.
        g_remoteCombatRunning = 0;
        UpdateMenusForState();
        SendToPlayers([](NetPlayer* p) { return SendShortMessage(p->endpoint, NET_MSG_ALL_COMBAT_DONE); },
                      true);
        break;
      case kGetAllOrders:
        if (!HostWithPlayers()) break;
        result = kGetAllOrders;
        return LinesHit::kClose;
      case kSendOwnOrders:
        if (IsHost() || g_netPlayers == nullptr) break;
        result = kSendOwnOrders;
        return LinesHit::kClose;
      case kTimeout:
        // Only the upper limit is enforced while the field is being edited. The lower one waits
        // until the window closes, since a number typed digit by digit may pass through smaller
        // values.
        if (GetItemNumber(d, kTimeout, 0) > NET_TIMEOUT_MAX) {
          SetItemNumber(d, kTimeout, 0, NET_TIMEOUT_MAX);
          DrawMockDialog(d, 0);
        }
        break;
      case kHiddenArea:
        if ((g_event.modifiers & MODIFIER_SHIFT) != 0 && (g_event.modifiers & MODIFIER_OPTION) != 0) {
          result = kHiddenArea;
          return LinesHit::kClose;
        }
        break;
      default:
        return LinesHit::kNotMine;
    }
    return LinesHit::kHandled;
  };
  RunTextLinesWindow(w);
  if (host) {
    // Read while the dialog still exists, and brought into range before it is narrowed to eight
    // bits. This happens before the caller starts an exchange, so collecting orders already runs
    // with the new time-out.
    int timeout = int(GetItemNumber(d, kTimeout, 0));
    if (timeout < NET_TIMEOUT_MIN) timeout = NET_TIMEOUT_MIN;
    if (timeout > NET_TIMEOUT_MAX) timeout = NET_TIMEOUT_MAX;
    g_netTimeout = std::uint8_t(timeout);
  }
  CloseTextLinesWindow(d, saved, nullptr);
  RedrawMapWindow();
  UpdateMenusForState();
  return result;
}

// Carries out the dialog's result once its window is closed. The hidden area's switch opens the
// dialog again afterwards; the other results end the command.
void MoreNetworkToolsCommand() {
  for (;;) {
    const int result = MoreNetworkToolsDialog();
    if (result == kGetAllOrders) {
      ReceivePlayerOrders(nullptr);
    } else if (result == kSendOwnOrders) {
      SendOrdersToUmpire();
    } else if (result == kHiddenArea) {
      g_umpireUsingAI = g_umpireUsingAI != 0 ? 0 : 1;
      // Both flags are kept equal: if the first was 0, both become 1 and text 19161 is shown; the
      // next time both return to 0 with text 19162.
      g_computerOpponent = g_umpireUsingAI;
      ShowAlert(0, 1, 0, 0, kSoundDone, 0, g_umpireUsingAI != 0 ? 19161 : 19162, nullptr);
      continue;
    }
    return;
  }
}
