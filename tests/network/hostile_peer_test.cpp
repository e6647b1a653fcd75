// A host against peers that break the protocol: only the offending connection closes; the host
// runs on, a good player it pings still answers, and its list is unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "net_test_support.h"
#include "network/net_blocks.h"

using namespace net_test;

namespace {

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = std::make_unique<HostFixture>();
    ASSERT_TRUE(fixture_->opened);
    good_ = std::make_unique<RawPeer>(fixture_->port);
    goodPlayer_ = fixture_->Admit(*good_, 3, 1, "Good");
    ASSERT_NE(goodPlayer_, nullptr);
    ASSERT_EQ(fixture_->Players(), 1);
  }
  void TearDown() override {
    good_.reset();
    fixture_.reset();
  }
  // The good player is still listed, unchanged, and answers a ping.
  void ExpectHostUnharmed(int players = 1) {
    ASSERT_EQ(fixture_->Players(), players);
    EXPECT_EQ(g_netPlayers->next, goodPlayer_);
    EXPECT_EQ(goodPlayer_->pin, 3);
    fixture_->host.onWait = [this] { good_->Serve(); };
    EXPECT_TRUE(PingPlayer(goodPlayer_->endpoint));
    fixture_->host.onWait = nullptr;
  }
  // A raw peer waiting as a pending record sends bytes; true when the host closed it.
  bool PendingPeerClosedAfter(const std::vector<std::uint8_t>& bytes) {
    RawPeer peer(fixture_->port);
    fixture_->AcceptPending();
    peer.Send(bytes);
    return fixture_->IdleUntil([&] { return !peer.Pump(); });
  }

  std::unique_ptr<HostFixture> fixture_;
  std::unique_ptr<RawPeer> good_;
  NetPlayer* goodPlayer_ = nullptr;
};

TEST_F(HostilePeer, BadFramesCloseAPendingConnection) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      Frame(FRAME_DATA, 0),
      Frame(FRAME_DATA, NET_MAX_MESSAGE + 1),
      Frame(FRAME_DATA, 0xffffffffu),
      Frame(FRAME_CREDIT, NET_BUFFER_SIZE + 1),
      // Asking for data, pausing, preferences and a role before being admitted.
      Short(NET_MSG_REQUEST_UNITS),
      Short(NET_MSG_PAUSE),
      DataFrame(std::vector<std::uint8_t>(NET_PREFS_SIZE, NET_MSG_PREFS_CHANGED)),
      DataFrame(JoinBytes(5, 1, "Sly", NET_MSG_ROLE_ASSIGNMENT)),
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(PendingPeerClosedAfter(cases[i])) << "case " << i;
  ExpectHostUnharmed();
}

