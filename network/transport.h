// The network transport: one endpoint per connection over the platform's connection library,
// frames cut from each connection's byte stream, a credit-based flow control per connection, and
// the messages handed to the message handler. No thread: everything happens in TransportIdle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/net_message_types.h"
#include "network/net_state.h"

namespace pf {
struct NetSocket;
}
struct NetPlayer;

constexpr std::int32_t NET_BUFFER_SIZE = 262154;  // send buffer, parse buffer, ring, credit
constexpr std::int32_t NET_MAX_FRAME = 262149;    // 5-byte head + the largest payload
constexpr std::uint32_t NET_MAX_MESSAGE = 262144;
constexpr std::uint8_t FRAME_DATA = 252;
constexpr std::uint8_t FRAME_CREDIT_REQUEST = 253;
constexpr std::uint8_t FRAME_CREDIT = 254;
constexpr int NET_ERR_NO_ENDPOINT = -9999;
constexpr int NET_ERR_EMPTY = -9998;
constexpr int NET_ERR_TOO_LONG = -9997;
constexpr int NET_ERR_NO_ROOM = -9996;
constexpr std::uint32_t NET_GAME_ID = 0x2e108ab5;
// At most this many accepted connections wait for the join handshake at once; a further one
// takes the place of the one that waited longest without identifying itself, or is refused
// when all have.
constexpr int NET_MAX_WAITING_JOINS = 16;
// Ring room beyond a full credit, never granted: the control frames, which flow without credit,
// land there.
constexpr std::uint32_t NET_CONTROL_RESERVE = 64;
constexpr int NET_DEFAULT_PORT = 7023;

// Which messages the host takes from a connection (the sender is the connection).
enum class NetAdmission : std::uint8_t {
  kAnyone,       // this computer's link to its host, or a test's endpoint: every message
  kPending,      // accepted, waiting for the handshake: nothing
  kIdentifying,  // asked to identify itself: one join record
  kJoining,      // identified, the host decides: what a player sends, dropped unread
  kPlayer,       // admitted: the types a player sends
};

// One connection (or a host's listening endpoint) with its own buffers and credit.
struct NetEndpoint {
  pf::NetSocket* socket = nullptr;  // null once closed
  bool listening = false;
  bool violated = false;    // broke the protocol: closed at the end of the idle pass
  bool delivering = false;  // its frames are being handed on (a nested pass leaves it alone)
  bool diedQueued = false;
  NetAdmission admission = NetAdmission::kAnyone;
  // The waits under way for this connection: for its pull of this computer's data (from the
  // message that asks it to pull until the wait ends) and for a reply from it, by kind
  // (NetReply; a pull's end is awaited by the pull's wait).
  std::uint8_t pullsAwaited = 0;
  std::uint8_t repliesAwaited[NET_REPLY_KINDS] = {};
  // The replies of each kind that came from it for a wait of its own and that no wait has taken
  // yet, in the order they came (each as its message type): a wait on another connection that
  // runs meanwhile neither takes nor loses them (net_waits.cpp).
  std::vector<std::uint8_t> repliesKept[NET_REPLY_KINDS];
  std::uint8_t creditAwaited = 0;  // a send to it waits for its credit
  // The account of its time (net_waits.cpp): the transfers with it that run
  // (BeginBoundedTransfer) and its own clock when the outermost began; the time excused on other
  // connections' account in all, and in the outermost transfer that runs (ExcuseOthersTime); when
  // its last request for this computer's data was read and the umpire's holds then; the time-out
  // it was last told in a situation header (the default before any); whether a serve for it
  // stopped because it may have given up.
  std::uint8_t transfersBounded = 0;
  std::uint32_t transferBeganOwnMs = 0;
  std::uint32_t othersMs = 0;
  std::uint32_t excusedInTransferMs = 0;
  bool requestRead = false;
  std::uint32_t requestReadMs = 0;
  std::uint32_t heldAtRequestMs = 0;
  std::uint8_t toldTimeout = 15;
  bool gaveUp = false;
  std::uint32_t peerAddress = 0;  // the other end, for what the host shows of a connection
  std::uint16_t peerPort = 0;
  std::unique_ptr<std::uint8_t[]> sendBuffer;
  std::size_t sendUsed = 0;
  std::int32_t sendCredit = NET_BUFFER_SIZE;
  std::uint8_t creditRequested = 0;  // a FRAME_CREDIT_REQUEST is outstanding
  bool creditAnswerOwed = false;     // the peer's request could not be answered yet
  std::unique_ptr<std::uint8_t[]> ring;  // NET_BUFFER_SIZE + 1 cells
  std::size_t ringRead = 0;
  std::size_t ringWrite = 0;
  std::unique_ptr<std::uint8_t[]> parse;
  std::size_t parseUsed = 0;
  // Replies a message handler gave while this connection's frames were being handed on and they
  // could not go at once, each as a 4-byte length and the message; they go first, in order, as
  // soon as room and credit allow.
  std::vector<std::uint8_t> heldReplies;
  // A message of a waiting type taken from this connection that was given back unhandled (a
  // wait that did not await it ended, or one player's pull must not run it): it is read again
  // before anything behind it, once it may be.
  std::vector<std::vector<std::uint8_t>> givenBack;
};

