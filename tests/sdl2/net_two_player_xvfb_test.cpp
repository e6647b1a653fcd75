// A two-player network game (no umpire) of two real korvan4 programs over 127.0.0.1: Blue hosts
// the sample and sets its force up, Red joins, sets its own force up and logs on, the host
// accepts it, and the two play three combat phases. After each phase both computers are back in
// an orders phase with their ready lights on and the same clock, a minute on; their automatic
// saves of each turn hold the same game (combatrun's hash of each, less the random table that
// each computer reseeds after a phase).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "net_game_harness.h"

namespace {

using namespace xvfb;

constexpr int kBlue = kHost;
constexpr int kRed = kPlayer;

class NetTwoPlayers : public NetGameTest {
 protected:
  NetTwoPlayers() : NetGameTest(std::chrono::seconds(540), "net_two_player_xvfb") {}

  // The set-up window: Two Players - Network, Host (Blue) or Join with Red, OK; the sample typed
  // into the open dialog.
  void TwoPlayerStartScreen(bool host) {
    ASSERT_TRUE(Eventually([&] { return Key("Escape"); }));
    ASSERT_TRUE(Eventually([&] { return Shows(512 - 150, 384 + 50, kGreen); }))
        << "the set-up window did not show";
    ASSERT_TRUE(Press(511, 296));  // Two Players - Network
    if (host) {
      ASSERT_TRUE(Press(511, 367));  // Host Game (Blue)
    } else {
      ASSERT_TRUE(Press(596, 367));  // Join Game
      ASSERT_TRUE(Press(566, 406));  // Red
    }
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Eventually([&] { return Shows(512, 384 - 50, kPaper); }))
        << "the open dialog did not show";
    ASSERT_TRUE(Type("_Battles/Sample.sce"));
    ASSERT_TRUE(Key("Return"));
  }

  // The seat's own force is set up: no password, then (Blue) its units placed from the
  // deployment window, and its reserve's entry point chosen (Red's at the east edge).
  void SetUpOwnForce(bool blue) {
    ASSERT_TRUE(Eventually([&] { return PasswordAsked(); }))
        << "the password was not asked: " << Output();
    ASSERT_TRUE(Press(664, 454));
    if (blue) {
      ASSERT_NO_FATAL_FAILURE(PlaceBlueUnits());
    }
    ASSERT_TRUE(Eventually([&] { return FollowOnShows(); }))
        << "the follow-on window did not show";
    if (blue) {
      ASSERT_TRUE(Press(24, 444));
    } else {
      ASSERT_TRUE(Locate());
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(PressInGame(980, 719));
      ASSERT_TRUE(PressInGame(985, 400));
    }
    ASSERT_TRUE(Eventually([&] { return !FollowOnShows(); }))
        << "the follow-on window stayed: " << Output();
  }

  // Every computer's picture before a phase.
  void Before() {
    for (int seat : {kBlue, kRed}) {
      Use(seat);
      ASSERT_TRUE(Screenshot(&before_[seat]));
    }
  }

  // Both players end their orders (Begin Combat Phase; the host's first one asks for the
  // game's preferences first), each once its seat invites its orders, as a player waits for
  // that. The exchange and the minute run: both computers are back in an orders phase, their
  // ready lights on and their clock boxes a minute on, the same on both.
  void PlayOnePhase(bool first) {
    if (first) {
      // (The host's seat then tells that Red has joined, which the accept dialog's close was.)
      ASSERT_NO_FATAL_FAILURE(WaitForInvitations({{kRed, "Red"}}));
    } else {
      ASSERT_NO_FATAL_FAILURE(WaitForInvitations({{kBlue, "Blue"}, {kRed, "Red"}}));
    }
    ASSERT_NO_FATAL_FAILURE(Before());
    Use(kRed);
    ASSERT_TRUE(Key("ctrl+b"));
    Use(kBlue);
    ASSERT_TRUE(Key("ctrl+b"));
    if (first) {
      const Image& host = before_[kBlue];
      const int left = (host.width - 380) / 2 + 1, top = (host.height - 385) / 2 + 1;
      Image image;
      ASSERT_TRUE(Eventually([&] {
        return Screenshot(&image) && image.Is(left + 20, top + 20, kGreen[0], kGreen[1], kGreen[2]);
      })) << "the preferences did not show:" << WhatSeatsShow("no-preferences");
      ASSERT_TRUE(Press(left + 345, top + 365));
    }
    std::array<Image, 2> now;
    auto phaseOver = [&] {
      for (int seat : {kBlue, kRed}) {
        Use(seat);
        if (!Screenshot(&now[seat])) return false;
        const int h = now[seat].height;
        int light = 0;
        for (int y = h - 38; y < h - 22; ++y) light += CountColour(now[seat], y, 44, 60, 0, 255, 0);
        if (light < 10 || !ClockChanged(now[seat], before_[seat])) return false;
      }
      int apart = 0;
      for (int y = now[kBlue].height - 20; y < now[kBlue].height - 10; ++y) {
        apart += now[kRed].Differences(now[kBlue], y, 4, 72);
      }
      return apart == 0;
    };
    ASSERT_TRUE(Eventually(phaseOver))
        << "the combat phase did not run on both:" << WhatSeatsShow("phase-not-over");
  }