// A newcomer that talks while the umpire decides on it: what a player sends is dropped unread
// and the newcomer is let in; a request for the host's data, a message only the host sends or a
// malformed one still closes its connection and the join is refused.
TEST_F(HostilePeer, WhileTheUmpireDecidesANewcomerMayTalkButNotAsk) {
  std::vector<std::uint8_t> chat(NET_TEXT_SIZE, 0);
  chat[0] = NET_MSG_CHAT;
  std::strcpy(reinterpret_cast<char*>(chat.data() + 8), "Joe: hello");
  std::vector<std::uint8_t> sound(NET_TEXT_SIZE, 0);
  sound[0] = NET_MSG_PLAY_SOUND;
  std::strcpy(reinterpret_cast<char*>(sound.data() + 8), "horn.wav");
  const struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool joins;
  } cases[] = {
      {"a chat", DataFrame(chat), true},
      {"a sound", DataFrame(sound), true},
      {"orders done", Short(NET_MSG_ORDERS_DONE), true},
      {"a request for the host's units", Short(NET_MSG_REQUEST_UNITS), false},
      {"a pause", Short(NET_MSG_PAUSE), false},
      {"a chat without its NUL", DataFrame(std::vector<std::uint8_t>(264, NET_MSG_CHAT)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawPeer joe(fixture_->port);
    NetEndpoint* endpoint = fixture_->AcceptPending();
    ASSERT_NE(endpoint, nullptr);
    const std::vector<std::uint8_t> record = JoinBytes(20, 2, "Joe");
    fixture_->host.onWait = [&] { joe.Serve(record); };
    ASSERT_TRUE(fixture_->IdleUntil([endpoint] {
      ServePendingConnections();
      const NetPlayer* p = FindConnection(endpoint);
      return p != nullptr && p->joinRecordArrived != 0;
    }));
    // In the accept dialog: the newcomer speaks, and the dialog's loop runs on meanwhile.
    fixture_->host.onAsk = [&] {
      joe.Send(c.bytes);
      fixture_->IdleFor(30);
    };
    ProcessPendingJoin();
    fixture_->host.onAsk = nullptr;
    fixture_->host.onWait = nullptr;
    EXPECT_EQ(fixture_->Players(), c.joins ? 2 : 1);
    EXPECT_EQ(fixture_->presenter.line1,
              std::string("Joe") + (c.joins ? " has joined the game." : " was disconnected."));
    EXPECT_EQ(g_pendingMessageType, 0) << "nothing was kept to act on";
    for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
      if (p != goodPlayer_) DisconnectPlayer(p, 0);
    ExpectHostUnharmed();
  }
}

// A newcomer that talks before the host has asked who it is, or before its answer: what a player
// sends is dropped unread and the newcomer is asked (again) and let in; a request for the host's
// data, a message only the host sends or a malformed one closes its connection.
TEST_F(HostilePeer, BeforeItHasSaidWhoItIsANewcomerMayTalkButNotAsk) {
  std::vector<std::uint8_t> chat(NET_TEXT_SIZE, 0);
  chat[0] = NET_MSG_CHAT;
  std::strcpy(reinterpret_cast<char*>(chat.data() + 8), "Joe: back again");
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(BuildBlockMessage(NET_BLOCK_UNITS, 2, 1, {}, &block));
  const struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool joins;
  } cases[] = {
      {"a chat", DataFrame(chat), true},
      {"orders done", Short(NET_MSG_ORDERS_DONE), true},
      {"an acknowledgement", Short(NET_MSG_ACK), true},
      {"a data block", DataFrame(block), true},
      {"a request for the host's header", Short(NET_MSG_REQUEST_HEADER), false},
      {"a pause", Short(NET_MSG_PAUSE), false},
      {"orders done of the wrong size", DataFrame({NET_MSG_ORDERS_DONE, 0, 0}), false},
  };
  for (const bool asked : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (asked ? ", asked" : ", not yet asked"));
      fixture_->presenter.line1.clear();
      RawPeer joe(fixture_->port);
      NetEndpoint* endpoint = fixture_->AcceptPending();
      ASSERT_NE(endpoint, nullptr);
      // Asked or not, it has not answered yet when it speaks.
      if (asked) ServePendingConnections();
      joe.Send(c.bytes);
      fixture_->IdleFor(30);
      EXPECT_FALSE(ReplyKept(endpoint, NetReply::kAck)) << "nothing was read";
      const std::vector<std::uint8_t> record = JoinBytes(20, 2, "Joe");
      fixture_->host.onWait = [&] { joe.Serve(record); };
      fixture_->IdleUntil([endpoint] {
        ServePendingConnections();
        const NetPlayer* p = FindConnection(endpoint);
        return p == nullptr || p->joinRecordArrived != 0;
      });
      ProcessPendingJoin();
      fixture_->host.onWait = nullptr;
      EXPECT_EQ(fixture_->Players(), c.joins ? 2 : 1);
      if (c.joins) {
        EXPECT_EQ(fixture_->presenter.line1, "Joe has joined the game.");
      } else {
        EXPECT_EQ(fixture_->presenter.line1.rfind("Unknown Player (127.0.0.1:", 0), 0u)
            << fixture_->presenter.line1;
      }
      EXPECT_EQ(g_pendingMessageType, 0) << "nothing was kept to act on";
      for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
        if (p != goodPlayer_) DisconnectPlayer(p, 0);
      fixture_->IdleFor(10);
    }
  }
  ExpectHostUnharmed();
}

