// The host's three operations between turns: the situation update, the orders exchange and the
// alert for players out of step. The collection for the umpire is in net_exchange.cpp.
#include <string>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/net_situation_file.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "network/deferred_messages.h"
#include "network/net_blocks.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/seat_orders.h"
#include "network/transport.h"
#include "setup/scenario_markers.h"
#include "toolbox/texts.h"

namespace {

constexpr int kSoundStandBy = 3007;
constexpr int kSoundError = 13071;
constexpr int kSoundCompleted = 13616;
constexpr int kTextStandByForUpdate = 7577;
constexpr int kTextSendingUpdateTo = 7583;
constexpr int kTextSendingOrdersTo = 7586;
constexpr int kTextPlayersDisconnected = 8599;
constexpr int kTextBackupFailed = 5512;

std::int32_t Ticks() {
  return g_combatHost->TickCount();
}

std::uint16_t SecondsSince(std::int32_t start) {
  const std::int32_t ticks = Ticks() - start;
  return std::uint16_t(ticks < 0 ? 0 : ticks / 60);
}

std::string Label(const NetPlayer* p) {
  char text[256] = {};
  AppendPlayerLabel(p, text);
  return text;
}

// The players after the own record an operation addresses, noted before any of them can leave
// the list.
std::vector<NetPlayer*> Addressed(NetPlayer* only, bool withObservers) {
  std::vector<NetPlayer*> list;
  for (NetPlayer* p = g_netPlayers != nullptr ? g_netPlayers->next : nullptr; p != nullptr;) {
    NetPlayer* next = p->next;
    if ((only == nullptr || p == only) && (withObservers || p->pin != NET_PIN_OBSERVER))
      list.push_back(p);
    p = next;
  }
  return list;
}

// A player that failed during a data flow leaves the game and is listed for the errors window;
// one whose connection died meanwhile has already left and is only listed.
void DropFailedPlayer(NetPlayer* p) {
  if (IsListedPlayer(p)) {
    DisconnectPlayer(p, 1);
  } else {
    AddNetError(p);
  }
}

// A request the puller may no longer wait for (the umpire held the host past the time-out the
// puller uses) is not served, and a serve for one stops: going on with what nobody acknowledges
// would cost the puller its connection for the umpire's delay. The puller is asked to pull again
// from its start instead (it does once its own wait has ended and shown the failed pull). The
// asking gives the puller no new time: its transfer's account goes on counting its own.
int AskToPullAgain(NetEndpoint* puller, int fetch) {
  g_pendingMessageType = 0;
  g_deferredEndpoint = nullptr;
  puller->requestRead = false;
  return SendShortMessage(puller, fetch);
}

// Waits while the player pulls: every request it sends is served here, and each one served
// renews the time-out, which counts the player's own time only (its account: not the umpire's
// holds, nor, within their bound, the waits on other players for its own unit operation; a chat
// or a sound of its own is its time, whoever it is passed on to). Nothing another player sends
// reaches the puller or runs meanwhile: the transport leaves it unread in its own connection's
// buffer, and a message stored before the pull began is given back there, so that the one
// deferred slot stays free for the puller.
int WaitForPull(NetPlayer* p, int fetch) {
  NetEndpoint* puller = p->endpoint;
  g_lastServed = NetSeconds();
  std::uint32_t awaitedFrom = OwnClockMs(puller);
  ++g_netWaitsRunning;
  int result = 0;
  while (!TakeReply(puller, NetReply::kPullDone)) {
    if (std::int32_t(OwnClockMs(puller) / 1000 - awaitedFrom / 1000) > g_netTimeout ||
        TransferBoundPassed(puller)) {
      result = NET_RESULT_TIMEOUT;
      break;
    }
    result = NetPollStep();
    if (result != 0) break;
    if (g_pendingMessageType != 0 && g_deferredEndpoint != puller) {
      GiveBackDeferredMessage();
    } else if (RequestsHostData(g_pendingMessageType) && PullerMayHaveGivenUp(puller)) {
      result = AskToPullAgain(puller, fetch);
      awaitedFrom = OwnClockMs(puller);
      if (result != 0) break;
    } else if (g_pendingMessageType != 0) {
      // A cancel confirmed while the message is handled (a serve waiting for its
      // acknowledgement, a forwarded chat waiting for room) is the operation's, not the serve's
      // or the chat's: it ends their waits and then this one.
      ++g_cancelKeptForOuterWait;
      if (RequestsHostData(g_pendingMessageType)) {
        const std::uint32_t served = g_pullServes;
        puller->gaveUp = false;
        HandlePendingMessage();
        if (TakeGivenUp(puller)) {
          // The serve stopped where the puller gave up: its pull is asked for again.
          result = AskToPullAgain(puller, fetch);
          awaitedFrom = OwnClockMs(puller);
        } else if (g_pullServes != served) {
          awaitedFrom = OwnClockMs(puller);
          // Answered: no wait of the puller's is open unless it asked again meanwhile.
          if (!RequestsHostData(g_pendingMessageType)) puller->requestRead = false;
        }
      } else {
        HandleAwaitedMessage(puller);
      }
      --g_cancelKeptForOuterWait;
      if (TakeCancel()) {
        result = NET_RESULT_CANCELLED;
        break;
      }
      if (result != 0) break;
    }
    if (!ReplyKept(puller, NetReply::kPullDone) && !EndpointOpen(puller)) {
      result = NET_RESULT_CONNECTION_LOST;
      break;
    }
  }
  --g_netWaitsRunning;
  return result;
}

// From the message that asks the player to pull until the wait for its pull ends, and only then,
// the host serves the player's requests and takes its pull's end. The whole pull holds the host
// a bounded time, however the player paces its requests and acknowledgements.
int SendAndAwaitPull(NetPlayer* p, int fetch) {
  NetEndpoint* puller = p->endpoint;
  if (puller != nullptr) ++puller->pullsAwaited;
  BeginBoundedTransfer(puller);
  int result = SendShortMessage(puller, fetch);
  if (result == 0) result = WaitForPull(p, fetch);
  EndBoundedTransfer(puller);
  if (puller != nullptr) {
    --puller->pullsAwaited;
    ForgetUnawaitedReplies(puller);
    // Its requests are judged anew in its next pull.
    puller->requestRead = false;
    puller->gaveUp = false;
  }
  return result;
}

void ShowFirstLine(int textId) {
  g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, LoadTextString(textId).c_str(), "");
}

