// The network's rules in tables: what a connection may send, the join comparison and its texts,
// the player list, the waits, deferred messages, lost connections, pause and unit PINs.
#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/units.h"
#include "network/join_handshake.h"
#include "network/unit_pins.h"
#include "orders/ordering_force.h"
#include "platform/net_socket.h"
#include "net_test_support.h"
#include "toolbox/texts.h"

using namespace net_test;

namespace {

// Builds a message of exactly size bytes: the given values fill the front and the rest stays zero,
// so Bytes({NET_MSG_ACK}, 2) is the type byte followed by a 0. The copy has no bounds check, so
// size must be at least the number of values.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values, std::size_t size) {
  std::vector<std::uint8_t> b(size, 0);
  std::size_t i = 0;
  for (int v : values) b[i++] = std::uint8_t(v);
  return b;
}

// Each row pairs a sender's admission with a message and the verdict expected of
// NetMessageAcceptable. The table runs in Teams mode; the checks after it repeat a few messages
// with this computer as a client, then in two-player mode. The verdict depends on g_gameMode and
// g_isClient as well as on the arguments, so both are put back to 0.
TEST(NetCatalogue, WhatEachConnectionMaySend) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  NetEndpoint pending, identifying, joining, player, host;
  pending.admission = NetAdmission::kPending;
  identifying.admission = NetAdmission::kIdentifying;
  joining.admission = NetAdmission::kJoining;
  player.admission = NetAdmission::kPlayer;
  host.admission = NetAdmission::kAnyone;
  std::vector<std::uint8_t> chat = Bytes({NET_MSG_CHAT}, NET_TEXT_SIZE);
  // Filled to the last byte, so the text has no terminating NUL. Such a chat has the right size
  // and type and must still be refused, since reading it as a string would run past the end of the
  // message.
  std::vector<std::uint8_t> chatNoNul(NET_TEXT_SIZE, 'x');
  chatNoNul[0] = NET_MSG_CHAT;
  std::vector<std::uint8_t> header = Bytes({NET_MSG_HEADER}, NET_HEADER_SIZE);
  // 15 lies within the accepted range of time-outs and 9 outside it. The two headers differ in
  // this one byte, so a different verdict can come from nothing else.
  header[NET_HEADER_TIMEOUT_OFFSET] = 15;
  std::vector<std::uint8_t> badHeader = header;
  badHeader[NET_HEADER_TIMEOUT_OFFSET] = 9;
  // The endpoint is held by pointer, so the endpoints above must outlive the table. Message size
  // is part of what is judged: NET_MSG_ORDERS_DONE from a player passes with 2 bytes and fails
  // with 3.
  struct Case {
    const NetEndpoint* from;
    std::vector<std::uint8_t> message;
    bool accepted;
  };
  const Case cases[] = {
      // Until it is let in, a newcomer may say what a player says (it is dropped unread), but
      // ask for nothing of the host's; once asked, its join record is taken.
      {&pending, Bytes({NET_MSG_JOIN_RECORD}, NET_JOIN_SIZE), false},
      {&pending, chat, true},
      {&pending, Bytes({NET_MSG_ACK}, 2), true},
      {&pending, Bytes({NET_MSG_REQUEST_MAP_OBJECTS}, 2), false},
      {&pending, Bytes({NET_MSG_PAUSE}, 2), false},
      {&pending, chatNoNul, false},
      {&identifying, JoinBytes(0, 0, "New"), true},
      {&identifying, JoinBytes(202, 0, "New"), false},  // no such PIN
      {&identifying, JoinBytes(5, 9, "New"), false},    // no such force
      {&identifying, Bytes({NET_MSG_PONG}, 2), true},
      {&identifying, Bytes({NET_MSG_REQUEST_HEADER}, 2), false},
      {&identifying, Bytes({NET_MSG_ORDERS_DONE}, 3), false},
      {&joining, chat, true},
      {&joining, Bytes({NET_MSG_ORDERS_DONE}, 2), true},
      {&joining, chatNoNul, false},
      {&joining, Bytes({NET_MSG_REQUEST_UNITS}, 2), false},
      {&joining, Bytes({NET_MSG_REQUEST_HEADER}, 2), false},
      {&joining, Bytes({NET_MSG_PAUSE}, 2), false},
      {&joining, JoinBytes(3, 1, "New"), false},
      {&player, Bytes({NET_MSG_ORDERS_DONE}, 2), true},
      {&player, Bytes({NET_MSG_ORDERS_DONE}, 3), false},
      {&player, Bytes({NET_MSG_COMBAT_DONE}, NET_VALUE_SIZE), true},
      {&player, Bytes({NET_MSG_PAUSE}, 2), false},
      {&player, Bytes({NET_MSG_PING}, 2), false},
      {&player, Bytes({NET_MSG_ROLE_ASSIGNMENT}, NET_JOIN_SIZE), false},
      {&player, chat, true},
      {&player, chatNoNul, false},
      {&player, header, true},
      {&player, badHeader, true},  // a player's header holds no time-out: the host reads none
      {&host, Bytes({NET_MSG_PAUSE}, 2), true},
      {&host, JoinBytes(0, 3, "Ump", NET_MSG_ROLE_ASSIGNMENT), false},  // PIN 0 is no role
      {&host, JoinBytes(7, 3, "Ump", NET_MSG_ROLE_ASSIGNMENT), true},
      {&host, Bytes({NET_MSG_UNITS_BLOCK, 0, 1, 1, 0, 0, 0, 0, 200}, 16), false},  // data missing
      {&host, Bytes({32}, 2), true},  // unknown: counted and dropped
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The verdict is asked for without delivering the message, so no row changes the state that
    // the next one sees. A failure prints the row's index, counted from 0.
    EXPECT_EQ(NetMessageAcceptable(c.from, c.message.data(), std::uint32_t(c.message.size())),
              c.accepted)
        << "case " << i;
  }
  // A player takes the host's time-out from its header: only one in range.
  g_isClient = 1;
  EXPECT_TRUE(NetMessageAcceptable(&host, header.data(), NET_HEADER_SIZE));
  // The table accepts these same bytes when they come from a player. Here the receiver is a client
  // and the sender its host, so the time-out of 9 counts and the header is refused.
  EXPECT_FALSE(NetMessageAcceptable(&host, badHeader.data(), NET_HEADER_SIZE));
  g_isClient = 0;
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  // In two-player mode the PIN and the force must agree: PIN 2 with force 2 passes, PIN 2 with
  // force 1 does not, and PIN 201 goes with force 0. The same endpoint is used as in the table, so
  // a changed verdict comes from the mode and the record.
  EXPECT_TRUE(NetMessageAcceptable(&identifying, JoinBytes(2, 2, "Red").data(), NET_JOIN_SIZE));
  EXPECT_TRUE(NetMessageAcceptable(&identifying, JoinBytes(201, 0, "Owl").data(), NET_JOIN_SIZE));
  EXPECT_FALSE(NetMessageAcceptable(&identifying, JoinBytes(2, 1, "Odd").data(), NET_JOIN_SIZE));
  g_gameMode = 0;
}

