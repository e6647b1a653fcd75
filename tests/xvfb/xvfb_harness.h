// What the tests of real windows share: a virtual X server of the test's own, programs started
// on it with an environment, X tools run to their end, screenshots and their pixels. Every wait
// polls against one overall deadline, so a slow machine only makes a test slower.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

#include "programs.h"
#include "screen_text.h"

namespace xvfb {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's grounds, which the tests look for to tell that a window shows.
constexpr int kGreen[3] = {89, 122, 25};    // the dialogs' ground
constexpr int kPaper[3] = {255, 255, 204};  // a list's ground

// Waits for a child until the deadline; its exit status, or -1 when it is still running.
inline int WaitFor(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture in 8-bit RGB, such as a binary PPM (P6) screenshot.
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
  // Whether the pixel is inside the picture and of this colour.
  bool Is(int x, int y, int r, int g, int b) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = At(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
  }
  // Pixels of the row span that differ from the other picture.
  int Differences(const Image& other, int y, int x0, int x1) const {
    int n = 0;
    for (int x = x0; x < x1 && x < width && x < other.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        if (rgb[(std::size_t(y) * width + x) * 3 + c] !=
            other.rgb[(std::size_t(y) * other.width + x) * 3 + c]) {
          ++n;
          break;
        }
      }
    }
    return n;
  }
};

