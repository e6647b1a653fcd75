// The transport against raw sockets on the loopback address: frame limits, the credit, split
// and wrapped frames, the connection requests, the address walk and a lost connection.
#include <gtest/gtest.h>

#include "net_test_support.h"
#include "network/join_handshake.h"
#include "platform/net_socket.h"

using namespace net_test;

namespace {

std::vector<std::vector<std::uint8_t>> g_delivered;
// What a test's handler does after recording a message, on the connection it came from.
std::function<void(NetEndpoint*)> g_afterDelivery;

void Record(const std::uint8_t* payload, std::uint32_t length) {
  g_delivered.emplace_back(payload, payload + length);
  if (g_afterDelivery) g_afterDelivery(g_currentEndpoint);
}

// A host whose messages are only recorded.
class Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    g_delivered.clear();
    savedPresenter_ = g_combatPresenter;
    g_combatPresenter = &presenter_;
    g_isHost = 1;
    g_isClient = 0;
    port_ = FreePort();
    ASSERT_TRUE(OpenNetworkEndpoint(true, Loopback(), port_, Record, NetConnectionLost));
  }
  void TearDown() override {
    g_afterDelivery = nullptr;
    CloseAllConnections();
    g_netClock = pf::NetMilliseconds;
    g_combatPresenter = savedPresenter_;
    g_isHost = 0;
  }
  template <typename Condition>
  bool IdleUntil(Condition condition) {
    for (int i = 0; i < 400; ++i) {
      TransportIdle();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  NetEndpoint* Accept() {
    EXPECT_TRUE(IdleUntil([] { return g_pendingPlayers != nullptr; }));
    NetEndpoint* e = g_pendingPlayers != nullptr ? g_pendingPlayers->endpoint : nullptr;
    // The test speaks to it directly: every message is taken.
    if (e != nullptr) e->admission = NetAdmission::kAnyone;
    if (e != nullptr) ReleasePlayerNode(g_pendingPlayers);
    return e;
  }
  // Reads frames from the peer until one of the tag comes (or a second passed).
  static bool ReadFrame(RawPeer& peer, std::uint8_t wanted, std::uint32_t* value,
                        std::vector<std::uint8_t>* payload) {
    std::uint8_t tag = 0;
    for (int i = 0; i < 200; ++i) {
      peer.Pump(5);
      while (peer.NextFrame(&tag, value, payload))
        if (tag == wanted) return true;
    }
    return false;
  }

  RecordingPresenter presenter_;
  CombatPresenter* savedPresenter_ = nullptr;
  int port_ = 0;
};

TEST_F(Transport, MessageSizesAtTheLimits) {
  RawPeer peer(port_);
  NetEndpoint* e = Accept();
  ASSERT_NE(e, nullptr);
  std::vector<std::uint8_t> big(NET_MAX_MESSAGE + 1, 7);
  EXPECT_EQ(SendNetMessage(e, big.data(), NET_MAX_MESSAGE + 1), NET_ERR_TOO_LONG);
  EXPECT_EQ(SendNetMessage(e, big.data(), 0), NET_ERR_EMPTY);
  EXPECT_EQ(SendNetMessage(nullptr, big.data(), 2), NET_ERR_NO_ENDPOINT);
  EXPECT_EQ(SendNetMessage(e, big.data(), NET_MAX_MESSAGE), 0);
  std::uint32_t value = 0;
  std::vector<std::uint8_t> payload;
  for (int i = 0; i < 400 && !ReadFrame(peer, FRAME_DATA, &value, &payload); ++i) TransportIdle();
  EXPECT_EQ(value, NET_MAX_MESSAGE);
  EXPECT_EQ(payload.size(), NET_MAX_MESSAGE);
}

TEST_F(Transport, CreditIsAskedForOnceAndReplacedByTheAnswer) {
  RawPeer peer(port_);
  NetEndpoint* e = Accept();
  ASSERT_NE(e, nullptr);
  std::vector<std::uint8_t> data(NET_MAX_MESSAGE, 1);
  // A fresh credit of 262154 takes one frame of 262144 (262149 bytes and 5 held back).
  ASSERT_EQ(SendNetMessage(e, data.data(), NET_MAX_MESSAGE), 0);
  EXPECT_EQ(SendNetMessage(e, data.data(), 1), NET_ERR_NO_ROOM);
  EXPECT_EQ(e->creditRequested, 1);
  EXPECT_EQ(SendNetMessage(e, data.data(), 1), NET_ERR_NO_ROOM);
  int requests = 0;
  std::uint8_t tag;
  std::uint32_t value;
  std::vector<std::uint8_t> payload;
  for (int i = 0; i < 100; ++i) {
    TransportIdle();
    peer.Pump(5);
    while (peer.NextFrame(&tag, &value, &payload))
      if (tag == FRAME_CREDIT_REQUEST) ++requests;
  }
  EXPECT_EQ(requests, 1);
  // The answer replaces the credit; a credit of 0 leaves the sender asking again, which it can
  // although the request itself does not fit the credit.
  peer.Send(Frame(FRAME_CREDIT, 1000));
  ASSERT_TRUE(IdleUntil([&] { return e->creditRequested == 0; }));
  EXPECT_EQ(SendNetMessage(e, data.data(), 100), 0);
  peer.Send(Frame(FRAME_CREDIT, 0));
  ASSERT_TRUE(IdleUntil([&] { return e->sendCredit == 0; }));
  EXPECT_EQ(SendNetMessage(e, data.data(), 1), NET_ERR_NO_ROOM);
  EXPECT_EQ(e->creditRequested, 1);
  EXPECT_TRUE(ReadFrame(peer, FRAME_CREDIT_REQUEST, &value, &payload));
}

TEST_F(Transport, ACreditRequestIsAnsweredWithTheFreeRing) {
  RawPeer peer(port_);
  NetEndpoint* e = Accept();
  ASSERT_NE(e, nullptr);
  peer.Send(Frame(FRAME_CREDIT_REQUEST, 0));
  std::uint32_t value = 0;
  std::vector<std::uint8_t> payload;
  for (int i = 0; i < 100 && !ReadFrame(peer, FRAME_CREDIT, &value, &payload); ++i)
    TransportIdle();
  EXPECT_EQ(value, std::uint32_t(NET_BUFFER_SIZE));
}

// An end whose own credit request spent what was left still answers the peer's request at once:
// two ends that ran out together would otherwise wait for each other.
TEST_F(Transport, ACreditRequestIsAnsweredWithoutCredit) {
  RawPeer peer(port_);
  NetEndpoint* e = Accept();
  ASSERT_NE(e, nullptr);
  // Eight bytes of credit are left: too few for a data frame, more than a control frame needs.
  std::vector<std::uint8_t> data(NET_MAX_MESSAGE, 1);
  ASSERT_EQ(SendNetMessage(e, data.data(), NET_MAX_MESSAGE - 3), 0);
  ASSERT_EQ(SendNetMessage(e, data.data(), 1), NET_ERR_NO_ROOM);
  peer.Send(Frame(FRAME_CREDIT_REQUEST, 0));
  std::uint32_t value = 0;
  std::vector<std::uint8_t> payload;
  bool answered = false;
  for (int i = 0; i < 100 && !answered; ++i) {
    TransportIdle();
    answered = ReadFrame(peer, FRAME_CREDIT, &value, &payload);
  }
  EXPECT_TRUE(answered);
  EXPECT_FALSE(e->creditAnswerOwed);
  EXPECT_EQ(e->sendCredit, 8) << "the request and the answer spent no credit";
}

TEST_F(Transport, ASplitFrameIsDeliveredOnceWhenComplete) {
  RawPeer peer(port_);
  ASSERT_NE(Accept(), nullptr);
  std::vector<std::uint8_t> message(1000);
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = std::uint8_t(i);
  message[0] = 200;  // an unknown type: the transport does not care
  const std::vector<std::uint8_t> frame = DataFrame(message);
  peer.Send(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 400));
  for (int i = 0; i < 20; ++i) {
    TransportIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(g_delivered.empty());
  peer.Send(std::vector<std::uint8_t>(frame.begin() + 400, frame.end()));
  ASSERT_TRUE(IdleUntil([] { return !g_delivered.empty(); }));
  for (int i = 0; i < 20; ++i) TransportIdle();
  ASSERT_EQ(g_delivered.size(), 1u);
  EXPECT_EQ(g_delivered[0], message);
}

TEST_F(Transport, DataThatWrapsTheRingArrivesInOrder) {
  RawPeer peer(port_);
  ASSERT_NE(Accept(), nullptr);
  std::vector<std::uint8_t> all;
  for (int m = 0; m < 5; ++m) {
    std::vector<std::uint8_t> message(150000, std::uint8_t(m + 1));
    message[1] = std::uint8_t(m);
    const std::vector<std::uint8_t> frame = DataFrame(message);
    all.insert(all.end(), frame.begin(), frame.end());
  }
  std::thread writer([&] { peer.Send(all); });
  const bool done = IdleUntil([] { return g_delivered.size() == 5; });
  writer.join();
  ASSERT_TRUE(done);
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(g_delivered[m].size(), 150000u);
    EXPECT_EQ(g_delivered[m][1], m);
    EXPECT_EQ(g_delivered[m][149999], m + 1);
  }
}