TEST(NetCatalogue, DeferredTypes) {
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
  // All 256 values are tried, so a type wrongly deferred fails just as one wrongly left out does;
  // a change to the deferred set must be made in this list too.
  for (int type = 0; type < 256; ++type) {
    const bool deferred = type == 12 || type == 17 || type == 21 || type == 24 || type == 30 ||
                          type == 31 || (type >= 33 && type <= 36) || type == 41 || type == 47 ||
                          type == 49 || type == 50 || type == 70 || type == 73;
    EXPECT_EQ(IsDeferredMessageType(std::uint8_t(type)), deferred) << type;
  }
}

// Both sides of a refused join are checked from one pair of records: the mismatch mask, the host's
// status line and the joiner's alert.
TEST(JoinHandshake, MismatchBitsAndTheirTexts) {
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  // The host's record: force 1, PIN 1. Fields not set here, such as the build, map number, turn
  // and clock, keep their defaults, and each joiner starts as a copy, so a row differs from the
  // host only where it is meant to.
  JoinRecord own;
  own.force = 1;
  own.pin = 1;
  std::strcpy(own.callSign, "Host");
  std::strcpy(own.scenarioName, "Sample");
  own.scenarioVersion = 9001;
  own.gameMode = std::uint8_t(g_gameMode);
  struct Case {
    // Runs after the joiner has been given force 2, PIN 2 and its call sign, so a row can undo
    // these: the first sets the force back to 1 and both sides are then blue.
    std::function<void(JoinRecord&)> change;
    int mask;
    const char* reason;  // part of the host's status line
    const char* problem;  // part of the joiner's alert
  };
  const Case cases[] = {
      {[](JoinRecord& r) { r.force = 1; }, MISMATCH_BOTH_BLUE, "", ""},
      {[](JoinRecord& r) { r.force = 2; r.pin = 2; }, 0, "", ""},
      {[](JoinRecord& r) { r.build[1] = 'Z'; }, MISMATCH_VERSION, "v406QZ - Host: v406QX",
       "Host: v406 - You: v406"},
      {[](JoinRecord& r) { std::strcpy(r.scenarioName, "Other"); }, MISMATCH_SCENARIO,
       "tried to join with a different scenario - Fox: Other - Host: Sample",
       "than the host.  Host: Sample - You: Other"},
      {[](JoinRecord& r) { r.scenarioName[0] = 's'; }, 0, "", ""},  // names compare without case
      {[](JoinRecord& r) { r.scenarioVersion = 9002; }, MISMATCH_SCENARIO_VERSION,
       "tried to join with a different scenario version number - Fox: v9002 - Host: v9001",
       "scenario version number than the host.  Host: v9001 - You: v9002"},
      {[](JoinRecord& r) { r.mapNumber = 7; }, MISMATCH_MAP, "different map - Fox: 7 - Host: 0",
       ""},
      {[](JoinRecord& r) { r.turn = 3; }, MISMATCH_TURN, "", ""},
      {[](JoinRecord& r) { r.clockMinute = 5; }, MISMATCH_CLOCK, "", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    JoinRecord other = own;
    other.force = 2;
    other.pin = 2;
    std::strcpy(other.callSign, "Fox");
    cases[i].change(other);
    // The host's record comes first here and in RefusalReason, but JoinProblemText takes the
    // joiner's own record first, because it speaks to the joiner as "You". With versions 9001 and
    // 9002 the host reads "Fox: v9002 - Host: v9001" and the joiner "Host: v9001 - You: v9002".
    // Swapping the arguments would swap the names and values.
    const int mask = CompareJoinRecords(own, other);
    EXPECT_EQ(mask, cases[i].mask) << "case " << i;
    EXPECT_NE(RefusalReason(mask, own, other).find(cases[i].reason), std::string::npos)
        << RefusalReason(mask, own, other);
    EXPECT_NE(JoinProblemText(mask, other, own).find(cases[i].problem), std::string::npos)
        << JoinProblemText(mask, other, own);
  }
  // A different game mode is found from the records themselves: the mask passed below is 0 and
  // both texts still report it. The copy keeps the call sign "Host", which is why the refusal
  // names Host as the one who tried to join.
  JoinRecord teams = own;
  teams.gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  EXPECT_EQ(RefusalReason(0, own, teams), "Host tried to join in Teams Network Mode");
  EXPECT_EQ(JoinProblemText(0, own, teams),
            LoadTextString(5639) + "Restart the game in the correct mode and try again.");
  g_gameMode = 0;
}

TEST(JoinHandshake, AGivenRoleLeavesNoSwitchOfTheOrderingForceWaiting) {
  // A joined computer waiting for its role: no force gives orders yet.
  g_isClient = 1;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_orderingForce = g_requestedOrderingForce = NO_FORCE;
  // The rows run one after the other with no reset between them. PIN 7 on force 2 makes force 2
  // the ordering force; PIN 201 with force 0 must then take it back to NO_FORCE, so the second row
  // also covers losing a force already held.
  const struct {
    int pin, force, ordering;
  } cases[] = {{7, 2, 2}, {201, 0, NO_FORCE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pin);
    // The role goes in through the same entry point as a message from the network, so its handler
    // runs as it would in play. The endpoint is not involved.
    NetReceiveMessage(JoinBytes(c.pin, c.force, "Hawk", NET_MSG_ROLE_ASSIGNMENT).data(),
                      NET_JOIN_SIZE);
    EXPECT_EQ(g_orderingForce, c.ordering);
    // The requested force must move together with the current one. If it kept its old value, a
    // switch would still appear to be due after the role had settled the matter.
    EXPECT_EQ(g_requestedOrderingForce, g_orderingForce) << "the orders loop could never rest";
  }
  // Puts back the ordering force and clears this computer's PIN, force and fog, so that later
  // tests start without a role.
  g_orderingForce = g_requestedOrderingForce = NO_FORCE;
  g_ownPin = 0;
  g_ownForce = 0;
  g_fogForces = 0;
  g_isClient = 0;
  g_gameMode = 0;
}

TEST(PlayerList, OrderByPinAndLabels) {
  // This computer's own entry heads the list. It is zeroed, so it has PIN 0 and no endpoint.
  auto* own = new NetPlayer{};
  g_netPlayers = own;
  NetEndpoint endpoints[6];
  // Makes a player on the endpoint with index i and lets InsertPlayerByPin find its place. The
  // list takes over the allocation, which FreePlayerList releases at the end, while the endpoints
  // stay on the stack.
  auto add = [&](int pin, const char* callSign, int force, int i) {
    auto* p = new NetPlayer{};
    p->pin = std::uint8_t(pin);
    p->force = std::uint8_t(force);
    p->endpoint = &endpoints[i];
    std::strcpy(p->callSign, callSign);
    InsertPlayerByPin(p);
    return p;
  };
  NetPlayer* five = add(5, "Five", 1, 0);
  NetPlayer* owlA = add(201, "OwlA", 0, 1);
  NetPlayer* two = add(2, "Hawk", 2, 2);
  NetPlayer* fiveAgain = add(5, "Again", 1, 3);
  NetPlayer* owlB = add(201, "OwlB", 0, 4);
  // The PINs read 0, 2, 5, 5, 201, 201. Among equal PINs the later arrival stands first, so
  // "Again" comes before "Five" and "OwlB" before "OwlA".
  const NetPlayer* expected[] = {own, two, fiveAgain, five, owlB, owlA};
  const NetPlayer* p = g_netPlayers;
  for (const NetPlayer* e : expected) {
    // An assertion that stops the test, because the next step follows p: a list that ended early
    // would otherwise be read through a null pointer.
    ASSERT_EQ(p, e);
    p = p->next;
  }
  // The walk must end right after the sixth entry, which rules out extra or repeated ones.
  EXPECT_EQ(p, nullptr);
  char label[256] = {};
  AppendPlayerLabel(two, label);
  EXPECT_STREQ(label, "Hawk Red PIN 2");
  // The label is appended to what the buffer holds, so it has to be emptied before each new one,
  // or the texts would run together.
  label[0] = 0;
  AppendPlayerLabel(owlA, label);
  EXPECT_STREQ(label, "OwlA Observer PIN 201");
  std::strcpy(own->callSign, "Ump");
  label[0] = 0;
  AppendPlayerLabel(own, label);
  // Force 2 adds "Red" and PIN 201 adds "Observer"; with force 0 and PIN 0 no word stands between
  // the call sign and the PIN.
  EXPECT_STREQ(label, "Ump PIN 0");
  EXPECT_TRUE(IsListedPlayer(owlB));
  EXPECT_FALSE(IsListedPlayer(own));
  FreePlayerList(g_netPlayers);
}

// The same wait is driven to each of its results by setting the globals it watches. Their order of
// precedence matters as much as the codes.
TEST(NetWaits, FlagsCancelsLossAndTime) {
  std::int32_t flag = 1;
  g_netState = NET_STATE_CONNECTED;
  EXPECT_EQ(WaitForFlag(&flag, 5), 0);
  g_netState = NET_STATE_IDLE;
  // The flag is still set, yet the lost connection wins: a wait must not report success once the
  // link has gone.
  EXPECT_EQ(WaitForFlag(&flag, 5), NET_RESULT_CONNECTION_LOST);
  flag = 0;
  g_netState = NET_STATE_CONNECTED;
  g_netCancel = 1;
  EXPECT_EQ(WaitForFlag(&flag, 5), NET_RESULT_CANCELLED);
  // A cancel is used up by the wait that reports it. Left set, it would end the next wait at once.
  EXPECT_EQ(g_netCancel, 0);
  g_quitRequested = 1;
  EXPECT_EQ(WaitForFlag(&flag, 5), NET_RESULT_QUITTING);
  g_quitRequested = 0;
  // Static so that the clock function below can use it without a capture.
  static std::uint32_t now = 0;
  now = 100000;
  // Each reading moves the clock on by 400, the first giving 100400, so the limit is reached after
  // a few readings without real time passing.
  g_netClock = [] { return now += 400; };
  EXPECT_EQ(WaitForFlag(&flag, 2), NET_RESULT_TIMEOUT);
  // The real clock must come back, or later waits in the same process would run on the invented
  // time.
  g_netClock = pf::NetMilliseconds;
  g_netState = NET_STATE_IDLE;
}

TEST(NetWaits, ASendThatCannotGoReportsCancelAndLossNotNoRoom) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* player = f.Admit(peer, 4, 1, "Slow");
  ASSERT_NE(player, nullptr);
  player->endpoint->creditRequested = 1;  // waiting for credit that never comes
  const std::uint8_t message[2] = {NET_MSG_ACK, 0};
  // Raising the cancel from inside the wait shows that it is noticed while the send is held up,
  // not just before it starts.
  f.host.onWait = [] { g_netCancel = 1; };
  EXPECT_EQ(SendWithRetry(player->endpoint, message, 2), NET_RESULT_CANCELLED);
  EXPECT_EQ(g_netCancel, 0);
  // This time the other end closes during the wait. The player still has no credit, so the result
  // must name the loss rather than the lack of room.
  f.host.onWait = [&peer] { peer.Close(); };
  EXPECT_EQ(SendWithRetry(player->endpoint, message, 2), NET_RESULT_CONNECTION_LOST);
  // The hook refers to peer, which is destroyed before the fixture, so it is removed while both
  // still exist.
  f.host.onWait = nullptr;
}

