// Peers that ask out of turn, answer for another or stall, over real sockets with raw players
// that speak the wire format: each costs only itself. A player pulls the host's data only while
// the host awaits its pull, and another's messages handled meanwhile do not age that pull; the
// host takes a header or a block only from the player it pulls from; a chat that comes while the
// host forwards another is kept, and a recipient that takes nothing within the time-out loses its
// connection; the umpire's cancel ends the update whatever the host handles when it is given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "net_test_support.h"
#include "network/net_blocks.h"
#include "network/net_chat.h"
#include "network/net_exchange.h"
#include "network/net_waits.h"
#include "network/situation_lists.h"
#include "network/unit_mirror.h"
#include "orders/unit_operations.h"
#include "platform/files.h"
#include "platform/net_socket.h"
#include "toolbox/texts.h"

using namespace net_test;

namespace {

bool BlockType(std::uint8_t type) {
  return type == NET_MSG_UNITS_BLOCK || type == NET_MSG_AIR_BLOCK ||
         type == NET_MSG_ARTILLERY_BLOCK || type == NET_MSG_TRPS_BLOCK ||
         type == NET_MSG_MISSILES_BLOCK || type == NET_MSG_MAP_OBJECTS_BLOCK;
}

// A raw player that pulls the host's situation as a joined computer does: the header, each list
// the header announces, the map objects, then its pull-done; everything acknowledged unless it
// is told to stall. It may hold its first request for some of the host's wait steps.
struct PullingPeer {
  explicit PullingPeer(RawPeer& p) : peer(p) {}
  RawPeer& peer;
  bool acknowledges = true;
  int holdSteps = 0;
  std::vector<std::uint8_t> types;  // what it received, in order
  bool fetched = false;
  int fetches = 0;
  bool asked = false;
  bool pulled = false;  // it sent its pull-done
  // Its wait for what it asked last has ended (its seat shows the failed pull): it takes nothing
  // more until the host asks it to pull again.
  bool gaveUp = false;
  int servedAfterGivingUp = 0;  // headers and blocks that came for a request it gave up
  std::vector<std::uint8_t> requests;
  std::function<void(std::uint8_t)> onMessage;  // called with each type received
  // Each answer (an acknowledgement, a request) goes this many of the host's wait steps late.
  int paceSteps = 0;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> due;
  // It asks for the header twice at once, at once, and goes no further than the header (a
  // hostile player's way to have a request of its own wait).
  bool asksTwice = false;

  void Send(const std::vector<std::uint8_t>& bytes) {
    if (paceSteps == 0) {
      peer.Send(bytes);
    } else {
      due.emplace_back(paceSteps, bytes);
    }
  }
  void Ask(std::uint8_t type) { Send(Short(type)); }
  // Takes what has come (waiting up to ms for it) and answers.
  void Serve(int ms = 0) {
    // What is due goes in its order, one answer at a time.
    if (!due.empty() && due.front().first-- <= 0) {
      peer.Send(due.front().second);
      due.erase(due.begin());
    }
    peer.ForEachMessage(
        [&](const std::vector<std::uint8_t>& payload) {
          const std::uint8_t type = payload[0];
          types.push_back(type);
          if (onMessage) onMessage(type);
          if (type == NET_MSG_FETCH_SITUATION) {
            // Each ask starts a pull anew, as a seat's does.
            fetched = true;
            ++fetches;
            asked = pulled = gaveUp = false;
            requests.clear();
          }
          if (gaveUp && (type == NET_MSG_HEADER || BlockType(type))) ++servedAfterGivingUp;
          if (!acknowledges || gaveUp) return;
          if (type == NET_MSG_HEADER) {
            Send(Short(NET_MSG_ACK));
            if (asksTwice) return;  // it holds the host by its asking alone
            SituationHeader h{};
            DecodeSituationHeader(payload.data(), payload.size(), &h);
            const struct {
              std::uint16_t bit;
              std::uint8_t request;
            } lists[] = {{SECTION_UNITS, NET_MSG_REQUEST_UNITS},
                         {SECTION_ARTILLERY, NET_MSG_REQUEST_ARTILLERY},
                         {SECTION_AIR, NET_MSG_REQUEST_AIR},
                         {SECTION_TRPS, NET_MSG_REQUEST_TRPS},
                         {SECTION_MISSILES, NET_MSG_REQUEST_MISSILES}};
            for (const auto& l : lists)
              if (h.sectionFlags & l.bit) requests.push_back(l.request);
            requests.push_back(NET_MSG_REQUEST_MAP_OBJECTS);
            AskNext();
          } else if (BlockType(type)) {
            Send(Short(NET_MSG_ACK));
            const bool perForce = type == NET_MSG_UNITS_BLOCK || type == NET_MSG_AIR_BLOCK ||
                                  type == NET_MSG_ARTILLERY_BLOCK;
            if (perForce && payload[3] != 1) return;
            if (type == NET_MSG_MAP_OBJECTS_BLOCK) {
              Ask(NET_MSG_SITUATION_PULL_DONE);
              pulled = true;
            } else {
              AskNext();
            }
          }
        },
        ms);
    if (fetched && !asked && holdSteps-- <= 0) {
      asked = true;
      if (asksTwice) {
        std::vector<std::uint8_t> ask = Short(NET_MSG_REQUEST_HEADER);
        ask.insert(ask.end(), ask.begin(), ask.end());
        peer.Send(ask);
      } else {
        Ask(NET_MSG_REQUEST_HEADER);
      }
    }
  }
  void AskNext() {
    if (requests.empty()) return;
    Ask(requests.front());
    requests.erase(requests.begin());
  }
  // The host's done came after this player's pull was complete (the done is the last thing the
  // host sends: it is awaited here).
  bool DoneAfterItsPull() {
    for (int i = 0; i < 20 && std::find(types.begin(), types.end(),
                                        NET_MSG_SITUATION_UPDATE_DONE) == types.end();
         ++i)
      Serve(10);
    const auto done = std::find(types.begin(), types.end(), NET_MSG_SITUATION_UPDATE_DONE);
    const auto objects = std::find(types.begin(), types.end(), NET_MSG_MAP_OBJECTS_BLOCK);
    return pulled && done != types.end() && objects < done;
  }
};

class ChatPresenter : public RecordingPresenter {
 public:
  void SetMessageLines(int kind, int base1, int offset1, int base2, int offset2, const char* text1,
                       const char* text2) override {
    RecordingPresenter::SetMessageLines(kind, base1, offset1, base2, offset2, text1, text2);
    const std::string tail = " was disconnected.";
    if (line1.size() > tail.size() &&
        line1.compare(line1.size() - tail.size(), tail.size(), tail) == 0)
      disconnected.push_back(line1);
  }
  std::vector<std::string> disconnected;  // the players the status line said were dropped
  void ShowTimedAlert(int textId, int, int) override {
    alertTexts.push_back(LoadTextString(textId));
  }
  std::vector<std::string> alertTexts;
  void ShowCommsWindow(const char* received) override {
    if (received != nullptr) opened.push_back(received);
    if (onShow) onShow();
  }
  std::vector<std::string> opened;
  std::function<void()> onShow;  // the time a chat takes to show
  // A sound plays for three polls, each taking the time given.
  bool StartSoundFile(const char*) override {
    soundPolls = 0;
    return true;
  }
  bool SoundStillPlaying() override {
    if (onSoundPoll) onSoundPoll();
    return ++soundPolls <= 3;
  }
  int soundPolls = 0;
  std::function<void()> onSoundPoll;
};

std::vector<std::uint8_t> ChatFrame(int pin, const char* text) {
  std::vector<std::uint8_t> record(CHAT_RECORD_SIZE, 0);
  FillChatRecord(record.data(), NET_MSG_CHAT, pin, CHAT_TO_ALL, text);
  return DataFrame(record);
}

// The chat texts that reached the peer since the last call.
std::vector<std::string> ChatsOf(RawPeer& peer) {
  std::vector<std::string> texts;
  peer.ForEachMessage(
      [&](const std::vector<std::uint8_t>& payload) {
        if (payload[0] == NET_MSG_CHAT && payload.size() == CHAT_RECORD_SIZE)
          texts.emplace_back(reinterpret_cast<const char*>(payload.data() + 8));
      },
      20);
  return texts;
}

// A block of one record of the kind as the player of PIN 1 and force 1 sends it; its unit is
// unit 7, facing as given.
std::vector<std::uint8_t> BlockOfPin1(int kind, int facing = 0) {
  std::vector<std::uint8_t> raw;
  int force = 1;
  if (kind == NET_BLOCK_UNITS) {
    UnitRecord u{};
    u.force = 1;
    u.pin = u.originPin = 1;
    u.unitId = 7;
    u.facing = std::uint8_t(facing);
    u.elements = 1;
    raw.resize(UNIT_RECORD_SIZE);
    EncodeUnitRecord(u, raw.data());
  } else if (kind == NET_BLOCK_ARTILLERY) {
    ArtilleryRecord r{};
    r.force = 1;
    r.pin = 1;
    raw.resize(ARTILLERY_RECORD_SIZE);
    EncodeArtilleryRecord(r, raw.data());
  } else if (kind == NET_BLOCK_AIR) {
    AirSortieRecord a{};
    a.force = 1;
    a.pin = 1;
    raw.resize(AIR_SORTIE_RECORD_SIZE);
    EncodeAirSortieRecord(a, raw.data());
  } else if (kind == NET_BLOCK_TRPS) {
    force = 0;
    TrpRecord t{};
    t.pin = 1;
    raw.resize(TRP_RECORD_SIZE);
    EncodeTrpRecord(t, raw.data());
  } else {
    force = 0;
    MissileInFlight m{};
    m.pin = 1;
    raw.resize(MISSILE_IN_FLIGHT_SIZE);
    EncodeMissileInFlight(m, raw.data());
  }
  std::vector<std::uint8_t> message;
  EXPECT_TRUE(BuildBlockMessage(kind, force, 1, raw, &message));
  return message;
}

// A teams host with joined raw players and a few units of its own to hand out.
class StalledPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = std::make_unique<HostFixture>();
    ASSERT_TRUE(fixture_->opened);
    g_combatPresenter = &presenter_;
    g_netTimeout = 2;
    g_netState = NET_STATE_CONNECTED;
    for (std::uint32_t id : {1u, 2u}) {
      auto* u = new UnitRecord{};
      u->force = 1;
      u->unitId = id;
      u->state = UNIT_ON_MAP;
      *ListTail(&g_forces[1].units) = u;
    }
  }
  void TearDown() override {
    host().onWait = nullptr;
    peers_.clear();
    fixture_.reset();
    ClearSituationLists(0);
    g_netState = NET_STATE_IDLE;
    g_gamePaused = 0;
  }
  NetPlayer* Join(int pin, int force, const char* name) {
    peers_.push_back(std::make_unique<RawPeer>(fixture_->port));
    NetPlayer* p = fixture_->Admit(*peers_.back(), pin, force, name);
    EXPECT_NE(p, nullptr) << name;
    for (auto& peer : peers_) peer->Serve();
    return p;
  }
  // The first player joined again as the first peer, when a case before dropped it; the same
  // player while it is still listed.
  NetPlayer* FirstPlayerAgain(NetPlayer* player, int pin, int force, const char* name) {
    if (IsListedPlayer(player)) return player;
    peers_.erase(peers_.begin());
    NetPlayer* again = Join(pin, force, name);
    std::swap(peers_.front(), peers_.back());
    return again;
  }
  RawPeer& Peer(std::size_t i) { return *peers_[i]; }
  ScriptedHost& host() { return fixture_->host; }
  // The peer gives the host no room to send to it.
  void WithholdCredit(std::size_t i, NetPlayer* p) {
    Peer(i).Send(Frame(FRAME_CREDIT, 0));
    ASSERT_TRUE(fixture_->IdleUntil([p] { return p->endpoint->sendCredit == 0; }));
  }

  ChatPresenter presenter_;
  std::unique_ptr<HostFixture> fixture_;
  std::vector<std::unique_ptr<RawPeer>> peers_;
};

// Pat pulls its situation update; Quinn, who was not asked, sends what only a puller sends.
// The host serves Quinn nothing and takes no pull-done from it; Pat's update completes and
// both stay.
TEST_F(StalledPeer, WhatAnotherPlayerSendsDuringAPullNeitherHoldsNorEndsIt) {
  const struct Case {
    const char* what;
    std::uint8_t type;
  } cases[] = {{"a request for the host's units", NET_MSG_REQUEST_UNITS},
               {"a situation pull-done", NET_MSG_SITUATION_PULL_DONE},
               {"an orders pull-done", NET_MSG_ORDERS_PULL_DONE}};
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_TRUE(pat && quinn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PullingPeer puller{Peer(0)};
    // Pat waits a little before it asks, so that Quinn's message comes while the host waits.
    puller.holdSteps = 20;
    std::vector<std::uint8_t> quinnGot;
    bool sent = false;
    const std::uint32_t unasked = g_unaskedRequestCount;
    host().onWait = [&] {
      puller.Serve();
      if (puller.fetched && !sent) {
        sent = true;
        Peer(1).Send(Short(c.type));
      }
      Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) { quinnGot.push_back(m[0]); });
    };
    EXPECT_EQ(SendSituationUpdate(pat), 0);
    host().onWait = nullptr;
    EXPECT_TRUE(puller.DoneAfterItsPull());
    EXPECT_EQ(pat->settingsSerialSent, g_settingsSerial);
    // A request waits unread in Quinn's connection until the pull has ended, and is dropped then.
    for (int i = 0; i < 10; ++i) NetIdleAndHandle();
    EXPECT_EQ(fixture_->Players(), 2);
    EXPECT_TRUE(std::none_of(quinnGot.begin(), quinnGot.end(), BlockType));
    EXPECT_EQ(g_unaskedRequestCount - unasked, c.type == NET_MSG_REQUEST_UNITS ? 1u : 0u);
    EXPECT_EQ(g_pendingMessageType, 0);
  }
}

