// Smoke test of the SDL2 backend on a real (virtual) X display: the demo program opens its
// window under Xvfb, xdotool clicks its button and types two keys through the X server, and
// the test checks the messages the program logged and a screenshot of its window. Every wait
// polls against one overall deadline, so a slow machine only makes the test slower.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Everything the test waits for must happen within this time in all.
constexpr auto kBudget = std::chrono::seconds(90);

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Starts a program with extra environment entries; its output goes to outFile (or nowhere).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outFile = "/dev/null") {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& x : extraEnv) replaced |= x.starts_with(name);
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a child until the deadline; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary PPM (P6) screenshot.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) {
      return false;
    }
    in.get();
    rgb.resize(std::size_t(width) * height * 3);
    return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
  }
  const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// Asks the window to close the way a window manager does (its close button): a WM_DELETE_WINDOW
// client message. Done in a child process so that Xlib's start-up allocations stay out of this
// test's leak check.
bool SendCloseRequest(const std::string& display, const std::string& windowId) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) _exit(1);
    ::Window w = std::stoul(windowId);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &event);
    XSync(d, False);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Sdl2Window : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "xclip"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    // One folder per test: CTest may run the tests at the same time.
    dir_ = fs::path(KORVAN_BINARY_DIR) / "test" / "sdl2_window" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    StartXvfb();
  }

  void TearDown() override {
    for (pid_t pid : {demo_, xvfb_}) {
      if (pid > 0 && WaitFor(pid, Clock::now()) < 0) {
        kill(pid, SIGTERM);
        if (WaitFor(pid, Clock::now() + std::chrono::seconds(5)) < 0) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
        }
      }
    }
  }

  // Xvfb picks a free display itself and writes its number to the pipe.
  void StartXvfb() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                   "-nolisten", "tcp"},
                  {}, (dir_ / "xvfb.log").string());
    close(fds[1]);
    ASSERT_GT(xvfb_, 0);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
      int left = int(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count());
      char c;
      if (left <= 0 || poll(&p, 1, left) <= 0 || read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadFile(dir_ / "xvfb.log");
    display_ = ":" + number.substr(0, number.size() - 1);
  }

  // Runs a tool on the display to its end; true when it succeeded.
  bool Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    fs::path out = dir_ / "tool.out";
    pid_t pid = Spawn(args, {"DISPLAY=" + display_}, out.string());
    if (pid <= 0) return false;
    int status = WaitFor(pid, deadline_);
    if (status < 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output) *output = ReadFile(out);
    return status == 0;
  }

  // Polls until the condition holds or the budget is spent.
  bool Eventually(const std::function<bool()>& condition) {
    while (Clock::now() < deadline_) {
      if (condition()) return true;
      if (demo_ > 0 && WaitFor(demo_, Clock::now()) >= 0) {
        demo_ = -1;  // it ended early: the log and its output tell why
        return condition();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::string Log() { return ReadFile(dir_ / "demo.log"); }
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

  bool Screenshot(Image* image) {
    fs::path shot = dir_ / "shot.ppm";
    return Run({"import", "-silent", "-window", windowId_, "-depth", "8",
                "ppm:" + shot.string()}) &&
           image->Load(shot);
  }

  // The window's client area is the desktop at 1:1, so desktop points are window points.
  static bool PixelIs(const Image& image, int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
    const unsigned char* p = image.At(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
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
  void StartDemo(int scale) {
    demo_ = Spawn({SDL2_DEMO_PATH, (dir_ / "demo.log").string()},
                  {"DISPLAY=" + display_, "KORVAN_SCALE=" + std::to_string(scale),
                   "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                  (dir_ / "demo.out").string());
    ASSERT_GT(demo_, 0);
    ASSERT_TRUE(Eventually([&] { return Logged("ready"); }))
        << "the program did not start: " << ReadFile(dir_ / "demo.out");
    ASSERT_TRUE(Eventually([&] {
      std::string ids;
      if (!Run({"xdotool", "search", "--name", "^korvan smoke$"}, &ids) || ids.empty()) {
        return false;
      }
      windowId_ = ids.substr(0, ids.find('\n'));
      return true;
    })) << "no window titled \"korvan smoke\"";
  }

  fs::path dir_;
  Clock::time_point deadline_ = Clock::now() + kBudget;
  pid_t xvfb_ = -1;
  pid_t demo_ = -1;
  std::string display_;
  std::string windowId_;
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
    return Screenshot(&image) && PixelIs(image, button.left + 3, button.top + 3, 192, 192, 192) &&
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
    return Screenshot(&image) && PixelIs(image, button.left + 3, button.top + 3, 0, 160, 0) &&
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
           PixelIs(image, wider - 2, taller - 2, desktop[0], desktop[1], desktop[2]) &&
           PixelIs(image, button.left + 3, button.top + 3, 0, 160, 0);
  })) << "the desktop did not follow the window's size";

  // Closing the OS window sends the main window a close message; the program then ends.
  ASSERT_TRUE(SendCloseRequest(display_, windowId_));
  int status = WaitFor(demo_, deadline_);
  if (status >= 0) demo_ = -1;
  EXPECT_EQ(status, 0) << ReadFile(dir_ / "demo.out");
  EXPECT_TRUE(Logged("close")) << Log();
  EXPECT_TRUE(Logged("quit 0")) << Log();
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
           PixelIs(image, 2 * button.left + 6, 2 * button.top + 6, 192, 192, 192) &&
           PixelIs(image, 2 * button.left + 1, 2 * button.top + 1, 0, 0, 0) &&
           PixelIs(image, 2 * button.left + 2, 2 * button.top + 2, 192, 192, 192);
  })) << "the window does not show the desktop at twice its size";

  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(2 * cx + 1),
                   std::to_string(2 * cy + 1), "click", "1"}));
  const std::string down =
      "lbuttondown " + std::to_string(cx - client.left) + " " + std::to_string(cy - client.top);
  EXPECT_TRUE(Eventually([&] { return Logged(down); })) << "no \"" << down << "\" in\n" << Log();
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && PixelIs(image, 2 * button.left + 6, 2 * button.top + 6, 0, 160, 0);
  })) << "the click did not show";
}

}  // namespace