TEST(DeferredMessages, AChatWaitsWhileAtOnceMessagesFlowAndNothingIsOverwritten) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* talker = f.Admit(peer, 4, 1, "Talk");
  ASSERT_NE(talker, nullptr);
  // The host awaits this player's pull, so that its request is served.
  ++talker->endpoint->pullsAwaited;
  // The text starts at byte 8 of the message and is found at the same offset in g_chatRecord once
  // the host has taken it.
  std::vector<std::uint8_t> chat(NET_TEXT_SIZE, 0);
  chat[0] = NET_MSG_CHAT;
  std::strcpy(reinterpret_cast<char*>(chat.data() + 8), "hello");
  // The chat, the header request and the acknowledgement go out in a single send, in that order,
  // so the later two are already behind the chat when it is deferred.
  std::vector<std::uint8_t> bytes = DataFrame(chat);
  for (auto m : {Short(NET_MSG_REQUEST_HEADER), Short(NET_MSG_ACK)})
    bytes.insert(bytes.end(), m.begin(), m.end());
  peer.Send(bytes);
  ASSERT_TRUE(f.IdleUntil([] { return g_pendingMessageType == NET_MSG_CHAT; }));
  // Further rounds of idling give the messages behind the chat a chance to overwrite it. The
  // pending slot holds one message type, and the chat must still be in it afterwards.
  f.IdleFor(20);
  // The acknowledgement behind the request waits too: its connection pauses behind the chat.
  EXPECT_EQ(g_pendingMessageType, NET_MSG_CHAT);
  EXPECT_STREQ(reinterpret_cast<const char*>(g_chatRecord + 8), "hello");
  NetIdle();  // serves the chat
  ASSERT_TRUE(f.IdleUntil([] { return g_pendingMessageType == NET_MSG_REQUEST_HEADER; }));
  // The acknowledgement has not been reached yet, because the connection is now held at the
  // request.
  EXPECT_FALSE(ReplyKept(talker->endpoint, NetReply::kAck));
  NetIdle();  // a request is not served in a wait
  EXPECT_EQ(g_pendingMessageType, NET_MSG_REQUEST_HEADER);
  // Serving the request sends the header, whose wait takes the acknowledgement behind it.
  NetIdleAndHandle();
  EXPECT_EQ(g_pendingMessageType, 0);
  // False again, but for the opposite reason: the acknowledgement did arrive and the wait for it
  // has used it up.
  EXPECT_FALSE(ReplyKept(talker->endpoint, NetReply::kAck));
  // Balances the increment above, leaving the endpoint's count as it was.
  --talker->endpoint->pullsAwaited;
  peer.Serve();
  EXPECT_NE(std::find(peer.received.begin(), peer.received.end(), NET_MSG_HEADER),
            peer.received.end());
}