// Outside any pull, the orders loop's passes drop a player's requests for the host's data on
// receipt: none of them enters a wait, and the player stays.
TEST_F(StalledPeer, UnaskedRequestsInTheOrdersLoopHoldNothing) {
  ASSERT_NE(Join(1, 1, "Pat"), nullptr);
  ASSERT_NE(Join(2, 2, "Quinn"), nullptr);
  int waitSteps = 0;
  host().onWait = [&] { ++waitSteps; };
  const std::uint32_t unasked = g_unaskedRequestCount;
  std::vector<std::uint8_t> three;
  for (int i = 0; i < 3; ++i) {
    const auto f = Short(NET_MSG_REQUEST_UNITS);
    three.insert(three.end(), f.begin(), f.end());
  }
  Peer(1).Send(three);
  for (int i = 0; i < 400 && g_unaskedRequestCount - unasked < 3; ++i) {
    NetIdleAndHandle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(g_unaskedRequestCount - unasked, 3u);
  EXPECT_EQ(waitSteps, 0) << "no pass waited";
  EXPECT_EQ(g_pendingMessageType, 0);
  std::vector<std::uint8_t> got;
  Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) { got.push_back(m[0]); }, 20);
  EXPECT_TRUE(std::none_of(got.begin(), got.end(), BlockType));
  EXPECT_EQ(fixture_->Players(), 2);
}

// A puller that asks and never acknowledges is disconnected and listed after one time-out; the
// next player's pull goes on.
TEST_F(StalledPeer, APullerThatNeverAcknowledgesAloneIsDropped) {
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_TRUE(pat && quinn);
  PullingPeer stalled{Peer(0)};
  stalled.acknowledges = false;
  PullingPeer honest{Peer(1)};
  host().onWait = [&] {
    stalled.Serve();
    honest.Serve();
  };
  EXPECT_EQ(SendSituationUpdate(nullptr), 0);
  host().onWait = nullptr;
  EXPECT_EQ(host().listed, (std::vector<std::string>{"Pat"}));
  EXPECT_EQ(presenter_.disconnected,
            (std::vector<std::string>{"Pat Blue PIN 1 was disconnected."}));
  EXPECT_EQ(std::count(stalled.types.begin(), stalled.types.end(), NET_MSG_HEADER), 1);
  EXPECT_TRUE(honest.DoneAfterItsPull());
  ASSERT_EQ(fixture_->Players(), 1);
  EXPECT_EQ(g_netPlayers->next, quinn);
}

// The host takes the reply it waits for (an acknowledgement, a pong) only from the connection it
// sent to: Quinn's, sent meanwhile, ends no wait, and Pat, who keeps silent, is not answered for.
TEST_F(StalledPeer, AnotherPlayersReplyEndsNoWait) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(Join(2, 2, "Quinn"), nullptr);
  const struct Case {
    const char* what;
    std::uint8_t reply;
    std::function<bool()> answered;
  } cases[] = {
      {"a header's acknowledgement", NET_MSG_ACK,
       [&] { return SendSituationHeader(pat->endpoint) != NET_RESULT_TIMEOUT; }},
      {"the umpire's ping", NET_MSG_PONG, [&] { return PingPlayer(pat->endpoint); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool sent = false;
    host().onWait = [&] {
      if (!sent) Peer(1).Send(Short(c.reply));
      sent = true;
    };
    EXPECT_FALSE(c.answered());
    host().onWait = nullptr;
    EXPECT_TRUE(sent);
    EXPECT_EQ(fixture_->Players(), 2);
  }
}

// The host collects Pat's orders (its header announces units; its block holds unit 7 facing 5).
// Quinn, whose orders nobody asked for, sends a well-formed header or a block that would pass as
// Pat's while the host waits for Pat's: it is acknowledged and left unread, and what the host
// keeps is Pat's alone. Both stay.
TEST_F(StalledPeer, AnotherPlayersDataDuringAnOrdersPullIsLeftUnread) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  ASSERT_NE(Join(2, 2, "Quinn"), nullptr);
  // The host's copy of Pat's unit from before, alone in its place at each case's start.
  const auto oldCopy = [] {
    for (UnitRecord** at = &g_forces[1].units; *at != nullptr;) {
      UnitRecord* u = *at;
      if (u->unitId != 7) {
        at = &u->next;
        continue;
      }
      *at = u->next;
      delete u;
    }
    auto* u = new UnitRecord{};
    u->force = 1;
    u->pin = u->originPin = 1;
    u->unitId = 7;
    u->state = UNIT_ON_MAP;
    *ListTail(&g_forces[1].units) = u;
  };
  const std::vector<std::uint8_t> header = PlayerHeader(SECTION_UNITS);
  const std::vector<std::uint8_t> units = BlockOfPin1(NET_BLOCK_UNITS, 5);
  const struct Case {
    const char* what;
    std::uint8_t during;  // Quinn sends when Pat is asked for this
    std::vector<std::uint8_t> message;
  } cases[] = {
      {"a header announcing nothing, before Pat's", NET_MSG_REQUEST_HEADER, PlayerHeader(0)},
      {"a header announcing nothing, before Pat's units", NET_MSG_REQUEST_UNITS, PlayerHeader(0)},
      {"a unit block as Pat's", NET_MSG_REQUEST_UNITS, BlockOfPin1(NET_BLOCK_UNITS, 9)},
      {"an artillery block as Pat's", NET_MSG_REQUEST_HEADER, BlockOfPin1(NET_BLOCK_ARTILLERY)},
      {"an air block as Pat's", NET_MSG_REQUEST_HEADER, BlockOfPin1(NET_BLOCK_AIR)},
      {"a TRP block as Pat's", NET_MSG_REQUEST_HEADER, BlockOfPin1(NET_BLOCK_TRPS)},
      {"a missiles block as Pat's", NET_MSG_REQUEST_UNITS, BlockOfPin1(NET_BLOCK_MISSILES)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oldCopy();
    bool sent = false;
    std::vector<std::uint8_t> answer;
    int answerIn = 0;
    std::vector<std::uint8_t> quinnGot;
    host().onWait = [&] {
      Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        if (m[0] != NET_MSG_REQUEST_HEADER && m[0] != NET_MSG_REQUEST_UNITS) return;
        if (m[0] == c.during && !sent) {
          sent = true;
          Peer(1).Send(DataFrame(c.message));
        }
        // Pat answers a few steps later, so that Quinn's message comes first.
        answer = DataFrame(m[0] == NET_MSG_REQUEST_HEADER ? header : units);
        answerIn = 5;
      });
      if (!answer.empty() && answerIn-- <= 0) {
        Peer(0).Send(answer);
        answer.clear();
      }
      Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) { quinnGot.push_back(m[0]); });
    };
    EXPECT_EQ(ReceivePlayerOrders(pat), 0);
    fixture_->IdleFor(10);
    host().onWait = nullptr;
    EXPECT_TRUE(sent);
    std::vector<std::uint32_t> ids;
    int facing = -1;
    for (const UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next) {
      ids.push_back(u->unitId);
      if (u->unitId == 7) facing = u->facing;
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 7}));
    EXPECT_EQ(facing, 5) << "Pat's orders";
    EXPECT_EQ(g_forces[1].artillery, nullptr);
    EXPECT_EQ(g_forces[1].airSorties, nullptr);
    EXPECT_EQ(g_trps, nullptr);
    EXPECT_EQ(g_missilesInFlight, nullptr);
    EXPECT_EQ(std::count(quinnGot.begin(), quinnGot.end(), NET_MSG_ACK), 1);
    EXPECT_EQ(fixture_->Players(), 2);
  }
}

// Ann sends "one" then "two" to all while Bob gives the host no room: each is shown once, Cid
// receives both once and in order, and Bob loses its connection after one time-out.
TEST_F(StalledPeer, AChatThatComesWhileTheHostForwardsAnotherIsKept) {
  ASSERT_NE(Join(1, 1, "Ann"), nullptr);
  NetPlayer* bob = Join(2, 2, "Bob");
  ASSERT_NE(bob, nullptr);
  ASSERT_NE(Join(3, 3, "Cid"), nullptr);
  WithholdCredit(1, bob);
  std::vector<std::uint8_t> both = ChatFrame(1, "Ann: one");
  const std::vector<std::uint8_t> two = ChatFrame(1, "Ann: two");
  both.insert(both.end(), two.begin(), two.end());
  Peer(0).Send(both);
  for (int handled = 0; handled < 2; ++handled) {
    ASSERT_TRUE(fixture_->IdleUntil([] { return g_pendingMessageType == NET_MSG_CHAT; }));
    HandlePendingMessage();
  }
  fixture_->IdleFor(20);
  EXPECT_EQ(g_pendingMessageType, 0);
  EXPECT_EQ(presenter_.opened, (std::vector<std::string>{"Ann: one", "Ann: two"}));
  EXPECT_EQ(ChatsOf(Peer(2)), (std::vector<std::string>{"Ann: one", "Ann: two"}));
  EXPECT_EQ(ChatsOf(Peer(0)), std::vector<std::string>{}) << "never back to its sender";
  EXPECT_EQ(presenter_.disconnected, (std::vector<std::string>{"Bob Red PIN 2 was disconnected."}));
  EXPECT_EQ(presenter_.alertTexts,
            (std::vector<std::string>{
                "Network transmission did not go through.  Wait a few seconds and try again."}))
      << "one alert: the second message waited for nobody";
  EXPECT_EQ(fixture_->Players(), 2);
}

// Cid chats to all while it pulls, and the host passes the chat on to Ann and to Bob, who gives it
// no room. A chat costs its sender its own time, whomever it is passed on to: the host waits one
// time-out on Bob and drops him, and that time-out was Cid's, whose pull it ended. Ann, who took
// the chat, stays.
TEST_F(StalledPeer, ForwardingTheAwaitedPlayersChatToAStalledPlayerIsItsOwnTime) {
  ASSERT_NE(Join(1, 1, "Ann"), nullptr);
  NetPlayer* bob = Join(2, 2, "Bob");
  NetPlayer* cid = Join(3, 3, "Cid");
  ASSERT_TRUE(bob && cid);
  WithholdCredit(1, bob);
  PullingPeer puller{Peer(2)};
  puller.holdSteps = 20;
  bool chatted = false;
  host().onWait = [&] {
    if (puller.fetched && !chatted) {
      chatted = true;
      Peer(2).Send(ChatFrame(3, "Cid: wait"));
    }
    puller.Serve();
  };
  SendSituationUpdate(cid);
  host().onWait = nullptr;
  EXPECT_TRUE(chatted);
  EXPECT_EQ(presenter_.opened, (std::vector<std::string>{"Cid: wait"}));
  EXPECT_EQ(ChatsOf(Peer(0)), (std::vector<std::string>{"Cid: wait"}));
  EXPECT_FALSE(puller.pulled) << "Cid's pull never went on after the chat";
  EXPECT_EQ(presenter_.disconnected,
            (std::vector<std::string>{"Bob Red PIN 2 was disconnected.",
                                      "Cid Green PIN 3 was disconnected."}));
  EXPECT_EQ(fixture_->Players(), 1);
}

// The umpire answers "Yes" to the cancel question while Pat pulls its update: while the host
// forwards Pat's own chat to Bob, who gives it no room, or while it waits for Pat to acknowledge
// its header. The cancel is the update's: the update ends as cancelled and Pat is told; nobody is
// dropped.
TEST_F(StalledPeer, TheUmpiresCancelEndsTheUpdateWhateverTheHostHandlesMeanwhile) {
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* bob = Join(2, 2, "Bob");
  ASSERT_TRUE(pat && bob);
  ASSERT_NE(Join(3, 3, "Ann"), nullptr);
  WithholdCredit(1, bob);
  const struct Case {
    const char* what;
    bool chat;
  } cases[] = {{"while the host forwards the puller's chat", true},
               {"while the host waits for the puller's acknowledgement", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PullingPeer puller{Peer(0)};
    puller.holdSteps = 20;
    presenter_.opened.clear();
    bool chatted = false;
    bool answered = false;
    host().onWait = [&] {
      // The question is asked and answered in the wait's own step, as the program does.
      const bool now = c.chat ? !presenter_.opened.empty() : ReplyAwaitedFrom(pat->endpoint);
      if (now && !answered) {
        answered = true;
        g_netCancel = 1;
      }
      if (c.chat && puller.fetched && !chatted) {
        chatted = true;
        Peer(0).Send(ChatFrame(1, "Pat: wait"));
      }
      puller.Serve();
    };
    EXPECT_EQ(SendSituationUpdate(pat), NET_RESULT_CANCELLED);
    host().onWait = nullptr;
    EXPECT_TRUE(answered);
    puller.Serve(20);
    const auto& got = puller.types;
    EXPECT_NE(std::find(got.begin(), got.end(), NET_MSG_SITUATION_UPDATE_CANCELLED), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), NET_MSG_SITUATION_UPDATE_DONE), got.end());
    EXPECT_EQ(presenter_.line1, "Situation update cancelled by host.");
    EXPECT_EQ(g_netCancel, 0);
    EXPECT_EQ(fixture_->Players(), 3);
  }
}

