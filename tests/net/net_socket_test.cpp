// The transport and the join handshake over real loopback sockets, in one process: two of this
// program's endpoints sending large messages both ways at once until both run out of credit
// together; and a host that silent, garbage-sending and surplus connections cannot keep from
// taking in a real joiner.
#include <gtest/gtest.h>

#include "net_test_support.h"
#include "platform/net_socket.h"

using namespace net_test;

namespace {

// What each endpoint received, in order.
struct Received {
  const NetEndpoint* endpoint;
  std::vector<std::uint8_t> payload;
};
std::vector<Received> g_received;

void Record(const std::uint8_t* payload, std::uint32_t length) {
  g_received.push_back({g_currentEndpoint, std::vector<std::uint8_t>(payload, payload + length)});
}

void NoteLost() {}

// Two frames of this size leave 8 bytes of a fresh credit: the third send asks for credit and
// leaves less than a control frame's five bytes.
constexpr std::uint32_t kExhausting = 131068;

// After the first three, every size in turn: the largest message a grant must still let through,
// a middling one, and the exhausting one.
std::uint32_t SizeOf(int index) {
  if (index < 3) return kExhausting;
  if (index % 3 == 0) return NET_MAX_MESSAGE;
  if (index % 3 == 1) return 70001 + std::uint32_t(index);
  return kExhausting;
}

std::vector<std::uint8_t> MessageOf(int side, int index) {
  std::vector<std::uint8_t> m(SizeOf(index));
  for (std::size_t k = 0; k < m.size(); ++k)
    m[k] = std::uint8_t(k * 7 + std::size_t(index) * 31 + std::size_t(side) * 101);
  return m;
}

// A host's endpoint and a joined computer's endpoint of this program, in one process, talking
// over the loopback address.
class TwoEndpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    savedPresenter_ = g_combatPresenter;
    g_combatPresenter = &presenter_;
    g_isHost = 1;
    g_isClient = 0;
    const int port = FreePort();
    ASSERT_TRUE(OpenNetworkEndpoint(true, Loopback(), port, Record, NoteLost));
    // The joined computer's own record is opened beside the host's and kept apart from it.
    NetPlayer* hostOwn = g_netPlayers;
    g_netPlayers = nullptr;
    const bool joined = OpenNetworkEndpoint(false, Loopback(), port, Record, NoteLost);
    playerOwn_ = g_netPlayers;
    g_netPlayers = hostOwn;
    ASSERT_TRUE(joined);
    player_ = playerOwn_->endpoint;
    host_ = TakeAccepted();
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override {
    CloseAllConnections();
    delete playerOwn_;
    g_combatPresenter = savedPresenter_;
    g_isHost = 0;
  }
  // The host's side of the connection, taken from the handshake: the test speaks to it.
  static NetEndpoint* TakeAccepted() {
    for (int i = 0; i < 400; ++i) {
      TransportIdle();
      if (NetPlayer* p = g_pendingPlayers) {
        NetEndpoint* e = p->endpoint;
        e->admission = NetAdmission::kAnyone;
        ReleasePlayerNode(p);
        return e;
      }
      pf::NetWaitForActivity(5);
    }
    return nullptr;
  }

  RecordingPresenter presenter_;
  CombatPresenter* savedPresenter_ = nullptr;
  NetPlayer* playerOwn_ = nullptr;
  NetEndpoint* host_ = nullptr;
  NetEndpoint* player_ = nullptr;
};