// The player served now; the first line keeps what was shown last there (a player dropped
// meanwhile stays told).
void ShowSecondLine(const std::string& line) {
  g_combatPresenter->SetMessageLine2(1, line.c_str());
}

void ShowErrorsAndForget(int seconds) {
  if (g_netErrorList == nullptr) return;
  g_combatHost->NetworkErrorsWindow(seconds, kTextPlayersDisconnected);
  FreeNetErrors();
}

void EndUpdate(int result) {
  CombatPresenter& presenter = *g_combatPresenter;
  presenter.ShowOwnOrdersDone(0);
  presenter.UpdateMenus();
  g_netTransferRunning = 0;
  presenter.ClearMessageLines();
  if (result == 0) presenter.PlaySound(kSoundCompleted);
  ShowErrorsAndForget(0);
  g_netCancel = 0;
}

}  // namespace

bool HostOperationWaits() {
  // An operation run inside another's wait would take the place of its pull (the one source of
  // blocks, the incoming lists, the links as identifiers) and end it as its own.
  return g_netWaitsRunning != 0;
}

int SendSituationUpdate(NetPlayer* only) {
  if (HostOperationWaits()) {
    if (only == nullptr) {
      g_situationUpdateRequested = 1;
    } else {
      only->updateAsked = 1;
    }
    return 0;
  }
  CombatPresenter& presenter = *g_combatPresenter;
  if (g_netErrorList != nullptr) FreeNetErrors();
  const std::int32_t start = Ticks();
  g_netTransferRunning = 1;
  ShowFirstLine(kTextStandByForUpdate);
  presenter.PlaySound(kSoundStandBy);
  const std::vector<NetPlayer*> players = Addressed(only, true);
  std::vector<NetPlayer*> left;
  // A failure of one player drops it (a single addressed player ends the update at once); a
  // cancellation ends the whole update.
  const auto failed = [&](NetPlayer* p, int r) {
    if (r == NET_RESULT_CANCELLED) {
      CancelSituationUpdate(only);
      if (g_netErrorList != nullptr) FreeNetErrors();
      return true;
    }
    DropFailedPlayer(p);
    return false;
  };
  bool stopped = false;
  for (NetPlayer* p : players) {
    const int r = SendShortMessage(p->endpoint, NET_MSG_SITUATION_UPDATE_COMING);
    if (r == 0) {
      left.push_back(p);
      continue;
    }
    if (failed(p, r)) return NET_RESULT_CANCELLED;
    if (only != nullptr) stopped = true;
  }
  if (stopped) {
    EndUpdate(0);
    return 0;
  }
  if (g_forces[1].groups || g_forces[2].groups || g_forces[3].groups || g_forces[4].groups ||
      g_forces[5].groups || g_forces[6].groups || g_forces[7].groups || g_forces[8].groups)
    FreeGroupRouteLists();
  std::vector<NetPlayer*> pulled;
  for (NetPlayer* p : left) {
    const std::int32_t t = Ticks();
    p->updateSeconds = 0;
    ShowSecondLine(LoadTextString(kTextSendingUpdateTo) + Label(p));
    const int r = SendAndAwaitPull(p, NET_MSG_FETCH_SITUATION);
    if (r == 0) {
      NoteUnitsHandedTo(p);
      p->updateSeconds = SecondsSince(t);
      pulled.push_back(p);
      continue;
    }
    if (failed(p, r)) return NET_RESULT_CANCELLED;
    if (only != nullptr) {
      EndUpdate(0);
      return 0;
    }
  }
  std::vector<NetPlayer*> done;
  for (NetPlayer* p : pulled) {
    const int r = SendShortMessage(p->endpoint, NET_MSG_SITUATION_UPDATE_DONE);
    if (r == 0) {
      p->settingsSerialSent = g_settingsSerial;
      done.push_back(p);
      continue;
    }
    if (failed(p, r)) return NET_RESULT_CANCELLED;
    if (only != nullptr) {
      EndUpdate(0);
      return 0;
    }
  }
  if (g_netPlayers != nullptr) g_netPlayers->updateSeconds = SecondsSince(start);
  g_remoteCombatRunning = 0;
  g_allOrdersDone = 0;
  g_ownOrdersDone = 0;
  presenter.UpdateMenus();
  for (NetPlayer* p : done) {
    p->combatDone = 1;
    p->ordersDone = p->pin == NET_PIN_OBSERVER ? 1 : 0;
  }
  if (g_netPlayers != nullptr) {
    g_netPlayers->combatDone = 1;
    g_netPlayers->ordersDone = g_umpireMustStartCombat == 0 ? 1 : 0;
  }
  EndUpdate(0);
  return 0;
}

