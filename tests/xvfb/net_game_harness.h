// Three real korvan4 programs of one network game, each in a folder and on a virtual X server of
// its own, over 127.0.0.1: the fixture keeps one seat per computer and works on one at a time,
// and logs each on to the game.
#pragma once
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "xvfb_harness.h"

namespace xvfb {

// A port nobody listens on now: the system's pick for a socket bound to port 0.
inline int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0) {
    port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// The log-on dialog offers this computer's addresses in turn, those of the interfaces that are
// up first and the loopback ones last: the clicks that bring 127.0.0.1 up.
inline int ClicksToLoopback() {
  std::vector<std::uint32_t> up, loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return 0;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP)) continue;
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if (address == 0) continue;
    auto& into = (a->ifa_flags & IFF_LOOPBACK) ? loopback : up;
    if (std::find(into.begin(), into.end(), address) == into.end()) into.push_back(address);
  }
  freeifaddrs(list);
  up.insert(up.end(), loopback.begin(), loopback.end());
  const auto it = std::find(up.begin(), up.end(), htonl(INADDR_LOOPBACK));
  return int(it - up.begin()) % int(std::max<std::size_t>(up.size(), 1));
}

// One computer of the game: its folder, X server, program and window.
struct Seat {
  fs::path dir;
  pid_t xvfb = -1;
  pid_t program = -1;
  std::string display;
  std::string window;
};

enum { kHost, kPlayer, kObserver };