TEST(LostConnections, TheHostNamesThePlayerAndKeepsListening) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  ASSERT_NE(f.Admit(peer, 3, 1, "Hawk"), nullptr);
  // This connection is accepted but never joins, so it sits among the pending players when it
  // closes. Both kinds of loss are thus handled in one run.
  RawPeer early(f.port);
  f.AcceptPending();
  early.Close();
  peer.Close();
  // Waits for both lists to empty, since the two closings may be noticed in either order.
  ASSERT_TRUE(f.IdleUntil([&] { return f.Players() == 0 && g_pendingPlayers == nullptr; }));
  // The player by its label; the connection that never joined by where it came from.
  const std::string& line = f.presenter.line1;
  // The status line shows one of the two losses, whichever was reported last, so either text will
  // do. The port of the unnamed connection varies, so the text is checked up to it and after it;
  // rfind from position 0 tests how the line begins.
  EXPECT_TRUE(line == "Hawk Blue PIN 3 has left the network." ||
              (line.rfind("Unknown Player (127.0.0.1:", 0) == 0 &&
               line.find(") has left the network.") != std::string::npos))
      << line;
  EXPECT_EQ(g_netState, NET_STATE_IDLE);
  ASSERT_NE(g_netPlayers, nullptr);  // still listening
  RawPeer again(f.port);
  EXPECT_NE(f.AcceptPending(), nullptr);
}