// Whatever the host sends a player that gives it no room, it waits one time-out at most: that
// player loses its connection and the next send waits on nobody. Pat, who takes everything,
// stays.
TEST_F(StalledPeer, APlayerThatWithholdsCreditLosesItsConnectionWhateverTheHostSends) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  const struct Case {
    const char* what;
    std::function<void(NetPlayer* quinn, RawPeer& peer)> send;
  } cases[] = {
      {"the answer to its unit operation",
       [this](NetPlayer* quinn, RawPeer& peer) {
         // An unload of the umpire's unit, which is not Quinn's to move: refused.
         std::vector<std::uint8_t> op(NET_UNIT_OP_SIZE, 0);
         op[0] = NET_MSG_UNIT_OPERATION;
         op[1] = UNIT_OP_UNLOAD;
         op[2] = 2;
         PutU32(op.data() + 8, 1);
         peer.Send(DataFrame(op));
         for (int i = 0; i < 1000 && IsListedPlayer(quinn); ++i) {
           NetIdleAndHandle();
           fixture_->IdleFor(1);
         }
       }},
      {"a ping", [](NetPlayer* quinn, RawPeer&) { EXPECT_FALSE(PingPlayer(quinn->endpoint)); }},
      {"a sound to every player",
       [](NetPlayer*, RawPeer&) { SendSoundToPlayers(nullptr, "horn.wav"); }},
      {"the end of the sounds", [](NetPlayer*, RawPeer&) { SendStopSoundToAll(); }},
      {"the host's header",
       [](NetPlayer* quinn, RawPeer&) { EXPECT_NE(SendSituationHeader(quinn->endpoint), 0); }},
      {"the cancel of its update", [](NetPlayer* quinn, RawPeer&) { CancelSituationUpdate(quinn); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Quinn" + std::to_string(++n);
    NetPlayer* quinn = Join(2, 2, name.c_str());
    ASSERT_NE(quinn, nullptr);
    WithholdCredit(peers_.size() - 1, quinn);
    presenter_.disconnected.clear();
    host().onWait = [&] { Peer(0).Serve(); };
    c.send(quinn, Peer(peers_.size() - 1));
    host().onWait = nullptr;
    EXPECT_FALSE(IsListedPlayer(quinn));
    EXPECT_EQ(presenter_.disconnected.size(), 1u);
    for (const std::string& line : presenter_.disconnected) {
      EXPECT_NE(line.find(name), std::string::npos) << line;
    }
    EXPECT_TRUE(IsListedPlayer(pat));
    int waitSteps = 0;
    host().onWait = [&] { ++waitSteps; };
    SendSoundToPlayers(nullptr, "horn.wav");
    host().onWait = nullptr;
    EXPECT_EQ(waitSteps, 0) << "a later send waited";
    EXPECT_EQ(fixture_->Players(), 1);
    if (IsListedPlayer(quinn)) DisconnectPlayer(quinn, 0);
  }
}

}  // namespace

namespace {

std::vector<std::uint8_t> TowFrame(std::uint8_t pin, std::uint32_t tower, std::uint32_t towed) {
  std::vector<std::uint8_t> m(NET_UNIT_OP_SIZE, 0);
  m[0] = NET_MSG_UNIT_OPERATION;
  m[1] = 3;  // tow
  m[2] = pin;
  for (int i = 0; i < 4; ++i) {
    m[8 + i] = std::uint8_t(tower >> (8 * i));
    m[12 + i] = std::uint8_t(towed >> (8 * i));
  }
  return DataFrame(m);
}

std::size_t CountOf(const std::vector<std::uint8_t>& types, std::uint8_t type) {
  return std::size_t(std::count(types.begin(), types.end(), type));
}

}  // namespace

// The host mirrors its own tow to Ann and Bob. Ann sends a message of a waiting type just before
// her answer: a chat to all, a tow of her own, or a request that her orders be collected. Her
// answer is not hidden behind it: the host's operation completes at once and nobody is dropped;
// her message is then handled once, after the operation.
TEST_F(StalledPeer, AWaitingMessageBeforeTheAwaitedAnswerNeverHidesIt) {
  NetPlayer* ann = Join(1, 1, "Ann");
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(Join(2, 2, "Bob"), nullptr);
  auto* annsTower = new UnitRecord{};
  annsTower->force = 1;
  annsTower->pin = annsTower->originPin = 1;
  annsTower->unitId = 3;
  annsTower->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = annsTower;
  const struct Case {
    const char* what;
    std::vector<std::uint8_t> first;
  } cases[] = {{"a chat to all", ChatFrame(1, "Ann: hi")},
               {"a tow of her own", TowFrame(1, 3, 1)},
               {"a request to collect her orders", Short(NET_MSG_COLLECT_MY_ORDERS)}};
  g_allowManualOrders = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter_.opened.clear();
    std::vector<std::uint8_t> annGot;
    std::vector<std::uint8_t> bobGot;
    std::vector<std::string> bobChats;
    bool answeredFirst = false;
    host().onWait = [&] {
      Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        annGot.push_back(m[0]);
        if (m[0] == NET_MSG_UNIT_OPERATION) {
          std::vector<std::uint8_t> both = answeredFirst ? std::vector<std::uint8_t>{} : c.first;
          const auto done = Short(NET_MSG_UNIT_OPERATION_DONE);
          both.insert(both.end(), done.begin(), done.end());
          answeredFirst = true;
          Peer(0).Send(both);
        }
        if (m[0] == NET_MSG_REQUEST_HEADER) Peer(0).Send(DataFrame(PlayerHeader(0)));
      });
      Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        bobGot.push_back(m[0]);
        if (m[0] == NET_MSG_CHAT)
          bobChats.emplace_back(reinterpret_cast<const char*>(m.data() + 8));
        if (m[0] == NET_MSG_UNIT_OPERATION) Peer(1).Send(Short(NET_MSG_UNIT_OPERATION_DONE));
      });
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MirrorUnitOperation(0, 3, 0, 0, 2, 1), 0);
    // A hidden answer would be waited for a whole time-out; a busy machine takes a while anyway.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(g_netTimeout))
        << "the answer was read before the time-out";
    EXPECT_EQ(fixture_->Players(), 2);
    EXPECT_TRUE(presenter_.disconnected.empty());
    // The orders loop then handles Ann's message.
    for (int i = 0; i < 60; ++i) {
      NetIdleAndHandle();
      host().onWait();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    host().onWait = nullptr;
    EXPECT_EQ(fixture_->Players(), 2);
    EXPECT_TRUE(presenter_.disconnected.empty());
    EXPECT_EQ(g_pendingMessageType, 0);
    if (c.first == cases[0].first) {
      EXPECT_EQ(presenter_.opened, (std::vector<std::string>{"Ann: hi"}));
      EXPECT_EQ(bobChats, (std::vector<std::string>{"Ann: hi"}));
    } else if (c.first == cases[1].first) {
      EXPECT_EQ(CountOf(bobGot, NET_MSG_UNIT_OPERATION), 2u) << "the host's, then Ann's";
      EXPECT_EQ(CountOf(annGot, NET_MSG_UNIT_OPERATION_DONE), 1u);
      const UnitRecord* towed = g_forces[1].units;
      EXPECT_EQ(towed->tower, annsTower);
    } else {
      EXPECT_EQ(CountOf(annGot, NET_MSG_SEND_ORDERS_COMING), 1u);
      EXPECT_EQ(CountOf(annGot, NET_MSG_ORDERS_EXCHANGE_DONE), 1u);
    }
  }
  g_allowManualOrders = 0;
}

// Pat is updated; Quinn, or Pat itself, asks the host to collect its orders while Pat pulls. The
// collection does not run inside Pat's pull: Pat's update completes first, then the orders of the
// one who asked are collected, once. Nobody is dropped.
TEST_F(StalledPeer, ACollectionAskedForDuringAPullRunsOnceItHasEnded) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  ASSERT_NE(Join(2, 2, "Quinn"), nullptr);
  g_allowManualOrders = 1;
  const struct Case {
    const char* what;
    std::size_t asker;
  } cases[] = {{"another player", 1}, {"the puller itself", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PullingPeer puller{Peer(0)};
    puller.holdSteps = 20;
    std::vector<std::pair<std::size_t, std::uint8_t>> seen;  // who received what, in order
    // Whoever is asked for its orders gives a header announcing none.
    puller.onMessage = [&](std::uint8_t type) {
      seen.emplace_back(0, type);
      if (type == NET_MSG_REQUEST_HEADER) Peer(0).Send(DataFrame(PlayerHeader(0)));
    };
    const auto serveQuinn = [&] {
      Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        seen.emplace_back(1, m[0]);
        if (m[0] == NET_MSG_REQUEST_HEADER) Peer(1).Send(DataFrame(PlayerHeader(0)));
      });
    };
    bool asked = false;
    host().onWait = [&] {
      if (puller.fetched && !asked) {
        asked = true;
        Peer(c.asker).Send(Short(NET_MSG_COLLECT_MY_ORDERS));
      }
      puller.Serve();
      serveQuinn();
    };
    EXPECT_EQ(SendSituationUpdate(pat), 0);
    EXPECT_TRUE(puller.DoneAfterItsPull());
    for (int i = 0; i < 60; ++i) {
      NetIdleAndHandle();
      host().onWait();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    host().onWait = nullptr;
    EXPECT_TRUE(asked);
    const auto at = [&](std::size_t who, std::uint8_t type) {
      return std::find(seen.begin(), seen.end(), std::make_pair(who, type)) - seen.begin();
    };
    const auto announced = std::make_pair(c.asker, std::uint8_t(NET_MSG_SEND_ORDERS_COMING));
    const auto coming = std::count(seen.begin(), seen.end(), announced);
    EXPECT_EQ(coming, 1) << "collected once";
    EXPECT_LT(at(0, NET_MSG_SITUATION_UPDATE_DONE), at(c.asker, NET_MSG_SEND_ORDERS_COMING))
        << "after the update";
    EXPECT_NE(at(c.asker, NET_MSG_ORDERS_EXCHANGE_DONE), std::ptrdiff_t(seen.size()));
    EXPECT_EQ(pat->settingsSerialSent, g_settingsSerial);
    EXPECT_EQ(fixture_->Players(), 2);
    EXPECT_TRUE(presenter_.disconnected.empty());
  }
  g_allowManualOrders = 0;
}

// While the game does not let players send their orders to the umpire, a request to collect them
// is dropped on receipt and counted: nothing is stored, nothing is collected, the player stays.
TEST_F(StalledPeer, ACollectionTheGameDoesNotAllowIsDropped) {
  ASSERT_NE(Join(1, 1, "Pat"), nullptr);
  g_allowManualOrders = 0;
  const std::uint32_t dropped = g_unaskedRequestCount;
  Peer(0).Send(Short(NET_MSG_COLLECT_MY_ORDERS));
  std::vector<std::uint8_t> got;
  for (int i = 0; i < 60 && g_unaskedRequestCount == dropped; ++i) {
    NetIdleAndHandle();
    Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) { got.push_back(m[0]); });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  fixture_->IdleFor(10);
  Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) { got.push_back(m[0]); }, 20);
  EXPECT_EQ(g_unaskedRequestCount - dropped, 1u);
  EXPECT_EQ(g_pendingMessageType, 0);
  EXPECT_EQ(CountOf(got, NET_MSG_SEND_ORDERS_COMING), 0u);
  EXPECT_EQ(fixture_->Players(), 1);
}

// A player's seat (PIN 1, force 1, units 1 and 2 of its own, 3 and 4 of PIN 2) joined to a raw
// host over the loopback.
class PlayersSeat : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPresenter_ = g_combatPresenter;
    savedHost_ = g_combatHost;
    g_combatPresenter = &presenter_;
    g_combatHost = &scripted_;
    g_isHost = 0;
    g_isClient = 1;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    g_ownPin = 1;
    g_netTimeout = 2;
    for (std::uint32_t id : {1u, 2u, 3u, 4u}) {
      auto* u = new UnitRecord{};
      u->force = 1;
      u->unitId = id;
      u->pin = u->originPin = std::uint8_t(id <= 2 ? 1 : 2);
      u->state = UNIT_ON_MAP;
      *ListTail(&g_forces[1].units) = u;
    }
    rawHost_ = std::make_unique<RawHost>();
    ASSERT_TRUE(OpenNetworkEndpoint(false, Loopback(), rawHost_->Port(), NetReceiveMessage,
                                    NetConnectionLost));
    ASSERT_TRUE(rawHost_->Accept());
  }
  void TearDown() override {
    scripted_.onWait = nullptr;
    CloseAllConnections();
    ClearSituationLists(0);
    g_isClient = 0;
    g_gameMode = 0;
    g_ownPin = 0;
    g_netTimeout = NET_TIMEOUT_DEFAULT;
    g_netState = NET_STATE_IDLE;
    g_combatPresenter = savedPresenter_;
    g_combatHost = savedHost_;
  }
  // The unit of that id on the seat.
  static const UnitRecord* Unit(std::uint32_t id) {
    for (const UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next)
      if (u->unitId == id) return u;
    return nullptr;
  }
  // Orders-loop passes while the raw host serves as its routine says.
  void OrdersLoop(int passes) {
    for (int i = 0; i < passes; ++i) {
      NetIdleAndHandle();
      if (scripted_.onWait) scripted_.onWait();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  RecordingPresenter presenter_;
  ScriptedHost scripted_;
  std::unique_ptr<RawHost> rawHost_;

 private:
  CombatPresenter* savedPresenter_ = nullptr;
  CombatHost* savedHost_ = nullptr;
};

// The player tows with its own tower and waits for the host's answer, while the host has passed
// on another player's tow and waits for this seat's answer first. The seat answers the host's
// operation inside its own wait, so both complete at once: each is made here, and the host gets
// one answer.
TEST_F(PlayersSeat, AHostsOperationCrossingItsOwnIsAnsweredInItsWait) {
  int operationsSeen = 0;
  int answersSeen = 0;
  scripted_.onWait = [&] {
    rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
      // The seat's own tow: the host passes on the other player's first, and answers the seat's
      // only once the seat has answered it.
      if (m[0] == NET_MSG_UNIT_OPERATION && ++operationsSeen == 1) rawHost_->Send(TowFrame(2, 3, 4));
      if (m[0] == NET_MSG_UNIT_OPERATION_DONE && ++answersSeen == 1)
        rawHost_->Send(Short(NET_MSG_UNIT_OPERATION_DONE));
    });
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(MirrorUnitOperation(0, 3, 1, 2, 2, 1), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(g_netTimeout))
      << "the answer was read before the time-out";
  OrdersLoop(10);
  scripted_.onWait = nullptr;
  EXPECT_EQ(operationsSeen, 1);
  EXPECT_EQ(answersSeen, 1) << "the host's operation was answered once";
  EXPECT_EQ(g_pendingMessageType, 0);
  const UnitRecord* towed = Unit(4);
  ASSERT_NE(towed, nullptr);
  ASSERT_NE(towed->tower, nullptr);
  EXPECT_EQ(towed->tower->unitId, 3u) << "the host's operation was made here";
  EXPECT_NE(g_netState, NET_STATE_IDLE);
}

