// Waiting for the network on the game's one thread: each step serves one user event and gives the
// transport one idle pass, until the awaited flag, a deadline, a cancel or a lost connection.
#pragma once
#include <cstdint>

#include "network/net_message_types.h"

struct NetEndpoint;

constexpr int NET_RESULT_TIMEOUT = 601;
constexpr int NET_RESULT_CANCELLED = 604;
constexpr int NET_RESULT_CONNECTION_LOST = 605;
constexpr int NET_RESULT_QUITTING = 606;
// Host only, never shown nor sent: a serve stopped because its puller may have given up.
constexpr int NET_RESULT_GIVEN_UP = 607;
constexpr int NET_TIMEOUT_DEFAULT = 15;
constexpr int NET_TIMEOUT_MIN = 10;
constexpr int NET_TIMEOUT_MAX = 90;

// While above 0, the waits run inside an outer wait that handles messages (the host's wait for a
// pull serves the puller's requests and forwards chat): a cancel confirmed in them ends them but
// stays set, so that the outer wait ends the operation it was meant for.
extern int g_cancelKeptForOuterWait;
// How many waits run now, nested ones included. Meanwhile a connection that no wait awaits keeps
// its messages of a waiting type unread in its own buffer.
extern int g_netWaitsRunning;
// Whether a wait awaits the connection now: a reply from it, its pull, or its credit.
bool AwaitedNow(const NetEndpoint* endpoint);
// Whether a cancel was confirmed; the wait that reports it clears it, unless it is kept for an
// outer wait.
bool TakeCancel();

// One wait step: 0 or a NET_RESULT code.
int NetPollStep();
// Waits until *flag is set: 0, NET_RESULT_TIMEOUT, _CANCELLED, _CONNECTION_LOST or _QUITTING.
int WaitForFlag(const std::int32_t* flag, int seconds);
// Waits for a reply of the kind from the connection: 0 once one came (its message type in *type
// when asked), else as WaitForFlag, and also NET_RESULT_CONNECTION_LOST when that one connection
// closes. Meanwhile a reply of that kind from that connection is awaited (ReplyAwaitedFrom).
int WaitForReply(NetReply kind, int seconds, NetEndpoint* endpoint, std::uint8_t* type = nullptr);
// The one way a reply reaches a wait (the receiver hands each one here): a reply of the kind that
// came on the connection is kept for the waits of that kind on that connection that run now (the
// innermost, or one it lies nested in), as many as they await, and the first of them to look
// takes it. It never ends a wait on another connection or of another kind, and a wait on another
// connection that runs inside its own neither takes nor loses it. False, the reply dropped, when
// no wait of its kind on its connection awaits one more.
bool KeepReply(NetEndpoint* from, NetReply kind, std::uint8_t type);
// Takes the first reply of the kind kept for the connection's waits: true, with its type in *type
// when asked.
bool TakeReply(NetEndpoint* endpoint, NetReply kind, std::uint8_t* type = nullptr);
// Whether a reply of the kind is kept for the connection's waits.
bool ReplyKept(const NetEndpoint* endpoint, NetReply kind);
// The replies kept for waits of the connection that no longer run are dropped (called as its
// waits end).
void ForgetUnawaitedReplies(NetEndpoint* endpoint);
// Whether a wait for a reply of the kind from the connection runs now (for a pull's end: while
// its pull is awaited); without a kind, for a reply of any kind. The host serves requests for its
// data only to the connection whose pull it awaits.
bool ReplyAwaitedFrom(const NetEndpoint* endpoint, NetReply kind);
bool ReplyAwaitedFrom(const NetEndpoint* endpoint);
bool PullAwaitedFrom(const NetEndpoint* endpoint);
// Whether a wait on the awaited connection handles that connection's stored message of this type
// inside it: only where the exchange cannot go on otherwise (a chat the host shows and passes
// on; a unit operation from a connection that pulls or is pulled, or on a player's seat the
// host's operation crossing its own, each waiting for its answer). Everything else waits for the
// wait's end; behind it the wait still reads what it takes in (TransportIdle).
bool TakenInWait(const NetEndpoint* awaited, std::uint8_t type);
// Held while a stored message is handled (HandlePendingMessage). While the sender's unit operation
// is passed on inside a wait on the sender, the steps of the waits on the others are excused on
// the sender's account; any other message of the sender (a chat, a sound) handled meanwhile,
// however deep (a window's loop that reads a chat during those waits), suspends that: its time,
// and the waits on whomever it is passed on to, are the sender's own.
class HandledMessageTime {
 public:
  HandledMessageTime(const NetEndpoint* sender, std::uint8_t type);
  ~HandledMessageTime();
  HandledMessageTime(const HandledMessageTime&) = delete;
  HandledMessageTime& operator=(const HandledMessageTime&) = delete;