TEST(LostConnections, TheHostDisconnectsAPlayerByItsLabel) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* hawk = f.Admit(peer, 3, 1, "Hawk");
  ASSERT_NE(hawk, nullptr);
  // The player is gone from the list after this call, so hawk is not used again. The text differs
  // from that of a player who left by itself: "was disconnected" against "has left the network".
  DisconnectPlayer(hawk, 0);
  EXPECT_EQ(f.presenter.line1, "Hawk Blue PIN 3 was disconnected.");
  EXPECT_EQ(f.Players(), 0);
}

TEST(LostConnections, APlayerIsToldItsHostIsGone) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  const int port = f.port;
  // A second listener stands in for a host; this computer joins it.
  const int hostFd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  // Port 0 lets the system pick a free one; getsockname then tells which it was, so that the
  // client knows where to connect.
  in.sin_port = 0;
  in.sin_addr.s_addr = Loopback();
  bind(hostFd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(hostFd, reinterpret_cast<sockaddr*>(&in), &size);
  listen(hostFd, 1);
  // The fixture opened this computer as a host. Its connections are closed before the role flags
  // change, so that the loss below is handled as a player's and not as a host's.
  CloseAllConnections();
  g_isHost = 0;
  g_isClient = 1;
  // One thread plays both ends: the listener's backlog lets the connection complete before accept
  // is called. The port is turned back into host byte order.
  ASSERT_TRUE(OpenNetworkEndpoint(false, Loopback(), ntohs(in.sin_port), NetReceiveMessage,
                                  NetConnectionLost));
  const int conn = accept(hostFd, nullptr, nullptr);
  // Closing the accepted socket is what the client sees as the loss of its host; the idling that
  // follows notices it.
  close(conn);
  close(hostFd);
  ASSERT_TRUE(f.IdleUntil([] { return g_netState == NET_STATE_IDLE; }));
  EXPECT_EQ(f.presenter.line1, LoadTextString(5561));
  EXPECT_EQ(g_netIconKind, 2);
  g_isClient = 0;
  (void)port;
}