// Each accepted connection waits for its own handshake, up to a bound. A further one waits in
// line while the waiting ones still have time to answer, then takes the place of the one that
// waited longest without identifying itself; it is refused only when every waiting one has. The
// status line says where a dropped connection came from.
TEST_F(Transport, ConnectionsWaitSideBySideUpToTheBound) {
  static std::uint32_t now = 50000;
  g_netClock = [] { return now; };
  auto waiting = [] {
    std::vector<NetEndpoint*> endpoints;
    for (NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next)
      endpoints.push_back(p->endpoint);
    return endpoints;
  };
  std::vector<std::unique_ptr<RawPeer>> peers;
  auto closed = [&] {
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < peers.size(); ++i)
      if (!peers[i]->Pump(0)) which.push_back(i);
    return which;
  };
  for (int i = 0; i < NET_MAX_WAITING_JOINS; ++i) {
    peers.push_back(std::make_unique<RawPeer>(port_));
    ASSERT_TRUE(IdleUntil([&] { return waiting().size() == peers.size(); }));
  }
  ServePendingConnections();  // each is asked who it is
  for (int i = 0; i < 3; ++i) peers.push_back(std::make_unique<RawPeer>(port_));
  now += 999;
  for (int i = 0; i < 50; ++i) {
    TransportIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(closed().empty()) << "nobody was pushed out before its time to answer";
  EXPECT_EQ(waiting().size(), std::size_t(NET_MAX_WAITING_JOINS));
  now += 1;
  ASSERT_TRUE(IdleUntil([&] { return closed().size() == 3; }));
  EXPECT_EQ(closed(), (std::vector<std::size_t>{0, 1, 2})) << "the longest waiting made room";
  EXPECT_EQ(waiting().size(), std::size_t(NET_MAX_WAITING_JOINS));
  EXPECT_EQ(presenter_.line1.rfind("Unknown Player (127.0.0.1:", 0), 0u) << presenter_.line1;
  EXPECT_NE(presenter_.line1.find(") was disconnected."), std::string::npos) << presenter_.line1;
  // Once every waiting one has identified itself, a further connection is refused.
  const std::vector<NetEndpoint*> before = waiting();
  for (NetPlayer* p = g_pendingPlayers; p != nullptr; p = p->next) p->joinRecordArrived = 1;
  RawPeer refused(port_);
  ASSERT_TRUE(IdleUntil([&] { return !refused.Pump(1); }));
  EXPECT_EQ(waiting(), before);
}

