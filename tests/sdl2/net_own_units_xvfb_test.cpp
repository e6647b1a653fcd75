// Each player of a network teams game keeps seeing its own units: three real korvan4 programs
// over 127.0.0.1, the umpire hosting the sample (which holds fog of war back until set-up ends),
// a Blue player with PIN 1 and a Red player with PIN 2. After each of two combat phases in a
// row, and after the Red player's program was stopped long enough to lose touch and then let
// go on, every own unit in each player's view is still drawn: its symbol's force colour stands
// where it stood, on pixels where the bare map shows something else. Each seat's map after the
// last phase is kept under the test's folder.
#include <signal.h>

#include <array>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "net_game_harness.h"

namespace {

using namespace xvfb;

constexpr int kBlue = kPlayer;
constexpr int kRed = kObserver;

// The symbols' force colours.
constexpr int kBlueColour[3] = {70, 130, 230};
constexpr int kRedColour[3] = {225, 55, 45};

class NetOwnUnits : public NetGameTest {
 protected:
  NetOwnUnits() : NetGameTest(std::chrono::seconds(600), "net_own_units_xvfb") {}

  // A joiner's log-on: the host's address and port, a call sign and a force (1 Blue, 2 Red).
  void LogOnAs(const std::string& callSign, int force) {
    ASSERT_TRUE(OpenLogOn(332 + 20, 279 + 195)) << "no log-on dialog: " << Output();
    const char* octets[4] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Fill(530 + 42 * i, 297, octets[i]));
    ASSERT_TRUE(Fill(422, 321, std::to_string(port_)));
    ASSERT_TRUE(Fill(487, 345, callSign));
    ASSERT_TRUE(Press(351 + 85 * (force - 1), 406));
    ASSERT_TRUE(Press(652, 471));
  }

  // Polls a condition a few times, as a player gives a window a moment to come.
  static bool Soon(const std::function<bool()>& condition) {
    for (int i = 0; i < 20; ++i) {
      if (condition()) return true;
      Pause();
    }
    return false;
  }

  // The cells (16 x 16 pixels of the map area) where the seat's picture shows its force's
  // colour and the bare map under it does not.
  std::set<std::pair<int, int>> OwnCells(const Image& now, const Image& bare, const int c[3]) {
    std::set<std::pair<int, int>> cells;
    for (int y = oy_ + 44; y < oy_ + 44 + 660; ++y) {
      for (int x = ox_ + 4; x < ox_ + 4 + 990; ++x) {
        if (now.Is(x, y, c[0], c[1], c[2]) && !bare.Is(x, y, c[0], c[1], c[2]))
          cells.insert({(x - ox_) / 16, (y - oy_) / 16});
      }
    }
    return cells;
  }

  // Every own unit the seat showed before still shows: each cell of its colour then has its
  // colour now, in it or next to it (a symbol may straddle a cell's edge).
  void ExpectOwnUnitsDrawn(int seat, const std::string& when) {
    SCOPED_TRACE(when);
    Use(seat);
    ASSERT_TRUE(Locate());
    const int* colour = seat == kBlue ? kBlueColour : kRedColour;
    Image now;
    std::set<std::pair<int, int>> cells;
    // The map is redrawn a moment after the phase's end shows in the status strip; a minute
    // is more than enough on a loaded machine.
    const auto until = Clock::now() + std::chrono::seconds(60);
    auto eventually = [&](const std::function<bool()>& condition) {
      while (Clock::now() < until) {
        if (condition()) return true;
        Pause();
      }
      return false;
    };
    const bool drawn = eventually([&] {
      if (!Screenshot(&now)) return false;
      cells = OwnCells(now, bare_[seat], colour);
      for (const auto& [x, y] : shown_[seat]) {
        bool near = false;
        for (int dx = -1; dx <= 1 && !near; ++dx)
          for (int dy = -1; dy <= 1 && !near; ++dy) near = cells.count({x + dx, y + dy}) != 0;
        if (!near) return false;
      }
      return !cells.empty();
    });
    Keep(when);
    EXPECT_TRUE(drawn) << "the seat's own units are not all drawn: " << cells.size()
                       << " cells of its colour, " << shown_[seat].size() << " before";
    shown_[seat] = cells;
  }