TEST(Pause, TheHostBlocksAndRestoresEveryPlayer) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer a(f.port);
  RawPeer b(f.port);
  ASSERT_NE(f.Admit(a, 1, 1, "A"), nullptr);
  ASSERT_NE(f.Admit(b, 2, 2, "B"), nullptr);
  g_gamePaused = 0;
  TogglePause();
  EXPECT_EQ(g_gamePaused, 1);
  // Idling gives the queued messages time to leave before the peers read them.
  f.IdleFor(5);
  a.Serve();
  b.Serve();
  // The last byte received is compared, since admission has already put other messages in front of
  // it.
  EXPECT_EQ(a.received.back(), NET_MSG_PAUSE);
  EXPECT_EQ(b.received.back(), NET_MSG_PAUSE);
  TogglePause();
  EXPECT_EQ(g_gamePaused, 0);
  f.IdleFor(5);
  a.Serve();
  EXPECT_EQ(a.received.back(), NET_MSG_RESUME);
  // While other computers are still in combat nothing is sent.
  g_remoteCombatRunning = 1;
  // Refused while the remote combat runs: the pause state stays 0 as well, so the host does not
  // stop alone while the others play on.
  TogglePause();
  EXPECT_EQ(g_gamePaused, 0);
  g_remoteCombatRunning = 0;
}

TEST(Pause, APlayersMapIsBlankedAndRestored) {
  RecordingPresenter presenter;
  CombatPresenter* saved = g_combatPresenter;
  // The handlers report through this global. The recorder is local to the test, so the saved
  // presenter must be restored before it goes out of scope.
  g_combatPresenter = &presenter;
  g_isClient = 1;
  g_currentEndpoint = nullptr;
  const std::uint8_t pause[2] = {NET_MSG_PAUSE, 0};
  // Handed straight to the receiver with no connection open, so the result depends on the message
  // and the client flag alone.
  NetReceiveMessage(pause, 2);
  EXPECT_EQ(presenter.mapBlanked, 1);
  EXPECT_EQ(g_gamePaused, 1);
  EXPECT_EQ(presenter.line1, LoadTextString(8565));
  const std::uint8_t resume[2] = {NET_MSG_RESUME, 0};
  NetReceiveMessage(resume, 2);
  EXPECT_EQ(presenter.mapBlanked, 0);
  EXPECT_EQ(g_gamePaused, 0);
  EXPECT_EQ(presenter.line1, LoadTextString(8566));
  g_isClient = 0;
  g_combatPresenter = saved;
}

