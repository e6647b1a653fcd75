// The Communications window and the Network Status window in a network game of three real
// korvan4 programs, each in a folder and on a virtual X server of its own, over 127.0.0.1: the
// umpire hosts a teams game on the sample scenario, a player (Blue) and an observer join; F12 on
// the player, a typed line and Return open the host's Communications window with the line (the
// player's own stays in front of its map when the map is clicked), and the host's Network Status
// window lists the three participants. The host's screen is kept as
// net-comms-xvfb.png.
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

class NetComms : public NetGameTest {
 protected:
  NetComms() : NetGameTest(std::chrono::seconds(180), "net_comms_xvfb") {}
};

// Dark pixels (text) in a band of the screen.
int DarkPixels(const Image& image, int y0, int y1, int x0, int x1) {
  int n = 0;
  for (int y = y0; y < y1 && y < image.height; ++y)
    for (int x = x0; x < x1 && x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] < 80 && p[1] < 80 && p[2] < 80) ++n;
    }
  return n;
}

TEST_F(NetComms, APlayersLineOpensTheHostsWindowAndTheStatusListsEveryone) {
  ASSERT_NO_FATAL_FAILURE(HostAndJoinAll());

  // The player: F12 opens its Communications window at its place (client area at (25, 50),
  // 600 x 210, its list's paper from (10, 25)); a click on it takes the keyboard there; a line
  // and Return go to the host.
  Use(kPlayer);
  ASSERT_TRUE(Key("F12"));
  ASSERT_TRUE(Eventually([&] { return Shows(25 + 300, 50 + 60, kPaper); }))
      << "the player's Communications window did not open: " << Output();
  ASSERT_TRUE(Press(25 + 40, 50 + 160));
  ASSERT_TRUE(Type("Hello umpire"));
  ASSERT_TRUE(Key("Return"));
  Keep("player-sent");
  // A click on the map makes the map window the active one; the Communications window, which
  // had the keyboard, stays in front of it.
  ASSERT_TRUE(Press(900, 600));
  Pause();
  EXPECT_TRUE(Shows(25 + 300, 50 + 60, kPaper))
      << "a click on the map hid the player's Communications window";
  Keep("player-map-clicked");

  // The host's window opens with the line as its first row.
  Use(kHost);
  Image image;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(25 + 300, 50 + 60, kPaper[0], kPaper[1], kPaper[2]) &&
           DarkPixels(image, 50 + 28, 50 + 42, 25 + 14, 25 + 300) > 20;
  })) << "the host's Communications window did not show the line: " << Output();
  EXPECT_LT(DarkPixels(image, 50 + 44, 50 + 56, 25 + 14, 25 + 300), 5) << "one row only";
  Keep("host-received");

  // Network > Network Status... (item 5): three rows, one per participant, then nothing.
  ASSERT_TRUE(Locate());
  ASSERT_TRUE(PressInGame(274, 33));
  ASSERT_TRUE(PressInGame(320, 57 + 4 * 20));
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    for (int row = 0; row < 3; ++row) {
      const int top = 50 + 28 + 14 * row;
      if (DarkPixels(image, top, top + 12, 25 + 14, 25 + 400) < 20) return false;
    }
    return true;
  })) << "the Network Status window did not list three rows: " << Output();
  EXPECT_LT(DarkPixels(image, 50 + 28 + 14 * 3, 50 + 28 + 14 * 3 + 12, 25 + 14, 25 + 400), 5);
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/net-comms-xvfb.png"));
  ASSERT_TRUE(Key("Escape"));
  EXPECT_LT(WaitFor(seats_[kHost].program, Clock::now()), 0) << "the host ended";
}

}  // namespace