  // The seat's automatic save of the turn, copied beside the scenario and the maps.
  std::string TurnSave(int seat, int turn) {
    Use(seat);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "AutoSave%04d ", turn);
    const fs::path saves = dir_ / "Auto Saves";
    if (!fs::is_directory(saves)) return {};
    for (const auto& entry : fs::directory_iterator(saves)) {
      if (entry.path().filename().string().starts_with(prefix)) {
        const fs::path copy = dir_ / ("turn" + std::to_string(turn) + ".kvn");
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        return copy.string();
      }
    }
    return {};
  }

  // The hash combatrun prints of a save as loaded, less its random table.
  std::string SaveHash(const std::string& save) {
    std::string out;
    RunUntil(Clock::now() + std::chrono::seconds(60),
             {COMBATRUN_PATH, save, "--phases", "0", "--no-random"}, &out);
    const std::size_t at = out.find("sha256 ");
    return at != std::string::npos ? out.substr(at + 7, 64) : "none: " + out;
  }

  std::array<Image, 2> before_;
};

TEST_F(NetTwoPlayers, TheJoinedSeatPlaysThreePhasesWithTheHost) {
  ASSERT_NO_FATAL_FAILURE(Start(kBlue, "blue"));
  ASSERT_NO_FATAL_FAILURE(Start(kRed, "red"));

  // Blue hosts the sample, sets its force up and logs on at 127.0.0.1.
  Use(kBlue);
  ASSERT_NO_FATAL_FAILURE(TwoPlayerStartScreen(true));
  ASSERT_NO_FATAL_FAILURE(SetUpOwnForce(true)) << Output();
  ASSERT_TRUE(OpenLogOn(332 + 20, 319 + 110)) << "no log-on dialog: " << Output();
  for (int i = ClicksToLoopback(); i > 0; --i) ASSERT_TRUE(Press(560, 336));
  ASSERT_TRUE(Fill(422, 361, std::to_string(port_)));
  ASSERT_TRUE(Fill(487, 385, "Blue"));
  ASSERT_TRUE(Press(652, 431));
  ASSERT_TRUE(Eventually([&] { return !Shows(332 + 20, 319 + 110, kGreen); }))
      << "the log-on dialog did not close";

  // Red joins the sample, sets its own force up and logs on; the host accepts it.
  Use(kRed);
  ASSERT_NO_FATAL_FAILURE(TwoPlayerStartScreen(false));
  ASSERT_NO_FATAL_FAILURE(SetUpOwnForce(false)) << Output();
  ASSERT_TRUE(OpenLogOn(332 + 20, 289 + 150)) << "no log-on dialog: " << Output();
  const char* octets[4] = {"127", "0", "0", "1"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Fill(530 + 42 * i, 307, octets[i]));
  ASSERT_TRUE(Fill(422, 331, std::to_string(port_)));
  ASSERT_TRUE(Fill(487, 355, "Red"));
  ASSERT_TRUE(Press(652, 461));
  ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kRed, ""));

  for (int phase = 1; phase <= 3; ++phase) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    ASSERT_NO_FATAL_FAILURE(PlayOnePhase(phase == 1));
  }
  for (int seat : {kBlue, kRed}) {
    Use(seat);
    Keep("after-three-phases");
  }

  // Both computers saved each turn, and the two saves of a turn hold the same game.
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const std::string blue = TurnSave(kBlue, turn), red = TurnSave(kRed, turn);
    ASSERT_FALSE(blue.empty()) << "Blue did not save the turn";
    ASSERT_FALSE(red.empty()) << "Red did not save the turn";
    const std::string blueHash = SaveHash(blue);
    ASSERT_EQ(blueHash.size(), 64u) << blueHash;
    EXPECT_EQ(SaveHash(red), blueHash);
  }
}

}  // namespace
