// Smoke test of the SDL2 backend on a real (virtual) X display: the demo program opens its
// window under Xvfb, xdotool clicks its button and types two keys through the X server, and
// the test checks the messages the program logged and a screenshot of its window. Every wait
// polls against one overall deadline, so a slow machine only makes the test slower.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Sdl2Window : public XvfbTest {
 protected:
  Sdl2Window() : XvfbTest(std::chrono::seconds(90)) {}

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "xclip"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    MakeFolder("sdl2_window");
    StartXvfb("1600x1200x24");
  }

  std::string Log() { return ReadText(dir_ / "demo.log"); }
  bool Logged(const std::string& line) {
    return ("\n" + Log()).find("\n" + line + "\n") != std::string::npos;
  }

  // The numbers after a word the program logged ("button 60 80 200 116").
  Box LoggedBox(const std::string& name) {
    Box b;
    std::istringstream in(Log());
    for (std::string word; in >> word;) {
      if (word == name && in >> b.left >> b.top >> b.right >> b.bottom) break;
    }
    return b;
  }

  static int DarkPixels(const Image& image, const Box& box) {
    int n = 0;
    for (int y = box.top + 2; y < box.bottom - 2 && y < image.height; ++y) {
      for (int x = box.left + 2; x < box.right - 2 && x < image.width; ++x) {
        const unsigned char* p = image.At(x, y);
        n += p[0] < 96 && p[1] < 96 && p[2] < 96;
      }
    }
    return n;
  }

  // Starts the demo at the given scale and finds its window.
  void StartDemo(int scale, const std::string& mode = {}) {
    std::vector<std::string> args{SDL2_DEMO_PATH, (dir_ / "demo.log").string()};
    if (!mode.empty()) args.push_back(mode);
    program_ = Spawn(args,
                     {"DISPLAY=" + display_, "KORVAN_SCALE=" + std::to_string(scale),
                      "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                     (dir_ / "demo.out").string());
    ASSERT_GT(program_, 0);
    ASSERT_TRUE(Eventually([&] { return Logged("ready"); }))
        << "the program did not start: " << ReadText(dir_ / "demo.out");
    ASSERT_TRUE(FindWindow("^korvan smoke$")) << WhyNoWindow("demo.out");
  }
};

TEST_F(Sdl2Window, RealClickAndKeysReachTheProgramAndShowOnScreen) {
  StartDemo(1);
  const Box button = LoggedBox("button");
  const Box edit = LoggedBox("edit");
  ASSERT_LT(button.left, button.right);
  ASSERT_LT(edit.left, edit.right);

  // Before any input: the button in its resting grey, the edit line empty.
  Image image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(button.left + 3, button.top + 3, 192, 192, 192) &&
           DarkPixels(image, edit) == 0;
  })) << "the first picture never showed";

  // Over the edit line the program shows a cursor of its own.
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_,
                   std::to_string((edit.left + edit.right) / 2),
                   std::to_string((edit.top + edit.bottom) / 2)}));
  EXPECT_TRUE(Eventually([&] { return Logged("cursor cross"); })) << Log();

  // A real click on the button; the window gets the keyboard focus for the keys that follow.
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  ASSERT_TRUE(
      Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(cx), std::to_string(cy)}));
  ASSERT_TRUE(Run({"xdotool", "click", "1"}));
  const Box client = LoggedBox("client");
  const std::string down =
      "lbuttondown " + std::to_string(cx - client.left) + " " + std::to_string(cy - client.top);
  EXPECT_TRUE(Eventually([&] { return Logged(down); })) << "no \"" << down << "\" in\n" << Log();
  EXPECT_TRUE(Eventually([&] { return Logged("lbuttonup"); }));
  // The right button, and the wheel a notch away from the user and back (buttons 4 and 5).
  ASSERT_TRUE(Run({"xdotool", "click", "3", "click", "4", "click", "5"}));
  EXPECT_TRUE(Eventually([&] { return Logged("wheel -120"); })) << Log();
  EXPECT_TRUE(Logged("rbuttondown " + down.substr(down.find(' ') + 1))) << Log();
  EXPECT_TRUE(Logged("wheel 120")) << Log();
  EXPECT_LT(Log().find("wheel 120"), Log().find("wheel -120"));
  Run({"xdotool", "windowfocus", windowId_});

  // "k" and Shift+"o": virtual keys 75 and 79, characters 'k' and 'O'.
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "50", "k", "shift+o"}));
  EXPECT_TRUE(Eventually([&] { return Logged("paint button=1 edit=kO"); })) << Log();
  std::string log = Log();
  for (const char* line : {"keydown 75", "char 107", "keydown 16", "keydown 79", "char 79"}) {
    EXPECT_TRUE(Logged(line)) << "missing \"" << line << "\" in\n" << log;
  }
  EXPECT_LT(log.find("keydown 75"), log.find("char 107"));

  // The screen shows the pressed (green) button and dark text in the edit line.
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(button.left + 3, button.top + 3, 0, 160, 0) &&
           DarkPixels(image, edit) > 10;
  })) << "the screen never showed the click and the text";
  Run({"import", "-silent", "-window", windowId_,
       (fs::path(KORVAN_ARTIFACTS_DIR) / "sdl2_window.png").string()});

  // The clipboard speaks UTF-8 with bare line feeds to other programs and Windows-1252 with
  // CR LF to this one.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+c"}));
  std::string copied;
  EXPECT_TRUE(Eventually([&] {
    return Run({"xclip", "-o", "-selection", "clipboard"}, &copied) &&
           copied == "kO caf\xC3\xA9\nend";
  })) << "the clipboard holds \""
      << copied << "\"";
  { std::ofstream(dir_ / "paste.txt", std::ios::binary) << "na\xC3\xAFve\nx"; }
  ASSERT_TRUE(Run({"xclip", "-i", "-selection", "clipboard", (dir_ / "paste.txt").string()}));
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+v"}));
  EXPECT_TRUE(Eventually([&] { return Logged("paste 110 97 239 118 101 13 10 120"); })) << Log();

  // Making the OS window larger makes the desktop larger at 1:1: the program's window stays
  // where it was, unscaled, and the new area shows the desktop's own colour.
  const unsigned char* corner = image.At(image.width - 2, image.height - 2);
  const int desktop[3] = {corner[0], corner[1], corner[2]};
  const int wider = image.width + 160, taller = image.height + 120;
  ASSERT_TRUE(
      Run({"xdotool", "windowsize", windowId_, std::to_string(wider), std::to_string(taller)}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.width == wider && image.height == taller &&
           image.Is(wider - 2, taller - 2, desktop[0], desktop[1], desktop[2]) &&
           image.Is(button.left + 3, button.top + 3, 0, 160, 0);
  })) << "the desktop did not follow the window's size";

  // Closing the OS window sends the main window a close message; the program then ends.
  ASSERT_TRUE(SendCloseRequest(display_, windowId_));
  int status = WaitForProgram();
  EXPECT_EQ(status, 0) << ReadText(dir_ / "demo.out");
  EXPECT_TRUE(Logged("close")) << Log();
  EXPECT_TRUE(Logged("quit 0")) << Log();
}