TEST_F(HostilePeer, GarbageClosesOnlyItsConnection) {
  std::vector<std::uint8_t> garbage(4096);
  std::uint32_t seed = 12345;
  for (auto& b : garbage) {
    seed = seed * 1664525u + 1013904223u;
    b = std::uint8_t(seed >> 24);
  }
  garbage[0] = FRAME_DATA;  // a frame head with an impossible length
  EXPECT_TRUE(PendingPeerClosedAfter(garbage));
  ExpectHostUnharmed();
}

TEST_F(HostilePeer, AnAdmittedPlayerSendingWhatOnlyTheHostSendsIsDisconnected) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      Short(NET_MSG_PAUSE),                       // host only
      Short(NET_MSG_ALL_COMBAT_DONE),             // host only
      DataFrame({NET_MSG_ORDERS_DONE, 0, 0}),     // a short message of the wrong size
      DataFrame(std::vector<std::uint8_t>(264, NET_MSG_CHAT)),  // a chat without its NUL
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    RawPeer bad(fixture_->port);
    NetPlayer* player = fixture_->Admit(bad, 7, 2, "Bad");
    ASSERT_NE(player, nullptr) << "case " << i;
    ASSERT_EQ(fixture_->Players(), 2);
    bad.Send(cases[i]);
    EXPECT_TRUE(fixture_->IdleUntil([&] { return !bad.Pump(); })) << "case " << i;
    EXPECT_EQ(g_pendingMessageType, 0);
    ExpectHostUnharmed();
  }
}

TEST_F(HostilePeer, FloodsAndEarlyClosesLeaveTheHostRunning) {
  {
    // Ten thousand pings in one write from a player: pings are the host's to send.
    RawPeer flooder(fixture_->port);
    ASSERT_NE(fixture_->Admit(flooder, 9, 3, "Flood"), nullptr);
    std::vector<std::uint8_t> pings;
    for (int i = 0; i < 10000; ++i) {
      const auto f = Short(NET_MSG_PING);
      pings.insert(pings.end(), f.begin(), f.end());
    }
    flooder.Send(pings);
    EXPECT_TRUE(fixture_->IdleUntil([&] { return !flooder.Pump(); }));
  }
  ExpectHostUnharmed();
  {
    // A mebibyte of orders-done messages without any credit asked for, then gone.
    RawPeer pusher(fixture_->port);
    ASSERT_NE(fixture_->Admit(pusher, 10, 3, "Push"), nullptr);
    std::vector<std::uint8_t> flood;
    while (flood.size() < (1u << 20)) {
      const auto f = Short(NET_MSG_ORDERS_DONE);
      flood.insert(flood.end(), f.begin(), f.end());
    }
    std::thread writer([&] { pusher.Send(flood); });
    fixture_->IdleFor(50);
    writer.join();
    pusher.Close();
    EXPECT_TRUE(fixture_->IdleUntil([&] { return fixture_->Players() == 1; }));
  }
  ExpectHostUnharmed();
  {
    // Fifty connections at once, some closing mid-frame or before their join record.
    std::vector<std::unique_ptr<RawPeer>> crowd;
    for (int i = 0; i < 50; ++i) crowd.push_back(std::make_unique<RawPeer>(fixture_->port, false));
    fixture_->IdleFor(20);
    for (int i = 0; i < 50; ++i) {
      if (i % 3 == 0) crowd[i]->Send(std::vector<std::uint8_t>{FRAME_DATA, 0, 0, 1, 0, 71});
      if (i % 2 == 0) crowd[i]->Close();
    }
    // Each waiting one is asked who it is and dropped when its time runs out.
    fixture_->host.accept = 0;
    for (int i = 0; i < 5000 && (i < 50 || g_pendingPlayers != nullptr); ++i) {
      fixture_->IdleFor(1);
      ServePendingConnections();
      ProcessPendingJoin();
    }
    EXPECT_EQ(g_pendingPlayers, nullptr);
    crowd.clear();
    fixture_->IdleFor(50);
  }
  ExpectHostUnharmed();
}