// A well-formed message of each type of a waiting kind that a host sends a player.
std::vector<std::uint8_t> HostsMessage(std::uint8_t type) {
  switch (type) {
    case NET_MSG_PLAY_SOUND: {
      std::vector<std::uint8_t> m(NET_TEXT_SIZE, 0);
      m[0] = type;
      std::memcpy(m.data() + 8, "none.wav", 8);
      return DataFrame(m);
    }
    case NET_MSG_CHAT:
      return ChatFrame(0, "Umpire: hi");
    case NET_MSG_UNIT_OPERATION:
      return TowFrame(2, 4, 3);
    case NET_MSG_PREFS:
    case NET_MSG_PREFS_CHANGED: {
      std::vector<std::uint8_t> m(NET_PREFS_SIZE, 0);
      m[0] = type;
      EncodePrefsRecord(g_prefs, g_perGamePrefs, m.data() + 2);
      return DataFrame(m);
    }
    default:
      return Short(type);
  }
}

// Each wait of a player's seat, while the host has sent one message of each waiting type first:
// the seat's wait never waits behind it. The answer to the seat's own operation comes once the
// seat has answered the host's operation sent behind that message; the seat's pull takes the
// header sent behind it; the seat's serve of its header for a collection takes the
// acknowledgement behind it. Each wait completes at once, the seat stays, and the message sent
// first is handled afterwards by the orders loop.
TEST_F(PlayersSeat, EveryWaitCompletesWhateverTheHostSendsFirst) {
  const std::uint8_t hostTypes[] = {12, 17, 24, 30, 31, 33, 34, 35, 36, 41, 47, 49, 50, 70, 73};
  const char* const waits[] = {"its own operation's answer", "its pull", "its collection"};
  for (const char* wait : waits) {
    for (const std::uint8_t type : hostTypes) {
      SCOPED_TRACE(std::string(wait) + ", the host sends type " + std::to_string(type) + " first");
      TearDown();
      SetUp();
      int hostsDone = 0;
      int operationsSeen = 0;
      std::vector<std::uint8_t> got;
      // Past the wait, the raw host serves what the message sent first makes the seat do: a pull
      // it asks for is called off at once, a served header or block is acknowledged.
      const auto afterwards = [&](const std::vector<std::uint8_t>& m) {
        if (BlockType(m[0])) rawHost_->Send(Short(NET_MSG_ACK));
        if (m[0] == NET_MSG_REQUEST_HEADER || m[0] == NET_MSG_REQUEST_MAP_OBJECTS)
          rawHost_->Send(Short(NET_MSG_SITUATION_UPDATE_CANCELLED));
      };
      int result = -1;
      if (wait == waits[0]) {
        // Behind the first message, the host's own tow of unit 4 by unit 3; the seat's operation
        // is answered once the host has the seat's answer to that tow.
        const int answersAwaited = type == NET_MSG_UNIT_OPERATION ? 2 : 1;
        scripted_.onWait = [&] {
          rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
            got.push_back(m[0]);
            if (m[0] == NET_MSG_UNIT_OPERATION && ++operationsSeen == 1) {
              std::vector<std::uint8_t> both = HostsMessage(type);
              const auto tow = TowFrame(2, 3, 4);
              both.insert(both.end(), tow.begin(), tow.end());
              rawHost_->Send(both);
            }
            if (m[0] == NET_MSG_UNIT_OPERATION_DONE && ++hostsDone == answersAwaited)
              rawHost_->Send(Short(NET_MSG_UNIT_OPERATION_DONE));
          });
        };
        result = MirrorUnitOperation(0, 3, 1, 2, 2, 1);
        EXPECT_EQ(hostsDone, answersAwaited) << "each of the host's operations answered once";
        const UnitRecord* towed = Unit(4);
        ASSERT_NE(towed, nullptr);
        EXPECT_TRUE(towed->tower != nullptr && towed->tower->unitId == 3u)
            << "the host's tow was made in the wait";
      } else if (wait == waits[1]) {
        // The seat pulls the host's situation: the header comes behind the first message; the
        // pull is called off when it asks for the map objects.
        bool sent = false;
        scripted_.onWait = [&] {
          rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
            got.push_back(m[0]);
            if (m[0] == NET_MSG_REQUEST_HEADER && !sent) {
              sent = true;
              std::vector<std::uint8_t> both = HostsMessage(type);
              // The host's header carries its time-out, which the seat takes.
              std::vector<std::uint8_t> hosts = PlayerHeader(0);
              hosts[NET_HEADER_TIMEOUT_OFFSET] = NET_TIMEOUT_MIN;
              const auto header = DataFrame(hosts);
              both.insert(both.end(), header.begin(), header.end());
              rawHost_->Send(both);
            } else if (m[0] == NET_MSG_REQUEST_MAP_OBJECTS) {
              rawHost_->Send(Short(NET_MSG_SITUATION_UPDATE_CANCELLED));
            }
          });
        };
        PullSession(g_netPlayers, 1);
        result = CountOf(got, NET_MSG_REQUEST_MAP_OBJECTS) == 1 ? 0 : 1;
        EXPECT_EQ(result, 0) << "the pull went on past its header";
      } else {
        // The host collects the seat's orders: it asks for the target reference points, and
        // acknowledges their block behind the first message.
        bool sent = false;
        scripted_.onWait = [&] {
          rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
            got.push_back(m[0]);
            if (!BlockType(m[0])) return;
            std::vector<std::uint8_t> both = sent ? std::vector<std::uint8_t>{} : HostsMessage(type);
            sent = true;
            const auto ack = Short(NET_MSG_ACK);
            both.insert(both.end(), ack.begin(), ack.end());
            rawHost_->Send(both);
          });
        };
        rawHost_->Send(Short(NET_MSG_REQUEST_TRPS));
        g_lastServed = 0;
        for (int i = 0; i < 100 && g_lastServed == 0; ++i) OrdersLoop(1);
        result = g_lastServed != 0 ? 0 : 1;
        EXPECT_TRUE(sent);
        EXPECT_EQ(result, 0) << "the block was served and acknowledged";
      }
      EXPECT_EQ(result, 0);
      EXPECT_NE(g_netState, NET_STATE_IDLE);
      ASSERT_NE(g_netPlayers, nullptr);
      // The orders loop then handles the message sent first.
      scripted_.onWait = [&] {
        rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
          got.push_back(m[0]);
          afterwards(m);
        });
      };
      for (int i = 0; i < 100 && (g_pendingMessageType != 0 ||
                                  !g_netPlayers->endpoint->givenBack.empty());
           ++i)
        OrdersLoop(1);
      EXPECT_EQ(g_pendingMessageType, 0);
      EXPECT_TRUE(g_netPlayers->endpoint->givenBack.empty());
      EXPECT_NE(g_netState, NET_STATE_IDLE);
    }
  }
}

namespace {

// A raw player that answers what the host asks of it a few wait steps later, as a loaded computer
// does: a ping, a unit operation, a header or block, a request for its header (it announces no
// list). A silent one answers nothing.
struct LateAnswerer {
  explicit LateAnswerer(RawPeer& p, int steps) : peer(p), delay(steps) {}
  RawPeer& peer;
  int delay;
  bool silent = false;
  std::vector<std::uint8_t> got;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> due;

  void Serve() {
    peer.Pump();
    std::uint8_t tag;
    std::uint32_t value;
    std::vector<std::uint8_t> m;
    while (peer.NextFrame(&tag, &value, &m)) {
      if (tag != FRAME_DATA || m.empty()) continue;
      got.push_back(m[0]);
      if (silent) continue;
      std::vector<std::uint8_t> answer;
      if (m[0] == NET_MSG_PING) answer = Short(NET_MSG_PONG);
      if (m[0] == NET_MSG_UNIT_OPERATION) answer = Short(NET_MSG_UNIT_OPERATION_DONE);
      if (m[0] == NET_MSG_HEADER || BlockType(m[0])) answer = Short(NET_MSG_ACK);
      if (m[0] == NET_MSG_REQUEST_HEADER) answer = DataFrame(PlayerHeader(0));
      if (!answer.empty()) due.emplace_back(delay, answer);
    }
    for (auto it = due.begin(); it != due.end();) {
      if (it->first-- > 0) {
        ++it;
        continue;
      }
      peer.Send(it->second);
      it = due.erase(it);
    }
  }
};

// A well-formed message of each type a player sends, as Quinn (PIN 2, force 2) sends it.
std::vector<std::uint8_t> QuinnsMessage(std::uint8_t type) {
  switch (type) {
    case NET_MSG_COMBAT_DONE:
    case NET_MSG_STOP_SOUND: {
      std::vector<std::uint8_t> m(NET_VALUE_SIZE, 0);
      m[0] = type;
      m[8] = 2;
      return DataFrame(m);
    }
    case NET_MSG_PLAY_SOUND: {
      std::vector<std::uint8_t> m(NET_TEXT_SIZE, 0);
      m[0] = type;
      m[1] = 2;
      std::memcpy(m.data() + 8, "none.wav", 8);
      return DataFrame(m);
    }
    case NET_MSG_CHAT:
      return ChatFrame(2, "Quinn: hi");
    case NET_MSG_UNIT_OPERATION:
      return TowFrame(2, 5, 6);
    case NET_MSG_HEADER:
      return DataFrame(PlayerHeader(0));
    case NET_MSG_UNITS_BLOCK:
    case NET_MSG_AIR_BLOCK:
    case NET_MSG_ARTILLERY_BLOCK:
    case NET_MSG_TRPS_BLOCK:
    case NET_MSG_MISSILES_BLOCK:
      return DataFrame(BlockOfPin1(type));
    default:
      return Short(type);
  }
}

}  // namespace