TEST_F(TwoEndpoints, LargeMessagesBothWaysSurviveBothEndsRunningOutTogether) {
  constexpr int kMessages = 40;
  NetEndpoint* ends[2] = {host_, player_};
  int sent[2] = {0, 0};
  // Both ends spend their credit and ask for more before either reads anything.
  for (int side = 0; side < 2; ++side) {
    for (;;) {
      const std::vector<std::uint8_t> m = MessageOf(side, sent[side]);
      if (SendNetMessage(ends[side], m.data(), std::uint32_t(m.size())) != 0) break;
      ++sent[side];
    }
    ASSERT_EQ(sent[side], 2);
    ASSERT_EQ(ends[side]->creditRequested, 1);
  }
  int got[2] = {0, 0};  // messages each end received intact, in order
  bool intact = true;
  for (int pass = 0; pass < 6000 && (got[0] < kMessages || got[1] < kMessages); ++pass) {
    for (int side = 0; side < 2; ++side) {
      if (sent[side] == kMessages || ends[side]->creditRequested != 0) continue;
      const std::vector<std::uint8_t> m = MessageOf(side, sent[side]);
      if (SendNetMessage(ends[side], m.data(), std::uint32_t(m.size())) == 0) ++sent[side];
    }
    TransportIdle();
    for (const Received& r : g_received) {
      const int receiver = r.endpoint == host_ ? 0 : 1;
      if (r.payload != MessageOf(1 - receiver, got[receiver])) intact = false;
      ++got[receiver];
    }
    g_received.clear();
    if (!intact) break;
    pf::NetWaitForActivity(10);
  }
  EXPECT_TRUE(intact);
  EXPECT_EQ(got[0], kMessages);
  EXPECT_EQ(got[1], kMessages);
  EXPECT_TRUE(EndpointOpen(host_));
  EXPECT_TRUE(EndpointOpen(player_));
}

// The replies a message handler gives at once, when the peer has just cut the credit to less
// than a reply needs: the reply asks for credit and goes once the peer grants it, without the
// host waiting inside the handler, and the sender stays. Its peer grants every request at once.
TEST(RepliesFromHandlers, AReplyWithoutCreditGoesWhenTheCreditComes) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  g_netTimeout = 1;  // a reply that waits in vain is given up soon
  const struct Case {
    const char* what;
    std::vector<std::uint8_t> message;
    std::uint8_t reply;
    bool asHost;  // the peer speaks as this computer's host would
  } cases[] = {
      {"ping", {NET_MSG_PING, 0}, NET_MSG_PONG, true},
      {"identify", {NET_MSG_IDENTIFY, 0}, NET_MSG_JOIN_RECORD, true},
      {"a player's header", PlayerHeader(0), NET_MSG_ACK, false},
  };
  int pin = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawPeer peer(f.port);
    NetPlayer* player = f.Admit(peer, pin++, 1, "Cut");
    ASSERT_NE(player, nullptr);
    if (c.asHost) player->endpoint->admission = NetAdmission::kAnyone;
    std::vector<std::uint8_t> replies;
    const auto serve = [&] {
      peer.Pump(0);
      std::uint8_t tag;
      std::uint32_t value;
      std::vector<std::uint8_t> payload;
      while (peer.NextFrame(&tag, &value, &payload)) {
        if (tag == FRAME_CREDIT_REQUEST) peer.Send(Frame(FRAME_CREDIT, NET_BUFFER_SIZE));
        if (tag == FRAME_DATA && !payload.empty()) replies.push_back(payload[0]);
      }
    };
    serve();
    replies.clear();
    int waitSteps = 0;  // steps of a network wait: someone waiting inside the handler
    f.host.onWait = [&] {
      ++waitSteps;
      serve();
    };
    std::vector<std::uint8_t> bytes = Frame(FRAME_CREDIT, 8);
    const std::vector<std::uint8_t> message = DataFrame(c.message);
    bytes.insert(bytes.end(), message.begin(), message.end());
    peer.Send(bytes);
    for (int i = 0; i < 400 && std::count(replies.begin(), replies.end(), c.reply) == 0; ++i) {
      TransportIdle();
      serve();
      pf::NetWaitForActivity(5);
    }
    f.host.onWait = nullptr;
    EXPECT_EQ(std::count(replies.begin(), replies.end(), c.reply), 1);
    EXPECT_EQ(waitSteps, 0) << "the handler waited for the credit";
    EXPECT_TRUE(EndpointOpen(player->endpoint));
  }
}

