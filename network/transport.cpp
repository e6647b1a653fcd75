#include "network/transport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "network/join_handshake.h"
#include "network/net_blocks.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "platform/net_socket.h"
#include "toolbox/texts.h"

NetEndpoint* g_currentEndpoint = nullptr;
NetEndpoint* g_diedEndpoint = nullptr;
NetEndpoint* g_deferredEndpoint = nullptr;
std::uint32_t g_deferredReadMs = 0;
std::int16_t g_netIdleSuspended = 0;
std::uint8_t g_pendingMessageType = 0;
std::uint32_t g_unknownMessageCount = 0;
std::uint32_t g_unexpectedDeferredCount = 0;
std::uint32_t g_unaskedRequestCount = 0;

namespace {

// The ring holds a full credit of data and, beyond it, the room kept for control frames; one
// cell always stays empty.
constexpr std::size_t kRingCapacity = std::size_t(NET_BUFFER_SIZE) + NET_CONTROL_RESERVE;
constexpr std::size_t kRingCells = kRingCapacity + 1;
constexpr int kConnectTimeoutMs = 20000;
// Room for the replies held for one connection: many times the few short answers that the
// messages of one delivery ask for; a flood of questions beyond it goes unanswered.
constexpr std::size_t kHeldReplyLimit = 4096;

NetMessageHandler g_messageHandler = nullptr;
NetLostHandler g_connectionLostHandler = nullptr;
std::size_t g_localAddressIndex = 0;

// The endpoints the idle passes serve: every open one, and those closed since the last pass
// that set them aside.
std::vector<std::unique_ptr<NetEndpoint>>& Endpoints() {
  static std::vector<std::unique_ptr<NetEndpoint>> endpoints;
  return endpoints;
}
// The closed ones set aside. A closed endpoint keeps its (emptied) record, so that a pointer a
// wait or a record still holds never dangles, until the program's loop lets it go
// (ReleaseClosedEndpoints); set aside, it costs the passes nothing.
std::vector<std::unique_ptr<NetEndpoint>>& ClosedEndpoints() {
  static std::vector<std::unique_ptr<NetEndpoint>> endpoints;
  return endpoints;
}
// Idle passes under way (a wait inside a handler runs one inside another), and walks over the
// endpoints under way: the closed records move aside only when neither is.
int g_idlePasses = 0;
int g_endpointWalks = 0;

class EndpointWalk {
 public:
  EndpointWalk() { ++g_endpointWalks; }
  ~EndpointWalk() { --g_endpointWalks; }
  EndpointWalk(const EndpointWalk&) = delete;
  EndpointWalk& operator=(const EndpointWalk&) = delete;
};

void SetAsideClosedEndpoints() {
  if (g_idlePasses != 0 || g_endpointWalks != 0) return;
  auto& open = Endpoints();
  const auto firstClosed = std::stable_partition(open.begin(), open.end(), [](const auto& e) {
    return e->socket != nullptr || e->delivering || e->diedQueued;
  });
  auto& closed = ClosedEndpoints();
  closed.insert(closed.end(), std::make_move_iterator(firstClosed),
                std::make_move_iterator(open.end()));
  open.erase(firstClosed, open.end());
}
// Connections that died and are still to be reported, in the order they died.
std::vector<NetEndpoint*> g_diedQueue;

void EndpointCallback(pf::NetSocket* socket, void* context, int event, int error, void* cookie);

// The buffers of the last connection closed, kept for the next one: connections that come and
// go cost no fresh allocation of their buffers each.
struct SpareBuffers {
  std::unique_ptr<std::uint8_t[]> send;
  std::unique_ptr<std::uint8_t[]> ring;
  std::unique_ptr<std::uint8_t[]> parse;
};
SpareBuffers g_spareBuffers;

std::unique_ptr<std::uint8_t[]> TakeBuffer(std::unique_ptr<std::uint8_t[]>& spare,
                                           std::size_t size) {
  // Nothing reads a cell before it is written: the counts and the ring's ends say what holds.
  if (spare == nullptr) return std::make_unique_for_overwrite<std::uint8_t[]>(size);
  return std::move(spare);
}

void KeepBuffer(std::unique_ptr<std::uint8_t[]>& buffer, std::unique_ptr<std::uint8_t[]>& spare) {
  if (spare == nullptr) spare = std::move(buffer);
  buffer.reset();
}

NetEndpoint* NewEndpoint(pf::NetSocket* socket, bool listening) {
  auto endpoint = std::make_unique<NetEndpoint>();
  endpoint->socket = socket;
  endpoint->listening = listening;
  if (!listening) {
    endpoint->sendBuffer = TakeBuffer(g_spareBuffers.send, NET_BUFFER_SIZE);
    endpoint->ring = TakeBuffer(g_spareBuffers.ring, kRingCells);
    endpoint->parse = TakeBuffer(g_spareBuffers.parse, NET_BUFFER_SIZE);
  }
  Endpoints().push_back(std::move(endpoint));
  return Endpoints().back().get();
}

// A closed connection gives up what it held: its buffers (kept for the next connection), its
// held replies and the messages given back to it.
void ReleaseBuffers(NetEndpoint* e) {
  if (e->delivering) return;  // DeliverFrames releases them when it ends
  KeepBuffer(e->sendBuffer, g_spareBuffers.send);
  KeepBuffer(e->ring, g_spareBuffers.ring);
  KeepBuffer(e->parse, g_spareBuffers.parse);
  e->parseUsed = e->sendUsed = 0;
  e->heldReplies.clear();
  e->givenBack.clear();
}

NetEndpoint* EndpointOfSocket(const pf::NetSocket* socket) {
  for (auto& e : Endpoints())
    if (e->socket == socket && socket != nullptr) return e.get();
  return nullptr;
}

void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
  at[0] = std::uint8_t(value >> 24);
  at[1] = std::uint8_t(value >> 16);
  at[2] = std::uint8_t(value >> 8);
  at[3] = std::uint8_t(value);
}

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) |
         (std::uint32_t(at[2]) << 8) | std::uint32_t(at[3]);
}