// Every wait of the host, on Pat, while Quinn sends each type a player may send: the awaited
// exchange completes, nobody is dropped, and what Quinn sent is handled afterwards. When Quinn
// then stalls (answers nothing the host asks of it), only Quinn pays, and the host is held at most
// one time-out by it.
TEST_F(StalledPeer, EveryWaitCompletesWhateverAnotherPlayerSends) {
  // Long enough that a host held a second time-out stands out from a busy machine's slowness.
  g_netTimeout = 4;
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  for (std::uint32_t id : {5u, 6u}) {
    auto* u = new UnitRecord{};
    u->force = 2;
    u->pin = u->originPin = 2;
    u->unitId = id;
    u->state = UNIT_ON_MAP;
    *ListTail(&g_forces[2].units) = u;
  }
  g_allowManualOrders = 1;
  const std::uint8_t playerTypes[] = {10, 13, 14, 18, 21, 24, 31, 33, 34, 35, 36, 41, 47,
                                      49, 51, 53, 54, 55, 56, 61, 70, 74, 81, 82, 84};
  const char* const waits[] = {"a pull", "a collection", "a forwarded operation's answers",
                               "a ping", "a block's acknowledgement"};
  NetPlayer* quinn = nullptr;
  for (const bool stalls : {false, true}) {
    for (const char* wait : waits) {
      for (const std::uint8_t type : playerTypes) {
        // A stalling Quinn is tried with the message that makes the host ask something of it.
        if (stalls && type != NET_MSG_COLLECT_MY_ORDERS) continue;
        SCOPED_TRACE(std::string(wait) + ", Quinn sends type " + std::to_string(type) +
                     (stalls ? " and stalls" : ""));
        if (quinn == nullptr || !IsListedPlayer(quinn)) {
          if (quinn != nullptr) peers_.pop_back();
          quinn = Join(2, 2, "Quinn");
          ASSERT_NE(quinn, nullptr);
        }
        RawPeer& quinnPeer = *peers_.back();
        RawPeer& patPeer = Peer(0);
        PullingPeer puller{patPeer};
        puller.holdSteps = 5;
        puller.onMessage = [&patPeer](std::uint8_t t) {
          if (t == NET_MSG_UNIT_OPERATION) patPeer.Send(Short(NET_MSG_UNIT_OPERATION_DONE));
        };
        LateAnswerer late{patPeer, 5};
        LateAnswerer quinnAnswers{quinnPeer, 0};
        quinnAnswers.silent = stalls;
        const bool pull = wait == waits[0];
        bool sent = false;
        host().onWait = [&] {
          if (!sent && (!pull || puller.fetched)) {
            sent = true;
            quinnPeer.Send(QuinnsMessage(type));
          }
          if (pull) {
            puller.Serve();
          } else {
            late.Serve();
          }
          quinnAnswers.Serve();
        };
        const auto start = std::chrono::steady_clock::now();
        bool completed = false;
        if (pull) {
          completed = SendSituationUpdate(pat) == 0 && pat->settingsSerialSent == g_settingsSerial;
        } else if (wait == waits[1]) {
          completed = ReceivePlayerOrders(pat) == 0 && IsListedPlayer(pat);
        } else if (wait == waits[2]) {
          MirrorUnitOperation(0, 3, 0, 0, 2, 1);
          completed = IsListedPlayer(pat) && CountOf(late.got, NET_MSG_UNIT_OPERATION) == 1;
        } else if (wait == waits[3]) {
          completed = PingPlayer(pat->endpoint);
        } else {
          completed = SendCompressedLists(pat->endpoint, '8') == 0;
        }
        EXPECT_TRUE(sent);
        EXPECT_TRUE(completed);
        // The orders loop's passes handle what Quinn sent.
        for (int i = 0; i < 10; ++i) {
          NetIdleAndHandle();
          host().onWait();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        host().onWait = nullptr;
        const auto held = std::chrono::steady_clock::now() - start;
        if (wait == waits[1]) {
          EXPECT_EQ(CountOf(late.got, NET_MSG_ORDERS_EXCHANGE_DONE), 1u);
        }
        EXPECT_EQ(g_pendingMessageType, 0);
        EXPECT_TRUE(IsListedPlayer(pat)) << "Pat stays";
        if (!stalls) {
          EXPECT_TRUE(IsListedPlayer(quinn)) << "Quinn stays";
        }
        EXPECT_LT(held, 2 * std::chrono::seconds(g_netTimeout)) << "held a second time-out";
        if (stalls && IsListedPlayer(quinn)) DisconnectPlayer(quinn, 0);
        presenter_.disconnected.clear();
      }
    }
  }
  g_allowManualOrders = 0;
}

// The host collects Ann's orders; Ann, asked for her header, first has her gun taken in tow by
// the host's tower, and waits for the answer before she goes on, as a player's seat does. The
// host answers her inside the collection: the tow is passed on to Bob and made on the host, and
// it stands after the collection's merge.
TEST_F(StalledPeer, AUnitOperationBeforeTheAwaitedHeaderIsAnsweredInTheCollection) {
  NetPlayer* ann = Join(1, 1, "Ann");
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(Join(2, 2, "Bob"), nullptr);
  auto* annsGun = new UnitRecord{};
  annsGun->force = 1;
  annsGun->pin = annsGun->originPin = 1;
  annsGun->unitId = 3;
  annsGun->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = annsGun;
  std::vector<std::uint8_t> annGot;
  std::vector<std::uint8_t> bobGot;
  host().onWait = [&] {
    Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
      annGot.push_back(m[0]);
      if (m[0] == NET_MSG_REQUEST_HEADER) Peer(0).Send(TowFrame(1, 2, 3));
      if (m[0] == NET_MSG_UNIT_OPERATION_DONE) Peer(0).Send(DataFrame(PlayerHeader(0)));
    });
    Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
      bobGot.push_back(m[0]);
      if (m[0] == NET_MSG_UNIT_OPERATION) Peer(1).Send(Short(NET_MSG_UNIT_OPERATION_DONE));
    });
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReceivePlayerOrders(ann), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(g_netTimeout))
      << "the collection went on before the time-out";
  fixture_->IdleFor(10);
  host().onWait = nullptr;
  EXPECT_EQ(fixture_->Players(), 2);
  EXPECT_EQ(CountOf(bobGot, NET_MSG_UNIT_OPERATION), 1u);
  EXPECT_EQ(CountOf(annGot, NET_MSG_UNIT_OPERATION_DONE), 1u);
  EXPECT_EQ(CountOf(annGot, NET_MSG_ORDERS_EXCHANGE_DONE), 1u);
  const UnitRecord* gun = nullptr;
  for (const UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next)
    if (u->unitId == 3) gun = u;
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(gun->tower, nullptr) << "the tow stands after the merge";
  EXPECT_EQ(gun->tower->unitId, 2u);
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

// Pat, asked to pull, first tows with its own tower and waits for the answer; the host passes
// the tow on to Ann, who chats to all just before her answer. Ann's chat does not reach Pat while
// Pat is updated: Pat's update completes, and the chat reaches it once, afterwards. Both stay.
TEST_F(StalledPeer, AChatInAWaitInsideAPullReachesThePullerAfterIt) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  ASSERT_NE(Join(2, 2, "Ann"), nullptr);
  auto* patsTower = new UnitRecord{};
  patsTower->force = 1;
  patsTower->pin = patsTower->originPin = 1;
  patsTower->unitId = 3;
  patsTower->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = patsTower;
  PullingPeer puller{Peer(0)};
  puller.holdSteps = 1000;
  bool towed = false;
  puller.onMessage = [&](std::uint8_t type) {
    if (type == NET_MSG_UNIT_OPERATION_DONE) puller.holdSteps = 0;
  };
  std::vector<std::uint8_t> annGot;
  host().onWait = [&] {
    if (puller.fetched && !towed) {
      towed = true;
      Peer(0).Send(TowFrame(1, 3, 1));
    }
    puller.Serve();
    Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
      annGot.push_back(m[0]);
      if (m[0] != NET_MSG_UNIT_OPERATION) return;
      std::vector<std::uint8_t> both = ChatFrame(2, "Ann: hi");
      const auto done = Short(NET_MSG_UNIT_OPERATION_DONE);
      both.insert(both.end(), done.begin(), done.end());
      Peer(1).Send(both);
    });
  };
  EXPECT_EQ(SendSituationUpdate(pat), 0);
  EXPECT_TRUE(puller.DoneAfterItsPull());
  for (int i = 0; i < 20; ++i) {
    NetIdleAndHandle();
    host().onWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  puller.Serve(20);
  host().onWait = nullptr;
  EXPECT_TRUE(towed);
  EXPECT_EQ(CountOf(annGot, NET_MSG_UNIT_OPERATION), 1u);
  const auto& got = puller.types;
  const auto chat = std::find(got.begin(), got.end(), NET_MSG_CHAT);
  ASSERT_NE(chat, got.end());
  EXPECT_EQ(std::count(got.begin(), got.end(), NET_MSG_CHAT), 1);
  EXPECT_GT(chat, std::find(got.begin(), got.end(), NET_MSG_SITUATION_UPDATE_DONE))
      << "the chat came after the update";
  EXPECT_EQ(pat->settingsSerialSent, g_settingsSerial);
  EXPECT_EQ(presenter_.opened, (std::vector<std::string>{"Ann: hi"}));
  EXPECT_EQ(fixture_->Players(), 2);
}

namespace {

// The network clock of the deadline tests: each of the host's wait steps takes 50 ms of it, and
// what the host does meanwhile takes what the test says.
std::uint32_t g_virtualMs = 0;
std::uint32_t VirtualClock() {
  return g_virtualMs;
}

// A joined seat slow to give room and to answer (a slow link, or a colluder): it gives the host
// room for one message of the size given slowMs of the network clock after each credit request,
// and answers each unit operation passed on to it as late.
struct SlowSeat {
  SlowSeat(RawPeer& p, std::uint32_t size, std::uint32_t ms)
      : peer(p), messageSize(size), slowMs(ms) {}
  RawPeer& peer;
  std::uint32_t messageSize;
  std::uint32_t slowMs;
  int operations = 0;  // passed on to it
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> due;

  // Takes what has come and sends what is due by now.
  void Serve() {
    peer.Pump();
    std::uint8_t tag = 0;
    std::uint32_t value = 0;
    std::vector<std::uint8_t> m;
    while (peer.NextFrame(&tag, &value, &m)) {
      // The room for one message beside the five bytes a control frame keeps.
      if (tag == FRAME_CREDIT_REQUEST)
        due.emplace_back(g_virtualMs + slowMs, Frame(FRAME_CREDIT, messageSize + 10));
      if (tag != FRAME_DATA || m.empty()) continue;
      if (m[0] == NET_MSG_PING) peer.Send(Short(NET_MSG_PONG));
      if (m[0] != NET_MSG_UNIT_OPERATION) continue;
      ++operations;
      due.emplace_back(g_virtualMs + slowMs, Short(NET_MSG_UNIT_OPERATION_DONE));
    }
    for (auto next = due.begin(); next != due.end();) {
      if (std::int32_t(g_virtualMs - next->first) < 0) {
        ++next;
        continue;
      }
      peer.Send(next->second);
      next = due.erase(next);
    }
  }
};

// Pat's unit operation with its tower (unit 3): the tow of unit 1, or, for odd n, the release of
// what it tows.
std::vector<std::uint8_t> PatsOperation(int n) {
  std::vector<std::uint8_t> m(NET_UNIT_OP_SIZE, 0);
  m[0] = NET_MSG_UNIT_OPERATION;
  m[1] = n % 2 == 0 ? 3 : 4;
  m[2] = 1;
  m[8] = 3;
  if (n % 2 == 0) m[12] = 1;
  return DataFrame(m);
}

void AddPatsTower() {
  auto* tower = new UnitRecord{};
  tower->force = 1;
  tower->pin = tower->originPin = 1;
  tower->unitId = 3;
  tower->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = tower;
}

}  // namespace