TEST(LocalAddresses, WalkOnePastTheLastThenStartAgain) {
  static const std::uint32_t kA = PackIPv4(10, 0, 0, 5);
  static const std::uint32_t kB = PackIPv4(192, 168, 1, 9);
  g_localAddressSource = [](std::size_t i) -> std::uint32_t {
    return i == 0 ? kA : i == 1 ? kB : 0;
  };
  EXPECT_EQ(GetNextLocalIPv4(), kA);
  EXPECT_EQ(GetNextLocalIPv4(), kB);
  EXPECT_EQ(GetNextLocalIPv4(), 0u);
  EXPECT_EQ(GetNextLocalIPv4(), kA);
  while (GetNextLocalIPv4() != 0) {
  }
  g_localAddressSource = nullptr;
  std::uint8_t a, b, c, d;
  UnpackIPv4(kB, &a, &b, &c, &d);
  EXPECT_EQ(a, 192);
  EXPECT_EQ(d, 9);
}

TEST(LocalAddresses, TheRealListEndsWithTheLoopback) {
  std::vector<std::uint32_t> seen;
  for (std::uint32_t a = GetNextLocalIPv4(); a != 0; a = GetNextLocalIPv4()) seen.push_back(a);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back() & 0xff, 127u);
}

// Connections come and go all game long. A closed one's record outlives it for whoever still
// holds it (a wait, a handler), while the passes go on serving every open one: one closed by its
// own handler inside a nested pass, one closed for garbage, one whose peer went away.
TEST_F(Transport, ClosedConnectionsStayReadableWhileTheOpenOnesAreServed) {
  std::vector<NetEndpoint*> closedOnes;
  g_afterDelivery = [&](NetEndpoint* from) {
    if (g_delivered.back()[0] != 201) return;
    CloseConnection(nullptr, from);
    closedOnes.push_back(from);
    for (int i = 0; i < 3; ++i) TransportIdle();  // as a wait inside the handler would
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    g_delivered.clear();
    RawPeer closesItself(port_);
    NetEndpoint* const first = Accept();
    RawPeer talker(port_);
    NetEndpoint* const second = Accept();
    RawPeer garbage(port_);
    NetEndpoint* const third = Accept();
    RawPeer leaver(port_);
    NetEndpoint* const fourth = Accept();
    ASSERT_TRUE(first && second && third && fourth);
    leaver.Close();
    garbage.Send({FRAME_DATA, 0, 0, 0, 0});
    closesItself.Send(DataFrame({201, std::uint8_t(round)}));
    talker.Send(DataFrame({202, std::uint8_t(round)}));
    ASSERT_TRUE(IdleUntil([&] {
      return g_delivered.size() == 2 && !EndpointOpen(third) && !EndpointOpen(fourth);
    }));
    for (int i = 0; i < 5; ++i) TransportIdle();
    EXPECT_EQ(g_delivered,
              (std::vector<std::vector<std::uint8_t>>{{201, std::uint8_t(round)},
                                                      {202, std::uint8_t(round)}}));
    EXPECT_FALSE(EndpointOpen(first));
    EXPECT_TRUE(EndpointOpen(second));
    closedOnes.insert(closedOnes.end(), {third, fourth});
    CloseConnection(nullptr, second);
    closedOnes.push_back(second);
  }
  // Every record closed along the way still reads as closed, empty and out of every wait.
  for (const NetEndpoint* e : closedOnes) {
    EXPECT_FALSE(EndpointOpen(e));
    EXPECT_EQ(e->parseUsed + e->sendUsed, 0u);
    EXPECT_FALSE(AwaitedNow(e));
  }
}