class NetGameTest : public XvfbTest {
 protected:
  // The run's time limit and the name of the folder the three computers' folders go in.
  NetGameTest(std::chrono::seconds limit, const char* folder) : XvfbTest(limit), folder_(folder) {}

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    MakeFolder(folder_);
    root_ = dir_;
    port_ = FreePort();
    ASSERT_GT(port_, 0);
  }

  void TearDown() override {
    if (HasFailure()) {
      std::cout << "what each seat showed at the end:" << WhatSeatsShow("at-failure") << std::endl;
    }
    Save();
    for (Seat& s : seats_) {
      current_ = -1;
      program_ = s.program;
      xvfb_ = s.xvfb;
      StopPrograms();
      s.program = s.xvfb = -1;
    }
    program_ = xvfb_ = -1;
  }

  // The harness works on one computer at a time: the current seat's.
  void Save() {
    if (current_ < 0) return;
    Seat& s = seats_[current_];
    s.dir = dir_;
    s.xvfb = xvfb_;
    s.program = program_;
    s.display = display_;
    s.window = windowId_;
  }
  void Use(int seat) {
    Save();
    current_ = seat;
    const Seat& s = seats_[seat];
    dir_ = s.dir;
    xvfb_ = s.xvfb;
    program_ = s.program;
    display_ = s.display;
    windowId_ = s.window;
  }

  // A folder, an X server and korvan4 for the seat, up to its first window.
  void Start(int seat, const std::string& name) {
    Save();
    current_ = seat;
    dir_ = root_ / name;
    xvfb_ = program_ = -1;
    fs::create_directories(dir_);
    CopyGameInto(dir_);
    ASSERT_NO_FATAL_FAILURE(StartXvfb("1280x1024x24"));
    ASSERT_NO_FATAL_FAILURE(LaunchGame());
    Save();
  }

  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
  bool Type(const std::string& text) {
    return Run({"xdotool", "type", "--window", windowId_, text});
  }
  bool Press(int x, int y) {
    const bool done = Move(x, y) && (Pause(), Run({"xdotool", "click", "1"}));
    Pause();
    return done;
  }
  // Replaces an edit field's text: a click into it, its old text erased. The keys go in one
  // run of the input tool: on a loaded machine each start of it costs a good part of a second.
  bool Fill(int x, int y, const std::string& text) {
    if (!Press(x, y)) return false;
    return Run({"xdotool", "key", "--window", windowId_, "End", "key", "--window", windowId_,
                "--repeat", "16", "BackSpace"}) &&
           Type(text);
  }
  bool Shows(int x, int y, const int colour[3]) {
    Image image;
    return Screenshot(&image) && image.Is(x, y, colour[0], colour[1], colour[2]);
  }
  std::string Output() { return ReadText(dir_ / "korvan4.out"); }
  // Keeps the window's picture under the test's folder (what a failure looked like).
  void Keep(const std::string& name) {
    Image image;
    Screenshot(&image, (dir_ / (name + ".png")).string());
  }

  // What every started seat shows, for a failure's message: its status lines and the windows
  // in front (see WhatShows); each picture is kept as <name>.png in the seat's folder.
  std::string WhatSeatsShow(const std::string& name) {
    const int was = current_;
    Save();
    std::ostringstream what;
    for (int seat = 0; seat < int(seats_.size()); ++seat) {
      if (seats_[seat].dir.empty()) continue;
      Use(seat);
      what << "\n  " << dir_.filename().string() << ": " << WhatShows(name);
      if (program_ <= 0) what << "; its program has ended";
      const std::string output = Output();
      if (!output.empty()) {
        what << "; its output ends: "
             << output.substr(output.size() > 300 ? output.size() - 300 : 0);
      }
    }
    if (was >= 0) Use(was);
    return what.str();
  }

  // The lines of the status strip by which a seat tells its player that it takes orders:
  // after a combat phase, once every computer has ended it, "Combat phase is over for all
  // players." (a joined player's seat adds its invitation below), and the invitation of the
  // force whose orders are given, "<colour> - You may now issue or change orders.". While
  // other computers are still in their combat phase the seat says so and refuses Begin Combat.
  static constexpr const char* kAllCombatOver = "Combat phase is over for all players.";
  static bool InvitesOrders(const Image& image, const std::string& colour) {
    const std::string invitation = colour + " - You may now issue or change orders.";
    return StatusLineShows(image, 1, kAllCombatOver) ||
           StatusLineShows(image, 1, invitation) || StatusLineShows(image, 2, invitation);
  }
  // Waits until each seat invites its player's orders (its force's colour; the umpire's seat,
  // which gives none, with an empty name: only the end of the combat phase for all is asked).
  // A two-player game's joined seat invites them once it has logged on; a host's seat, and a
  // teams game's player's, after each combat phase.
  void WaitForInvitations(const std::vector<std::pair<int, std::string>>& seats) {
    const int was = current_;
    const bool invited = Eventually([&] {
      for (const auto& [seat, colour] : seats) {
        Use(seat);
        Image image;
        if (!Screenshot(&image) || !InvitesOrders(image, colour)) return false;
      }
      return true;
    });
    if (was >= 0) Use(was);
    ASSERT_TRUE(invited) << "the seats did not invite orders:" << WhatSeatsShow("no-invitation");
  }

  // While the host sends a computer its situation, or runs an exchange of orders, its clock box
  // offers Cancel instead of the time.
  static bool OffersCancel(const Image& image) {
    int pen = 0, baseline = 0;
    if (!FindMessageLines(image, &pen, &baseline)) return false;
    // The box's text begins 15 pixels right of the strip's left end and stands 15 pixels below
    // the first message line; the box ends 64 pixels from that end.
    const int strip = pen - 78;
    return Glyphs().Read(PictureOf(image), DarkInk, strip + 15, baseline + 15, strip + 64) ==
           "Cancel";
  }
  // A joined seat stands by while the host sends the situation, until the host tells it that
  // the update is over for all.
  static bool StandsByForUpdate(const Image& image) {
    return StatusLineShows(image, 1, "...Stand by for a situation update ...");
  }

  // Waits, as the umpire does before his next command, until a situation update that the host
  // has begun is over: the host's clock box gives up its Cancel, and then each of the joined
  // seats stops standing by (the host tells them the end before it ends the update itself).
  void WaitForUpdateEnd(const std::vector<int>& joined) {
    Use(kHost);
    ASSERT_TRUE(Eventually([&] {
      Image image;
      return Screenshot(&image) && !OffersCancel(image);
    })) << "the host's situation update did not end:" << WhatSeatsShow("updating");
    for (int seat : joined) {
      Use(seat);
      ASSERT_TRUE(Eventually([&] {
        Image image;
        return Screenshot(&image) && !StandsByForUpdate(image);
      })) << "a joined seat still stood by for the update:" << WhatSeatsShow("standing-by");
    }
    Use(kHost);
  }

  // The host's accept dialog takes a joiner in: the PIN typed (none for an observer, nor in a
  // two-player game), the dialog kept as accept-<the seat's folder>.png in the host's folder,
  // then OK; `asked` is done while the dialog waits for the umpire.
  // The umpire then waits until the newcomer is in the game before his next command. In a teams
  // game the host sends it its situation: meanwhile the newcomer's first status line tells that
  // its network is open or stands by, until the update's end clears it, and only then does the
  // host end its update. A two-player newcomer gets no situation: it is told that no combat
  // phase runs, which invites its orders. Ends on the host's seat.
  void AcceptJoiner(int seat, const std::string& pin,
                    const std::function<void()>& asked = {}) {
    const std::string name = seats_[seat].dir.filename().string();
    Use(kHost);
    auto accepting = [&] { return Shows(40, 250, kGreen); };
    ASSERT_TRUE(Eventually(accepting))
        << "the host was not asked to accept the " << name << ":" << WhatSeatsShow("not-asked");
    if (asked) asked();
    if (!pin.empty()) {
      ASSERT_TRUE(Type(pin));
    }
    Keep("accept-" + name);
    ASSERT_TRUE(Press(415, 86));
    ASSERT_TRUE(Eventually([&] { return !accepting(); })) << "the accept dialog stayed";
    Use(seat);
    ASSERT_TRUE(Eventually([&] {
      Image image;
      int pen = 0, baseline = 0;
      return Screenshot(&image) && FindMessageLines(image, &pen, &baseline) &&
             (StatusLine(image, 1).empty() || StatusLineShows(image, 1, kAllCombatOver));
    })) << "the " << name << " did not get into the game:" << WhatSeatsShow("not-in-game");
    ASSERT_NO_FATAL_FAILURE(WaitForUpdateEnd({seat}));
  }

  // The set-up window: the mode, Host or Join, OK; the sample typed into the open dialog.
  void StartScreen(bool host) {
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(Eventually([&] { return Shows(512 - 150, 384 + 50, kGreen); }))
        << "the set-up window did not show";
    ASSERT_TRUE(Press(511, 312));               // Multiplayer Teams - Network
    ASSERT_TRUE(Press(host ? 511 : 596, 367));  // Host Game or Join Game
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Eventually([&] { return Shows(512, 384 - 50, kPaper); }))
        << "the open dialog did not show";
    ASSERT_TRUE(Type("_Battles/Sample.sce"));
    ASSERT_TRUE(Key("Return"));
  }

  // Blue's set-up: its units placed from the deployment window by a band round the waiting ones
  // and a click in its area, then the window closed.
  void PlaceBlueUnits() {
    Image image;
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) &&
             CountColour(image, 57, 30, 240, kGreen[0], kGreen[1], kGreen[2]) > 40;
    })) << "the deployment window did not show";
    ASSERT_TRUE(Move(29, 72));
    Pause();
    ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
    for (int x = 80; x <= 240; x += 40) {
      Pause();
      ASSERT_TRUE(Move(x, 104));
    }
    Pause();
    ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
    Pause();
    ASSERT_TRUE(Press(254, 544));
    ASSERT_TRUE(Press(34, 59));
  }

  // A force's password was asked (answered by the caller), or its follow-on window shows.
  bool PasswordAsked() { return Shows(335, 440, kGreen); }
  bool FollowOnShows() {
    Image image;
    return Screenshot(&image) &&
           CountColour(image, 100, 300, 460, kGreen[0], kGreen[1], kGreen[2]) > 100;
  }

  // The host sets both sides up: no passwords, Blue's units placed, both reserves' entry
  // points chosen (Red's at the east edge, the map scrolled there).
  void HostSetUp() {
    auto passwordAsked = [&] { return PasswordAsked(); };
    auto followOn = [&] { return FollowOnShows(); };
    ASSERT_TRUE(Eventually(passwordAsked)) << "Blue's password was not asked";
    ASSERT_TRUE(Press(664, 454));
    ASSERT_NO_FATAL_FAILURE(PlaceBlueUnits());
    ASSERT_TRUE(Eventually(followOn)) << "Blue's follow-on window did not show";
    ASSERT_TRUE(Press(24, 444));
    ASSERT_TRUE(Eventually(passwordAsked)) << "Red's password was not asked";
    ASSERT_TRUE(Press(664, 454));
    ASSERT_TRUE(Eventually(followOn)) << "Red's follow-on window did not show";
    ASSERT_TRUE(Locate());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(PressInGame(980, 719));
    ASSERT_TRUE(PressInGame(985, 400));
  }

  // Network > Log Onto Network...; true when the dialog (its ground at the point) showed.
  bool OpenLogOn(int x, int y) {
    return Eventually([&] {
      if (!Locate() || !PressInGame(274, 33) || !PressInGame(320, 57)) return false;
      Pause();
      if (Shows(x, y, kGreen)) return true;
      Key("Escape");
      return false;
    });
  }

  // Where the game's main window sits on its desktop: its menus, map and status strip move
  // with it, while dialogs stay centred on the desktop. Found by its blue title band, whose
  // top-left is at (4, 4) in a window at the desktop's corner.
  bool Locate() {
    Image image;
    if (!Screenshot(&image)) return false;
    for (int y = 0; y < 120; ++y) {
      if (!image.Is(300, y, 36, 72, 140)) continue;
      for (int x = 0; x < 120; ++x) {
        if (image.Is(x, y + 6, 36, 72, 140)) {
          ox_ = x - 4;
          oy_ = y - 4;
          return true;
        }
      }
    }
    return false;
  }
  // A point of the main window, as if it sat at the desktop's corner.
  bool PressInGame(int x, int y) { return Press(x + ox_, y + oy_); }

  // A joiner's log-on: the host's address and port, a call sign, Blue or the observer.
  void JoinerLogOn(const std::string& callSign, bool blue) {
    ASSERT_TRUE(OpenLogOn(332 + 20, 279 + 195)) << "no log-on dialog: " << Output();
    const char* octets[4] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Fill(530 + 42 * i, 297, octets[i]));
    ASSERT_TRUE(Fill(422, 321, std::to_string(port_)));
    ASSERT_TRUE(Fill(487, 345, callSign));
    ASSERT_TRUE(Press(351, blue ? 406 : 442));  // Blue, or Observer
    Keep("logon-" + callSign);
    ASSERT_TRUE(Press(652, 471));
  }

  // The umpire hosts the sample teams game: sets both sides up and logs on as "Umpire".
  void HostTheSample() {
    Use(kHost);
    ASSERT_NO_FATAL_FAILURE(StartScreen(true));
    ASSERT_NO_FATAL_FAILURE(HostSetUp()) << Output();
    ASSERT_TRUE(OpenLogOn(332 + 20, 319 + 110)) << "no log-on dialog: " << Output();
    for (int i = ClicksToLoopback(); i > 0; --i) ASSERT_TRUE(Press(560, 336));
    ASSERT_TRUE(Fill(422, 361, std::to_string(port_)));
    ASSERT_TRUE(Fill(487, 385, "Umpire"));
    ASSERT_TRUE(Press(652, 431));
    ASSERT_TRUE(Eventually([&] { return !Shows(332 + 20, 319 + 110, kGreen); }))
        << "the log-on dialog did not close";
  }

  // The three programs start; the umpire hosts the sample teams game and logs on; the player
  // ("Alpha", Blue, accepted with PIN 1) and the observer ("Watcher") join. Returns once both
  // have their situation and the host's update is over.
  void HostAndJoinAll() {
    ASSERT_NO_FATAL_FAILURE(Start(kHost, "host"));
    ASSERT_NO_FATAL_FAILURE(Start(kPlayer, "player"));
    ASSERT_NO_FATAL_FAILURE(Start(kObserver, "observer"));

    ASSERT_NO_FATAL_FAILURE(HostTheSample());

    Use(kPlayer);
    ASSERT_NO_FATAL_FAILURE(StartScreen(false));
    Use(kObserver);
    ASSERT_NO_FATAL_FAILURE(StartScreen(false));
    Use(kPlayer);
    ASSERT_NO_FATAL_FAILURE(JoinerLogOn("Alpha", true));
    ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kPlayer, "1"));
    Use(kObserver);
    ASSERT_NO_FATAL_FAILURE(JoinerLogOn("Watcher", false));
    ASSERT_NO_FATAL_FAILURE(AcceptJoiner(kObserver, ""));
  }

  const char* folder_;
  std::array<Seat, 3> seats_;
  int current_ = -1;
  fs::path root_;
  int port_ = 0;
  int ox_ = 0;
  int oy_ = 0;
};


}  // namespace xvfb