using NetMessageHandler = void (*)(const std::uint8_t* payload, std::uint32_t length);
using NetLostHandler = void (*)();

extern NetEndpoint* g_currentEndpoint;   // the connection of the latest event or frame
extern NetEndpoint* g_diedEndpoint;      // the connection being reported as lost
extern NetEndpoint* g_deferredEndpoint;  // the connection the stored deferred message came on
// When the stored deferred message was read (g_netClock milliseconds): a request served late
// may have outlived its sender's wait for the answer.
extern std::uint32_t g_deferredReadMs;
extern std::int16_t g_netIdleSuspended;  // the file readers show an alert: the transport rests
// Type of a received message whose handling waits for a poll loop; 0 when none.
extern std::uint8_t g_pendingMessageType;
// Count of the messages dropped as unknown and of deferred types nobody handles.
extern std::uint32_t g_unknownMessageCount;
extern std::uint32_t g_unexpectedDeferredCount;
// Host: requests it does not serve, dropped unread: for its data from a connection whose pull it
// was not awaiting, or for a collection of a player's orders the game does not allow.
extern std::uint32_t g_unaskedRequestCount;

// The IPv4 address helpers: a in the lowest byte, d in the highest.
std::uint32_t PackIPv4(int a, int b, int c, int d);
void UnpackIPv4(std::uint32_t address, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                std::uint8_t* d);
// The next of this computer's IPv4 addresses (up ones first, loopback last); 0 once past the
// last, and the first again after that.
std::uint32_t GetNextLocalIPv4();

// Creates the own NetPlayer and opens the endpoint: listening (host) or connected to the address
// (player, giving up after 20 seconds). False, with nothing open, on failure.
bool OpenNetworkEndpoint(bool host, std::uint32_t address, int port, NetMessageHandler handler,
                         NetLostHandler lost);
// Queues one data frame and flushes: 0 or a NET_ERR code. Behind replies still held for the
// connection it finds no room.
int SendNetMessage(NetEndpoint* endpoint, const void* data, std::uint32_t length);
// A reply that a message handler could not send at once to the connection whose frames it is
// being handed: it is kept and goes, in order, once the peer's credit arrives. The handler may
// not wait for that credit itself: the credit frame lies unread behind the message being handled.
// 0 when kept; NET_ERR_NO_ROOM when too much is held already (the asker then times out).
int HoldReply(NetEndpoint* endpoint, const void* data, std::uint32_t length);
// One idle pass: connection check, library idle, delivery, flush.
void TransportIdle();
// Reports died connections; true while the own endpoint is open.
bool CheckConnectionState();
// Closes one connection and releases its record.
void CloseConnection(NetPlayer* player, NetEndpoint* endpoint);
// Closes every connection of this computer and frees every NetPlayer.
void CloseAllConnections();
// A closed connection's record stays, readable as closed, while anything may hold it. This frees
// those nothing holds any more: no player record, no message or report under way, no wait, no
// transfer. Called only where the program's loop holds no connection of its own (the end of the
// orders loop's network steps); it does nothing inside a wait or an idle pass.
void ReleaseClosedEndpoints();
// How many closed connections' records are kept.
std::size_t ClosedEndpointRecords();
// The record of an endpoint: in g_netPlayers, else g_pendingPlayers, else the record being
// identified; null when none.
NetPlayer* FindConnection(const NetEndpoint* endpoint);
// The other end's address and port as "a.b.c.d:port" ("?" when unknown).
std::string PeerAddressText(const NetEndpoint* endpoint);
// True while the endpoint is open.
bool EndpointOpen(const NetEndpoint* endpoint);
// A connection that broke the protocol: nothing more is taken from it, and the idle pass closes
// it (host: the player is disconnected, a join refused; player: the host is lost).
void MarkViolation(NetEndpoint* endpoint);
// Tests give this computer's address list here (index 0, 1, ...; 0 past the last).
extern std::uint32_t (*g_localAddressSource)(std::size_t index);

// Serves the deferred message and clears g_pendingMessageType.
int HandlePendingMessage();
// Gives the stored deferred message back, unhandled, to the connection it came on, which reads
// it again first once it may; the slot is free again.
void GiveBackDeferredMessage();
// Keeps the stored deferred message as it came (its first byte the type), for its giving back.
void KeepDeferredMessageBytes(const std::uint8_t* payload, std::uint32_t length);
