#include "network/net_waits.h"

#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_blocks.h"
#include "network/net_message_types.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/net_socket.h"

int g_cancelKeptForOuterWait = 0;
int g_netWaitsRunning = 0;
std::uint32_t g_umpireHeldMs = 0;

// Every wait of both sides keeps one rule: a wait on one connection never lets another
// connection's message reach or hold the awaited one. While a wait runs, the transport leaves a
// message of a waiting type from any connection the wait does not await unread in that
// connection's own buffer (it pauses), and reads the awaited connection's replies past its own
// stored message. The awaited connection's own message of a waiting type is handled in the wait
// only where it must be for the exchange to go on (TakenInWait); when one such comes behind a
// stored message of that connection that the wait leaves alone, the stored one is given back
// and read again after it, so that nothing the awaited connection sent first holds the wait (on
// a player's seat, where the host is the awaited connection, the same holds). Otherwise the host
// gives the stored message back to its connection when the wait ends, to be read again once no
// wait runs. Only what a wait awaits moves its deadline, and a transfer with one connection holds
// the host a bounded time of that connection's own in all (BeginBoundedTransfer). A reply ends
// only a wait of its own kind on the connection it came on: each connection keeps its own
// replies until a wait of its own takes them (KeepReply), so that one coming while a wait on
// another connection runs nested inside its own is neither taken by that wait nor lost to its own.

