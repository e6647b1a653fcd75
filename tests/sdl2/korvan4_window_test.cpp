// The game itself in a real (virtual) window: korvan4 starts under Xvfb on the bundled sample
// scenario, xdotool opens a menu, scrolls the map and quits through File > Quit, answering the
// save question. The screenshot of the question over the game is kept as shell.png.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kBudget = std::chrono::seconds(120);

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& outFile, const std::string& workDir = {}) {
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
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
  bool Is(int x, int y, int r, int g, int b) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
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

class Korvan4Window : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/setup as root";
    }
    // The game writes its preference files beside itself: it runs from a copy of its own, one
    // for each test, since ctest runs them side by side.
    dir_ = fs::path(KORVAN_BINARY_DIR) / "test" / "korvan4_window" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path apps = fs::path(KORVAN4_PATH).parent_path();
    for (const char* name : {"korvan4", "korvan4-res.dll"}) fs::copy_file(apps / name, dir_ / name);
    fs::copy(apps / "_Battles", dir_ / "_Battles", fs::copy_options::recursive);
    fs::copy(apps / "Maps", dir_ / "Maps", fs::copy_options::recursive);
    StartXvfb();
  }

  void TearDown() override {
    for (pid_t pid : {game_, xvfb_}) {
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
    ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadText(dir_ / "xvfb.log");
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
    if (output) *output = ReadText(out);
    return status == 0;
  }

  bool Eventually(const std::function<bool()>& condition) {
    while (Clock::now() < deadline_) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  bool Screenshot(Image* image, const std::string& png = {}) {
    fs::path shot = dir_ / "shot.ppm";
    if (!png.empty() && !Run({"import", "-silent", "-window", windowId_, "png:" + png})) {
      return false;
    }
    return Run({"import", "-silent", "-window", windowId_, "-depth", "8",
                "ppm:" + shot.string()}) &&
           image->Load(shot);
  }

  // Desktop points are window points: the game's desktop is shown at 1:1.
  bool Click(int x, int y) {
    return Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(x),
                std::to_string(y)}) &&
           Run({"xdotool", "click", "1"});
  }

  fs::path dir_;
  Clock::time_point deadline_ = Clock::now() + kBudget;
  pid_t xvfb_ = -1;
  pid_t game_ = -1;
  std::string display_;
  std::string windowId_;
};

TEST_F(Korvan4Window, OpensOnTheSampleScenarioScrollsAndQuits) {
  game_ = Spawn({(dir_ / "korvan4").string()},
                {"DISPLAY=" + display_, "KORVAN_SCALE=1", "SDL_AUDIODRIVER=dummy",
                 "ASAN_OPTIONS=detect_leaks=0"},
                (dir_ / "korvan4.out").string(), dir_.string());
  ASSERT_GT(game_, 0);
  ASSERT_TRUE(Eventually([&] {
    std::string ids;
    if (!Run({"xdotool", "search", "--name", "^korvan4$"}, &ids) || ids.empty()) return false;
    windowId_ = ids.substr(0, ids.find('\n'));
    return true;
  })) << "no window: "
      << ReadText(dir_ / "korvan4.out");

  // The game is up when the clock box of the status bar shows at the bottom left.
  Image image;
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    for (int y = image.height - 40; y < image.height; ++y) {
      if (image.Is(30, y, 221, 221, 221)) return true;  // the clock's window
    }
    return false;
  })) << "the status bar never showed: "
      << ReadText(dir_ / "korvan4.out");
  EXPECT_TRUE(fs::exists(dir_ / "zKorvan Prefs 406QX.kprf"));
  const int width = image.width, height = image.height;

  // A menu opens: the File menu's drop-down covers the map below the bar, and closes again.
  const Image shown = image;
  ASSERT_TRUE(Click(22, 33));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(shown, 70, 0, 200) > 20;
  })) << "the File menu did not open";
  ASSERT_TRUE(Run({"xdotool", "key", "Escape"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(shown, 70, 0, 200) == 0;
  })) << "the File menu did not close";

  // The map scrolls: a click in the horizontal bar's trough pages right and the thumb moves.
  const int barY = height - 36 - 8 - 4;
  Image before = image;
  ASSERT_TRUE(Click(width - 60, barY));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(before, barY, 0, width) > 20;
  })) << "the horizontal bar did not move";

  // File > Quit (Ctrl+Q) asks whether to save; Don't Save ends the game.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int left = (width - 264) / 2, top = (height - 110) / 2;
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/shell.png";
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(left + 20, top + 60, 89, 122, 25);
  })) << "the save question did not show";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(Click(left + 155, top + 90));
  const int status = WaitFor(game_, deadline_);
  game_ = -1;
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvan4.out");
}


// Working the map with the real mouse: a rubber band drawn by dragging over the map, then Map >
// Line of Sight Check (Ctrl+L) dragged from a point, its line and read-out kept as
// interaction.png, and the game quit.
TEST_F(Korvan4Window, RubberBandAndLineOfSightWithTheRealMouse) {
  game_ = Spawn({(dir_ / "korvan4").string()},
                {"DISPLAY=" + display_, "KORVAN_SCALE=1", "SDL_AUDIODRIVER=dummy",
                 "ASAN_OPTIONS=detect_leaks=0"},
                (dir_ / "korvan4.out").string(), dir_.string());
  ASSERT_GT(game_, 0);
  ASSERT_TRUE(Eventually([&] {
    std::string ids;
    if (!Run({"xdotool", "search", "--name", "^korvan4$"}, &ids) || ids.empty()) return false;
    windowId_ = ids.substr(0, ids.find('\n'));
    return true;
  })) << "no window: "
      << ReadText(dir_ / "korvan4.out");
  Image image;
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    for (int y = image.height - 40; y < image.height; ++y) {
      if (image.Is(30, y, 221, 221, 221)) return true;
    }
    return false;
  })) << "the status bar never showed";
  const Image start = image;
  const int lineY = image.height - 30;  // the first message line of the status bar

  auto move = [&](int x, int y) {
    return Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(x),
                std::to_string(y)});
  };
  // The rubber band: its outline shows while the button is held, and goes when it is let go.
  ASSERT_TRUE(move(300, 250));
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int x = 340; x <= 500; x += 40) ASSERT_TRUE(move(x, 300));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 250, 300, 501) > 100;
  })) << "no band was drawn";
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 250, 300, 501) == 0;
  })) << "the band was not taken off";

  // Line of Sight Check from a point: press, drag, and the read-out tells the distance.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+l"}));
  ASSERT_TRUE(move(200, 200));
  const Image before = image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(before, lineY, 80, 600) > 0;
  })) << "no prompt for the start point";
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int x = 260; x <= 560; x += 60) ASSERT_TRUE(move(x, 400));
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/interaction.png";
  const Image prompt = image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(prompt, lineY, 80, 600) > 20 &&
           image.Differences(start, 300, 300, 420) > 0;
  })) << "no line or read-out";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 300, 300, 420) == 0;
  })) << "the line was not taken off";

  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int width = image.width, height = image.height;
  const int left = (width - 264) / 2, top = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(left + 20, top + 60, 89, 122, 25);
  })) << "the save question did not show";
  ASSERT_TRUE(Click(left + 155, top + 90));
  const int status = WaitFor(game_, deadline_);
  game_ = -1;
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace
