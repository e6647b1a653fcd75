// korvanmap in a real window under Xvfb, started as scripts/run-map starts it (in the sample
// map's folder): xdotool opens the sample map through File > Open Map and asks Help for the
// guide, which reaches a stand-in opener with the shipped PDF's exact path; a close from the
// window manager asks to quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kBudget = std::chrono::seconds(120);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts a program in a folder with extra environment entries; its output goes to outFile.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outFile, const std::string& folder = "") {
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
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A binary PPM (P6) screenshot, or the sample map's 24-bit BMP picture.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool LoadPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255)
      return false;
    in.get();
    rgb.resize(std::size_t(width) * height * 3);
    return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
  }
  bool LoadBmp(const fs::path& path) {
    const std::string b = ReadFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    auto u32 = [&](int at) {
      return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
             std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
             std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    };
    const std::uint32_t offset = u32(10);
    width = int(u32(18));
    height = int(std::int32_t(u32(22)));
    const int bits = std::uint8_t(b[28]) | std::uint8_t(b[29]) << 8;
    if ((bits != 24 && bits != 8) || height <= 0) return false;
    const int bytes = bits / 8;
    const std::size_t stride = (std::size_t(width) * bytes + 3) & ~std::size_t(3);
    if (b.size() < offset + stride * height) return false;
    rgb.resize(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const char* p = &b[offset + stride * std::size_t(height - 1 - y) + std::size_t(x) * bytes];
        if (bits == 8) p = &b[54 + 4 * std::size_t(std::uint8_t(*p))];  // its colour-table entry
        unsigned char* q = &rgb[(std::size_t(y) * width + x) * 3];
        q[0] = std::uint8_t(p[2]);
        q[1] = std::uint8_t(p[1]);
        q[2] = std::uint8_t(p[0]);
      }
    return true;
  }
  const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// Whether the screenshot shows the picture's area (px..px+24, py..py+24) at some offset within
// the window's frame and menu bar: the map shown at one pixel per map unit.
bool ShowsPicture(const Image& shot, const Image& picture, int px, int py) {
  for (int dy = 0; dy < 80; ++dy)
    for (int dx = 0; dx < 16; ++dx) {
      bool same = true;
      for (int y = py; y < py + 24 && same; y += 3)
        for (int x = px; x < px + 24 && same; x += 3) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= shot.width || sy >= shot.height) {
            same = false;
            break;
          }
          const unsigned char* a = shot.At(sx, sy);
          const unsigned char* b = picture.At(x, y);
          same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
        }
      if (same) return true;
    }
  return false;
}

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

class KorvanmapWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(KORVAN_BINARY_DIR) / "test" / "korvanmap_window";
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Maps");
    fs::create_directories(dir_ / "opener");
    const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples" / "Maps";
    for (const char* ext : {"dat", "bmp"})
      fs::copy_file(samples / (std::string("Map317c.") + ext),
                    dir_ / "Maps" / (std::string("Map317c.") + ext));
    {
      std::ofstream opener(dir_ / "opener" / "xdg-open");
      opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "opened.tmp").string() << "' && mv '"
             << (dir_ / "opened.tmp").string() << "' '" << (dir_ / "opened.txt").string() << "'\n";
    }
    fs::permissions(dir_ / "opener" / "xdg-open", fs::perms::owner_all);
    StartXvfb();
  }
  void TearDown() override {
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

  void StartXvfb() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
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

  bool Eventually(const std::function<bool()>& condition) {
    while (Clock::now() < deadline_) {
      if (condition()) return true;
      if (program_ > 0 && WaitFor(program_, Clock::now()) >= 0) {
        program_ = -1;
        return condition();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  bool Screenshot(Image* image) {
    fs::path shot = dir_ / "shot.ppm";
    return Run({"import", "-silent", "-window", windowId_, "-depth", "8",
                "ppm:" + shot.string()}) &&
           image->LoadPpm(shot);
  }

  fs::path dir_;
  Clock::time_point deadline_ = Clock::now() + kBudget;
  pid_t xvfb_ = -1;
  pid_t program_ = -1;
  std::string display_;
  std::string windowId_;
};

TEST_F(KorvanmapWindow, OpensTheSampleMapAndItsGuideWithRealInput) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  program_ = Spawn({KORVANMAP_PATH},
                   {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                    "PATH=" + (dir_ / "opener").string() + ":" + path},
                   (dir_ / "korvanmap.out").string(), (dir_ / "Maps").string());
  ASSERT_GT(program_, 0);
  ASSERT_TRUE(Eventually([&] {
    std::string ids;
    if (!Run({"xdotool", "search", "--name", "^korvanmap$"}, &ids) || ids.empty()) return false;
    windowId_ = ids.substr(0, ids.find('\n'));
    return true;
  })) << "no korvanmap window: "
      << ReadFile(dir_ / "korvanmap.out");
  Image picture;
  ASSERT_TRUE(picture.LoadBmp(dir_ / "Maps" / "Map317c.bmp"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Run({"xdotool", "windowfocus", windowId_});

  // File > Open Map by its shortcut; the name typed into the open dialog.
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+o"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "type", "--delay", "40", "Map317c.dat"}));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Return"}));
  Image shot;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&shot) && ShowsPicture(shot, picture, 100, 100);
  })) << "the sample map never showed: "
      << ReadFile(dir_ / "korvanmap.out");
  Run({"import", "-silent", "-window", windowId_,
       (fs::path(KORVAN_ARTIFACTS_DIR) / "mapeditor-xvfb.png").string()});

  // Help > Guide - User...: a click on the title in the menu bar (the window fitted to the map
  // has its frame at the screen's top-left), then on the first item.
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, "135", "33", "click", "1"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, "160", "54", "click", "1"}));
  const fs::path guide = fs::path(KORVANMAP_PATH).parent_path() / "Guide - Map Tool.pdf";
  EXPECT_TRUE(Eventually([&] { return fs::exists(dir_ / "opened.txt"); }))
      << "the guide was not asked for";
  EXPECT_EQ(ReadFile(dir_ / "opened.txt"), guide.string());
  EXPECT_TRUE(fs::exists(guide));

  // The window manager's close is File > Quit: its question, answered Yes, ends the program.
  ASSERT_TRUE(SendCloseRequest(display_, windowId_));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));
  const int status = WaitFor(program_, deadline_);
  if (status >= 0) program_ = -1;
  EXPECT_EQ(status, 0) << ReadFile(dir_ / "korvanmap.out");
}

}  // namespace