namespace {

// While nothing happens a wait sleeps on the sockets this long, so it neither spins nor lags.
constexpr int kIdleWaitMs = 10;

// Host: whether a pull of or from a connection other than this one runs now.
bool PullOfAnotherRuns(const NetEndpoint* awaited) {
  if (g_blockSource != nullptr && g_blockSource != awaited) return true;
  for (const NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
    if (p->endpoint != awaited && PullAwaitedFrom(p->endpoint)) return true;
  return false;
}

// The connection whose own message is being handled inside a wait on it, and the milliseconds
// of wait steps taken meanwhile in waits on other connections on its behalf. The steps count
// while such a wait runs (the outermost of them: nested ones lie inside) and the message is one
// passed on at the others' pace; a chat or a sound of that connection handled meanwhile, however
// deep, suspends them (HandledMessageTime).
const NetEndpoint* g_handledFor = nullptr;
std::uint32_t g_othersMs = 0;
bool g_othersWaitRuns = false;

// Whether the awaited connection's message of this type is passed on at the others' pace: only
// its unit operation, which waits for the others' room and answers. A chat or a sound costs its
// sender its own time, whomever it is passed on to.
bool PassedOnAtOthersPace(std::uint8_t type) {
  return type == NET_MSG_UNIT_OPERATION;
}

// One wait on a connection: its steps are counted on the others' account when it is another's
// than the one whose message is handled (NetPollStep counts them, less the umpire's holds).
class OthersTime {
 public:
  explicit OthersTime(const NetEndpoint* e)
      : counted_(g_handledFor != nullptr && e != nullptr && e != g_handledFor &&
                 !g_othersWaitRuns) {
    if (counted_) g_othersWaitRuns = true;
  }
  ~OthersTime() {
    if (counted_) g_othersWaitRuns = false;
  }
  OthersTime(const OthersTime&) = delete;
  OthersTime& operator=(const OthersTime&) = delete;

 private:
  bool counted_;
};

// Whether a wait begun at the connection's own time `began` has passed its seconds: only when
// the current whole second is later than the deadline's, so that a wait lasts between its
// seconds and one second more.
bool OwnSecondsPassed(const NetEndpoint* e, std::uint32_t began, int seconds) {
  return std::int32_t(OwnClockMs(e) / 1000 - began / 1000) > seconds;
}

// The umpire's holds in the wait step under way on this thread: the steps of a wait nested in an
// event he is served (a menu command that waits) are network time, not his.
std::uint32_t* g_nestedStepsMs = nullptr;

// What a wait awaits: a flag, or a reply of a kind from its connection (its type noted when
// taken).
struct Awaited {
  const std::int32_t* flag = nullptr;
  NetReply kind = NetReply::kAck;
  std::uint8_t* type = nullptr;
};

int Index(NetReply kind) {
  return int(kind);
}

int WaitLoop(const Awaited& awaited, int seconds, NetEndpoint* endpoint) {
  const std::uint32_t began = OwnClockMs(endpoint);
  // Waits may nest (a menu command chosen during one): each counts while it runs.
  const bool reply = awaited.flag == nullptr;
  if (reply) ++endpoint->repliesAwaited[Index(awaited.kind)];
  ++g_netWaitsRunning;
  const OthersTime timed(endpoint);
  const auto arrived = [&] {
    return reply ? TakeReply(endpoint, awaited.kind, awaited.type) : *awaited.flag != 0;
  };
  // The deadline and the transfer's bound count the connection's own time only (its account).
  int result = 0;
  // A reply is taken only while the wait still runs.
  while (result == 0 && !arrived() && g_netCancel == 0 && g_netState != NET_STATE_IDLE) {
    if (endpoint != nullptr && !EndpointOpen(endpoint)) {
      result = NET_RESULT_CONNECTION_LOST;
      break;
    }
    if (OwnSecondsPassed(endpoint, began, seconds) || TransferBoundPassed(endpoint)) {
      result = NET_RESULT_TIMEOUT;
    } else if (ServeGivenUp(endpoint)) {
      result = NET_RESULT_GIVEN_UP;
    } else {
      result = NetPollStep();
    }
    if (result == 0 && endpoint != nullptr && g_deferredEndpoint == endpoint &&
        TakenInWait(endpoint, g_pendingMessageType)) {
      ++g_cancelKeptForOuterWait;
      HandleAwaitedMessage(endpoint);
      --g_cancelKeptForOuterWait;
    }
  }
  if (result == 0) {
    if (g_netState == NET_STATE_IDLE) {
      result = NET_RESULT_CONNECTION_LOST;
    } else if (TakeCancel()) {
      result = NET_RESULT_CANCELLED;
    }
  }
  --g_netWaitsRunning;
  if (reply) {
    --endpoint->repliesAwaited[Index(awaited.kind)];
    ForgetUnawaitedReplies(endpoint);
  }
  // What the awaited connection sent first and nobody handled here waits for the orders loop,
  // unread: it holds the slot for no other exchange.
  if (g_isClient == 0 && endpoint != nullptr && g_deferredEndpoint == endpoint &&
      !AwaitedNow(endpoint))
    GiveBackDeferredMessage();
  return result;
}

// One send's wait for the peer's credit, counted while it runs.
struct CreditWait {
  explicit CreditWait(NetEndpoint* e) : endpoint(e) {
    ++endpoint->creditAwaited;
    ++g_netWaitsRunning;
  }
  ~CreditWait() {
    --g_netWaitsRunning;
    --endpoint->creditAwaited;
  }
  NetEndpoint* endpoint;
};

}  // namespace

bool TakeCancel() {
  if (g_netCancel == 0) return false;
  if (g_cancelKeptForOuterWait == 0) g_netCancel = 0;
  return true;
}

bool TakenInWait(const NetEndpoint* awaited, std::uint8_t type) {
  if (type == 0 || awaited == nullptr) return false;
  if (g_isClient != 0) {
    // The host's unit operation crossing this computer's own: the host waits for its answer
    // before it answers this one. Never inside a pull, which has freed the units.
    return type == NET_MSG_UNIT_OPERATION && g_blockSource == nullptr;
  }
  // A chat passed on now would reach a player being pulled: it waits for the pull's end.
  if (type == NET_MSG_CHAT) return !PullOfAnotherRuns(awaited);
  return type == NET_MSG_UNIT_OPERATION && (PullAwaitedFrom(awaited) || g_blockSource == awaited);
}

HandledMessageTime::HandledMessageTime(const NetEndpoint* sender, std::uint8_t type)
    : suspended_(sender != nullptr && sender == g_handledFor && !PassedOnAtOthersPace(type)),
      handledFor_(g_handledFor),
      othersRuns_(g_othersWaitRuns) {
  if (!suspended_) return;
  g_handledFor = nullptr;
  g_othersWaitRuns = false;
}

HandledMessageTime::~HandledMessageTime() {
  if (!suspended_) return;
  g_handledFor = handledFor_;
  g_othersWaitRuns = othersRuns_;
}

void HandleAwaitedMessage(NetEndpoint* awaited) {
  const NetEndpoint* const outerFor = g_handledFor;
  const std::uint32_t outerMs = g_othersMs;
  const bool outerRuns = g_othersWaitRuns;
  // What the message costs in waits on the others is judged as it is handled
  // (HandledMessageTime), and excused within the transfer's bound.
  g_handledFor = awaited;
  g_othersMs = 0;
  g_othersWaitRuns = false;
  HandlePendingMessage();
  ExcuseOthersTime(awaited, g_othersMs);
  g_handledFor = outerFor;
  g_othersMs = outerMs;
  g_othersWaitRuns = outerRuns;
}

std::uint32_t OwnClockMs(const NetEndpoint* endpoint) {
  return g_netClock() - g_umpireHeldMs - (endpoint != nullptr ? endpoint->othersMs : 0);
}

void BeginBoundedTransfer(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return;
  // A transfer inside another with the same connection keeps the outer one's start and what the
  // outer one has excused.
  if (endpoint->transfersBounded++ != 0) return;
  endpoint->transferBeganOwnMs = OwnClockMs(endpoint);
  endpoint->excusedInTransferMs = 0;
}

void ExcuseOthersTime(NetEndpoint* endpoint, std::uint32_t ms) {
  if (endpoint == nullptr || endpoint->transfersBounded == 0) return;
  const std::uint32_t bound = std::uint32_t(kOthersTimeOutsPerTransfer) * g_netTimeout * 1000;
  const std::uint32_t room =
      endpoint->excusedInTransferMs < bound ? bound - endpoint->excusedInTransferMs : 0;
  const std::uint32_t excused = ms < room ? ms : room;
  endpoint->excusedInTransferMs += excused;
  endpoint->othersMs += excused;
}

void EndBoundedTransfer(NetEndpoint* endpoint) {
  if (endpoint != nullptr && endpoint->transfersBounded != 0) --endpoint->transfersBounded;
}

bool TransferBoundPassed(const NetEndpoint* endpoint) {
  if (endpoint == nullptr || endpoint->transfersBounded == 0) return false;
  const std::int32_t used = std::int32_t(OwnClockMs(endpoint) - endpoint->transferBeganOwnMs);
  return used > kTimeOutsPerTransfer * std::int32_t(g_netTimeout) * 1000;
}

void NoteRequestRead(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return;
  endpoint->requestRead = true;
  endpoint->requestReadMs = g_netClock();
  endpoint->heldAtRequestMs = g_umpireHeldMs;
}

void NoteTimeOutTold(NetEndpoint* endpoint, int seconds) {
  if (endpoint != nullptr && seconds > 0) endpoint->toldTimeout = std::uint8_t(seconds);
}

bool PullerMayHaveGivenUp(const NetEndpoint* endpoint) {
  // A second of leeway covers the request's way here and the whole seconds the puller's wait
  // counts in. Only a wait the umpire held can have outlasted an honest puller's time-out; one
  // the puller drew out itself is its own time and gives it nothing.
  constexpr std::uint32_t kLeewayMs = 1000;
  return endpoint != nullptr && endpoint->requestRead &&
         g_umpireHeldMs != endpoint->heldAtRequestMs &&
         g_netClock() - endpoint->requestReadMs + kLeewayMs >=
             std::uint32_t(endpoint->toldTimeout) * 1000;
}

bool ServeGivenUp(NetEndpoint* endpoint) {
  if (g_isClient != 0 || !PullAwaitedFrom(endpoint) || !PullerMayHaveGivenUp(endpoint))
    return false;
  endpoint->gaveUp = true;
  return true;
}

bool TakeGivenUp(NetEndpoint* endpoint) {
  if (endpoint == nullptr || !endpoint->gaveUp) return false;
  endpoint->gaveUp = false;
  return true;
}

namespace {
int PollStepAfterEvent() {
  if (g_netState == NET_STATE_IDLE) return NET_RESULT_CONNECTION_LOST;
  if (TakeCancel()) return NET_RESULT_CANCELLED;
  if (g_quitRequested != 0) return NET_RESULT_QUITTING;
  TransportIdle();
  return 0;
}
}  // namespace

int NetPollStep() {
  const std::uint32_t start = g_netClock();
  std::uint32_t nested = 0;
  std::uint32_t* const outer = g_nestedStepsMs;
  g_nestedStepsMs = &nested;
  const bool served = g_combatHost->ServeNetworkWaitEvent();
  g_nestedStepsMs = outer;
  // The event served (a question, a drag, a window) held the host for the umpire, less the
  // network's steps nested in it. On a player's seat nobody's transfer is held.
  const std::uint32_t umpire = served && g_isClient == 0 ? (g_netClock() - start) - nested : 0;
  g_umpireHeldMs += umpire;
  if (!served) pf::NetWaitForActivity(kIdleWaitMs);
  const int result = PollStepAfterEvent();
  const std::uint32_t whole = g_netClock() - start;
  // A step of a wait on the others for the handled connection is theirs, but for the umpire's
  // part and the nested steps, which count themselves.
  if (g_othersWaitRuns) g_othersMs += whole - nested - umpire;
  // The whole of this step is the network's time in an outer step's event.
  if (outer != nullptr) *outer += whole;
  return result;
}

int WaitForFlag(const std::int32_t* flag, int seconds) {
  Awaited awaited;
  awaited.flag = flag;
  return WaitLoop(awaited, seconds, nullptr);
}

int WaitForReply(NetReply kind, int seconds, NetEndpoint* endpoint, std::uint8_t* type) {
  if (type != nullptr) *type = 0;
  if (endpoint == nullptr) return NET_RESULT_CONNECTION_LOST;
  Awaited awaited;
  awaited.kind = kind;
  awaited.type = type;
  return WaitLoop(awaited, seconds, endpoint);
}

namespace {
// How many waits of the kind run now on the connection: a pull's end is awaited while the pull
// is.
int WaitsFor(const NetEndpoint* endpoint, NetReply kind) {
  return kind == NetReply::kPullDone ? endpoint->pullsAwaited
                                     : endpoint->repliesAwaited[Index(kind)];
}
}  // namespace

bool KeepReply(NetEndpoint* from, NetReply kind, std::uint8_t type) {
  if (from == nullptr) return false;
  std::vector<std::uint8_t>& kept = from->repliesKept[Index(kind)];
  // One reply a wait: a reply none awaits (a peer's stray or second answer) ends nothing later.
  if (int(kept.size()) >= WaitsFor(from, kind)) return false;
  kept.push_back(type);
  return true;
}

bool TakeReply(NetEndpoint* endpoint, NetReply kind, std::uint8_t* type) {
  if (endpoint == nullptr) return false;
  std::vector<std::uint8_t>& kept = endpoint->repliesKept[Index(kind)];
  if (kept.empty()) return false;
  if (type != nullptr) *type = kept.front();
  kept.erase(kept.begin());
  return true;
}

bool ReplyKept(const NetEndpoint* endpoint, NetReply kind) {
  return endpoint != nullptr && !endpoint->repliesKept[Index(kind)].empty();
}

void ForgetUnawaitedReplies(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return;
  for (int k = 0; k < NET_REPLY_KINDS; ++k)
    if (WaitsFor(endpoint, NetReply(k)) == 0) endpoint->repliesKept[k].clear();
}

bool ReplyAwaitedFrom(const NetEndpoint* endpoint, NetReply kind) {
  return endpoint != nullptr && WaitsFor(endpoint, kind) != 0;
}

bool ReplyAwaitedFrom(const NetEndpoint* endpoint) {
  if (endpoint == nullptr) return false;
  for (int k = 0; k < NET_REPLY_KINDS; ++k)
    if (endpoint->repliesAwaited[k] != 0) return true;
  return false;
}

bool PullAwaitedFrom(const NetEndpoint* endpoint) {
  return endpoint != nullptr && endpoint->pullsAwaited != 0;
}

bool AwaitedNow(const NetEndpoint* endpoint) {
  return endpoint != nullptr &&
         (ReplyAwaitedFrom(endpoint) || endpoint->pullsAwaited != 0 ||
          endpoint->creditAwaited != 0);
}

int SendWithRetry(NetEndpoint* endpoint, const void* data, std::uint32_t length) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  // A reply from a message handler: the credit it waits for lies behind the message being
  // handled, which no idle pass may read now. It goes once that credit has been read.
  if (endpoint->delivering && EndpointOpen(endpoint)) return HoldReply(endpoint, data, length);
  const CreditWait counted(endpoint);
  const OthersTime timed(endpoint);
  const std::uint32_t began = OwnClockMs(endpoint);
  int result = NET_ERR_NO_ROOM;
  while (result == NET_ERR_NO_ROOM && g_netCancel == 0 && g_netState != NET_STATE_IDLE) {
    if (!EndpointOpen(endpoint)) return NET_RESULT_CONNECTION_LOST;
    if (OwnSecondsPassed(endpoint, began, g_netTimeout) || TransferBoundPassed(endpoint)) {
      result = NET_RESULT_TIMEOUT;
      break;
    }
    if (ServeGivenUp(endpoint)) return NET_RESULT_GIVEN_UP;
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