// The host pulls Pat's orders, updates Pat, or waits for Pat's answer to an operation it passes
// on, while Pat chats (each chat takes the host 300 ms to show), sends sounds (each plays for
// 300 ms) instead of answering, or answers each request and acknowledgement just inside the
// time-out; or, updated, asks for its header twice at once each time it is asked to pull and
// acknowledges it at the last moment, with or without the umpire holding the host first past the
// time-out a new player waits with; or, with a second seat slow to give room and to answer,
// chats, sends sounds or makes unit operations of its own (the rows below the first table).
// Only what the host awaits moves its deadline, nothing Pat sends gives it new time, and the
// whole transfer holds the host a bounded number of Pat's own time-outs, and of time excused on
// the others' account: Pat is dropped, within one time-out of its last answer, and within those
// bounds and the umpire's hold in all, counted on the network clock.
TEST_F(StalledPeer, TheAwaitedPlayerHoldsTheHostABoundedTimeHoweverItPacesOrChats) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("korvan_stalled_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "zSounds");
  std::ofstream(root / "zSounds" / "Tune.wav") << "RIFF";
  pf::SetProgramPath(pf::GamePath((root / "korvan4").string()));
  g_netClock = VirtualClock;
  g_virtualMs = 100000;
  // A chat or a sound takes the host this long to show or play.
  constexpr std::uint32_t kHandledMs = 300;
  presenter_.onShow = [] { g_virtualMs += kHandledMs; };
  presenter_.onSoundPoll = [] { g_virtualMs += kHandledMs / 3; };
  g_allowManualOrders = 1;
  const std::uint32_t timeoutMs = std::uint32_t(g_netTimeout) * 1000;
  // The chats and sounds go on for three times the bound; the late answers are each 1.8 s late.
  const std::uint32_t talkMs = 3 * kTimeOutsPerTransfer * timeoutMs;
  const int lateSteps = int(timeoutMs * 9 / 10 / 50);
  const char* const waits[] = {"a collection", "an update", "a forwarded operation's answer"};
  const char* const ways[] = {"chats", "sends sounds", "answers at the last moment",
                              "asks twice and answers at the last moment",
                              "asks twice and answers at the last moment after a question"};
  for (const char* wait : waits) {
    for (const char* way : ways) {
      // One answer just inside the time-out is an answer in time.
      if (wait == waits[2] && way == ways[2]) continue;
      const bool twice = way == ways[3] || way == ways[4];
      if (twice && wait != waits[1]) continue;
      const std::uint32_t holdMs = way == ways[4] ? (NET_TIMEOUT_DEFAULT + 1) * 1000u : 0;
      SCOPED_TRACE(std::string(wait) + ", Pat " + way);
      NetPlayer* pat = Join(1, 1, "Pat");
      ASSERT_NE(pat, nullptr);
      RawPeer& peer = *peers_.back();
      presenter_.disconnected.clear();
      const bool talks = way == ways[0] || way == ways[1];
      const std::vector<std::uint8_t> talk = way == ways[0] ? ChatFrame(1, "Pat: wait") : [] {
        std::vector<std::uint8_t> m(NET_TEXT_SIZE, 0);
        m[0] = NET_MSG_PLAY_SOUND;
        m[1] = 1;
        std::memcpy(m.data() + 8, "Tune.wav", 8);
        return DataFrame(m);
      }();
      const std::uint32_t start = g_virtualMs;
      std::uint32_t lastAnswerMs = start;
      // A collection: each request answered late, the header announcing every list.
      std::vector<std::pair<int, std::vector<std::uint8_t>>> due;
      const auto answer = [&](std::uint8_t type) {
        const struct {
          std::uint8_t request;
          int kind;
        } lists[] = {{NET_MSG_REQUEST_UNITS, NET_BLOCK_UNITS},
                     {NET_MSG_REQUEST_ARTILLERY, NET_BLOCK_ARTILLERY},
                     {NET_MSG_REQUEST_AIR, NET_BLOCK_AIR},
                     {NET_MSG_REQUEST_TRPS, NET_BLOCK_TRPS},
                     {NET_MSG_REQUEST_MISSILES, NET_BLOCK_MISSILES}};
        if (type == NET_MSG_REQUEST_HEADER)
          due.emplace_back(lateSteps, DataFrame(PlayerHeader(SECTION_UNITS | SECTION_ARTILLERY |
                                                             SECTION_AIR | SECTION_TRPS |
                                                             SECTION_MISSILES)));
        for (const auto& l : lists)
          if (type == l.request) due.emplace_back(lateSteps, DataFrame(BlockOfPin1(l.kind)));
      };
      PullingPeer puller{peer};
      puller.paceSteps = talks ? 0 : lateSteps;
      puller.holdSteps = talks ? 1 << 30 : 0;
      puller.asksTwice = twice;
      const bool update = wait == waits[1];
      bool questioned = false;
      host().onWait = [&] {
        if (holdMs != 0 && !questioned && puller.fetched) {
          // The umpire's question rests a time-out.
          questioned = true;
          g_virtualMs += holdMs;
          host().umpireEvent = true;
        }
        g_virtualMs += 50;
        if (talks && g_virtualMs - start < talkMs) peer.Send(talk);
        // However the host answers, Pat stops at last, so that a host without a bound ends.
        if (g_virtualMs - start > 10 * talkMs) return;
        if (update) {
          const std::size_t before = puller.due.size();
          puller.Serve();
          if (puller.due.size() < before) lastAnswerMs = g_virtualMs;
          return;
        }
        peer.ForEachMessage([&](const std::vector<std::uint8_t>& m) {
          if (!talks) answer(m[0]);
        });
        if (!due.empty() && due.front().first-- <= 0) {
          peer.Send(due.front().second);
          due.erase(due.begin());
          lastAnswerMs = g_virtualMs;
        }
      };
      if (update) {
        SendSituationUpdate(pat);
      } else if (wait == waits[0]) {
        ReceivePlayerOrders(pat);
      } else {
        MirrorUnitOperation(0, 3, 0, 0, 2, 1);
      }
      const std::uint32_t held = g_virtualMs - start;
      host().onWait = nullptr;
      EXPECT_FALSE(IsListedPlayer(pat)) << "Pat is dropped";
      EXPECT_EQ(presenter_.disconnected,
                (std::vector<std::string>{"Pat Blue PIN 1 was disconnected."}));
      EXPECT_LE(held, (std::uint32_t(kTimeOutsPerTransfer) + 1) * timeoutMs + 1000 + holdMs)
          << "held " << held << " ms of the network clock";
      if (talks) {
        // One time-out, its last whole second, and the chat or sound under way when it passed.
        EXPECT_LE(held, timeoutMs + 1000 + kHandledMs)
            << "held " << held << " ms of the network clock";
      } else {
        EXPECT_LE(g_virtualMs - lastAnswerMs, timeoutMs + 1000);
      }
      fixture_->IdleFor(5);
      peers_.pop_back();
      g_pendingMessageType = 0;
    }
  }

  // The rows with a slow other. Quinn, a second joined seat, gives the host room for one message
  // of the row's kind 0.8 time-out after each credit request, and answers each unit operation
  // passed on to it as late (a slow link, or a colluder). Pat, asked to pull or to give its
  // orders, chats instead, each chat once the last was shown; or sends a sound with a chat behind
  // it; or makes unit operations of its own, each once the last was answered. Whatever is passed
  // on of a chat is Pat's own time, so Pat is dropped within one time-out and what was under way;
  // its operations' time on Quinn is excused only up to its own bound, beyond which it is Pat's.
  // Pat making one operation, then going on with the transfer, is kept and the transfer
  // completes.
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_NE(quinn, nullptr);
  RawPeer& quinnsPeer = *peers_.back();
  const std::size_t quinnsIndex = peers_.size() - 1;
  AddPatsTower();
  const std::uint32_t slowMs = timeoutMs * 8 / 10;
  constexpr std::uint32_t kStepMs = 50;
  const std::vector<std::uint8_t> sound = [] {
    std::vector<std::uint8_t> m(NET_TEXT_SIZE, 0);
    m[0] = NET_MSG_PLAY_SOUND;
    m[1] = 1;
    std::memcpy(m.data() + 8, "Tune.wav", 8);
    return DataFrame(m);
  }();
  enum class Slow { kChats, kSoundAndChat, kOperations, kOneOperation };
  const struct SlowWay {
    const char* what;
    Slow way;
  } slowWays[] = {{"chats", Slow::kChats},
                  {"sends a sound with a chat behind it", Slow::kSoundAndChat},
                  {"makes unit operations of its own", Slow::kOperations},
                  {"makes one unit operation of its own and goes on", Slow::kOneOperation}};
  for (const bool update : {false, true}) {
    for (const SlowWay& slow : slowWays) {
      SCOPED_TRACE(std::string(update ? "an update" : "a collection") + ", Quinn slow, Pat " +
                   slow.what);
      const bool operations = slow.way == Slow::kOperations || slow.way == Slow::kOneOperation;
      SlowSeat slowQuinn{quinnsPeer, operations ? NET_UNIT_OP_SIZE : NET_TEXT_SIZE, slowMs};
      host().onWait = nullptr;
      WithholdCredit(quinnsIndex, quinn);
      NetPlayer* pat = Join(1, 1, "Pat");
      ASSERT_NE(pat, nullptr);
      RawPeer& peer = *peers_.back();
      presenter_.disconnected.clear();
      presenter_.opened.clear();
      const std::uint32_t start = g_virtualMs;
      int sent = 0;
      int answered = 0;
      bool collected = false;
      PullingPeer puller{peer};
      puller.holdSteps = 1 << 30;
      puller.onMessage = [&](std::uint8_t type) {
        if (type == NET_MSG_UNIT_OPERATION_DONE || type == NET_MSG_UNIT_OPERATION_FAILED) {
          ++answered;
          if (slow.way == Slow::kOneOperation) puller.holdSteps = 0;
        }
      };
      host().onWait = [&] {
        g_virtualMs += kStepMs;
        slowQuinn.Serve();
        // However the host answers, Pat stops at last, so that a host without a bound ends.
        if (g_virtualMs - start > 10 * talkMs) return;
        const bool talks = g_virtualMs - start < talkMs;
        if (update && slow.way == Slow::kOneOperation) {
          if (puller.fetched && sent == 0) peer.Send(PatsOperation(sent++));
          puller.Serve();
          return;
        }
        peer.ForEachMessage([&](const std::vector<std::uint8_t>& m) {
          if (puller.onMessage) puller.onMessage(m[0]);
          if (slow.way != Slow::kOneOperation) return;
          // Pat gives its orders once its operation is answered.
          if (m[0] == NET_MSG_REQUEST_HEADER) peer.Send(PatsOperation(sent++));
          if (m[0] == NET_MSG_REQUEST_UNITS) {
            peer.Send(DataFrame(BlockOfPin1(NET_BLOCK_UNITS)));
            collected = true;
          }
        });
        if (slow.way == Slow::kOneOperation) {
          if (answered == 1 && !collected && sent == 1) {
            peer.Send(DataFrame(PlayerHeader(SECTION_UNITS)));
            ++sent;
          }
          return;
        }
        if (!talks) return;
        if (operations) {
          if (answered == sent) peer.Send(PatsOperation(sent++));
        } else if (int(presenter_.opened.size()) == sent) {
          if (slow.way == Slow::kSoundAndChat) {
            std::vector<std::uint8_t> both = sound;
            const std::vector<std::uint8_t> chat = ChatFrame(1, "Pat: wait");
            both.insert(both.end(), chat.begin(), chat.end());
            peer.Send(both);
          } else {
            peer.Send(ChatFrame(1, "Pat: wait"));
          }
          ++sent;
        }
      };
      const int result = update ? SendSituationUpdate(pat) : ReceivePlayerOrders(pat);
      const std::uint32_t held = g_virtualMs - start;
      if (slow.way == Slow::kOneOperation) {
        EXPECT_EQ(result, 0);
        if (update) {
          EXPECT_TRUE(puller.DoneAfterItsPull()) << "the update completed";
        } else {
          EXPECT_TRUE(collected);
          EXPECT_NE(FindUnitById(7), nullptr) << "Pat's orders arrived";
        }
        host().onWait = nullptr;
        EXPECT_EQ(slowQuinn.operations, 1);
        EXPECT_TRUE(IsListedPlayer(pat)) << "Pat is kept";
        EXPECT_EQ(presenter_.disconnected, std::vector<std::string>{});
      } else {
        host().onWait = nullptr;
        EXPECT_FALSE(IsListedPlayer(pat)) << "Pat is dropped";
        EXPECT_EQ(presenter_.disconnected,
                  (std::vector<std::string>{"Pat Blue PIN 1 was disconnected."}));
        // What Quinn's slowness costs one message passed on: its room, and an operation's answer.
        const std::uint32_t passingOnMs = (operations ? 2 : 1) * (slowMs + 2 * kStepMs);
        if (operations) {
          // Pat's own time-out and its last whole second, beyond the time excused on Quinn's
          // account, which has its own bound, and the operation under way when they passed.
          EXPECT_LE(held, std::uint32_t(kOthersTimeOutsPerTransfer) * timeoutMs + timeoutMs + 1000 +
                              passingOnMs)
              << "held " << held << " ms of the network clock";
        } else {
          // One time-out, its last whole second, and the sound (its last poll past its time) and
          // the chat under way when it passed, passed on to Quinn.
          EXPECT_LE(held, timeoutMs + 1000 + 2 * kHandledMs + kHandledMs / 3 + passingOnMs)
              << "held " << held << " ms of the network clock";
        }
      }
      EXPECT_TRUE(IsListedPlayer(quinn)) << "Quinn gave room and answers in time";
      fixture_->IdleFor(5);
      peers_.pop_back();
      g_pendingMessageType = 0;
      if (::testing::Test::HasFatalFailure()) break;
    }
  }
  g_allowManualOrders = 0;
  g_netClock = pf::NetMilliseconds;
  pf::SetProgramPath("");
  std::filesystem::remove_all(root);
}

// Pat, updated, makes a unit operation of its own instead of pulling, and Quinn, slow to give room
// and to answer, has it passed on. Meanwhile a window of the umpire's is open, whose loop reads
// and passes on each chat Pat sends, each once the last was shown, two in all (their passing on
// at Quinn's pace would fit in what a transfer may excuse). The chats are Pat's own time, though
// they are handled while its operation waits on Quinn: once the window closes and the operation
// is answered, Pat, who has used its time-out, is dropped at once.
TEST_F(StalledPeer, AChatReadByAWindowWhileItsSendersOperationIsPassedOnIsTheSendersTime) {
  g_netClock = VirtualClock;
  g_virtualMs = 100000;
  presenter_.onShow = [] { g_virtualMs += 300; };
  const std::uint32_t timeoutMs = std::uint32_t(g_netTimeout) * 1000;
  constexpr std::uint32_t kStepMs = 50;
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_NE(quinn, nullptr);
  SlowSeat slowQuinn{Peer(0), NET_TEXT_SIZE, timeoutMs * 8 / 10};
  WithholdCredit(0, quinn);
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  AddPatsTower();
  constexpr std::size_t kChats = 2;
  std::size_t chats = 0;
  bool operated = false;
  bool inWindow = false;
  bool windowDone = false;
  std::uint32_t closedMs = 0;
  // A step of the network's: Quinn and Pat take what came and answer.
  const auto step = [&] {
    g_virtualMs += kStepMs;
    slowQuinn.Serve();
    Peer(1).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
      if (m[0] == NET_MSG_FETCH_SITUATION && !operated) {
        operated = true;
        Peer(1).Send(PatsOperation(0));
      }
    });
    if (inWindow && chats < kChats && chats == presenter_.opened.size()) {
      Peer(1).Send(ChatFrame(1, "Pat: wait"));
      ++chats;
    }
  };
  host().onWait = [&] {
    step();
    if (inWindow || windowDone || slowQuinn.operations == 0) return;
    // The umpire's window opens as Pat's operation reaches Quinn; its loop keeps the network
    // moving as the program's windows do, and it closes after Pat's last chat.
    inWindow = true;
    for (int i = 0; i < 4000 && presenter_.opened.size() < kChats; ++i) {
      step();
      NetIdle();
    }
    inWindow = false;
    windowDone = true;
    closedMs = g_virtualMs;
    host().umpireEvent = true;
  };
  SendSituationUpdate(pat);
  host().onWait = nullptr;
  g_netClock = pf::NetMilliseconds;
  EXPECT_TRUE(windowDone);
  EXPECT_EQ(presenter_.opened.size(), kChats);
  EXPECT_EQ(slowQuinn.operations, 1);
  EXPECT_FALSE(IsListedPlayer(pat)) << "Pat is dropped";
  EXPECT_EQ(presenter_.disconnected,
            (std::vector<std::string>{"Pat Blue PIN 1 was disconnected."}));
  EXPECT_LE(g_virtualMs - closedMs, 2 * kStepMs) << "held after the window closed";
  EXPECT_TRUE(IsListedPlayer(quinn));
}

namespace {

// The network's clock run ahead by what a test adds: a window left open for seconds, without the
// test waiting them.
class ClockAhead {
 public:
  ClockAhead() {
    ahead_ = 0;
    g_netClock = [] { return pf::NetMilliseconds() + ahead_; };
  }
  ~ClockAhead() { g_netClock = pf::NetMilliseconds; }
  ClockAhead(const ClockAhead&) = delete;
  ClockAhead& operator=(const ClockAhead&) = delete;
  void Add(std::uint32_t ms) { ahead_ += ms; }

 private:
  static inline std::uint32_t ahead_ = 0;
};

}  // namespace