std::size_t FreeRingRoom(const NetEndpoint& e) {
  if (e.ringRead > e.ringWrite) return e.ringRead - e.ringWrite - 1;
  return e.ringRead + kRingCapacity - e.ringWrite;
}

// The credit this end grants: its free ring room less the reserve, so that the control frames
// fit behind every byte of data a grant allows (at most a request and an answer each way are in
// flight at once). An empty ring grants a full NET_BUFFER_SIZE, room for the largest message.
std::uint32_t GrantableRoom(const NetEndpoint& e) {
  const std::size_t room = FreeRingRoom(e);
  return room > NET_CONTROL_RESERVE ? std::uint32_t(room - NET_CONTROL_RESERVE) : 0;
}

int FlushSendBuffer(NetEndpoint* e) {
  if (e == nullptr || e->socket == nullptr || e->sendUsed == 0) return 0;
  const int n = pf::NetSend(e->socket, e->sendBuffer.get(), e->sendUsed);
  if (n <= 0) return 0;
  std::memmove(e->sendBuffer.get(), e->sendBuffer.get() + n, e->sendUsed - std::size_t(n));
  e->sendUsed -= std::size_t(n);
  e->sendCredit -= n;
  return n;
}

// A control frame. Neither the credit request nor the credit answer waits for credit, nor spends
// any: two ends that ran out together would otherwise each wait for the other's answer until a
// send timed out, and two ends both waiting to send their largest message would spend each
// other's grant on answering. The ring room kept beyond every grant (NET_CONTROL_RESERVE) is
// where these frames land.
bool SendControlFrame(NetEndpoint* e, std::uint8_t tag, std::uint32_t value) {
  if (e == nullptr || e->socket == nullptr || e->listening) return false;
  if (NET_BUFFER_SIZE - e->sendUsed <= 5) return false;
  e->sendCredit += 5;  // the flush that sends it takes the five bytes off again
  std::uint8_t* at = e->sendBuffer.get() + e->sendUsed;
  at[0] = tag;
  PutBigEndian32(at + 1, value);
  e->sendUsed += 5;
  FlushSendBuffer(e);
  return true;
}

