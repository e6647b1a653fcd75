// Chat through the host: who sees a message and who it is forwarded to, over real sockets with
// raw players that speak the wire format; the sender is the connection, never the PIN a record
// names. Also the sound messages' names and the sounds list.
#include <gtest/gtest.h>

#include <set>

#include "net_test_support.h"
#include "network/net_chat.h"
#include "network/net_state.h"

using namespace net_test;

namespace {

class ChatPresenter : public RecordingPresenter {
 public:
  bool CommsWindowOpen() override { return windowOpen; }
  void ShowCommsWindow(const char* received) override {
    opened.push_back(received != nullptr ? received : "");
  }
  void AddChatLine(const char* text) override { shown.push_back(text); }
  bool windowOpen = false;
  std::vector<std::string> opened;
  std::vector<std::string> shown;
};

struct Chat {
  int sender = 0;
  std::uint16_t mask = 0;
  std::string text;
};

std::vector<std::uint8_t> ChatBytes(int claimedPin, std::uint16_t mask, const char* text) {
  std::vector<std::uint8_t> record(CHAT_RECORD_SIZE, 0);
  FillChatRecord(record.data(), NET_MSG_CHAT, claimedPin, mask, text);
  return record;
}

class ChatRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = std::make_unique<HostFixture>();
    ASSERT_TRUE(fixture_->opened);
    g_combatPresenter = &presenter_;
    g_netState = NET_STATE_CONNECTED;
    // Blue 5 and 6, Red 7, two observers.
    const struct {
      int pin, force;
      const char* name;
    } seats[] = {{5, 1, "Blue5"}, {6, 1, "Blue6"}, {7, 2, "Red7"}, {201, 0, "EyeA"}, {201, 0, "EyeB"}};
    for (const auto& s : seats) {
      peers_.push_back(std::make_unique<RawPeer>(fixture_->port));
      NetPlayer* p = fixture_->Admit(*peers_.back(), s.pin, s.force, s.name);
      ASSERT_NE(p, nullptr) << s.name;
      p->pin = std::uint8_t(s.pin);
      p->force = std::uint8_t(s.force);
      names_.push_back(s.name);
    }
    ASSERT_EQ(fixture_->Players(), 5);
    for (auto& peer : peers_) Drain(*peer);
  }
  void TearDown() override {
    peers_.clear();
    fixture_.reset();
    g_netState = NET_STATE_IDLE;
  }

  // The chat records that reached the peer since the last call.
  static std::vector<Chat> Drain(RawPeer& peer, int waitMs = 0) {
    std::vector<Chat> chats;
    peer.Pump(waitMs);
    std::uint8_t tag;
    std::uint32_t value;
    std::vector<std::uint8_t> payload;
    while (peer.NextFrame(&tag, &value, &payload)) {
      if (tag != FRAME_DATA || payload.size() != CHAT_RECORD_SIZE || payload[0] != NET_MSG_CHAT)
        continue;
      chats.push_back(Chat{payload[1], ChatRecordMask(payload.data()),
                           reinterpret_cast<const char*>(payload.data() + 8)});
    }
    return chats;
  }

  // The names of the peers that received exactly one chat, after the host served the message.
  std::set<std::string> Receivers(int expectedSender, std::uint16_t expectedMask) {
    std::set<std::string> got;
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      const std::vector<Chat> chats = Drain(*peers_[i], 20);
      if (chats.empty()) continue;
      EXPECT_EQ(chats.size(), 1u) << names_[i];
      EXPECT_EQ(chats[0].sender, expectedSender) << names_[i];
      EXPECT_EQ(chats[0].mask, expectedMask) << names_[i];
      got.insert(names_[i]);
    }
    return got;
  }

  ChatPresenter presenter_;
  std::unique_ptr<HostFixture> fixture_;
  std::vector<std::unique_ptr<RawPeer>> peers_;
  std::vector<std::string> names_;
};

