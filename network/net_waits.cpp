#include "network/net_waits.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/net_socket.h"

int g_cancelKeptForOuterWait = 0;

namespace {

// While nothing happens a wait sleeps on the sockets this long, so it neither spins nor lags.
constexpr int kIdleWaitMs = 10;

int WaitLoop(const std::int32_t* flag, int seconds, NetEndpoint* endpoint) {
  const std::uint32_t deadline = NetSeconds() + std::uint32_t(seconds);
  // Waits may nest (a menu command chosen during one): each counts while it runs.
  if (endpoint != nullptr) ++endpoint->repliesAwaited;
  int result = 0;
  while (*flag == 0 && result == 0 && g_netCancel == 0 && g_netState != NET_STATE_IDLE) {
    if (endpoint != nullptr && !EndpointOpen(endpoint)) {
      result = NET_RESULT_CONNECTION_LOST;
      break;
    }
    if (std::int32_t(NetSeconds() - deadline) > 0) {
      result = NET_RESULT_TIMEOUT;
    } else {
      result = NetPollStep();
    }
  }
  if (result == 0) {
    if (g_netState == NET_STATE_IDLE) {
      result = NET_RESULT_CONNECTION_LOST;
    } else if (TakeCancel()) {
      result = NET_RESULT_CANCELLED;
    }
  }
  if (endpoint != nullptr) --endpoint->repliesAwaited;
  return result;
}

}  // namespace

bool TakeCancel() {
  if (g_netCancel == 0) return false;
  if (g_cancelKeptForOuterWait == 0) g_netCancel = 0;
  return true;
}

int NetPollStep() {
  if (!g_combatHost->ServeNetworkWaitEvent()) pf::NetWaitForActivity(kIdleWaitMs);
  if (g_netState == NET_STATE_IDLE) return NET_RESULT_CONNECTION_LOST;
  if (TakeCancel()) return NET_RESULT_CANCELLED;
  if (g_quitRequested != 0) return NET_RESULT_QUITTING;
  TransportIdle();
  return 0;
}

int WaitForFlag(const std::int32_t* flag, int seconds) {
  return WaitLoop(flag, seconds, nullptr);
}

int WaitForReply(const std::int32_t* flag, int seconds, NetEndpoint* endpoint) {
  return WaitLoop(flag, seconds, endpoint);
}

bool ReplyAwaitedFrom(const NetEndpoint* endpoint) {
  return endpoint != nullptr && endpoint->repliesAwaited != 0;
}

bool PullAwaitedFrom(const NetEndpoint* endpoint) {
  return endpoint != nullptr && endpoint->pullsAwaited != 0;
}

int SendWithRetry(NetEndpoint* endpoint, const void* data, std::uint32_t length) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  // A reply from a message handler: the credit it waits for lies behind the message being
  // handled, which no idle pass may read now. It goes once that credit has been read.
  if (endpoint->delivering && EndpointOpen(endpoint)) return HoldReply(endpoint, data, length);
  const std::uint32_t deadline = NetSeconds() + g_netTimeout;
  int result = NET_ERR_NO_ROOM;
  while (result == NET_ERR_NO_ROOM && g_netCancel == 0 && g_netState != NET_STATE_IDLE) {
    if (!EndpointOpen(endpoint)) return NET_RESULT_CONNECTION_LOST;
    if (std::int32_t(NetSeconds() - deadline) > 0) {
      result = NET_RESULT_TIMEOUT;
      break;
    }
    const int poll = NetPollStep();
    if (poll != 0) {
      result = poll;
    } else if (endpoint->creditRequested == 0) {
      result = SendNetMessage(endpoint, data, length);
    }
  }
  // The host waits on a peer's credit one time-out at most: a peer that gave no room in that
  // time loses its connection, so that neither this sender nor the next waits on it again.
  if (result == NET_RESULT_TIMEOUT && g_isClient == 0) {
    NetPlayer* player = FindConnection(endpoint);
    if (player != nullptr && IsListedPlayer(player)) {
      DisconnectPlayer(player, 0);
    } else {
      MarkViolation(endpoint);
    }
  }
  // A cancel or a lost connection before the message went is reported as such; a no-room
  // result would make the caller drop the player it serves.
  if (result == 0 || result == NET_ERR_NO_ROOM) {
    if (g_netState == NET_STATE_IDLE || !EndpointOpen(endpoint)) {
      result = NET_RESULT_CONNECTION_LOST;
    } else if (TakeCancel()) {
      result = NET_RESULT_CANCELLED;
    }
  }
  return result;
}