// Queues one data frame when the credit and the send buffer allow, and flushes: 0 or
// NET_ERR_NO_ROOM (after asking the peer for credit when it is short).
int QueueDataFrame(NetEndpoint* e, const void* data, std::uint32_t length) {
  const std::int64_t frame = std::int64_t(length) + 5;
  // Five bytes of credit are always held back for a control frame.
  if (e->creditRequested != 0 || std::int64_t(e->sendUsed) + frame + 5 > e->sendCredit) {
    if (e->creditRequested == 0 && SendControlFrame(e, FRAME_CREDIT_REQUEST, 0))
      e->creditRequested = 1;
    return NET_ERR_NO_ROOM;
  }
  if (std::int64_t(NET_BUFFER_SIZE - e->sendUsed) < frame) {
    FlushSendBuffer(e);
    if (std::int64_t(NET_BUFFER_SIZE - e->sendUsed) < frame) return NET_ERR_NO_ROOM;
  }
  std::uint8_t* at = e->sendBuffer.get() + e->sendUsed;
  at[0] = FRAME_DATA;
  PutBigEndian32(at + 1, length);
  std::memcpy(at + 5, data, length);
  e->sendUsed += std::size_t(frame);
  FlushSendBuffer(e);
  return 0;
}

// The held replies that can go now, in order; the rest waits for more room or credit.
void SendHeldReplies(NetEndpoint* e) {
  std::size_t at = 0;
  std::vector<std::uint8_t>& held = e->heldReplies;
  while (held.size() - at >= 4 && e->socket != nullptr) {
    const std::uint32_t length = BigEndian32(held.data() + at);
    if (QueueDataFrame(e, held.data() + at + 4, length) != 0) break;
    at += 4 + length;
  }
  held.erase(held.begin(), held.begin() + std::ptrdiff_t(at));
}

void ReceiveIntoRing(NetEndpoint* e) {
  if (e == nullptr || e->socket == nullptr || e->listening) return;
  std::uint8_t* ring = e->ring.get();
  if (e->ringRead <= e->ringWrite) {
    std::size_t room = kRingCells - e->ringWrite;
    if (e->ringRead == 0) --room;
    if (room == 0) return;
    std::size_t count = room;
    if (pf::NetReceive(e->socket, ring + e->ringWrite, &count) < 0) return;
    e->ringWrite += count;
    if (count < room || e->ringRead == 0) return;
    e->ringWrite = 0;
  }
  if (e->ringRead > e->ringWrite + 1) {
    std::size_t count = e->ringRead - e->ringWrite - 1;
    if (pf::NetReceive(e->socket, ring + e->ringWrite, &count) < 0) return;
    e->ringWrite += count;
  }
}

void MoveRingToParseBuffer(NetEndpoint* e) {
  if (e->parseUsed >= std::size_t(NET_BUFFER_SIZE) || e->ringRead == e->ringWrite) return;
  const std::uint8_t* ring = e->ring.get();
  std::uint8_t* parse = e->parse.get();
  const bool wraps = e->ringWrite < e->ringRead;
  std::size_t count = (wraps ? kRingCells : e->ringWrite) - e->ringRead;
  count = std::min(count, NET_BUFFER_SIZE - e->parseUsed);
  std::memcpy(parse + e->parseUsed, ring + e->ringRead, count);
  e->parseUsed += count;
  e->ringRead += count;
  if (e->ringRead == kRingCells) e->ringRead = 0;
  if (wraps && e->ringRead == 0) {
    count = std::min(e->ringWrite, NET_BUFFER_SIZE - e->parseUsed);
    std::memcpy(parse + e->parseUsed, ring, count);
    e->parseUsed += count;
    e->ringRead = count;
  }
}

bool Deliverable(const NetEndpoint* e) {
  return e->socket != nullptr && !e->listening && !e->violated && !e->delivering;
}

// One deferred message is stored at a time and never overwritten: its connection pauses behind
// it, and any other connection pauses at its own first deferred message, while at-once messages
// keep flowing. During a wait, a connection that no wait awaits keeps its messages of a waiting
// type unread in its own buffer: the one slot stays free for the awaited connection, and nothing
// another player asks for reaches or holds that exchange. The awaited connection's replies are
// read past its own stored message.
bool MustWaitForDeferred(const NetEndpoint* e, std::uint8_t type) {
  const bool waiting = IsDeferredMessageType(type);
  if (waiting && g_netWaitsRunning != 0 && !AwaitedNow(e)) return true;
  if (g_pendingMessageType == 0) return false;
  if (waiting) return true;
  return e == g_deferredEndpoint && !AwaitedNow(e);
}