// The umpire leaves the cancel question open while Pat's transfer runs, and answers No; or, in
// the last rows, the other players each answer a unit operation of Pat's passed on to them just
// inside the time-out. The table runs over the points where the question opens (before Pat's
// fetch is answered, while the host waits for Pat's next request, inside the header's
// acknowledgement, inside the first block's acknowledgement of a units list of two blocks, while
// a collection waits for Pat's header, while Pat's own unit operation is passed on to the
// others), the hold's length (under a time-out; past a lower time-out Pat was told but under the
// host's; two; four: past the transfer's three) and the
// time-out Pat itself uses (the host's, which a first update told it, or a lower one it was told
// before the umpire raised the host's). Neither the umpire's hold nor the others' time is Pat's:
// Pat is never dropped or listed and its transfer completes with its data. Where Pat's own wait
// gave up meanwhile (its seat shows the failed pull), the host serves nothing more of what Pat
// asked, asks Pat to pull again, and the update completes.
TEST_F(StalledPeer, AQuestionLeftOpenPastThePullersTimeOutHasItPullAgain) {
  // The others a unit operation of Pat's is passed on to.
  for (int pin = 2; pin <= 5; ++pin) ASSERT_NE(Join(pin, pin, "Other"), nullptr);
  NetPlayer* pat = nullptr;
  // A unit of a second force: the units list goes in two blocks.
  auto* red = new UnitRecord{};
  red->force = 2;
  red->unitId = 9;
  red->state = UNIT_ON_MAP;
  *ListTail(&g_forces[2].units) = red;
  // Pat's tower, for its unit operation.
  auto* patsTower = new UnitRecord{};
  patsTower->force = 1;
  patsTower->pin = patsTower->originPin = 1;
  patsTower->unitId = 3;
  patsTower->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = patsTower;
  g_allowManualOrders = 1;
  ClockAhead clock;
  enum class At {
    kFetch,
    kNextRequest,
    kHeaderAck,
    kFirstBlockAck,
    kCollectionHeader,
    kOwnOperation,
    kOthersStall
  };
  const struct Point {
    const char* what;
    At at;
  } points[] = {{"before Pat's fetch is answered", At::kFetch},
                {"while the host waits for Pat's next request", At::kNextRequest},
                {"inside the header's acknowledgement", At::kHeaderAck},
                {"inside the first block's acknowledgement of two", At::kFirstBlockAck},
                {"while a collection waits for Pat's header", At::kCollectionHeader},
                {"while Pat's unit operation is passed on", At::kOwnOperation},
                {"the others each answer Pat's operation just in time", At::kOthersStall}};
  const struct Hold {
    const char* what;
    std::uint32_t tenths;  // of the host's time-out
  } holds[] = {{"under a time-out", 4},
               {"past a lower time-out of Pat's, under the host's", 6},
               {"two time-outs", 20},
               {"four time-outs", 40}};
  for (const Point& point : points) {
    for (const bool lower : {false, true}) {
      for (const Hold& hold : holds) {
        if (point.at == At::kOthersStall && hold.tenths != holds[0].tenths) continue;
        SCOPED_TRACE(std::string(point.what) + ", held " + hold.what +
                     (lower ? ", Pat told a lower time-out" : ", Pat told the host's"));
        // Pat (again, when a row before dropped it).
        if (pat == nullptr || !IsListedPlayer(pat)) {
          pat = Join(1, 1, "Pat");
          ASSERT_NE(pat, nullptr);
        }
        RawPeer& patsPeer = *peers_.back();
        // Every player gives the host the whole of its buffer again: the rows send much.
        const auto giveRoom = [&] {
          for (auto& peer : peers_) peer->Send(Frame(FRAME_CREDIT, NET_BUFFER_SIZE));
          ASSERT_TRUE(fixture_->IdleUntil(
              [pat] { return pat->endpoint->sendCredit == NET_BUFFER_SIZE; }));
        };
        giveRoom();
        g_netTimeout = 2;
        const bool operation = point.at == At::kOwnOperation || point.at == At::kOthersStall;
        // A first update tells Pat the host's time-out.
        {
          PullingPeer first{patsPeer};
          host().onWait = [&] { first.Serve(); };
          ASSERT_EQ(SendSituationUpdate(pat), 0);
          host().onWait = nullptr;
          ASSERT_TRUE(first.DoneAfterItsPull());
        }
        giveRoom();
        const std::uint32_t toldMs = std::uint32_t(g_netTimeout) * 1000;
        if (lower) g_netTimeout = 4;
        const std::uint32_t holdMs = std::uint32_t(g_netTimeout) * 100 * hold.tenths;
        presenter_.disconnected.clear();
        host().listed.clear();
        PullingPeer puller{patsPeer};
        bool held = false;
        bool patGaveUp = false;
        // The umpire's question: it rests holdMs of the network clock, and Pat's own wait gives
        // up meanwhile when that passes the time-out Pat uses: the one it was told, until this
        // update's header tells it the host's.
        const auto question = [&] {
          held = true;
          clock.Add(holdMs);
          host().umpireEvent = true;
          const std::uint32_t patsMs = CountOf(puller.types, NET_MSG_HEADER) != 0
                                           ? std::uint32_t(g_netTimeout) * 1000
                                           : toldMs;
          if (holdMs < patsMs) return;
          if (operation) {
            // Pat's wait for its operation's answer gave up: its seat made the operation itself
            // and goes on with its pull.
            puller.holdSteps = 0;
          } else {
            patGaveUp = puller.gaveUp = true;
          }
        };
        // Its steps read what Pat sends meanwhile and rest once a request is stored.
        const auto readWhilePatAsks = [&] {
          for (int i = 0; i < 400 && g_pendingMessageType == 0; ++i) {
            puller.Serve(5);
            TransportIdle();
          }
          EXPECT_TRUE(RequestsHostData(g_pendingMessageType)) << int(g_pendingMessageType);
        };
        bool towed = false;
        if (operation) {
          // Pat asks for its header only once its operation is answered (or its wait for the
          // answer has given up).
          puller.holdSteps = 1 << 30;
          puller.onMessage = [&](std::uint8_t type) {
            if (type == NET_MSG_UNIT_OPERATION_DONE || type == NET_MSG_UNIT_OPERATION_FAILED)
              puller.holdSteps = 0;
          };
        }
        if (point.at == At::kFirstBlockAck) {
          // The question opens as the first units block reaches Pat, before its acknowledgement
          // reaches the host.
          puller.onMessage = [&](std::uint8_t type) {
            if (type == NET_MSG_UNITS_BLOCK && !held) question();
          };
        }
        // The others answer an operation passed on to them: at the first, the umpire's question
        // opens; or each answers just inside the time-out.
        const auto others = [&] {
          for (std::size_t i = 0; i < 4; ++i)
            Peer(i).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
              if (m[0] != NET_MSG_UNIT_OPERATION) return;
              if (point.at == At::kOthersStall) {
                clock.Add(std::uint32_t(g_netTimeout) * 900);
              } else if (!held) {
                question();
              }
              Peer(i).Send(Short(NET_MSG_UNIT_OPERATION_DONE));
            });
        };
        if (point.at == At::kCollectionHeader) {
          bool answered = false;
          host().onWait = [&] {
            patsPeer.ForEachMessage([&](const std::vector<std::uint8_t>& m) {
              if (m[0] == NET_MSG_REQUEST_HEADER) {
                // Pat answers during the question.
                patsPeer.Send(DataFrame(PlayerHeader(SECTION_UNITS)));
                for (int i = 0; i < 400 && !ReplyKept(pat->endpoint, NetReply::kPullData); ++i) {
                  TransportIdle();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                question();
              } else if (m[0] == NET_MSG_REQUEST_UNITS) {
                patsPeer.Send(DataFrame(BlockOfPin1(NET_BLOCK_UNITS, 3)));
                answered = true;
              }
            });
          };
          EXPECT_EQ(ReceivePlayerOrders(pat), 0);
          host().onWait = nullptr;
          EXPECT_TRUE(answered);
          const UnitRecord* seven = FindUnitById(7);
          ASSERT_NE(seven, nullptr) << "Pat's unit arrived";
          EXPECT_EQ(seven->facing, 3);
        } else {
          host().onWait = [&] {
            if (operation && puller.fetched && !towed) {
              towed = true;
              patsPeer.Send(TowFrame(1, 3, 1));
            }
            others();
            const bool awaitsReply = ReplyAwaitedFrom(pat->endpoint);
            const bool now = !held && ((point.at == At::kFetch && !awaitsReply) ||
                                       (point.at == At::kNextRequest && !awaitsReply &&
                                        CountOf(puller.types, NET_MSG_HEADER) != 0) ||
                                       (point.at == At::kHeaderAck && awaitsReply));
            if (!now) {
              puller.Serve();
              return;
            }
            readWhilePatAsks();
            question();
          };
          EXPECT_EQ(SendSituationUpdate(pat), 0);
          host().onWait = nullptr;
          EXPECT_TRUE(puller.DoneAfterItsPull()) << "the update completed";
          EXPECT_EQ(pat->settingsSerialSent, g_settingsSerial);
          // Only the block that reached Pat as the question opened came before it gave up.
          const int servedBefore = point.at == At::kFirstBlockAck && patGaveUp ? 1 : 0;
          EXPECT_EQ(puller.servedAfterGivingUp, servedBefore) << "the request given up was served";
          if (patGaveUp) {
            EXPECT_GE(puller.fetches, 2) << "asked to pull again";
          }
        }
        if (point.at != At::kOthersStall) {
          EXPECT_TRUE(held);
        }
        EXPECT_EQ(host().listed, std::vector<std::string>{});
        EXPECT_EQ(presenter_.disconnected, std::vector<std::string>{});
        EXPECT_TRUE(IsListedPlayer(pat));
        EXPECT_EQ(fixture_->Players(), 5);
        for (auto& peer : peers_) peer->Serve();
        fixture_->IdleFor(5);
        g_pendingMessageType = 0;
        if (::testing::Test::HasFatalFailure()) break;
      }
    }
  }
  g_allowManualOrders = 0;
}

// The accept dialog rests for two time-outs with Pat's tow waiting: Pat's own wait for the answer
// gives up, and its seat makes the tow itself (as it does whatever the answer). Once the umpire
// has answered, the host makes the tow once, passes it once to each other player (the newcomer
// admitted meanwhile included) and never back to Pat, and answers Pat once: nothing is lost or
// made twice, and everybody stays.
TEST_F(StalledPeer, AnOperationWaitingThroughTheAcceptDialogIsMadeOnceOnEveryComputer) {
  NetPlayer* pat = Join(1, 1, "Pat");
  ASSERT_NE(pat, nullptr);
  ASSERT_NE(Join(2, 2, "Ann"), nullptr);
  auto* patsTower = new UnitRecord{};
  patsTower->force = 1;
  patsTower->pin = patsTower->originPin = 1;
  patsTower->unitId = 3;
  patsTower->state = UNIT_ON_MAP;
  *ListTail(&g_forces[1].units) = patsTower;
  ClockAhead clock;
  bool rested = false;
  host().onAsk = [&] {
    Peer(0).Send(TowFrame(1, 3, 1));
    // The dialog's steps read it and rest once it is stored; the umpire answers two time-outs
    // later.
    for (int i = 0; i < 400 && g_pendingMessageType == 0; ++i) {
      TransportIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rested = g_pendingMessageType == NET_MSG_UNIT_OPERATION;
    clock.Add(2 * std::uint32_t(g_netTimeout) * 1000);
  };
  NetPlayer* wren = Join(3, 3, "Wren");
  host().onAsk = nullptr;
  ASSERT_NE(wren, nullptr);
  EXPECT_TRUE(rested);
  std::vector<std::uint8_t> got[3];
  const auto serve = [&] {
    for (std::size_t i = 0; i < 3; ++i)
      Peer(i).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        got[i].push_back(m[0]);
        if (i != 0 && m[0] == NET_MSG_UNIT_OPERATION)
          Peer(i).Send(Short(NET_MSG_UNIT_OPERATION_DONE));
      });
  };
  host().onWait = serve;
  // The orders loop's passes.
  for (int i = 0; i < 400 && CountOf(got[0], NET_MSG_UNIT_OPERATION_DONE) == 0; ++i) {
    NetIdleAndHandle();
    serve();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 10; ++i) {
    NetIdleAndHandle();
    serve();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  host().onWait = nullptr;
  int towedByPat = 0;
  for (const UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next)
    if (u->tower == patsTower) ++towedByPat;
  EXPECT_EQ(towedByPat, 1) << "the tow is made on the host";
  EXPECT_EQ(CountOf(got[1], NET_MSG_UNIT_OPERATION), 1u) << "Ann";
  EXPECT_EQ(CountOf(got[2], NET_MSG_UNIT_OPERATION), 1u) << "Wren";
  EXPECT_EQ(CountOf(got[0], NET_MSG_UNIT_OPERATION), 0u) << "never back to Pat";
  EXPECT_EQ(CountOf(got[0], NET_MSG_UNIT_OPERATION_DONE), 1u);
  EXPECT_EQ(g_pendingMessageType, 0);
  EXPECT_EQ(fixture_->Players(), 3);
}

// On Pat's seat: the host answers Pat's tow only two time-outs later (its accept dialog rested
// meanwhile). Pat's wait gives up and the seat makes the tow itself, once; the late answer changes
// nothing, and the host, which never sends Pat's own tow back, is sent it once.
TEST_F(PlayersSeat, AnOperationTheHostAnswersTooLateIsMadeOnceHere) {
  // A tow of another player's unit.
  UnitRecord* tower = g_forces[1].units;
  UnitRecord* towed = tower->next->next;
  ClockAhead clock;
  int operationsSeen = 0;
  scripted_.onWait = [&] {
    rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
      if (m[0] == NET_MSG_UNIT_OPERATION && ++operationsSeen == 1)
        clock.Add(2 * std::uint32_t(g_netTimeout) * 1000);
    });
  };
  RunUnitOperation(UNIT_OP_TOW, tower, towed, UnitOpFrom::kOwnPlayer);
  EXPECT_EQ(towed->tower, tower) << "the seat made its tow";
  rawHost_->Send(Short(NET_MSG_UNIT_OPERATION_DONE));
  for (int i = 0; i < 20; ++i) {
    NetIdleAndHandle();
    scripted_.onWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  scripted_.onWait = nullptr;
  EXPECT_EQ(operationsSeen, 1);
  EXPECT_EQ(towed->tower, tower);
  int towedUnits = 0;
  for (const UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next)
    if (u->tower == tower) ++towedUnits;
  EXPECT_EQ(towedUnits, 1);
  EXPECT_EQ(g_pendingMessageType, 0);
  EXPECT_NE(g_netState, NET_STATE_IDLE);
}