// Asks the window to close the way a window manager does (its close button): a WM_DELETE_WINDOW
// client message. Done in a child process so that Xlib's start-up allocations stay out of the
// test's leak check.
inline bool SendCloseRequest(const std::string& display, const std::string& windowId) {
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

// A test with an X server of its own and one program under test on it. Everything the test
// waits for must happen within the budget in all.
class XvfbTest : public ::testing::Test {
 protected:
  explicit XvfbTest(std::chrono::seconds budget) : deadline_(Clock::now() + budget) {}

  void TearDown() override {
    if (HasFailure() && !windowId_.empty()) {
      std::cout << "what the window showed at the end: " << WhatShows("at-failure") << std::endl;
    }
    StopPrograms();
  }

  // Stops the program and its X server.
  void StopPrograms() {
    for (pid_t pid : {program_, xvfb_}) {
      if (pid > 0 && WaitFor(pid, Clock::now()) < 0) {
        kill(pid, SIGTERM);
        if (WaitFor(pid, Clock::now() + std::chrono::seconds(5)) < 0) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
        }
      }
    }
  }

  // An empty folder of the test's own under the group's: CTest may run the tests at the same
  // time.
  void MakeFolder(const std::string& group) {
    dir_ = fs::path(KORVAN_BINARY_DIR) / "test" / group /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

#ifdef KORVAN4_PATH
  // What the game finds beside itself, copied into a folder: korvan4, its resource module, the
  // sample's _Battles and Maps. The game writes its preference files beside itself, so each
  // test runs a copy of its own (CTest runs them side by side).
  static void CopyGameInto(const fs::path& folder) {
    const fs::path apps = fs::path(KORVAN4_PATH).parent_path();
    for (const char* name : {"korvan4", "korvan4-res.dll"}) fs::copy_file(apps / name, folder / name);
    fs::copy(apps / "_Battles", folder / "_Battles", fs::copy_options::recursive);
    fs::copy(apps / "Maps", folder / "Maps", fs::copy_options::recursive);
  }

  // The set-up of a test of the game: the X tools at hand, the game copied into the test's
  // folder (under the group's) and an X server of 1280 x 1024.
  void SetUpGameFolder(const std::string& group) {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    MakeFolder(group);
    CopyGameInto(dir_);
    StartXvfb("1280x1024x24");
  }

  // Starts the game's copy in the test's folder and waits for its window; its output goes to
  // korvan4.out there.
  void LaunchGame() {
    program_ = Spawn({(dir_ / "korvan4").string()},
                     {"DISPLAY=" + display_, "KORVAN_SCALE=1", "SDL_AUDIODRIVER=dummy",
                      "ASAN_OPTIONS=detect_leaks=0"},
                     (dir_ / "korvan4.out").string(), dir_.string());
    ASSERT_GT(program_, 0);
    ASSERT_TRUE(FindWindow("^korvan4$")) << WhyNoWindow("korvan4.out");
  }

  // Starts the game and takes it past its start screen into the sample's first orders phase.
  void StartGameInFolder() {
    ASSERT_NO_FATAL_FAILURE(LaunchGame());
    ASSERT_NO_FATAL_FAILURE(PassStartScreenIntoSampleGame()) << ReadText(dir_ / "korvan4.out");
  }

  // Starts the game into the sample and waits until it is up, which is when the clock box of the
  // status bar shows at the bottom left; the image is then its first picture of the orders phase.
  void StartGame(Image* image) {
    ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
    ASSERT_TRUE(Eventually([&] {
      if (!Screenshot(image)) return false;
      for (int y = image->height - 40; y < image->height; ++y) {
        if (image->Is(30, y, 221, 221, 221)) return true;  // the clock's window
      }
      return false;
    })) << "the status bar never showed: "
        << ReadText(dir_ / "korvan4.out");
  }
#endif

  // Xvfb picks a free display itself and writes its number to the pipe. It never resets: by
  // default a server resets when its last client leaves, and drops a client that connects
  // during the reset. The tests' X tools come and go while the program starts, so without this
  // the program could be dropped before its first window.
  void StartXvfb(const std::string& screen) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                   "-nolisten", "tcp", "-noreset"},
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
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadText(dir_ / "xvfb.log");
    display_ = ":" + number.substr(0, number.size() - 1);
  }

  // Runs a tool on the display to its end; true when it succeeded.
  bool Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    return RunUntil(deadline_, args, output);
  }
  bool RunUntil(Clock::time_point deadline, const std::vector<std::string>& args,
                std::string* output = nullptr) {
    fs::path out = dir_ / "tool.out";
    pid_t pid = Spawn(args, {"DISPLAY=" + display_}, out.string());
    if (pid <= 0) return false;
    int status = WaitFor(pid, deadline);
    if (status < 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output) *output = ReadText(out);
    return status == 0;
  }

  // Polls until the condition holds or the budget is spent.
  bool Eventually(const std::function<bool()>& condition) {
    while (Clock::now() < deadline_) {
      if (condition()) return true;
      if (program_ > 0 && WaitFor(program_, Clock::now()) >= 0) {
        program_ = -1;  // it ended early: its output tells why
        return condition();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Polls until a window of the title (a regular expression) shows, and takes it as the window.
  bool FindWindow(const std::string& title) {
    return Eventually([&] {
      std::string ids;
      if (!Run({"xdotool", "search", "--onlyvisible", "--name", title}, &ids) || ids.empty()) {
        return false;
      }
      windowId_ = ids.substr(0, ids.find('\n'));
      return true;
    });
  }

  // Why a window did not show, for the failure's message: the program's output, what it was
  // doing (its threads' stacks when gdb is at hand, else their kernel wait points) and the
  // display's windows. Taken while the program still runs, before the tear down stops it.
  std::string WhyNoWindow(const std::string& outputFile) {
    const Clock::time_point grace = Clock::now() + std::chrono::seconds(30);
    std::ostringstream why;
    why << "no window; the program's output:\n" << ReadText(dir_ / outputFile);
    if (program_ > 0) {
      const std::string proc = "/proc/" + std::to_string(program_);
      std::string line;
      std::istringstream status(ReadText(proc + "/status"));
      while (std::getline(status, line)) {
        if (line.starts_with("State:")) why << "\nthe program " << line;
      }
      std::error_code ignored;
      for (const auto& task : fs::directory_iterator(proc + "/task", ignored)) {
        why << "\n thread " << task.path().filename().string() << " waits in "
            << ReadText(task.path() / "wchan") << ", syscall " << ReadText(task.path() / "syscall");
      }
      std::string stacks;
      if (OnPath("gdb") && RunUntil(grace,
                                    {"gdb", "-batch", "-nx", "-p", std::to_string(program_), "-ex",
                                     "thread apply all bt 30"},
                                    &stacks)) {
        why << "\nits stacks:\n" << stacks;
      }
    } else {
      why << "\nthe program had ended";
    }
    std::string tree;
    RunUntil(grace, {"xwininfo", "-root", "-tree"}, &tree);
    why << "\nthe display " << display_ << "'s windows:\n" << tree;
    return why.str();
  }

  // The window's picture; kept as a PNG file too when one is named.
  bool Screenshot(Image* image, const std::string& png = {}) {
    fs::path shot = dir_ / "shot.ppm";
    if (!png.empty() && !Run({"import", "-silent", "-window", windowId_, "png:" + png})) {
      return false;
    }
    return Run({"import", "-silent", "-window", windowId_, "-depth", "8",
                "ppm:" + shot.string()}) &&
           image->Load(shot);
  }

  // Points are the window's own: the program's desktop is shown at 1:1.
  bool Click(int x, int y) { return Move(x, y) && Run({"xdotool", "click", "1"}); }
  bool Move(int x, int y) {
    return Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(x),
                std::to_string(y)});
  }
  // A click as a player makes it: the pointer moved, a pause, the button (1 the left, 3 the
  // right), and a pause for the program to answer.
  bool ClickAt(int x, int y, const char* button = "1") {
    const bool done = Move(x, y) && (Pause(), Run({"xdotool", "click", button}));
    Pause();
    return done;
  }
  bool Key(const std::string& name) { return Run({"xdotool", "key", "--window", windowId_, name}); }
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

  // Waits for the program to end; its exit status, or -1 when it is still running (the tear
  // down then stops it).
  int WaitForProgram() {
    const int status = WaitFor(program_, deadline_);
    if (status >= 0) program_ = -1;
    return status;
  }

  // Pixels of the row span in the colour.
  static int CountColour(const Image& image, int y, int x0, int x1, int r, int g, int b) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += image.Is(x, y, r, g, b);
    return n;
  }

  // The program's own glyphs, for reading its texts off a picture.
  static const ScreenText& Glyphs() {
    static const ScreenText glyphs;
    return glyphs;
  }
  static ScreenText::Picture PictureOf(const Image& image) {
    return {image.rgb.data(), image.width, image.height};
  }

  // Where the status strip's message lines stand: the pen where both begin and the first
  // line's baseline (the second's is 14 pixels lower). The strip's bevel is found from its top
  // rows (light grey, mid grey, the dialogs' green, dark grey), which begin 73 pixels right of
  // the strip's left end, where the clock box ends; the lines begin 5 pixels further right.
  // False when the picture shows no status strip.
  static bool FindMessageLines(const Image& image, int* pen, int* baseline,
                               int* right = nullptr) {
    const int x = image.width / 2;
    auto bevel = [&](int at, int y) {
      return image.Is(at, y, 187, 187, 187) && image.Is(at, y + 1, 119, 119, 119) &&
             image.Is(at, y + 2, kGreen[0], kGreen[1], kGreen[2]) &&
             image.Is(at, y + 3, 51, 51, 51);
    };
    for (int y = image.height - 36; y >= 0 && y >= image.height - 120; --y) {
      if (!bevel(x, y)) continue;
      int left = x;
      while (left > 0 && bevel(left - 1, y)) --left;
      int end = x;
      while (end + 1 < image.width && bevel(end + 1, y)) ++end;
      *pen = left + 5;
      *baseline = y + 14;
      if (right) *right = end;
      return true;
    }
    return false;
  }
  // The status strip's message line (1 or 2) as the picture shows it; empty when it shows none.
  static std::string StatusLine(const Image& image, int line) {
    int pen = 0, baseline = 0, right = 0;
    if (!FindMessageLines(image, &pen, &baseline, &right)) return {};
    return Glyphs().Read(PictureOf(image), LightInk, pen, baseline + 14 * (line - 1), right);
  }
  // Whether the status strip's message line (1 or 2) shows exactly the text.
  static bool StatusLineShows(const Image& image, int line, const std::string& text) {
    int pen = 0, baseline = 0;
    return FindMessageLines(image, &pen, &baseline) &&
           Glyphs().Shows(PictureOf(image), LightInk, pen, baseline + 14 * (line - 1), text);
  }

  // What the window shows, for a failure's message: its status lines, and each window with
  // the dialogs' ground (an alert, a dialog, the set-up windows) with the lines of text in it,
  // the light ones (its texts) and the dark ones (its buttons' labels). The picture is kept as <keepAs>.png in the test's folder when a name is given.
  std::string WhatShows(const std::string& keepAs = {}) {
    // Asked when a wait has spent the budget: the pictures get a grace of their own.
    const Clock::time_point budget = deadline_;
    deadline_ = std::max(deadline_, Clock::now() + std::chrono::seconds(20));
    struct Restore {
      Clock::time_point& deadline;
      Clock::time_point budget;
      ~Restore() { deadline = budget; }
    } restore{deadline_, budget};
    Image image;
    const std::string png = keepAs.empty() ? std::string() : (dir_ / (keepAs + ".png")).string();
    if (!Screenshot(&image, png)) return "no picture of the window";
    std::ostringstream what;
    int pen = 0, baseline = 0;
    const bool strip = FindMessageLines(image, &pen, &baseline);
    if (strip) {
      what << "status lines \"" << StatusLine(image, 1) << "\" and \"" << StatusLine(image, 2)
           << "\"";
    } else {
      what << "no status strip";
    }
    // Bands of rows holding the dialogs' green, above the strip.
    const int bottom = strip ? baseline - 14 : image.height;
    int bandTop = -1, bandLeft = image.width, bandRight = 0;
    for (int y = 0; y <= bottom; ++y) {
      int n = 0, first = image.width, last = -1;
      for (int x = 0; y < bottom && x < image.width; ++x) {
        if (image.Is(x, y, kGreen[0], kGreen[1], kGreen[2])) {
          ++n;
          first = std::min(first, x);
          last = x;
        }
      }
      if (n >= 20) {
        if (bandTop < 0) bandTop = y;
        bandLeft = std::min(bandLeft, first);
        bandRight = std::max(bandRight, last + 1);
        continue;
      }
      if (bandTop >= 0 && y - bandTop >= 20) {
        what << "; a window of the dialogs' ground at (" << bandLeft << ", " << bandTop << ")-("
             << bandRight << ", " << y << ")";
        for (const InkTest& ink : {InkTest(LightInk), InkTest(DarkInk)}) {
          for (const std::string& line :
               Glyphs().Lines(PictureOf(image), ink, bandLeft, bandTop, bandRight, y)) {
            what << " \"" << line << "\"";
          }
        }
      }
      bandTop = -1;
      bandLeft = image.width;
      bandRight = 0;
    }
    return what.str();
  }

  // The first message line invites Blue's orders, as the orders phase of a solitaire game does
  // once it takes them: what its player waits for before giving orders or beginning combat.
  // (A combat step shows text there too, "..... executing movement orders .....".)
  static bool OrdersPhaseStatusShows(const Image& image) {
    return StatusLineShows(image, 1, "Blue - You may now issue or change orders.");
  }

  // The game's clock box at the bottom left differs from the earlier picture's.
  static bool ClockChanged(const Image& now, const Image& before) {
    int n = 0;
    for (int y = before.height - 20; y < before.height - 10; ++y) {
      n += now.Differences(before, y, 4, 72);
    }
    return n > 3;
  }

  // Takes korvan4, started from a folder holding "_Battles/Sample.sce" and just shown (after
  // FindWindow), past its start screen into the sample as a solitaire game, as a newcomer does:
  // a key skips the intro, OK in the set-up window, the sample typed in the open dialog, every
  // waiting unit banded in the deployment window and placed by a click in the blue area, the
  // close box, the Reserve's entry point clicked at the west edge. Returns in the first orders
  // phase. Places are those of the window at its first size (1024 x 768 at KORVAN_SCALE=1).
  void PassStartScreenIntoSampleGame() {
    Image image;
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    auto click = [&](int x, int y) {
      const bool done = Move(x, y) && (pause(), Run({"xdotool", "click", "1"}));
      pause();
      return done;
    };
    // The intro ends at a key; the set-up window then shows in the middle. On a loaded machine
    // the X tools can fail while the program is still starting: a key not sent is sent again.
    ASSERT_TRUE(Eventually([&] { return Key("Escape"); }));
    ASSERT_TRUE(Eventually([&] {
      if (!Screenshot(&image)) return false;
      return image.Is(image.width / 2 - 150, image.height / 2 + 50, kGreen[0], kGreen[1],
                      kGreen[2]);
    })) << "the set-up window did not show";
    // OK: a solitaire game on a standard scenario; the open dialog asks for it.
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) &&
             image.Is(image.width / 2, image.height / 2 - 50, kPaper[0], kPaper[1], kPaper[2]);
    })) << "the open dialog did not show";
    ASSERT_TRUE(Run({"xdotool", "type", "--window", windowId_, "_Battles/Sample.sce"}));
    ASSERT_TRUE(Key("Return"));
    // The deployment window at its first place: its green title band at the top left.
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) &&
             CountColour(image, 57, 30, 240, kGreen[0], kGreen[1], kGreen[2]) > 40;
    })) << "the deployment window did not show";
    ASSERT_TRUE(Move(29, 72));
    pause();
    ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
    for (int x = 80; x <= 240; x += 40) {
      pause();
      ASSERT_TRUE(Move(x, 104));
    }
    pause();
    ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
    pause();
    ASSERT_TRUE(click(254, 544));  // map point (250, 500), inside Blue's area
    ASSERT_TRUE(click(34, 59));    // the close box
    // The Follow-on Forces window, wider, at the same place; the Reserve enters at the west.
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) &&
             CountColour(image, 100, 300, 460, kGreen[0], kGreen[1], kGreen[2]) > 100;
    })) << "the follow-on window did not show";
    ASSERT_TRUE(click(24, 444));  // map point (20, 400)
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) &&
             CountColour(image, 100, 300, 460, kGreen[0], kGreen[1], kGreen[2]) < 10;
    })) << "the follow-on window did not close";
  }

  fs::path dir_;
  Clock::time_point deadline_;
  pid_t xvfb_ = -1;
  pid_t program_ = -1;
  std::string display_;
  std::string windowId_;
};

// The processor time (user and system, in seconds) a running process has used so far; -1 when
// it cannot be read.
inline double CpuSeconds(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace xvfb
