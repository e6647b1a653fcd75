#include "network/deferred_messages.h"

#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/preferences.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/unit_life.h"
#include "network/join_handshake.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "toolbox/texts.h"

std::uint32_t g_lastServed = 0;
std::uint32_t g_pullServes = 0;

namespace {

constexpr int kSoundNews = 3003;
constexpr int kSoundRefusal = 13071;
constexpr std::uint16_t kChatToAll = 0x200;
constexpr std::uint16_t kChatToHost = 0x100;

void Served(int result) {
  if (result != 0) return;
  g_lastServed = NetSeconds();
  ++g_pullServes;
}

void AnswerPrefs() {
  std::uint8_t message[NET_PREFS_SIZE] = {};
  message[0] = NET_MSG_PREFS;
  EncodePrefsRecord(g_prefs, g_perGamePrefs, message + 2);
  SendMessageWithRetry(g_currentEndpoint, message, NET_PREFS_SIZE);
}

void ServeChat() {
  if (g_combatPresenter->CommsWindowOpen()) {
    g_combatPresenter->MarkChatReceived();
    ShowReceivedChat();
    return;
  }
  const char* text = reinterpret_cast<const char*>(g_chatRecord + 8);
  if (g_isClient != 0) {
    OpenCommsWindow(text);
    return;
  }
  const std::uint16_t recipients = std::uint16_t(g_chatRecord[6] | (g_chatRecord[7] << 8));
  if (recipients & (kChatToAll | kChatToHost)) {
    OpenCommsWindow(text);
  } else {
    ForwardChat();
  }
}

}  // namespace

int HandlePendingMessage() {
  const std::uint8_t type = g_pendingMessageType;
  if (type == 0) return 0;
  // Whose time the handling is, for the waits it makes on other connections.
  const HandledMessageTime time(g_deferredEndpoint, type);
  // Replies and served data go to the connection the message came on.
  g_currentEndpoint = g_deferredEndpoint;
  switch (type) {
    case NET_MSG_REQUEST_HEADER:
    case NET_MSG_REQUEST_UNITS:
    case NET_MSG_REQUEST_ARTILLERY:
    case NET_MSG_REQUEST_AIR:
    case NET_MSG_REQUEST_TRPS:
    case NET_MSG_REQUEST_MISSILES:
    case NET_MSG_REQUEST_MAP_OBJECTS: {
      g_pendingMessageType = 0;
      NetEndpoint* to = g_currentEndpoint;
      // A request kept while the host awaited its sender's pull, which has ended since (a
      // cancellation crossed it): nobody waits for what it asks.
      if (g_isClient == 0 && !PullAwaitedFrom(to)) {
        ++g_unaskedRequestCount;
        break;
      }
      if (type == NET_MSG_REQUEST_HEADER) Served(SendSituationHeader(to));
      if (type == NET_MSG_REQUEST_UNITS) Served(SendUnitBlocks(to));
      if (type == NET_MSG_REQUEST_ARTILLERY) Served(SendArtilleryBlocks(to));
      if (type == NET_MSG_REQUEST_AIR) Served(SendAirBlocks(to));
      if (type == NET_MSG_REQUEST_TRPS) Served(SendCompressedLists(to, '8'));
      if (type == NET_MSG_REQUEST_MAP_OBJECTS) Served(SendCompressedLists(to, 'U'));
      if (type == NET_MSG_REQUEST_MISSILES) {
        MissileRefsToIds();
        Served(SendCompressedLists(to, '='));
        MissileIdsToRefs();
      }
      break;
    }
    case NET_MSG_FETCH_SITUATION: {
      g_pendingMessageType = 0;
      const int result = PullSession(g_netPlayers, 1);
      if (result != 0) {
        ShowExchangeFailed(1, result);
      } else {
        g_combatPresenter->PlaySound(kSoundNews);
      }
      break;
    }
    case NET_MSG_FETCH_ORDERS: {
      g_pendingMessageType = 0;
      const int result = PullSession(g_netPlayers, 2);
      if (result != 0) ShowExchangeFailed(2, result);
      break;
    }
    case NET_MSG_COLLECT_MY_ORDERS: {
      g_pendingMessageType = 0;
      for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
        if (p->endpoint == g_currentEndpoint && p->endpoint != nullptr) {
          ReceivePlayerOrders(p);
          break;
        }
      break;
    }
    case NET_MSG_REQUEST_PREFS:
      g_pendingMessageType = 0;
      AnswerPrefs();
      break;
    case NET_MSG_UNIT_OPERATION: {
      g_pendingMessageType = 0;
      // Handled inside a pull (the connection pulled waits for the answer), the units' links
      // may stand as identifiers: the operation is made on the links themselves, and they are
      // taken as identifiers again afterwards.
      const bool identifiers = g_refState == REFS_IDENTIFIERS;
      if (identifiers) UnitIdsToRefs();
      const std::uint8_t operation = g_unitOperation[1];
      if (operation == 1 || operation == 2) ApplyLoadOperation();
      if (operation == 3 || operation == 4) ApplyTowOperation();
      if (identifiers) UnitRefsToIds();
      break;
    }
    case NET_MSG_PREFS_CHANGED:
      g_pendingMessageType = 0;
      ApplyChangedPrefs(g_receivedPrefs);
      break;
    case NET_MSG_PLAY_SOUND:
      g_pendingMessageType = 0;
      PlayNetworkSound(reinterpret_cast<const char*>(g_soundRecord + 8));
      break;
    case NET_MSG_CHAT:
      g_pendingMessageType = 0;
      ServeChat();
      break;
    case NET_MSG_PREFS:
      g_pendingMessageType = 0;
      break;
    default:
      ++g_unexpectedDeferredCount;
      return 0;
  }
  // Serving may have waited, and a new deferred message (with its connection) may have come.
  if (g_pendingMessageType == 0) g_deferredEndpoint = nullptr;
  return 0;
}