// The program's loop lets a closed connection's record go only once nothing may look at it:
// not while a player record (a released one too), the record being identified, the stored
// message or a wait holds it, nor from inside an idle pass.
TEST_F(Transport, AClosedConnectionsRecordGoesOnlyWhenNothingHoldsIt) {
  enum Holder { kNothing, kReleasedRecord, kIdentified, kStoredMessage, kWait, kIdlePass };
  for (Holder holder :
       {kNothing, kReleasedRecord, kIdentified, kStoredMessage, kWait, kIdlePass}) {
    SCOPED_TRACE(holder);
    g_delivered.clear();
    FreePlayerNodePool();
    ReleaseClosedEndpoints();
    ASSERT_EQ(ClosedEndpointRecords(), 0u);
    RawPeer peer(port_);
    NetEndpoint* const e = Accept();  // its record goes to the released ones
    ASSERT_NE(e, nullptr);
    if (holder == kIdlePass) {
      RawPeer other(port_);
      ASSERT_NE(Accept(), nullptr);
      FreePlayerNodePool();
      CloseConnection(nullptr, e);
      g_afterDelivery = [](NetEndpoint*) { ReleaseClosedEndpoints(); };
      other.Send(DataFrame({202, 1}));
      ASSERT_TRUE(IdleUntil([] { return !g_delivered.empty(); }));
      g_afterDelivery = nullptr;
      EXPECT_EQ(ClosedEndpointRecords(), 1u);
      EXPECT_FALSE(EndpointOpen(e));
      continue;
    }
    if (holder != kReleasedRecord) FreePlayerNodePool();
    NetPlayer identified{};
    identified.endpoint = e;
    if (holder == kIdentified) g_joiningPlayer = &identified;
    if (holder == kStoredMessage) g_deferredEndpoint = e;
    if (holder == kWait) ++g_netWaitsRunning;
    CloseConnection(nullptr, e);
    if (holder == kIdentified) identified.endpoint = e;  // the handshake still holds it
    for (int i = 0; i < 3; ++i) TransportIdle();
    ReleaseClosedEndpoints();
    EXPECT_EQ(ClosedEndpointRecords(), holder == kNothing ? 0u : 1u);
    if (holder != kNothing) EXPECT_FALSE(EndpointOpen(e));
    // Once it is let go, the next pass of the loop frees it.
    FreePlayerNodePool();
    if (holder == kIdentified) g_joiningPlayer = nullptr;
    if (holder == kStoredMessage) g_deferredEndpoint = nullptr;
    if (holder == kWait) --g_netWaitsRunning;
    ReleaseClosedEndpoints();
    EXPECT_EQ(ClosedEndpointRecords(), 0u);
  }
}

TEST_F(Transport, ConnectingToNobodyFails) {
  CloseAllConnections();
  g_isClient = 1;
  EXPECT_FALSE(OpenNetworkEndpoint(false, Loopback(), FreePort(), Record, NetConnectionLost));
  EXPECT_EQ(g_netPlayers, nullptr);
  g_isClient = 0;
}

}  // namespace
