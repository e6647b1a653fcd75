/*
 * Keeps the network role, pause and progress flags that other modules read and write, and carries
 * out the steps that change the player lists. A new connection enters the pending list, and
 * DisconnectPlayer is the way out for a listed player, leaving a status message and, on request,
 * an entry in the error list. The idle functions serve the transport first and then look at the
 * single pending message it may have stored. The reset functions divide the flags by lifetime: a
 * whole game or one combat phase.
 */
#include "network/net_state.h"

#include <cstring>
#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/deferred_messages.h"
#include "network/net_chat.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/seat_orders.h"
#include "network/transport.h"
#include "orders/orders_time_limit.h"
#include "toolbox/texts.h"

int16_t g_isClient = 0;
int16_t g_netState = NET_STATE_IDLE;
int16_t g_gamePaused = 0;

bool PlayerAccessBlocked() {
  return g_isClient != 0 && g_gamePaused != 0;
}
// Starts at 1, so TogglePause refuses until this is cleared, as MarkCombatPhaseEnded does for
// start mode 3.
int g_remoteCombatRunning = 1;
int16_t g_allowManualOrders = 0;
int16_t g_netTransferRunning = 0;
int16_t g_netIconKind = 0;
int16_t g_ownOrdersDone = 0;
int16_t g_allOrdersDone = 0;
char g_joinProblemText[256] = {};
int16_t g_combatStartMode = 0;
int16_t g_situationUpdateRequested = 0;
int16_t g_ordersCollectionRequested = 0;
int16_t g_netCancel = 0;
int g_netPort = NET_DEFAULT_PORT;
NetErrorEntry* g_netErrorList = nullptr;

namespace {
constexpr int kSoundNetworkSetting = 3006;
constexpr int kSoundRefusal = 13071;
constexpr int kTextWasDisconnected = 5551;
constexpr int kTextNotUntilCombatOver = 17005;
constexpr int kTextNotConnected = 17018;
}  // namespace

void AddPendingConnection(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return;
  auto* player = new NetPlayer{};
  player->endpoint = endpoint;
  player->pin = NET_PIN_OBSERVER;
  player->combatDone = 1;
  player->joinPending = 1;
  if (g_pendingPlayers == nullptr) {
    g_pendingPlayers = player;
    return;
  }
  // Appending at the tail keeps the order of acceptance, so the umpire is asked about the earliest
  // joiner first.
  NetPlayer* last = g_pendingPlayers;
  while (last->next != nullptr) last = last->next;
  last->next = player;
  player->prev = last;
}

// The label and the error entry are taken from the record before CloseConnection unlinks it;
// nothing reads the player afterwards.
void DisconnectPlayer(NetPlayer* player, int report) {
  if (!IsListedPlayer(player)) return;
  char text[256] = {};
  AppendPlayerLabel(player, text);
  // The text begins with its own space.
  const std::string line = std::string(text) + LoadTextString(kTextWasDisconnected);
  if (report != 0) AddNetError(player);
  CloseConnection(player, nullptr);
  ShowDisconnectMessage(line.c_str());
}

void NetIdle() {
  TransportIdle();
  // Other message types stay pending, so a caller inside an exchange can decide about them itself.
  if (g_pendingMessageType == NET_MSG_CHAT) HandlePendingMessage();
}

void NetIdleAndHandle() {
  TransportIdle();
  if (g_pendingMessageType != 0) HandlePendingMessage();
  RunAskedOperations();
}

// Role, connection state and pause are left as they are.
void ResetNetworkGlobals() {
  g_netCancel = 0;
  g_joinProblemText[0] = 0;
  g_situationUpdateRequested = 0;
  g_ordersCollectionRequested = 0;
  g_ordersReplacedNote = 0;
  g_lastAssignedPin = 0;
  // What a host allowed its players lasts as long as that game.
  g_allowManualOrders = 0;
  g_instantReposition = 0;
  FreeNetErrors();
}