void RunAskedOperations() {
  if (g_isClient != 0 || g_netWaitsRunning != 0) return;
  if (g_ordersCollectionRequested != 0) {
    g_ordersCollectionRequested = 0;
    ReceivePlayerOrders(nullptr);
  }
  for (bool ran = true; ran;) {
    ran = false;
    for (NetPlayer* p = g_netPlayers != nullptr ? g_netPlayers->next : nullptr; p != nullptr;
         p = p->next) {
      if (p->updateAsked != 0) {
        p->updateAsked = 0;
        if (p->endpoint != nullptr) SendSituationUpdate(p);
      } else if (p->collectionAsked != 0) {
        p->collectionAsked = 0;
        if (p->endpoint != nullptr) ReceivePlayerOrders(p);
      } else {
        continue;
      }
      // The operation may have changed the list: it is walked again from its start.
      ran = true;
      break;
    }
  }
}

void ApplyChangedPrefs(const std::uint8_t* prefs) {
  g_unsavedChanges = 1;
  // Only the nine words of the game's own settings are taken; the rest is this player's.
  std::uint8_t own[PREFS_RECORD_SIZE];
  EncodePrefsRecord(g_prefs, g_perGamePrefs, own);
  for (int offset : {4, 6, 8, 10, 12, 14, 20, 22, 24}) {
    own[offset] = prefs[offset];
    own[offset + 1] = prefs[offset + 1];
  }
  DecodePrefsRecord(own, &g_prefs, &g_perGamePrefs);
  SetVisibilityCaps();
  RefreshAllVisibilityRanges();
  ApplyOpforTankThermal();
  ApplyOpforAtgmThermal();
  ApplyOpforWarheadUpgrade();
  g_combatPresenter->ShowTimedAlert(8021, kSoundRefusal, 3);
}

void NetConnectionLost() {
  CombatPresenter& presenter = *g_combatPresenter;
  std::string text;
  g_netState = NET_STATE_DIED;
  if (g_isClient != 0) {
    g_netIconKind = 2;
    presenter.InvalidateNetIcon();
  }
  presenter.ClearMessageLines();
  NetEndpoint* died = g_diedEndpoint;
  bool joined = g_isClient != 0;
  if (g_isClient == 0) {
    // A joined player by its label; a connection that never joined by where it came from.
    NetPlayer* player = FindConnection(died);
    joined = player != nullptr && IsListedPlayer(player);
    char label[256] = {};
    if (joined) {
      AppendPlayerLabel(player, label);
      text = label;
    } else {
      text = ConnectionLabel(player, died);
    }
    text += LoadTextString(7579);
  }
  CloseConnection(nullptr, died);
  g_diedEndpoint = nullptr;
  if (g_isClient != 0) {
    presenter.CloseCommsWindow();
    ResetExchangeState();
    text = LoadTextString(5561);
  }
  presenter.SetMessageLines(1, 0, 0, 0, 0, text.c_str(), "");
  if (joined) presenter.PlaySound(kSoundRefusal);
}
