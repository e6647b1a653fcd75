// A network game of three real korvan4 programs, each in a folder and on a virtual X server of
// its own, over 127.0.0.1: the umpire hosts a teams game on the sample scenario and logs on, a
// player (Blue) and an observer join and log on, the host's accept dialog gives the player PIN
// 1, a stranger's garbage closes only its own connection, Pause Game blanks the joined maps and
// resume brings them back, and the player's program dies and the host reports it. The paused
// player's window is kept as net-pause.png.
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

class NetworkWindows : public NetGameTest {
 protected:
  NetworkWindows() : NetGameTest(std::chrono::seconds(190), "network_xvfb") {}
};

TEST_F(NetworkWindows, TeamsGameJoinedPausedAndAPlayerLost) {
  // The three programs start side by side.
  ASSERT_NO_FATAL_FAILURE(Start(kHost, "host"));
  ASSERT_NO_FATAL_FAILURE(Start(kPlayer, "player"));
  ASSERT_NO_FATAL_FAILURE(Start(kObserver, "observer"));

  // The host: Teams - Network, Host Game, the sample, both sides set up, and logged on at
  // 127.0.0.1 from the Network menu.
  Use(kHost);
  ASSERT_NO_FATAL_FAILURE(StartScreen(true));
  ASSERT_NO_FATAL_FAILURE(HostSetUp()) << Output();
  Keep("host-set-up");
  ASSERT_TRUE(OpenLogOn(332 + 20, 319 + 110)) << "no log-on dialog: " << Output();
  for (int i = ClicksToLoopback(); i > 0; --i) ASSERT_TRUE(Press(560, 336));
  ASSERT_TRUE(Fill(422, 361, std::to_string(port_)));
  ASSERT_TRUE(Fill(487, 385, "Umpire"));
  Keep("logon-host");
  ASSERT_TRUE(Press(652, 431));
  ASSERT_TRUE(Eventually([&] { return !Shows(332 + 20, 319 + 110, kGreen); }))
      << "the log-on dialog did not close";
  Keep("host-listening");

  // The joiners reach the sample from Join Game.
  Use(kPlayer);
  ASSERT_NO_FATAL_FAILURE(StartScreen(false));
  Use(kObserver);
  ASSERT_NO_FATAL_FAILURE(StartScreen(false));

  // The player asks for Blue; the host's accept dialog (at its first place, its PIN field
  // focused) gives it PIN 1.
  Use(kPlayer);
  ASSERT_NO_FATAL_FAILURE(JoinerLogOn("Alpha", true));
  ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kPlayer, "1", [&] {
    // A dialog open in a network game and nothing happening: the host waits for input and its
    // connections as its orders loop does, instead of waking every few milliseconds (which
    // used about a third of a processor here).
    const double before = CpuSeconds(program_);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double after = CpuSeconds(program_);
    const double used = before < 0 || after < 0 ? 99 : after - before;
    RecordProperty("accept_dialog_cpu_ms_in_3s", int(used * 1000));
    EXPECT_LT(used, 0.6) << "processor seconds used in 3 s with the accept dialog open";
  }));

  // The observer logs on as one and is accepted as it asked.
  Use(kObserver);
  ASSERT_NO_FATAL_FAILURE(JoinerLogOn("Watcher", false));
  ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kObserver, ""));

  // A stranger connects, sends garbage and goes: only its own connection closes.
  {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port_));
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::string garbage(300, '\xff');
    EXPECT_GT(send(s, garbage.data(), garbage.size(), MSG_NOSIGNAL), 0);
    close(s);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(WaitFor(seats_[kHost].program, Clock::now()), 0) << "the host ended";

  // Pause Game on the host blanks the joined maps; pausing again restores them. A map is blank
  // when one colour fills its middle row.
  auto blank = [&](int seat) {
    Use(seat);
    Image image;
    if (!Locate() || !Screenshot(&image)) return false;
    const int y = 400 + oy_;
    const unsigned char* c = image.At(500, y);
    return CountColour(image, y, 20, 1000, c[0], c[1], c[2]) > 950;
  };
  auto shown = [&](int seat) {
    Use(seat);
    Image image;
    if (!Locate() || !Screenshot(&image)) return false;
    const int y = 400 + oy_;
    const unsigned char* c = image.At(500, y);
    return CountColour(image, y, 20, 1000, c[0], c[1], c[2]) < 900;
  };
  ASSERT_TRUE(Eventually([&] { return shown(kPlayer) && shown(kObserver); }));
  Use(kHost);
  ASSERT_TRUE(Key("ctrl+p"));
  EXPECT_TRUE(Eventually([&] { return blank(kPlayer); })) << "the player's map stayed";
  EXPECT_TRUE(Eventually([&] { return blank(kObserver); })) << "the observer's map stayed";
  Use(kPlayer);
  Keep("paused");
  {
    Image image;
    EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/net-pause.png"));
  }
  Use(kHost);
  ASSERT_TRUE(Key("ctrl+p"));
  EXPECT_TRUE(Eventually([&] { return shown(kPlayer); })) << "the player's map stayed blank";
  EXPECT_TRUE(Eventually([&] { return shown(kObserver); })) << "the observer's map stayed blank";

  // The player's program dies; the host's status line tells so.
  Use(kHost);
  ASSERT_TRUE(Locate());
  const int lineY = 739 + oy_;
  Image before, after;
  ASSERT_TRUE(Screenshot(&before));
  ASSERT_LT(lineY, before.height) << "the status strip is off the screen";
  Use(kPlayer);
  kill(program_, SIGKILL);
  WaitFor(program_, deadline_);
  program_ = -1;
  Use(kHost);
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&after) && after.Differences(before, lineY, 80 + ox_, 700 + ox_) > 20;
  })) << "the host did not report the lost player";
  Keep("after-loss");
  EXPECT_LT(WaitFor(program_, Clock::now()), 0) << "the host ended";
}

}  // namespace