void ResetNetworkTurnFlags() {
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    // Observers give no orders, so they start as done: two players and an observer get 0, 0 and 1.
    const std::uint8_t observer = p->pin == NET_PIN_OBSERVER ? 1 : 0;
    p->ordersDone = observer;
    p->pullFlags = 0;
  }
  if (g_gameMode & MODE_PBM) {
    g_pbmOrdersSent = 0;
    g_pbmOrdersReceived = 0;
  }
}

void MarkCombatPhaseEnded() {
  // The players' reports were cleared when the host handed the phase out (the end of the orders
  // exchange), and a player's wait began when the host ended the orders phase: neither is reset
  // here, where a report that came before this computer's own end would be lost.
  if (g_isClient == 0) g_remoteCombatRunning = g_combatStartMode == 3 ? 0 : 1;
}

void TogglePause() {
  CombatPresenter& presenter = *g_combatPresenter;
  // The orders time limit goes off whatever follows.
  g_ordersTimeLimit = 0;
  presenter.UpdateMenus();
  if (g_remoteCombatRunning != 0) {
    presenter.ShowAlert(0, 0, 0, 0, kSoundRefusal, 0, 0,
                        LoadTextString(kTextNotUntilCombatOver).c_str());
    return;
  }
  if (g_netState == NET_STATE_IDLE) {
    presenter.ShowTimedAlert(kTextNotConnected, kSoundRefusal, 3);
    return;
  }
  // A list with a single entry also ends here, without an alert.
  if (g_isHost == 0 || g_netPlayers == nullptr || g_netPlayers->next == nullptr) return;
  presenter.PlaySound(kSoundNetworkSetting);
  // Chosen from the old value, before the flip: with 0 the players are sent NET_MSG_PAUSE and the
  // flag becomes 1.
  const int message = g_gamePaused != 0 ? NET_MSG_RESUME : NET_MSG_PAUSE;
  g_gamePaused = g_gamePaused != 0 ? 0 : 1;
  ForEachJoinedPlayer([&](NetPlayer* p) {
    // A player who cannot be told is dropped, without an entry in the error list.
    if (SendShortMessage(p->endpoint, message) != 0) DisconnectPlayer(p, 0);
  });
  presenter.UpdateMenus();
}

void AddNetError(const NetPlayer* player) {
  if (player == nullptr) return;
  auto* entry = new (std::nothrow) NetErrorEntry{};
  // Without memory the entry is skipped and the disconnection still goes on.
  if (entry == nullptr) return;
  std::memcpy(entry->callSign, player->callSign, sizeof entry->callSign);
  // Forces a terminator, so a call sign filling all 16 bytes loses its last one.
  entry->callSign[15] = 0;
  entry->pin = player->pin;
  // Walking the links rather than the entries lets an empty list need no special case.
  NetErrorEntry** at = &g_netErrorList;
  while (*at != nullptr) at = &(*at)->next;
  *at = entry;
}

void FreeNetErrors() {
  while (g_netErrorList != nullptr) {
    // Read before the delete, which ends the entry's life; the list head finishes as null, so a
    // second call does nothing.
    NetErrorEntry* next = g_netErrorList->next;
    delete g_netErrorList;
    g_netErrorList = next;
  }
}

void ShowDisconnectMessage(const char* text) {
  CombatPresenter& presenter = *g_combatPresenter;
  presenter.PlaySound(kSoundRefusal);
  presenter.FlashStatusBar(5);
  presenter.SetMessageLines(1, 0, 0, 0, 0, text, "");
}

void OpenCommsWindow(const char* received) {
  if (g_netState == NET_STATE_IDLE) return;
  CombatPresenter& presenter = *g_combatPresenter;
  if (presenter.CommsWindowOpen()) {
    presenter.ShowCommsWindow(nullptr);
    return;
  }
  presenter.ShowCommsWindow(received);
  // Null means there is no chat to pass on, and a client never forwards one.
  if (received != nullptr && g_isClient == 0) ForwardChat();
}