  // Every computer's clock box and ready light before a phase.
  void Before() {
    for (int seat : {int(kHost), kBlue, kRed}) {
      Use(seat);
      ASSERT_TRUE(Screenshot(&before_[seat]));
    }
  }

  // The players are done with their orders (Begin Combat Phase); the host chooses Begin Combat
  // w Options (at turn 0 OK in Preferences first), then "Begin combat phase immediately";
  // each once its seat invites orders, as a player waits for that. The exchange and the minute
  // run: each computer is back in an orders phase, its ready light on and its clock box a
  // minute on, the same on all three.
  void PlayOnePhase(bool first) {
    // (Before the first phase the players' seats invite nothing: the situation that the host
    // sends them at their log-on ends with empty status lines.)
    if (!first) {
      ASSERT_NO_FATAL_FAILURE(WaitForInvitations({{kHost, ""}, {kBlue, "Blue"}, {kRed, "Red"}}));
    }
    ASSERT_NO_FATAL_FAILURE(Before());
    for (int seat : {kBlue, kRed}) {
      Use(seat);
      ASSERT_TRUE(Key("ctrl+b"));
    }
    Use(kHost);
    ASSERT_TRUE(Locate());
    const Image& host = before_[kHost];
    Image image;
    const int left = (host.width - 400) / 2, top = (host.height - 300) / 2;
    auto optionsShow = [&] {
      return Screenshot(&image) &&
             CountColour(image, top + 53, left + 10, left + 390, kGreen[0], kGreen[1],
                         kGreen[2]) > 300;
    };
    ASSERT_TRUE(Eventually([&] {
      if (!PressInGame(69, 33) || !PressInGame(110, 57 + 20)) return false;
      Pause();
      // A dialog that does not come is asked for again: each wait here is short, so that one
      // miss leaves the rest of the budget for the next try.
      if (first) {
        const int prefsLeft = (host.width - 380) / 2 + 1, prefsTop = (host.height - 385) / 2 + 1;
        const bool prefs = Soon([&] {
          return Screenshot(&image) &&
                 image.Is(prefsLeft + 20, prefsTop + 20, kGreen[0], kGreen[1], kGreen[2]);
        });
        if (!prefs) return false;
        Press(prefsLeft + 345, prefsTop + 365);
      }
      if (Soon(optionsShow)) return true;
      Key("Escape");
      return false;
    })) << "the Begin Combat options did not show:" << WhatSeatsShow("no-options");
    ASSERT_TRUE(Press(left + 19, top + 65));

    std::array<Image, 3> now;
    auto phaseOver = [&] {
      for (int seat : {int(kHost), kBlue, kRed}) {
        Use(seat);
        if (!Screenshot(&now[seat])) return false;
        const Image& was = before_[seat];
        const int h = was.height;
        int light = 0, moved = 0;
        for (int y = h - 38; y < h - 22; ++y) light += CountColour(now[seat], y, 44, 60, 0, 255, 0);
        for (int y = h - 20; y < h - 10; ++y) moved += now[seat].Differences(was, y, 4, 72);
        if (light < 10 || moved <= 3) return false;
      }
      int apart = 0;
      for (int y = now[kHost].height - 20; y < now[kHost].height - 10; ++y) {
        apart += now[kBlue].Differences(now[kHost], y, 4, 72) +
                 now[kRed].Differences(now[kHost], y, 4, 72);
      }
      return apart == 0;
    };
    ASSERT_TRUE(Eventually(phaseOver))
        << "the combat phase did not run on all three:" << WhatSeatsShow("phase-not-over");
  }