// Watches the display's top-level windows in a child process (Xlib's start-up allocations stay
// out of the test's leak check) and writes "map ID" and "destroy ID" lines to a file as they
// happen. Start returns once the watch is in place; Stop ends it and the file is complete.
class TopLevelWatch {
 public:
  ~TopLevelWatch() { Stop(); }

  bool Start(const std::string& display, const fs::path& log) {
    int ready[2], stop[2];
    // Close-on-exec: the program the test starts must not hold the stop pipe open.
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    if (pipe2(stop, O_CLOEXEC) != 0) {
      close(ready[0]);
      close(ready[1]);
      return false;
    }
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      close(stop[1]);
      Display* d = XOpenDisplay(display.c_str());
      if (!d) _exit(1);
      XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
      XSync(d, False);
      std::ofstream out(log);
      if (write(ready[1], "r", 1) != 1) _exit(1);
      auto note = [&] {
        while (XPending(d)) {
          XEvent e;
          XNextEvent(d, &e);
          if (e.type == MapNotify) out << "map " << e.xmap.window << std::endl;
          if (e.type == DestroyNotify) out << "destroy " << e.xdestroywindow.window << std::endl;
        }
      };
      pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stop[0], POLLIN, 0}};
      for (;;) {
        note();
        if (poll(fds, 2, -1) < 0 || fds[1].revents) {
          XSync(d, False);  // every event up to now is in, and noted
          note();
          _exit(0);
        }
      }
    }
    close(ready[1]);
    close(stop[0]);
    stop_ = stop[1];
    char c = 0;
    pollfd p{ready[0], POLLIN, 0};
    const bool watching = child_ > 0 && poll(&p, 1, 10000) == 1 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
    return watching;
  }

  void Stop() {
    if (stop_ >= 0) close(stop_);
    stop_ = -1;
    if (child_ > 0) waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int stop_ = -1;
};

