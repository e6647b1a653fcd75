// Turn data between three real korvan4 programs, each in a folder and on a virtual X server of
// its own, over 127.0.0.1: the umpire hosts a teams game on the sample scenario, a player (Blue)
// and an observer join. The host then moves Blue's stack, and Network > Send Situation Update
// To All moves it on the player's map too; then the player's Begin Combat Phase and the host's
// Begin Combat w Options run the orders exchange and a combat phase on all three. The player's
// map after the update is kept as net-update.png, the options dialog as net-begin-combat.png.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net_game_harness.h"

namespace {

using namespace xvfb;

class NetUpdate : public NetGameTest {
 protected:
  NetUpdate() : NetGameTest(std::chrono::seconds(240), "net_update_xvfb") {}
};


struct Point {
  int x, y;
};
constexpr Point kSetUp = {254, 545};  // where the host's set-up put Blue's stack
constexpr Point kMoved = {200, 420};  // where the host moves it, still in the set-up area

// A unit symbol at a point of the map: the symbol's red in the square around it (the window
// at ox, oy on its desktop).
bool SymbolAt(const Image& image, Point at, int ox, int oy) {
  int n = 0;
  for (int y = at.y - 10; y <= at.y + 10; ++y)
    for (int x = at.x - 10; x <= at.x + 10; ++x) n += image.Is(x + ox, y + oy, 204, 0, 0) ? 1 : 0;
  return n >= 20;
}

TEST_F(NetUpdate, AnUpdateReachesThePlayerAndBeginCombatRunsEverywhere) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoinAll());

  // The join gave the player Blue's stack where the host set it up. The host moves it now:
  // back west, Do Blue Unit Orders, a band around the stack and a click where it goes.
  Use(kPlayer);
  Image image;
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && SymbolAt(image, kSetUp, ox_, oy_); }))
      << "the player's map does not show Blue's stack where the host set it up";
  Use(kHost);
  ASSERT_TRUE(Locate());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(PressInGame(100, 719));
  ASSERT_TRUE(Key("ctrl+1"));
  Pause();
  ASSERT_TRUE(Move(kSetUp.x - 32 + ox_, kSetUp.y - 32 + oy_));
  Pause();
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int i = 1; i <= 4; ++i) {
    Pause();
    ASSERT_TRUE(Move(kSetUp.x - 32 + 16 * i + ox_, kSetUp.y - 32 + 16 * i + oy_));
  }
  Pause();
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  Pause();
  ASSERT_TRUE(PressInGame(kMoved.x, kMoved.y));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && SymbolAt(image, kMoved, ox_, oy_) &&
           !SymbolAt(image, kSetUp, ox_, oy_);
  })) << "the host's stack did not move";
  Keep("host-moved");

  // The move stays the host's until the update.
  Use(kPlayer);
  ASSERT_TRUE(Locate());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(Screenshot(&image));
  EXPECT_TRUE(SymbolAt(image, kSetUp, ox_, oy_));
  EXPECT_FALSE(SymbolAt(image, kMoved, ox_, oy_));

  // Network > Send Situation Update To All (item 2). The player's orders were never collected,
  // so the umpire is asked first; he updates anyway (No) and the stack moves on the player's map.
  Use(kHost);
  ASSERT_TRUE(Locate());
  Image plain;
  ASSERT_TRUE(Screenshot(&plain));
  ASSERT_TRUE(PressInGame(274, 33));
  ASSERT_TRUE(PressInGame(320, 57 + 20));
  auto asked = [&] {
    if (!Screenshot(&image)) return false;
    int changed = 0;
    for (int y = image.height / 2 - 30; y < image.height / 2 + 30; ++y)
      changed += image.Differences(plain, y, image.width / 2 - 120, image.width / 2 + 120);
    return changed > 500;
  };
  ASSERT_TRUE(Eventually(asked)) << "the umpire was not asked before the update:"
                                 << WhatSeatsShow("update-not-asked");
  ASSERT_TRUE(Key("n"));
  Use(kPlayer);
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && SymbolAt(image, kMoved, ox_, oy_) &&
           !SymbolAt(image, kSetUp, ox_, oy_);
  })) << "the update did not move Blue's stack on the player's map: " << Output();
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/net-update.png"));
  // The host goes on to the observer; the umpire waits until every seat has the update before
  // his next command.
  ASSERT_NO_FATAL_FAILURE(WaitForUpdateEnd({kPlayer, kObserver}));

  // Begin Combat: every seat's clock box before the minute.
  std::array<Image, 3> before;
  for (int seat : {kHost, kPlayer, kObserver}) {
    Use(seat);
    ASSERT_TRUE(Screenshot(&before[seat]));
  }
  // The player is done with its orders (Begin Combat Phase); the host chooses Begin Combat w
  // Options, OK in Preferences (turn 0), then "Begin combat phase immediately".
  Use(kPlayer);
  ASSERT_TRUE(Key("ctrl+b"));
  Use(kHost);
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(PressInGame(69, 33));
  ASSERT_TRUE(PressInGame(110, 57 + 20));
  const Image& host = before[kHost];
  const int prefsLeft = (host.width - 380) / 2 + 1, prefsTop = (host.height - 385) / 2 + 1;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) &&
           image.Is(prefsLeft + 20, prefsTop + 20, kGreen[0], kGreen[1], kGreen[2]);
  })) << "Preferences did not show: " << Output();
  ASSERT_TRUE(Press(prefsLeft + 345, prefsTop + 365));
  const int left = (host.width - 400) / 2, top = (host.height - 300) / 2;
  auto optionsShow = [&] {
    return Screenshot(&image) &&
           CountColour(image, top + 53, left + 10, left + 390, kGreen[0], kGreen[1],
                       kGreen[2]) > 300;
  };
  ASSERT_TRUE(Eventually(optionsShow)) << "the options dialog did not show: " << Output();
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/net-begin-combat.png"));
  ASSERT_TRUE(Press(left + 19, top + 65));

  // The exchange and the minute run on all three: each seat is back in an orders phase (its
  // ready light on) with its clock box a minute on, the same on every seat (while the host asks
  // for orders its box shows Cancel, and during the minute the light is off and the box shows
  // seconds).
  std::array<Image, 3> now;
  auto phaseOver = [&] {
    for (int seat : {kHost, kPlayer, kObserver}) {
      Use(seat);
      if (!Screenshot(&now[seat])) return false;
      const Image& was = before[seat];
      const int h = was.height;
      int light = 0, moved = 0;
      for (int y = h - 38; y < h - 22; ++y) {
        light += CountColour(now[seat], y, 44, 60, 0, 255, 0);
      }
      for (int y = h - 20; y < h - 10; ++y) moved += now[seat].Differences(was, y, 4, 72);
      if (light < 10 || moved <= 3) return false;
    }
    int apart = 0;
    for (int y = now[kHost].height - 20; y < now[kHost].height - 10; ++y) {
      apart += now[kPlayer].Differences(now[kHost], y, 4, 72) +
               now[kObserver].Differences(now[kHost], y, 4, 72);
    }
    return apart == 0;
  };
  ASSERT_TRUE(Eventually(phaseOver)) << "the combat phase did not run on all three: " << Output();
  for (int seat : {kHost, kPlayer, kObserver}) {
    Use(seat);
    Keep("after-combat");
  }
  for (const Seat& s : seats_) EXPECT_LT(WaitFor(s.program, Clock::now()), 0) << "a program ended";
}

}  // namespace