TEST_F(HostilePeer, APeerThatNeverReadsOnlyFillsItsOwnWindow) {
  RawPeer sleeper(fixture_->port);
  NetPlayer* player = fixture_->Admit(sleeper, 12, 4, "Zzz");
  ASSERT_NE(player, nullptr);
  std::vector<std::uint8_t> chunk(60000, NET_MSG_ACK);
  int refused = 0;
  for (int i = 0; i < 20 && refused == 0; ++i)
    if (SendNetMessage(player->endpoint, chunk.data(), std::uint32_t(chunk.size())) != 0)
      ++refused;
  EXPECT_EQ(refused, 1);
  ExpectHostUnharmed(2);
}

// Newcomers that say who they are and then give the host no room to send: each is refused at
// once, before the umpire is asked about it, and the host never waits on any of them; the good
// player is unharmed.
TEST_F(HostilePeer, NewcomersThatWithholdCreditAreRefusedWithoutHoldingTheHost) {
  std::vector<std::unique_ptr<RawPeer>> crowd;
  std::vector<NetEndpoint*> endpoints;
  for (int i = 0; i < 3; ++i) {
    crowd.push_back(std::make_unique<RawPeer>(fixture_->port));
    endpoints.push_back(fixture_->AcceptPending());
    ASSERT_NE(endpoints.back(), nullptr);
  }
  std::vector<bool> answered(crowd.size(), false);
  ASSERT_TRUE(fixture_->IdleUntil([&] {
    ServePendingConnections();
    for (std::size_t i = 0; i < crowd.size(); ++i) {
      crowd[i]->Serve();
      const auto& got = crowd[i]->received;
      if (answered[i] || std::find(got.begin(), got.end(), NET_MSG_IDENTIFY) == got.end())
        continue;
      answered[i] = true;
      // No credit, then the answer: the host has no room for its own record.
      std::vector<std::uint8_t> bytes = Frame(FRAME_CREDIT, 0);
      const auto record = DataFrame(JoinBytes(int(21 + i), 2, "Tight"));
      bytes.insert(bytes.end(), record.begin(), record.end());
      crowd[i]->Send(bytes);
    }
    return std::all_of(endpoints.begin(), endpoints.end(), [](NetEndpoint* e) {
      const NetPlayer* p = FindConnection(e);
      return p != nullptr && p->joinRecordArrived != 0 && e->sendCredit == 0;
    });
  }));
  int waitSteps = 0;
  const std::size_t asked = fixture_->host.asked.size();
  fixture_->host.onWait = [&] { ++waitSteps; };
  for (std::size_t i = 0; i < crowd.size(); ++i) ProcessPendingJoin();
  fixture_->host.onWait = nullptr;
  EXPECT_EQ(waitSteps, 0) << "the host waited on a newcomer";
  EXPECT_EQ(fixture_->host.asked.size(), asked) << "the umpire was asked";
  EXPECT_EQ(g_pendingPlayers, nullptr);
  EXPECT_EQ(g_joiningPlayer, nullptr);
  for (auto& peer : crowd) EXPECT_TRUE(fixture_->IdleUntil([&] { return !peer->Pump(); }));
  ExpectHostUnharmed();
}

TEST_F(HostilePeer, ClosingBeforeTheJoinRecordDropsOnlyThatConnection) {
  RawPeer quitter(fixture_->port);
  fixture_->AcceptPending();
  ServePendingConnections();
  quitter.Close();
  EXPECT_TRUE(fixture_->IdleUntil([] {
    ServePendingConnections();
    ProcessPendingJoin();
    return g_pendingPlayers == nullptr;
  }));
  EXPECT_EQ(g_joiningPlayer, nullptr);
  // The umpire sees where the connection came from, not an empty name.
  EXPECT_EQ(fixture_->presenter.line1.rfind("Unknown Player (127.0.0.1:", 0), 0u)
      << fixture_->presenter.line1;
  fixture_->IdleFor(50);
  ExpectHostUnharmed();
}

}  // namespace