// Making the renderer can replace the program's first window by another. Only the final window
// is ever shown: no window flashes up and goes away, and a tool that finds the program's window
// as soon as it shows can never catch one that is gone a moment later.
TEST_F(Sdl2Window, OnlyTheFinalWindowIsEverShown) {
  TopLevelWatch watch;
  const fs::path log = dir_ / "top-level.log";
  ASSERT_TRUE(watch.Start(display_, log));
  StartDemo(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  watch.Stop();
  std::set<std::string> shown;
  std::istringstream lines(ReadText(log));
  for (std::string what, id; lines >> what >> id;) {
    if (what == "map") shown.insert(id);
    if (what == "destroy") {
      EXPECT_FALSE(shown.count(id)) << "the shown window " << id << " went away";
    }
  }
  EXPECT_EQ(shown, std::set<std::string>{windowId_});
}

// On a high-density display every desktop pixel is scale x scale screen pixels, and the mouse
// is mapped back to desktop pixels.
TEST_F(Sdl2Window, AtScaleTwoTheDesktopIsShownAndClickedAtDoubleSize) {
  StartDemo(2);
  const Box button = LoggedBox("button");
  const Box client = LoggedBox("client");
  ASSERT_LT(button.left, button.right);
  Image image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.width == 1280 && image.height == 960 &&
           image.Is(2 * button.left + 6, 2 * button.top + 6, 192, 192, 192) &&
           image.Is(2 * button.left + 1, 2 * button.top + 1, 0, 0, 0) &&
           image.Is(2 * button.left + 2, 2 * button.top + 2, 192, 192, 192);
  })) << "the window does not show the desktop at twice its size";

  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(2 * cx + 1),
                   std::to_string(2 * cy + 1), "click", "1"}));
  const std::string down =
      "lbuttondown " + std::to_string(cx - client.left) + " " + std::to_string(cy - client.top);
  EXPECT_TRUE(Eventually([&] { return Logged(down); })) << "no \"" << down << "\" in\n" << Log();
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(2 * button.left + 6, 2 * button.top + 6, 0, 160, 0);
  })) << "the click did not show";
}

// With sockets watched, as in a network game, a wait sleeps on the window system's connection
// and the sockets together: idle, it wakes hardly at all however long it lasts, and data on a
// socket or a real event still ends it.
TEST_F(Sdl2Window, AWaitWithSocketsWatchedSleepsUntilASocketOrAnEvent) {
  StartDemo(1, "waits");
  ASSERT_TRUE(Eventually([&] { return Logged("waiting for an event"); })) << Log();
  int wakes = -1;
  std::istringstream lines(Log());
  for (std::string line; std::getline(lines, line) && wakes < 0;) {
    std::sscanf(line.c_str(), "idle wait %*d %d", &wakes);
  }
  ASSERT_GE(wakes, 1) << Log();
  EXPECT_LE(wakes, 3) << "an idle wait of 300 ms woke " << wakes << " times";
  EXPECT_TRUE(Logged("the pipe ended the wait")) << Log();
  const Box client = LoggedBox("client");
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_,
                   std::to_string((client.left + client.right) / 2),
                   std::to_string((client.top + client.bottom) / 2)}));
  EXPECT_TRUE(Eventually([&] { return Logged("an event ended the wait"); })) << Log();
}

}  // namespace