// One frame from the connection: a credit request is answered, a credit taken, a message handed
// to the handler. False when the frame broke the protocol.
bool ActOnFrame(NetEndpoint* e, std::uint8_t tag, std::uint32_t value,
                const std::uint8_t* payload) {
  if (tag == FRAME_CREDIT_REQUEST) {
    if (!SendControlFrame(e, FRAME_CREDIT, GrantableRoom(*e))) e->creditAnswerOwed = true;
  } else if (tag == FRAME_CREDIT) {
    if (value > std::uint32_t(NET_BUFFER_SIZE)) {
      MarkViolation(e);
      return false;
    }
    e->sendCredit = std::int32_t(value);
    e->creditRequested = 0;
    SendHeldReplies(e);
  } else if (tag == FRAME_DATA) {
    g_currentEndpoint = e;
    if (g_messageHandler != nullptr) g_messageHandler(payload, value);
  }
  return true;
}

// Whether the awaited connection's message of this type, behind its own stored message that the
// wait leaves alone, is one the wait takes in: the stored one then makes way for it.
bool TakesPlaceOfStored(const NetEndpoint* e, std::uint8_t type) {
  return g_pendingMessageType != 0 && g_deferredEndpoint == e &&
         !TakenInWait(e, g_pendingMessageType) && TakenInWait(e, type);
}

// An awaited connection paused at a message of a waiting type: the credit and the at-once
// messages behind it (the reply awaited among them) are taken out and handed on in order; the
// waiting messages stay, in their order, but for one the wait takes in, which the stored message
// (given back, to be read first once it may be) makes way for.
void DeliverPastWaiting(NetEndpoint* e) {
  std::size_t scan = 0;
  while (e->socket != nullptr && !e->violated && e->parseUsed - scan >= 5) {
    const std::uint8_t* head = e->parse.get() + scan;
    const std::uint8_t tag = head[0];
    const std::uint32_t value = BigEndian32(head + 1);
    std::size_t size = 5;
    if (tag == FRAME_DATA) {
      if (value == 0 || value > NET_MAX_MESSAGE) {
        MarkViolation(e);
        return;
      }
      if (e->parseUsed - scan - 5 < value) return;
      size += value;
      if (IsDeferredMessageType(head[5])) {
        if (!TakesPlaceOfStored(e, head[5])) {
          scan += size;
          continue;
        }
        GiveBackDeferredMessage();
      }
    }
    const std::vector<std::uint8_t> frame(head, head + size);
    std::memmove(e->parse.get() + scan, e->parse.get() + scan + size, e->parseUsed - scan - size);
    e->parseUsed -= size;
    if (!ActOnFrame(e, tag, value, frame.data() + 5)) return;
  }
}

void DeliverFrames(NetEndpoint* e) {
  e->delivering = true;
  bool paused = false;
  // A message given back goes before everything behind it.
  while (!e->givenBack.empty() && e->socket != nullptr && !e->violated) {
    if (MustWaitForDeferred(e, e->givenBack.front()[0])) {
      paused = true;
      break;
    }
    const std::vector<std::uint8_t> message = std::move(e->givenBack.front());
    e->givenBack.erase(e->givenBack.begin());
    ActOnFrame(e, FRAME_DATA, std::uint32_t(message.size()), message.data());
  }
  std::size_t at = 0;
  while (!paused && e->parseUsed - at >= 5 && e->socket != nullptr && !e->violated) {
    const std::uint8_t* head = e->parse.get() + at;
    const std::uint8_t tag = head[0];
    const std::uint32_t value = BigEndian32(head + 1);
    if (tag == FRAME_DATA) {
      if (value == 0 || value > NET_MAX_MESSAGE) {
        MarkViolation(e);
        break;
      }
      if (e->parseUsed - at - 5 < value) break;
      if (MustWaitForDeferred(e, head[5])) {
        paused = true;
        break;
      }
    }
    at += tag == FRAME_DATA ? 5 + value : 5;
    if (!ActOnFrame(e, tag, value, head + 5)) break;
  }
  if (e->parse != nullptr) {
    std::memmove(e->parse.get(), e->parse.get() + at, e->parseUsed - at);
    e->parseUsed -= at;
    if (paused && AwaitedNow(e)) DeliverPastWaiting(e);
  }
  e->delivering = false;
  if (e->socket == nullptr) ReleaseBuffers(e);
}