 private:
  bool suspended_;
  const NetEndpoint* handledFor_;
  bool othersRuns_;
};
// Handles the awaited connection's stored message inside a wait on it. The time spent meanwhile
// waiting on other connections for its own unit operation (their room for it, their answers) is
// excused on its account (ExcuseOthersTime); everything else is its own: a chat shown and passed
// on, whoever is slow to give it room, or a sound played. Only what a wait awaits moves its
// deadline.
void HandleAwaitedMessage(NetEndpoint* awaited);

// The account of a connection's time. A transfer with one connection (the host's pull of its
// orders, its pull of the host's situation, its answer to an operation passed on) holds the host
// this many time-outs of the connection's own time at most in all, however the connection paces
// its answers; every wait on it ends with NET_RESULT_TIMEOUT once that has passed, and the
// transfer's owner drops the connection. Transfers with the same connection may nest: the
// outermost one's start holds. The connection's own time is the network clock less the time
// the umpire held the host (a question, a drag, any window served in a wait step) and less the
// time excused on other connections' account: neither is charged to the bound nor to any wait's
// time-out, and nothing the connection sends restarts or extends the bound.
constexpr int kTimeOutsPerTransfer = 3;
void BeginBoundedTransfer(NetEndpoint* endpoint);
void EndBoundedTransfer(NetEndpoint* endpoint);
bool TransferBoundPassed(const NetEndpoint* endpoint);
// The time one transfer excuses on other connections' account (waits on them for its own unit
// operations passed on) has a bound of its own: this many time-outs, beyond which that time too
// is the connection's own, so that one transfer holds the host at most its own bound and this
// one. An honest seat waits one time-out for its operation's answer and then goes on; once the
// host has spent some two time-outs on the others before it reads what the seat asks next, the
// seat's own wait for that has failed as well (each wait lasts its time-out and up to a second
// more, and no time-out is below ten seconds). Three time-outs thus cover whatever an honest
// seat can outlive, however many others answer slowly, and nothing more.
constexpr int kOthersTimeOutsPerTransfer = 3;
// The one way time goes to a connection's account on others' behalf: the milliseconds are
// excused as far as the transfer that runs with it has room left under that bound; without a
// transfer nothing is.
void ExcuseOthersTime(NetEndpoint* endpoint, std::uint32_t ms);
// The connection's own clock in milliseconds (the network clock alone without a connection, less
// the umpire's holds on the host).
std::uint32_t OwnClockMs(const NetEndpoint* endpoint);
// Milliseconds the umpire has held the host in all (wait steps that served an event of his).
extern std::uint32_t g_umpireHeldMs;
// Host: a request of the connection for this computer's data was read now: the connection's own
// wait for the answer runs from here.
void NoteRequestRead(NetEndpoint* endpoint);
// Host: the connection was sent a situation header naming the time-out it waits with from now.
void NoteTimeOutTold(NetEndpoint* endpoint, int seconds);
// Host: whether the connection's wait for what it asked last may have given up while the umpire
// held the host (judged by the time-out the connection was last told, the default before any
// header). A serve for it then stops (NET_RESULT_GIVEN_UP) and its pull is asked for again from
// its start; the connection's own time goes on being counted.
bool PullerMayHaveGivenUp(const NetEndpoint* endpoint);
// Whether a serve for the connection stopped because it may have given up; clears the mark.
bool TakeGivenUp(NetEndpoint* endpoint);
// A serve's send or wait for a puller that may have given up: marks it and tells so.
bool ServeGivenUp(NetEndpoint* endpoint);
// Sends once room is granted: 0, a NET_RESULT code or a NET_ERR code. A reply from a message
// handler to the connection it is being handed is held instead (HoldReply): nothing waits there.
int SendWithRetry(NetEndpoint* endpoint, const void* data, std::uint32_t length);