TEST(CombatHook, TheOtherComputersAreStillInCombat) {
  auto* own = new NetPlayer{};
  auto* other = new NetPlayer{};
  own->next = other;
  other->prev = own;
  // Both players have already reported the end of their combat before the host ends its own phase.
  own->combatDone = other->combatDone = 1;
  g_netPlayers = own;
  for (int mode : {1, 2, 3}) {
    g_combatStartMode = std::int16_t(mode);
    MarkCombatPhaseEnded();
    // Modes 1 and 2 leave the host waiting for the others, while mode 3 must switch the wait off,
    // which shows because the flag is still 1 from mode 2.
    EXPECT_EQ(g_remoteCombatRunning, mode == 3 ? 0 : 1);
    // A report that came before the host's own end stays counted.
    EXPECT_EQ(own->combatDone + other->combatDone, 2);
  }
  // A player awaits the others from the host's end of the orders phase: the report of their
  // end may come before its own phase ends, and the end does not set the wait again.
  g_isHost = 0;
  g_isClient = 1;
  g_combatStartMode = 1;
  const std::uint8_t endOrders[2] = {NET_MSG_END_ORDERS_PHASE, 0};
  NetReceiveMessage(endOrders, 2);
  EXPECT_EQ(g_remoteCombatRunning, 1);
  const std::uint8_t allOver[2] = {NET_MSG_ALL_COMBAT_DONE, 0};
  NetReceiveMessage(allOver, 2);
  MarkCombatPhaseEnded();
  // With the same mode 1 the loop above expects 1. Here the report that all combat is over came
  // first, so the flag must stay 0; set again, it would wait for a message that has already been
  // and gone.
  EXPECT_EQ(g_remoteCombatRunning, 0);
  g_isClient = 0;
  g_combatStartMode = 0;
  g_remoteCombatRunning = 0;
  FreePlayerList(g_netPlayers);
}

TEST(UnitPins, ATowedGunFollowsItsTruckUnlessGivenItsOwn) {
  UnitRecord* truck = new UnitRecord{};
  UnitRecord* gun = new UnitRecord{};
  UnitRecord* enemy = new UnitRecord{};
  truck->force = gun->force = 1;
  enemy->force = 2;
  truck->next = gun;
  // The gun points to its tower; nothing is set on the truck's side except its place in the unit
  // list. The field pin is what a unit shows and originPin what it returns to.
  gun->tower = truck;
  truck->pin = truck->originPin = 3;
  gun->pin = gun->originPin = 3;
  g_forces[1].units = truck;
  g_forces[2].units = enemy;
  SetUnitPin(truck, 7);
  EXPECT_EQ(truck->pin, 7);
  EXPECT_EQ(gun->pin, 7);
  // The gun had no PIN of its own, its originPin being 3 like the truck's, so both its values move
  // to 7 with the truck.
  EXPECT_EQ(gun->originPin, 7);
  // A gun given a PIN of its own keeps showing its tower's while towed, and keeps its own to
  // return to; when the tower changes hands the gun shows the new owner's.
  SetUnitPin(gun, 9);
  EXPECT_EQ(gun->pin, 7);
  EXPECT_EQ(gun->originPin, 9);
  SetUnitPin(truck, 4);
  EXPECT_EQ(gun->pin, 4);
  EXPECT_EQ(gun->originPin, 9);
  enemy->pin = 8;
  // PIN 8 is held by the force 2 unit. Asked for the truck, that is another force and counts;
  // asked for the enemy itself, it is its own force and does not. PIN 0 is held by no unit here.
  EXPECT_EQ(PinUsedByOtherForce(0, 8, truck), 1);
  EXPECT_EQ(PinUsedByOtherForce(0, 8, enemy), 0);
  EXPECT_EQ(PinUsedByOtherForce(0, 0, truck), 0);
  // The forces must let go of the units before these are deleted, or the global lists would point
  // to freed memory.
  g_forces[1].units = nullptr;
  g_forces[2].units = nullptr;
  delete truck;
  delete gun;
  delete enemy;
}