void ServeEndpoint(NetEndpoint* e) {
  if (!Deliverable(e)) return;
  if (e->creditAnswerOwed &&
      SendControlFrame(e, FRAME_CREDIT, GrantableRoom(*e)))
    e->creditAnswerOwed = false;
  SendHeldReplies(e);
  MoveRingToParseBuffer(e);
  DeliverFrames(e);
  if (Deliverable(e)) MoveRingToParseBuffer(e);
}

void DeliverAll() {
  // Handlers may open or close endpoints: walk by index over the endpoints present now.
  const EndpointWalk walk;
  const std::size_t count = Endpoints().size();
  for (std::size_t i = 0; i < count && i < Endpoints().size(); ++i) ServeEndpoint(Endpoints()[i].get());
}

void QueueDied(NetEndpoint* e) {
  if (e == nullptr || e->diedQueued || e->socket == nullptr) return;
  e->diedQueued = true;
  g_diedQueue.push_back(e);
  g_netState = NET_STATE_DIED;
}

void CloseEndpoint(NetEndpoint* e) {
  if (e == nullptr || e->socket == nullptr) return;
  pf::NetClose(e->socket);
  e->socket = nullptr;
  ReleaseBuffers(e);
  g_diedQueue.erase(std::remove(g_diedQueue.begin(), g_diedQueue.end(), e), g_diedQueue.end());
  if (g_currentEndpoint == e) g_currentEndpoint = nullptr;
}

bool OwnEndpointOpen() {
  return g_netPlayers != nullptr && EndpointOpen(g_netPlayers->endpoint);
}

// Connections that broke the protocol lose their connection, and nothing else changes.
void SettleViolations() {
  const EndpointWalk walk;
  for (std::size_t i = 0; i < Endpoints().size(); ++i) {
    NetEndpoint* e = Endpoints()[i].get();
    if (!e->violated || e->socket == nullptr || e->delivering) continue;
    if (g_isClient != 0) {
      QueueDied(e);
      continue;
    }
    NetPlayer* player = FindConnection(e);
    if (player != nullptr && IsListedPlayer(player)) {
      DisconnectPlayer(player, 0);
    } else if (player != nullptr && player == g_joiningPlayer) {
      // The handshake that decides on it sees the closed endpoint and refuses the join.
      CloseEndpoint(e);
    } else {
      // A connection still waiting to identify itself: the umpire sees where it came from.
      NoteDroppedConnection(ConnectionLabel(player, e));
      CloseConnection(player, e);
    }
  }
}

constexpr int kTextUnknownPlayer = 5550;

std::string AddressText(std::uint32_t address, std::uint16_t port) {
  std::uint8_t a, b, c, d;
  UnpackIPv4(address, &a, &b, &c, &d);
  return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
         std::to_string(d) + ":" + std::to_string(port);
}

// Accepted connections not yet taken in or refused: the pending ones and the one decided on.
int WaitingJoins() {
  int n = g_joiningPlayer != nullptr ? 1 : 0;
  for (const NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next) ++n;
  return n;
}

// How long a connection asked who it is keeps its place against newcomers: time for one answer,
// even from a loaded computer. Without it, a burst of connections taken in one pass would push
// out a real joiner before it could say a word.
constexpr std::uint32_t kIdentifyGraceMs = 1000;

// The pending connection that has waited longest without its join record after its time to
// answer, or null. Pending records are listed in the order they were taken in.
NetPlayer* DisplaceableSilentConnection() {
  const std::uint32_t now = g_netClock();
  for (NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next)
    if (p->joinRecordArrived == 0 && p->identifyAsked != 0 &&
        now - p->identifyAskedMs >= kIdentifyGraceMs)
      return p;
  return nullptr;
}

// Whether some pending connection has still to identify itself: room will come for a newcomer.
bool AnySilentConnection() {
  for (const NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next)
    if (p->joinRecordArrived == 0) return true;
  return false;
}