// On Pat's seat, what the host's asking again meets: the host, which held its answer past Pat's
// time-out, drops Pat's request and sends the fetch again while Pat still waits. Pat's pull fails
// as ever ("... Error number 601."), the fetch waits stored meanwhile, and the seat's next pass
// starts the new pull with a new request for the header.
TEST_F(PlayersSeat, AFetchThatCrossesAFailingPullStartsTheNextOne) {
  ClockAhead clock;
  int headerRequests = 0;
  std::string failedWith;
  scripted_.onWait = [&] {
    rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
      if (m[0] != NET_MSG_REQUEST_HEADER) return;
      if (++headerRequests == 1) rawHost_->Send(Short(NET_MSG_FETCH_SITUATION));
      // The host answers neither request in time.
      clock.Add(2 * std::uint32_t(g_netTimeout) * 1000);
    });
  };
  rawHost_->Send(Short(NET_MSG_FETCH_SITUATION));
  for (int i = 0; i < 400 && headerRequests < 1; ++i) {
    NetIdleAndHandle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(headerRequests, 1);
  failedWith = presenter_.line1;
  EXPECT_EQ(g_pendingMessageType, NET_MSG_FETCH_SITUATION) << "the fetch waits for the loop";
  for (int i = 0; i < 400 && headerRequests < 2; ++i) {
    NetIdleAndHandle();
    scripted_.onWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  scripted_.onWait = nullptr;
  EXPECT_EQ(failedWith, "Situation update failed or was cancelled by the host. Error number 601.");
  EXPECT_EQ(headerRequests, 2) << "the new pull asked for the header";
  EXPECT_NE(g_netState, NET_STATE_IDLE);
}

namespace {

// A raw player that takes what the host sends it and notes each type, answering nothing by
// itself (pings included).
struct Listener {
  explicit Listener(RawPeer& p) : peer(p) {}
  RawPeer& peer;
  std::vector<std::uint8_t> got;
  void Take() {
    peer.Pump();
    std::uint8_t tag = 0;
    std::uint32_t value = 0;
    std::vector<std::uint8_t> m;
    while (peer.NextFrame(&tag, &value, &m))
      if (tag == FRAME_DATA && !m.empty()) got.push_back(m[0]);
  }
  bool Got(std::uint8_t type) const { return CountOf(got, type) != 0; }
};

}  // namespace

// A wait for Pat's reply, and nested in it (a command of the umpire's in the wait) a wait for
// Quinn's reply of the same kind: an acknowledgement of a header, the answer to a unit operation
// passed on, a pong. Pat's reply comes first, while the host waits for Quinn's. It ends only the
// wait for Pat's, once Quinn's has ended on Quinn's own reply: both complete and both stay.
TEST_F(StalledPeer, AReplyEndsOnlyTheWaitForItsOwnConnection) {
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_TRUE(pat && quinn);
  const auto header = [](NetPlayer* p) { return SendSituationHeader(p->endpoint) == 0; };
  // The host's own tow passed on to one player: the other's PIN is skipped.
  const auto operation = [](NetPlayer* p) {
    const int skippedPin = p->pin == 1 ? 2 : 1;
    MirrorUnitOperation(1, UNIT_OP_TOW, skippedPin, 0, 2, 1);
    return IsListedPlayer(p);
  };
  const auto ping = [](NetPlayer* p) { return PingPlayer(p->endpoint); };
  const struct Case {
    const char* what;
    std::function<bool(NetPlayer*)> wait;  // true when the wait ended as hoped
    std::uint8_t request;
    std::uint8_t reply;
  } cases[] = {
      {"an acknowledgement", header, NET_MSG_HEADER, NET_MSG_ACK},
      {"an operation's answer", operation, NET_MSG_UNIT_OPERATION, NET_MSG_UNIT_OPERATION_DONE},
      {"a pong", ping, NET_MSG_PING, NET_MSG_PONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pat = FirstPlayerAgain(pat, 1, 1, "Pat");
    ASSERT_NE(pat, nullptr);
    Listener patHears{Peer(0)};
    Listener quinnHears{Peer(1)};
    bool nested = false;
    bool patReplied = false;
    bool quinnReplied = false;
    bool quinnsEndedOnQuinnsReply = false;
    bool quinnsEnded = false;
    int stepsSincePat = 0;
    host().onWait = [&] {
      patHears.Take();
      quinnHears.Take();
      if (!nested && patHears.Got(c.request)) {
        nested = true;
        quinnsEnded = c.wait(quinn);
        quinnsEndedOnQuinnsReply = quinnReplied;
        host().umpireEvent = true;
        return;
      }
      if (nested && !patReplied && quinnHears.Got(c.request)) {
        patReplied = Peer(0).Send(Short(c.reply));
        return;
      }
      // Quinn answers once the host has read Pat's reply, a few steps later.
      if (patReplied && !quinnReplied && ++stepsSincePat > 3)
        quinnReplied = Peer(1).Send(Short(c.reply));
    };
    const bool patsEnded = c.wait(pat);
    host().onWait = nullptr;
    EXPECT_TRUE(nested);
    EXPECT_TRUE(quinnsEnded) << "Quinn's wait";
    EXPECT_TRUE(quinnsEndedOnQuinnsReply) << "Quinn's wait ended before Quinn replied";
    EXPECT_TRUE(patsEnded) << "Pat's wait";
    EXPECT_TRUE(IsListedPlayer(pat)) << "Pat stays";
    EXPECT_TRUE(IsListedPlayer(quinn)) << "Quinn stays";
    EXPECT_TRUE(presenter_.disconnected.empty());
    presenter_.disconnected.clear();
  }
}

// Pat is updated and, as its header comes, tows with its own tower; it acknowledges the header
// only once the host has passed the tow on to Quinn, and Quinn answers in time after that. Pat's
// acknowledgement, which comes while the host waits for Quinn's answer, neither ends that wait
// nor is lost: the tow is made everywhere, Pat's update completes, and both stay.
TEST_F(StalledPeer, AnAcknowledgementThatComesWhileAnOperationIsPassedOnIsKeptForItsWait) {
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_TRUE(pat && quinn);
  AddPatsTower();
  PullingPeer puller{Peer(0)};
  bool towed = false;
  puller.onMessage = [&](std::uint8_t type) {
    if (type != NET_MSG_HEADER || towed) return;
    towed = Peer(0).Send(TowFrame(1, 3, 1));
    // What it sends for the header (its acknowledgement, its next request) waits.
    puller.paceSteps = 1 << 20;
  };
  Listener quinnHears{Peer(1)};
  int stepsSinceReleased = -1;
  bool quinnAnswered = false;
  host().onWait = [&] {
    puller.Serve();
    quinnHears.Take();
    if (stepsSinceReleased < 0 && quinnHears.Got(NET_MSG_UNIT_OPERATION)) {
      stepsSinceReleased = 0;
      puller.paceSteps = 0;
      for (auto& d : puller.due) d.first = 0;
    } else if (stepsSinceReleased >= 0 && !quinnAnswered && ++stepsSinceReleased > 4) {
      quinnAnswered = Peer(1).Send(Short(NET_MSG_UNIT_OPERATION_DONE));
    }
  };
  EXPECT_EQ(SendSituationUpdate(pat), 0);
  EXPECT_TRUE(puller.DoneAfterItsPull());
  host().onWait = nullptr;
  EXPECT_TRUE(towed);
  EXPECT_TRUE(quinnAnswered);
  EXPECT_EQ(CountOf(quinnHears.got, NET_MSG_UNIT_OPERATION), 1u);
  EXPECT_EQ(CountOf(puller.types, NET_MSG_UNIT_OPERATION_DONE), 1u) << "Pat's tow was answered";
  const UnitRecord* gun = g_forces[1].units;
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(gun->tower, nullptr) << "the tow was made on the host";
  EXPECT_EQ(gun->tower->unitId, 3u);
  EXPECT_EQ(pat->settingsSerialSent, g_settingsSerial);
  EXPECT_TRUE(presenter_.disconnected.empty());
  EXPECT_EQ(fixture_->Players(), 2);
}

// On a player's seat the host is the one connection, and a reply ends only the wait of its own
// kind: the seat serves its header for a collection and waits for the host's acknowledgement;
// meanwhile (a command of the player's in that wait) it tows and waits for the host's answer. The
// host acknowledges the header first, then answers the tow: each wait ends on its own reply.
TEST_F(PlayersSeat, TheHostsAcknowledgementEndsNoWaitForAnOperationsAnswer) {
  bool towing = false;
  int towResult = -1;
  bool answered = false;
  int steps = 0;
  int operations = 0;
  scripted_.onWait = [&] {
    rawHost_->Serve([&](const std::vector<std::uint8_t>& m) {
      if (m[0] == NET_MSG_UNIT_OPERATION) ++operations;
    });
    if (!towing && CountOf(rawHost_->received, NET_MSG_HEADER) != 0) {
      towing = true;
      towResult = MirrorUnitOperation(0, UNIT_OP_TOW, 1, 2, 2, 1);
      return;
    }
    // The header's acknowledgement (RawHost sends it on the header) is read first; the answer
    // to the tow a few steps later.
    if (towing && operations != 0 && !answered && ++steps > 3)
      answered = rawHost_->Send(Short(NET_MSG_UNIT_OPERATION_DONE));
  };
  const int served = SendSituationHeader(g_netPlayers->endpoint);
  scripted_.onWait = nullptr;
  EXPECT_TRUE(towing);
  EXPECT_EQ(towResult, 0) << "the tow's answer";
  EXPECT_EQ(served, 0) << "the header's acknowledgement";
  EXPECT_NE(g_netState, NET_STATE_IDLE);
}

// The host collects Pat's orders; while it waits for Pat's header, the umpire asks for another
// operation (from the Network Status window or Other Network Tools, opened in that wait):
// Quinn's situation update, Quinn's orders, or every player's orders. It does not run inside
// Pat's collection, whose header and blocks it would take the place of: Pat's collection
// completes first, nothing reaches Quinn meanwhile, and the operation asked for runs once, after
// it, from the orders loop. Nobody is dropped.
TEST_F(StalledPeer, AnOperationTheUmpireAsksForInAWaitRunsOnceTheWaitsOperationHasEnded) {
  NetPlayer* pat = Join(1, 1, "Pat");
  NetPlayer* quinn = Join(2, 2, "Quinn");
  ASSERT_TRUE(pat && quinn);
  const struct Case {
    const char* what;
    std::function<void()> ask;
    std::uint8_t quinnsFirst;  // what the operation sends Quinn first
    std::uint8_t quinnsLast;   // and last
    int patsCollections;       // Pat's orders collected in all
  } cases[] = {
      {"Quinn's situation update", [&] { SendSituationUpdate(quinn); },
       NET_MSG_SITUATION_UPDATE_COMING, NET_MSG_SITUATION_UPDATE_DONE, 1},
      {"Quinn's orders", [&] { ReceivePlayerOrders(quinn); }, NET_MSG_SEND_ORDERS_COMING,
       NET_MSG_ORDERS_EXCHANGE_DONE, 1},
      {"every player's orders", [] { ReceivePlayerOrders(nullptr); }, NET_MSG_SEND_ORDERS_COMING,
       NET_MSG_ORDERS_EXCHANGE_DONE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pat = FirstPlayerAgain(pat, 1, 1, "Pat");
    ASSERT_NE(pat, nullptr);
    presenter_.disconnected.clear();
    std::vector<std::pair<int, std::uint8_t>> seen;  // who received what, in order
    bool asked = false;
    // Whoever is asked for its orders gives a header announcing none.
    const auto serve = [&](int who) {
      Peer(who).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        seen.emplace_back(who, m[0]);
        if (m[0] == NET_MSG_REQUEST_HEADER) Peer(who).Send(DataFrame(PlayerHeader(0)));
      });
    };
    PullingPeer quinnPulls{Peer(1)};
    quinnPulls.onMessage = [&](std::uint8_t type) { seen.emplace_back(1, type); };
    host().onWait = [&] {
      if (!asked) {
        Peer(0).ForEachMessage([&](const std::vector<std::uint8_t>& m) {
          seen.emplace_back(0, m[0]);
          if (m[0] != NET_MSG_REQUEST_HEADER) return;
          asked = true;
          c.ask();
          host().umpireEvent = true;
          Peer(0).Send(DataFrame(PlayerHeader(0)));
        });
      } else {
        serve(0);
      }
      if (c.quinnsFirst == NET_MSG_SITUATION_UPDATE_COMING) {
        quinnPulls.Serve();
      } else {
        serve(1);
      }
    };
    EXPECT_EQ(ReceivePlayerOrders(pat), 0);
    const auto patsDone = std::make_pair(0, std::uint8_t(NET_MSG_ORDERS_EXCHANGE_DONE));
    for (int i = 0; i < 400 && std::count(seen.begin(), seen.end(),
                                          std::make_pair(1, c.quinnsLast)) == 0;
         ++i) {
      NetIdleAndHandle();
      host().onWait();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fixture_->IdleFor(10);
    host().onWait = nullptr;
    EXPECT_TRUE(asked);
    const auto firstToQuinn = std::find_if(seen.begin(), seen.end(),
                                           [](const auto& s) { return s.first == 1; });
    EXPECT_GT(firstToQuinn, std::find(seen.begin(), seen.end(), patsDone))
        << "something reached Quinn during Pat's collection";
    ASSERT_NE(firstToQuinn, seen.end());
    EXPECT_EQ(firstToQuinn->second, c.quinnsFirst);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(1, c.quinnsFirst)), 1)
        << "run once";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(1, c.quinnsLast)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), patsDone), c.patsCollections);
    EXPECT_TRUE(IsListedPlayer(pat)) << "Pat stays";
    EXPECT_TRUE(IsListedPlayer(quinn)) << "Quinn stays";
    EXPECT_TRUE(presenter_.disconnected.empty());
  }
}