// Silent connections, one sending garbage, then a real joiner: the joiner is asked and taken in
// at once, while the silent ones still wait for their own time to run out; the garbage one is
// closed alone; the host's loop runs on throughout and never waits for any of them.
TEST(HostUnderSilentConnections, ARealJoinerJoinsWhileSilentOnesWaitOutTheirTime) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  g_netTimeout = NET_TIMEOUT_MIN;
  int waitSteps = 0;  // steps of a network wait: the host blocking on someone
  f.host.onWait = [&waitSteps] { ++waitSteps; };
  std::string lineWhenAsked;
  f.host.onAsk = [&] { lineWhenAsked = f.presenter.line1; };

  constexpr int kSilent = 5;
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < kSilent; ++i) silent.push_back(std::make_unique<RawPeer>(f.port));
  RawPeer garbage(f.port);
  garbage.Send(std::vector<std::uint8_t>{FRAME_DATA, 0xff, 0xff, 0xff, 0xff, 1, 2, 3});
  RawPeer joiner(f.port);
  const std::vector<std::uint8_t> record = JoinBytes(4, 1, "Joiner");

  auto openSilent = [&] {
    int n = 0;
    for (auto& p : silent) n += p->Pump(0) ? 1 : 0;
    return n;
  };
  long passes = 0;
  long passesAtJoin = -1;
  int silentOpenAtJoin = -1;
  std::string lineAtJoin;
  // The orders loop's passes, bounded: about a minute at most on a loaded machine.
  for (int i = 0; i < 12000; ++i) {
    TransportIdle();
    ServePendingConnections();
    ProcessPendingJoin();
    joiner.Serve(record);
    ++passes;
    if (passesAtJoin < 0 && f.Players() == 1) {
      passesAtJoin = passes;
      silentOpenAtJoin = openSilent();
      lineAtJoin = f.presenter.line1;
    }
    if (passesAtJoin >= 0 && openSilent() == 0 && g_pendingPlayers == nullptr) break;
    pf::NetWaitForActivity(5);
  }
  ASSERT_EQ(f.Players(), 1) << "the joiner was taken in";
  EXPECT_STREQ(g_netPlayers->next->callSign, "Joiner");
  EXPECT_TRUE(joiner.Pump(0)) << "the joiner stays connected";
  EXPECT_EQ(silentOpenAtJoin, kSilent) << "the joiner did not wait for the silent ones' time";
  EXPECT_FALSE(garbage.Pump(0)) << "the garbage sender lost its connection";
  EXPECT_EQ(openSilent(), 0) << "every silent one was closed when its time ran out";
  EXPECT_EQ(g_pendingPlayers, nullptr);
  EXPECT_GT(passes, passesAtJoin) << "the loop ran on while the silent ones waited";
  EXPECT_EQ(waitSteps, 0) << "the host never waited for a connection";
  // "has joined" only once the umpire let the joiner in; the drops show their address.
  EXPECT_EQ(lineWhenAsked.find("has joined"), std::string::npos) << lineWhenAsked;
  EXPECT_EQ(lineAtJoin, "Joiner has joined the game.");
  EXPECT_EQ(f.presenter.line1.rfind("Unknown Player (127.0.0.1:", 0), 0u) << f.presenter.line1;
  EXPECT_NE(f.presenter.line1.find(") was disconnected."), std::string::npos);
}

// A joiner taken in at the head of a burst of silent connections, as a flood's retried
// connections come: the newcomers behind it wait in line instead of pushing it out before it
// could answer, and it is taken in.
TEST(HostUnderSilentConnections, AJoinerAheadOfABurstKeepsItsPlaceUntilItAnswers) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  static std::uint32_t now = 70000;  // the network clock stands still: no one's time runs out
  g_netClock = [] { return now; };
  RawPeer joiner(f.port);
  const std::vector<std::uint8_t> record = JoinBytes(4, 1, "Joiner");
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < NET_MAX_WAITING_JOINS; ++i)
    silent.push_back(std::make_unique<RawPeer>(f.port));
  for (int i = 0; i < 2000 && f.Players() == 0; ++i) {
    TransportIdle();
    ServePendingConnections();
    ProcessPendingJoin();
    joiner.Serve(record);
    pf::NetWaitForActivity(5);
  }
  g_netClock = pf::NetMilliseconds;
  ASSERT_EQ(f.Players(), 1) << "the joiner was taken in";
  EXPECT_TRUE(joiner.Pump(0));
  int open = 0;
  for (auto& p : silent) open += p->Pump(0) ? 1 : 0;
  EXPECT_EQ(open, NET_MAX_WAITING_JOINS) << "the one behind waited in line, not refused";
}

}  // namespace