void EndpointCallback(pf::NetSocket* socket, void*, int event, int, void* cookie) {
  NetEndpoint* e = EndpointOfSocket(socket);
  g_currentEndpoint = e;
  switch (event) {
    case pf::kNetEventConnectRequest: {
      // Every connection waits for its own handshake, up to a bound. When every place is taken,
      // the one that has waited longest without saying who it is, past its time to answer,
      // makes room, so that a flood of silent connections cannot keep a real joiner out. While
      // the silent ones still have time, the newcomer waits in line, not refused; only when
      // every waiting one has identified itself is it refused. Either is shown with its address.
      if (WaitingJoins() >= NET_MAX_WAITING_JOINS) {
        if (NetPlayer* oldest = DisplaceableSilentConnection()) {
          NoteDroppedConnection(ConnectionLabel(oldest, nullptr));
          CloseConnection(oldest, nullptr);
        }
      }
      if (WaitingJoins() < NET_MAX_WAITING_JOINS) {
        pf::NetAccept(socket, cookie, EndpointCallback, nullptr);
        break;
      }
      if (AnySilentConnection()) {
        pf::NetDefer(socket, cookie);
        break;
      }
      pf::Ipv4 address = 0;
      std::uint16_t port = 0;
      const bool known = pf::NetRequestPeerAddress(cookie, &address, &port);
      pf::NetReject(socket, cookie);
      NoteDroppedConnection(LoadTextString(kTextUnknownPlayer) + " (" +
                            (known ? AddressText(address, port) : std::string("?")) + ")");
      break;
    }
    case pf::kNetEventData:
      if (e != nullptr && !e->violated) ReceiveIntoRing(e);
      break;
    case pf::kNetEventAcceptComplete: {
      if (e == nullptr) e = NewEndpoint(socket, false);
      e->admission = NetAdmission::kPending;
      pf::Ipv4 address = 0;
      if (pf::NetPeerAddress(socket, &address, &e->peerPort)) e->peerAddress = address;
      g_currentEndpoint = e;
      g_netState = NET_STATE_CONNECTED;
      AddPendingConnection(e);
      break;
    }
    case pf::kNetEventConnectionDied:
      QueueDied(e);
      g_currentEndpoint = nullptr;
      break;
    case pf::kNetEventCloseComplete:
      g_currentEndpoint = nullptr;
      break;
    default:
      break;
  }
}

// Whether anything may still look at the closed endpoint: a player record (a pooled one too), a
// message or report under way, a wait, a transfer or a pull.
bool ClosedEndpointHeld(const NetEndpoint* e) {
  if (e == g_currentEndpoint || e == g_diedEndpoint || e == g_deferredEndpoint ||
      e == g_blockSource)
    return true;
  if (e->delivering || e->diedQueued || e->pullsAwaited != 0 || e->creditAwaited != 0 ||
      e->transfersBounded != 0)
    return true;
  for (const std::uint8_t n : e->repliesAwaited)
    if (n != 0) return true;
  if (FindConnection(e) != nullptr) return true;
  for (const NetPlayer* p = g_playerNodePool; p != nullptr; p = p->next)
    if (p->endpoint == e) return true;
  return false;
}

}  // namespace

void ReleaseClosedEndpoints() {
  if (g_netWaitsRunning != 0 || g_idlePasses != 0 || g_endpointWalks != 0) return;
  SetAsideClosedEndpoints();
  auto& closed = ClosedEndpoints();
  closed.erase(std::remove_if(closed.begin(), closed.end(),
                              [](const auto& e) { return !ClosedEndpointHeld(e.get()); }),
               closed.end());
}

std::size_t ClosedEndpointRecords() {
  std::size_t count = ClosedEndpoints().size();
  for (const auto& e : Endpoints())
    if (e->socket == nullptr) ++count;
  return count;
}

std::uint32_t PackIPv4(int a, int b, int c, int d) {
  return std::uint32_t(a & 0xff) | (std::uint32_t(b & 0xff) << 8) |
         (std::uint32_t(c & 0xff) << 16) | (std::uint32_t(d & 0xff) << 24);
}