TEST_F(ChatRouting, TheHostShowsAndForwardsByMaskNeverBackToTheSender) {
  const std::uint16_t blue = ChatForceBit(1), red = ChatForceBit(2);
  const struct Case {
    int from;  // index of the sending peer
    int claimed;
    std::uint16_t mask;
    bool windowOpen;
    bool shown;  // on the host, in the open window or by opening it
    std::set<std::string> to;
  } cases[] = {
      // To all: everyone else, observers included; the sender byte is the connection's PIN.
      {0, 99, CHAT_TO_ALL, true, true, {"Blue6", "Red7", "EyeA", "EyeB"}},
      {0, 5, CHAT_TO_ALL, false, true, {"Blue6", "Red7", "EyeA", "EyeB"}},
      // An observer's message to all reaches the other observer (they share PIN 201).
      {3, 201, CHAT_TO_ALL, true, true, {"Blue5", "Blue6", "Red7", "EyeB"}},
      // To the host alone: shown there, forwarded to nobody.
      {0, 5, CHAT_TO_HOST, true, true, {}},
      {0, 5, CHAT_TO_HOST, false, true, {}},
      // To a force: that force's players only, never an observer; the host does not open it.
      {0, 5, red, false, false, {"Red7"}},
      {2, 7, blue, true, false, {"Blue5", "Blue6"}},
      // Host and a force: both; the sender's own force mate gets it, the sender does not.
      {1, 6, std::uint16_t(CHAT_TO_HOST | blue), true, true, {"Blue5"}},
      // An empty mask goes nowhere.
      {2, 7, 0, true, false, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    presenter_.windowOpen = c.windowOpen;
    presenter_.opened.clear();
    presenter_.shown.clear();
    const std::string text = names_[std::size_t(c.from)] + ": hello " + std::to_string(i);
    peers_[std::size_t(c.from)]->Send(DataFrame(ChatBytes(c.claimed, c.mask, text.c_str())));
    ASSERT_TRUE(fixture_->IdleUntil([] { return g_pendingMessageType == NET_MSG_CHAT; }));
    HandlePendingMessage();
    const std::vector<std::string>& seen = c.windowOpen ? presenter_.shown : presenter_.opened;
    EXPECT_EQ(seen.size(), c.shown ? 1u : 0u);
    if (!seen.empty()) {
      EXPECT_EQ(seen[0], text);
    }
    const int senderPin = c.from <= 2 ? 5 + c.from : 201;
    EXPECT_EQ(Receivers(senderPin, c.mask), c.to);
  }
}

TEST_F(ChatRouting, TheHostsOwnMessages) {
  g_ownPin = 0;
  const struct Case {
    std::uint16_t mask;
    int sent;
    std::set<std::string> to;
  } cases[] = {
      {0, 5, {"Blue5", "Blue6", "Red7", "EyeA", "EyeB"}},  // no box: all
      {CHAT_TO_ALL, 5, {"Blue5", "Blue6", "Red7", "EyeA", "EyeB"}},
      {ChatForceBit(2), 1, {"Red7"}},
      {std::uint16_t(ChatForceBit(1) | ChatForceBit(2)), 3, {"Blue5", "Blue6", "Red7"}},
      {ChatForceBit(3), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(SendChatFromSeat(c.mask, "Ump: orders"), c.sent);
    EXPECT_EQ(Receivers(0, c.mask == 0 ? CHAT_TO_ALL : c.mask), c.to);
  }
  EXPECT_TRUE(presenter_.alerts.empty());
}

// What a client shows of what reaches it.
TEST(ChatShown, ByRoleAndMask) {
  const std::int16_t savedClient = g_isClient;
  const std::uint8_t savedPin = g_ownPin;
  const std::int16_t savedForce = g_ownForce;
  const struct Case {
    int client, pin, force;
    std::uint16_t mask;
    bool shown;
  } cases[] = {
      {1, 5, 2, CHAT_TO_ALL, true},
      {1, 5, 2, ChatForceBit(2), true},
      {1, 5, 2, ChatForceBit(1), false},
      {1, 5, 2, CHAT_TO_HOST, false},
      {1, 201, 0, CHAT_TO_ALL, true},
      {1, 201, 2, ChatForceBit(2), false},  // an observer sees only messages to all
      {0, 0, 0, CHAT_TO_HOST, true},
      {0, 0, 0, ChatForceBit(1), false},
      {0, 0, 0, std::uint16_t(CHAT_TO_HOST | ChatForceBit(1)), true},
  };
  for (const Case& c : cases) {
    g_isClient = std::int16_t(c.client);
    g_ownPin = std::uint8_t(c.pin);
    g_ownForce = std::int16_t(c.force);
    EXPECT_EQ(ChatShownHere(c.mask), c.shown)
        << "client " << c.client << " pin " << c.pin << " mask " << c.mask;
  }
  g_isClient = savedClient;
  g_ownPin = savedPin;
  g_ownForce = savedForce;
}

TEST(ChatRecord, LayoutAndOverlongText) {
  std::vector<std::uint8_t> record(CHAT_RECORD_SIZE, 0xAA);
  FillChatRecord(record.data(), NET_MSG_CHAT, 7, 0x0302, "Hawk: hi");
  EXPECT_EQ(record[0], 70);
  EXPECT_EQ(record[1], 7);
  EXPECT_EQ(record[6], 0x02);
  EXPECT_EQ(record[7], 0x03);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 8), "Hawk: hi");
  EXPECT_EQ(record[263], 0);
  const std::string tooLong(256, 'x');
  FillChatRecord(record.data(), NET_MSG_CHAT, 7, CHAT_TO_ALL, tooLong.c_str());
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 8), "Hawk: hi")
      << "a text over 255 characters leaves the record's text";
  EXPECT_EQ(ChatForceBit(8), 0x80);
  EXPECT_EQ(ChatForceBit(0), 0);
}

TEST(SoundNames, OnlyPlainNamesOfTheSoundsFolder) {
  const struct {
    const char* name;
    const char* plain;
  } cases[] = {
      {"Band - March.wav", "Band - March.wav"},
      {"..\\korvan4-res.dll", ""},
      {"../x.wav", ""},
      {"/etc/passwd", ""},
      {"C:\\Windows\\x.wav", ""},
      {"sub\\x.wav", ""},
      {"..", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainSoundName(c.name), c.plain) << c.name;
  EXPECT_EQ(PlainSoundName(nullptr), "");
}

TEST(SoundList, CountThenNames) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ParseSoundList("3\nOne\nTwo\n"), (V{"One", "Two"})) << "cut short: two rows";
  EXPECT_EQ(ParseSoundList("2\r\nOne\r\nTwo\r\nThree\r\n"), (V{"One", "Two"}));
  EXPECT_EQ(ParseSoundList("0\nOne\n"), V{});
  EXPECT_EQ(ParseSoundList(""), V{});
  EXPECT_EQ(ParseSoundList("x\nOne\n"), V{});
}

}  // namespace