  std::array<Image, 3> before_;
  std::array<Image, 3> bare_;  // each player's view of the map before it holds any unit
  std::array<std::set<std::pair<int, int>>, 3> shown_;
};

TEST_F(NetOwnUnits, EachPlayerSeesItsOwnUnitsAfterEveryPhaseAndAReconnection) {
  ASSERT_NO_FATAL_FAILURE(Start(kHost, "host"));
  ASSERT_NO_FATAL_FAILURE(Start(kBlue, "blue"));
  ASSERT_NO_FATAL_FAILURE(Start(kRed, "red"));

  // The umpire hosts the sample, sets both sides up and logs on.
  ASSERT_NO_FATAL_FAILURE(HostTheSample());

  // The players reach the sample from Join Game: it holds no unit until the host's situation
  // comes, so each keeps its bare view of the map: Blue's set-up area, and Red's east, where
  // the map is scrolled as far as it goes.
  for (int seat : {kBlue, kRed}) {
    Use(seat);
    ASSERT_NO_FATAL_FAILURE(StartScreen(false));
    ASSERT_TRUE(Eventually([&] { return Locate(); }));
    if (seat == kRed) {
      Image west;
      ASSERT_TRUE(Screenshot(&west));
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(PressInGame(980, 719));
      ASSERT_TRUE(Eventually([&] {
        Image east;
        return Screenshot(&east) && east.Differences(west, oy_ + 400, ox_ + 4, ox_ + 990) > 100;
      })) << "the map did not scroll east";
      Pause();
    }
    ASSERT_TRUE(Screenshot(&bare_[seat]));
  }

  // Blue joins with PIN 1, Red with PIN 2 (the host's accept dialog gives each its PIN; its
  // force is the one it asked for); each then sees its own units.
  Use(kBlue);
  ASSERT_NO_FATAL_FAILURE(LogOnAs("Alpha", 1));
  ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kBlue, "1"));
  Use(kRed);
  ASSERT_NO_FATAL_FAILURE(LogOnAs("Bravo", 2));
  ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kRed, "2"));
  // (At set-up, Blue's target marker stands over its stack.)
  Use(kBlue);
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(Eventually([&] {
    Image image;
    if (!Screenshot(&image)) return false;
    int n = 0;
    for (int y = 535; y <= 555; ++y) n += CountColour(image, y + oy_, 244 + ox_, 265 + ox_, 204, 0, 0);
    return n >= 20;
  }))
      << "the situation did not reach the Blue player";
  Keep("joined");
  // Red sees its own units where its bare map showed none.
  Use(kRed);
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(Eventually([&] {
    Image image;
    return Screenshot(&image) && !OwnCells(image, bare_[kRed], kRedColour).empty();
  })) << "the situation did not reach the Red player:" << WhatSeatsShow("red-not-joined");
  Keep("joined");

  // Two combat phases in a row; the first ends the set-up, where the fog of war begins.
  for (int phase = 1; phase <= 2; ++phase) {
    ASSERT_NO_FATAL_FAILURE(PlayOnePhase(phase == 1));
    for (int seat : {kBlue, kRed})
      ASSERT_NO_FATAL_FAILURE(ExpectOwnUnitsDrawn(seat, "phase-" + std::to_string(phase)));
  }

  // Red's program stops for longer than the network's time-out and then goes on.
  Use(kRed);
  ASSERT_EQ(kill(program_, SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::seconds(20));
  ASSERT_EQ(kill(program_, SIGCONT), 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Keep("red-after-stop");
  ASSERT_NO_FATAL_FAILURE(ExpectOwnUnitsDrawn(kRed, "after-stop"));
  ASSERT_NO_FATAL_FAILURE(PlayOnePhase(false));
  for (int seat : {kBlue, kRed}) ASSERT_NO_FATAL_FAILURE(ExpectOwnUnitsDrawn(seat, "phase-3"));

  for (const Seat& s : seats_) EXPECT_LT(WaitFor(s.program, Clock::now()), 0) << "a program ended";
}

}  // namespace