void UnpackIPv4(std::uint32_t address, std::uint8_t* a, std::uint8_t* b, std::uint8_t* c,
                std::uint8_t* d) {
  *a = std::uint8_t(address);
  *b = std::uint8_t(address >> 8);
  *c = std::uint8_t(address >> 16);
  *d = std::uint8_t(address >> 24);
}

std::uint32_t (*g_localAddressSource)(std::size_t index) = nullptr;

std::uint32_t GetNextLocalIPv4() {
  std::uint32_t result = 0;
  if (g_localAddressSource != nullptr) {
    result = g_localAddressSource(g_localAddressIndex);
  } else {
    const std::vector<std::uint32_t> addresses = pf::LocalIpv4Addresses();
    if (g_localAddressIndex < addresses.size()) result = addresses[g_localAddressIndex];
  }
  if (result == 0) {
    g_localAddressIndex = 0;
  } else {
    ++g_localAddressIndex;
  }
  return result;
}

bool OpenNetworkEndpoint(bool host, std::uint32_t address, int port, NetMessageHandler handler,
                         NetLostHandler lost) {
  if (g_netPlayers != nullptr || handler == nullptr) return false;
  if (port < 1 || port > 65535) return false;
  auto* own = new NetPlayer{};
  own->combatDone = 1;
  g_netPlayers = own;
  pf::NetSocket* socket =
      host ? pf::NetListen(address, std::uint16_t(port), EndpointCallback, nullptr)
           : pf::NetConnect(address, std::uint16_t(port), EndpointCallback, nullptr,
                            kConnectTimeoutMs);
  if (socket == nullptr) {
    delete own;
    g_netPlayers = nullptr;
    return false;
  }
  own->endpoint = NewEndpoint(socket, host);
  g_netState = host ? NET_STATE_IDLE : NET_STATE_CONNECTED;
  g_messageHandler = handler;
  g_connectionLostHandler = lost;
  return true;
}

int SendNetMessage(NetEndpoint* e, const void* data, std::uint32_t length) {
  if (e == nullptr || e->socket == nullptr || e->listening) return NET_ERR_NO_ENDPOINT;
  if (length == 0 || data == nullptr) return NET_ERR_EMPTY;
  if (std::uint64_t(length) + 5 > std::uint64_t(NET_MAX_FRAME)) return NET_ERR_TOO_LONG;
  // Nothing overtakes a held reply.
  if (!e->heldReplies.empty()) return NET_ERR_NO_ROOM;
  return QueueDataFrame(e, data, length);
}

int HoldReply(NetEndpoint* e, const void* data, std::uint32_t length) {
  if (e == nullptr || e->socket == nullptr || e->listening) return NET_ERR_NO_ENDPOINT;
  if (length == 0 || data == nullptr) return NET_ERR_EMPTY;
  if (std::uint64_t(length) + 5 > std::uint64_t(NET_MAX_FRAME)) return NET_ERR_TOO_LONG;
  if (e->heldReplies.size() + 4 + length > kHeldReplyLimit) return NET_ERR_NO_ROOM;
  std::uint8_t size[4];
  PutBigEndian32(size, length);
  e->heldReplies.insert(e->heldReplies.end(), size, size + 4);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  e->heldReplies.insert(e->heldReplies.end(), bytes, bytes + length);
  return 0;
}

bool CheckConnectionState() {
  if (g_netState == NET_STATE_DIED) {
    const std::vector<NetEndpoint*> died = g_diedQueue;
    for (NetEndpoint* e : died) ServeEndpoint(e);
    SettleViolations();
  }
  if (g_netState == NET_STATE_DIED) {
    // Each connection that died is reported, in the order they died.
    while (!g_diedQueue.empty()) {
      g_diedEndpoint = g_diedQueue.front();
      g_diedQueue.erase(g_diedQueue.begin());
      g_diedEndpoint->diedQueued = false;
      if (g_connectionLostHandler != nullptr) g_connectionLostHandler();
      // A handler that did not close the connection leaves it closed all the same.
      if (g_diedEndpoint != nullptr) CloseConnection(nullptr, g_diedEndpoint);
      g_diedEndpoint = nullptr;
    }
    // Any connection still open keeps the state connected: a joined player, or one still in
    // its handshake (which is in no list while the host identifies it).
    bool open = false;
    for (const auto& e : Endpoints())
      if (e->socket != nullptr && !e->listening) open = true;
    if (g_netState == NET_STATE_DIED) g_netState = open ? NET_STATE_CONNECTED : NET_STATE_IDLE;
    if (g_netState == NET_STATE_IDLE && g_isClient != 0) return false;
  }
  return OwnEndpointOpen();
}