int RunOrdersExchange() {
  CombatPresenter& presenter = *g_combatPresenter;
  if (g_netErrorList != nullptr) FreeNetErrors();
  const std::int32_t start = Ticks();
  g_netTransferRunning = 1;
  FreeIncomingLists();
  presenter.PlaySound(kSoundStandBy);
  g_exchangeBackupWritten = WriteNetSituationFile() == 0 ? 1 : 0;
  if (g_exchangeBackupWritten == 0) {
    // The backup is what a cancel goes back to; without it a cancel keeps the host's lists.
    ShowFirstLine(kTextBackupFailed);
    presenter.PlaySound(kSoundError);
  }
  const auto cancelled = [&]() {
    CancelOrdersExchange();
    if (g_netErrorList != nullptr) FreeNetErrors();
    return NET_RESULT_CANCELLED;
  };
  if (g_combatStartMode != 2) {
    for (NetPlayer* p : Addressed(nullptr, true)) {
      const int r = SendShortMessage(p->endpoint, NET_MSG_ORDERS_EXCHANGE_COMING);
      if (r == NET_RESULT_CANCELLED) return cancelled();
      if (r != 0) DropFailedPlayer(p);
    }
    if (g_refState == REFS_POINTERS) UnitRefsToIds();
    for (NetPlayer* p : Addressed(nullptr, true)) {
      p->exchangeSeconds = 0;
      if (p->pin == NET_PIN_OBSERVER) continue;
      const std::int32_t t = Ticks();
      const int r = PullSession(p, 2);
      if (r == 0) {
        p->exchangeSeconds = SecondsSince(t);
      } else if (r == NET_RESULT_CANCELLED) {
        return cancelled();
      } else {
        DropFailedPlayer(p);
      }
    }
    MergeReceivedOrders(nullptr);
  }
  for (NetPlayer* p : Addressed(nullptr, true)) {
    ShowSecondLine(LoadTextString(kTextSendingOrdersTo) + Label(p));
    const std::int32_t t = Ticks();
    const int r = SendAndAwaitPull(p, NET_MSG_FETCH_ORDERS);
    if (r == 0) {
      NoteUnitsHandedTo(p);
      p->exchangeSeconds = std::uint16_t(p->exchangeSeconds + SecondsSince(t));
    } else if (r == NET_RESULT_CANCELLED) {
      return cancelled();
    } else {
      DropFailedPlayer(p);
    }
  }
  for (NetPlayer* p : Addressed(nullptr, true)) {
    const int r = SendShortMessage(p->endpoint, NET_MSG_ORDERS_EXCHANGE_DONE);
    if (r == 0) {
      p->settingsSerialSent = g_settingsSerial;
      // The player runs the coming combat phase: its report of the end is awaited anew.
      p->combatDone = 0;
    } else if (r == NET_RESULT_CANCELLED) {
      return cancelled();
    } else {
      DropFailedPlayer(p);
    }
  }
  if (g_netPlayers != nullptr) g_netPlayers->exchangeSeconds = SecondsSince(start);
  g_netTransferRunning = 0;
  presenter.ClearMessageLines();
  if (g_isHost != 0) presenter.InvalidateMap();
  ShowErrorsAndForget(10);
  return 0;
}

void WarnPlayersNeedUpdate(int count) {
  const std::string text = std::to_string(count) + " " +
                           LoadTextString(count <= 1 ? 16020 : 16021) + "\n\n" +
                           LoadTextString(16022) + "\n\n" + LoadTextString(16023);
  g_combatPresenter->ShowAlert(1, 1, 300, 200, kSoundError, 0, 0, text.c_str());
}
