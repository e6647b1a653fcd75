/*
 * Leads each command of the Network menu to its dialog, window or exchange. An update for all
 * players is not sent from here: once the checks and questions are passed, a request flag is
 * raised. The question about uncollected orders is shared with the Network Status window, which
 * asks it for a single player. Windows that answer 1 want to be opened again, so they are called
 * in a loop that builds them afresh.
 */
#include "gamedata/game_globals.h"
#include "network/net_exchange.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/seat_orders.h"
#include "network/transport.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/network_tools.h"
#include "network/ui/send_sound_window.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "platform/ui/msgbox.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kSoundRefusal = 13071;
constexpr int kTextNotUntilCombatOver = 17005;
constexpr int kTextNotConnected = 17018;
constexpr int kTextOverwriteOpponent = 5637;
constexpr int kTextUmpireControls = 8529;
constexpr int kTextAutomaticTurns = 8530;

// Refuses during remote combat and without a connection before it asks anything. A two-player
// network game gets the question about overwriting the opponent in place of the one about
// collecting orders.
void SendUpdateToAll() {
  if (g_remoteCombatRunning != 0) {
    ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, kTextNotUntilCombatOver, nullptr);
    return;
  }
  if (g_netState == NET_STATE_IDLE) {
    ShowAlertWithTimeout(1, 1, 0, 0, kSoundRefusal, 0, kTextNotConnected, nullptr, 3);
    return;
  }
  if (g_gameMode & MODE_TWO_PLAYER_NETWORK) {
    const int answer = AskYesNo(1, 0, 0, kTextOverwriteOpponent, 0, nullptr);
    RedrawMapWindow();
    if (answer == 0) return;
  } else if (!AskToCollectBeforeUpdate(nullptr)) {
    return;
  }
  g_situationUpdateRequested = 1;
}

// Does nothing unless g_umpireSeat is set. The menu item's text and tick are both taken from the
// flipped flag, so they cannot disagree with it.
void ToggleUmpireControl() {
  if (g_umpireSeat == 0) return;
  g_umpireMustStartCombat = g_umpireMustStartCombat != 0 ? 0 : 1;
  const std::string text =
      LoadTextString(g_umpireMustStartCombat != 0 ? kTextUmpireControls : kTextAutomaticTurns);
  SetMenuItemText(g_networkMenu, 8, text.c_str());
  CheckMenuItemFlag(g_networkMenu, 8, g_umpireMustStartCombat != 0 ? 1 : 0);
  RedrawMenuBar();
}

// The force is picked once and kept while the window asks to be reopened; a pick of 0 opens
// nothing.
template <typename Window>
void AdminForForce(Window window) {
  const int force = PickForce();
  if (force == 0) return;
  while (window(force, 1) == 1) {
  }
}

}  // namespace

// Returns true when the update may go ahead: nothing is uncollected, the orders were asked for
// after a Yes, or the user chose No. Any other answer returns false and the caller must drop the
// update. A null player means all of them.
bool AskToCollectBeforeUpdate(NetPlayer* only) {
  if (!OrdersUncollected(only)) return true;
  const char* text =
      only == nullptr
          ? "Players' orders have not been collected since they last received the situation. "
            "The update replaces the orders they have given.\n\nCollect their orders first?"
          : "This player's orders have not been collected since he last received the situation. "
            "The update replaces the orders he has given.\n\nCollect his orders first?";
  const int answer =
      PortMessageBox(g_mainWindow, text, "", pf::kBoxYesNoCancel | pf::kBoxIconQuestion);
  RedrawMapWindow();
  if (answer == pf::kAnswerYes) {
    ReceivePlayerOrders(only);
  } else if (answer != pf::kAnswerNo) {
    return false;
  }
  return true;
}

void NetworkMenuCommand(int item) {
  switch (item) {
    case 1:
      // A list of players, even with one record, counts as being logged on.
      if (g_netPlayers != nullptr) {
        NetworkStatusBrief();
      } else {
        LogOntoNetworkDialog();
      }
      break;
    case 2: SendUpdateToAll(); break;
    case 3: OpenCommsWindow(nullptr); break;
    case 4: SendSoundWindow(nullptr); break;
    case 5:
      while (NetworkStatusWindow() == 1) {
      }
      break;
    case 6:
      TogglePause();
      // Set from the flag after the toggle, so the tick shows the state actually reached.
      CheckMenuItemFlag(g_networkMenu, 6, g_gamePaused != 0 ? 1 : 0);
      break;
    case 8: ToggleUmpireControl(); break;
    case 10: AdminForForce(UnitAdminWindow); break;
    case 11: SelectedUnitsPinDialog(1); break;
    case 12: AdminForForce(ArtilleryAdminWindow); break;
    case 13: AdminForForce(AirAdminWindow); break;
    case 14: TransferPlayerDialog(1); break;
    case 16: MoreNetworkToolsCommand(); break;
    default: break;
  }
}