void TransportIdle() {
  if (g_netIdleSuspended != 0) return;
  SetAsideClosedEndpoints();
  ++g_idlePasses;
  if (CheckConnectionState()) {
    pf::NetLibraryIdle();
    DeliverAll();
    for (std::size_t i = 0; i < Endpoints().size(); ++i) FlushSendBuffer(Endpoints()[i].get());
    SettleViolations();
  }
  --g_idlePasses;
}

NetPlayer* FindConnection(const NetEndpoint* endpoint) {
  if (endpoint == nullptr) return nullptr;
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
    if (p->endpoint == endpoint) return p;
  for (NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next)
    if (p->endpoint == endpoint) return p;
  if (g_joiningPlayer != nullptr && g_joiningPlayer->endpoint == endpoint) return g_joiningPlayer;
  return nullptr;
}

std::string PeerAddressText(const NetEndpoint* endpoint) {
  if (endpoint == nullptr || endpoint->peerAddress == 0) return "?";
  return AddressText(endpoint->peerAddress, endpoint->peerPort);
}

bool EndpointOpen(const NetEndpoint* endpoint) {
  return endpoint != nullptr && endpoint->socket != nullptr;
}

void CloseConnection(NetPlayer* player, NetEndpoint* endpoint) {
  if (player == nullptr && endpoint == nullptr) return;
  if (g_isClient != 0) {
    g_netIconKind = 2;
    g_combatPresenter->InvalidateNetIcon();
  }
  NetPlayer* record = player != nullptr ? player : FindConnection(endpoint);
  NetEndpoint* e = record != nullptr ? record->endpoint : endpoint;
  if (e == nullptr) e = endpoint;
  CloseEndpoint(e);
  if (g_diedEndpoint == e) g_diedEndpoint = nullptr;
  if (record == nullptr) return;
  record->endpoint = nullptr;
  // The record being identified stays where the handshake holds it; the handshake releases it.
  if (record != g_joiningPlayer) ReleasePlayerNode(record);
}

void CloseAllConnections() {
  g_netIconKind = 2;
  g_combatPresenter->InvalidateNetIcon();
  g_currentEndpoint = nullptr;
  g_diedEndpoint = nullptr;
  g_deferredEndpoint = nullptr;
  g_diedQueue.clear();
  // The records stay (closed, without buffers): a wait that was running when a new log-on
  // closed everything may still look at its endpoint.
  for (auto& e : Endpoints()) {
    if (e->socket != nullptr) pf::NetClose(e->socket);
    e->socket = nullptr;
    e->diedQueued = false;
    ReleaseBuffers(e.get());
  }
  FreePlayerList(g_netPlayers);
  FreePlayerList(g_pendingPlayers);
  if (g_joiningPlayer != nullptr) {
    delete g_joiningPlayer;
    g_joiningPlayer = nullptr;
  }
  FreePlayerNodePool();
  g_pendingMessageType = 0;
  g_netState = NET_STATE_IDLE;
}

void MarkViolation(NetEndpoint* endpoint) {
  if (endpoint != nullptr) endpoint->violated = true;
}

namespace {
std::vector<std::uint8_t> g_deferredBytes;  // the stored deferred message as it came
}  // namespace

void KeepDeferredMessageBytes(const std::uint8_t* payload, std::uint32_t length) {
  g_deferredBytes.assign(payload, payload + length);
}

void GiveBackDeferredMessage() {
  if (g_pendingMessageType == 0) return;
  NetEndpoint* e = g_deferredEndpoint;
  if (e != nullptr && e->socket != nullptr && !e->listening && !g_deferredBytes.empty())
    e->givenBack.insert(e->givenBack.begin(), g_deferredBytes);
  g_pendingMessageType = 0;
  g_deferredEndpoint = nullptr;
  g_deferredBytes.clear();
}