// Pasting a PIN flashes each unit where it is shown: a unit awaiting set-up in the deployment
// window, any other placed unit on the map, a unit off the map nowhere.
TEST(UnitPins, APastedPinFlashesEachUnitWhereItStands) {
  // Records the two kinds of flash in separate lists, in the order they are asked for, so that a
  // unit flashed in the wrong place or twice is noticed.
  struct FlashRecorder : RecordingPresenter {
    void FlashUnitMarker(UnitRecord* u) override { onMap.push_back(u); }
    void FlashDeploymentUnitMarker(UnitRecord* u) override { inDeployment.push_back(u); }
    std::vector<UnitRecord*> onMap, inDeployment;
  } presenter;
  CombatPresenter* saved = g_combatPresenter;
  g_combatPresenter = &presenter;
  const std::int16_t states[] = {UNIT_ON_MAP, UNIT_AWAITING_SETUP, UNIT_FIXED_POSITION,
                                 UNIT_OFF_MAP};
  UnitRecord* units[4];
  for (int i = 0; i < 4; ++i) {
    units[i] = new UnitRecord{};
    units[i]->force = 1;
    units[i]->state = states[i];
    units[i]->pin = units[i]->originPin = 3;
    // The paste works on selected units, so all four are selected and their states are the one
    // difference between them.
    units[i]->flags1 |= FLAGS1_SELECTED;
    if (i > 0) units[i - 1]->next = units[i];
  }
  g_forces[1].units = units[0];
  const std::int16_t savedForce = g_orderingForce;
  // Pasting applies to the ordering force, so it has to be the force that holds these units.
  g_orderingForce = 1;
  PastePinToSelectedUnits(7);
  EXPECT_EQ(presenter.onMap, (std::vector<UnitRecord*>{units[0], units[2]}));
  EXPECT_EQ(presenter.inDeployment, (std::vector<UnitRecord*>{units[1]}));
  // The PIN reaches all four units, even the one off the map that was not flashed: the state
  // decides the flash, not the change.
  for (UnitRecord* u : units) EXPECT_EQ(u->pin, 7);
  g_orderingForce = savedForce;
  g_combatPresenter = saved;
  g_forces[1].units = nullptr;
  for (UnitRecord* u : units) delete u;
}

TEST(UnitPins, EveryLoadOfAChainShowsWhatItsCarrierShows) {
  // A truck tows a trailer that carries a crew.
  UnitRecord* units[4] = {new UnitRecord{}, new UnitRecord{}, new UnitRecord{}, new UnitRecord{}};
  UnitRecord* truck = units[0];
  UnitRecord* trailer = units[1];
  UnitRecord* crew = units[2];
  UnitRecord* mortar = units[3];
  for (int i = 0; i < 4; ++i) {
    units[i]->force = 1;
    units[i]->pin = units[i]->originPin = 3;
    if (i < 3) units[i]->next = units[i + 1];
  }
  // The two kinds of link are mixed on purpose: the trailer is tied by tower and the crew by
  // carrier, and a PIN must pass through both.
  trailer->tower = truck;
  crew->carrier = trailer;
  g_forces[1].units = truck;
  SetUnitPin(crew, 11);  // the crew's own PIN waits until it is set down
  SetUnitPin(truck, 5);
  EXPECT_EQ(trailer->pin, 5);
  EXPECT_EQ(crew->pin, 5);
  EXPECT_EQ(trailer->originPin, 5);
  // The trailer had no PIN of its own and takes over 5 entirely. The crew shows 5 but keeps 11 to
  // return to.
  EXPECT_EQ(crew->originPin, 11);
  // The crew carries a mortar too. The trailer, itself towed, given a PIN keeps showing its
  // tower's, and so does everything it carries, however deep.
  mortar->carrier = crew;
  // The link is set by hand, so the mortar is also given by hand the PIN 5 that its carrier shows.
  mortar->pin = mortar->originPin = 5;
  SetUnitPin(trailer, 12);
  // The 12 must not leak down the chain: the truck shows 5, so the trailer, the crew and the
  // mortar do too, and 12 is kept in the trailer's originPin alone.
  for (const UnitRecord* u : units) EXPECT_EQ(u->pin, 5);
  EXPECT_EQ(trailer->originPin, 12);
  EXPECT_EQ(crew->originPin, 11);
  g_forces[1].units = nullptr;
  for (UnitRecord* u : units) delete u;
}

}  // namespace
