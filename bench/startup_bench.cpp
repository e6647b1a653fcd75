// Time from start-up to a usable window.
//
// ExecToFirstPaintedWindow is what a user waits: from the exec of korvan4 or korvanmap on a
// virtual X server of the benchmark's own (which has served one untimed start before, as a
// user's display has served clients) until the program's window shows its first picture, seen
// from outside as another X client sees it. The programs get a sound output even where the
// machine has none, so that readying the intro's music is counted as a user pays for it. It
// needs Xvfb; without it the benchmark says so in its label and measures nothing.
//
// StartToFirstPaintedWindow is the same path inside one process, step by step: the platform's
// start, the window classes, the main window and its menus, the tables, the start screen loading
// the sample through StartGame as the start screen's OK does, and the first paint; then the
// shutdown. Headless unless the environment sets KORVAN_HEADLESS; run under xvfb-run with
// KORVAN_HEADLESS=0 to measure the real window (SDL2 backend).
#include <benchmark/benchmark.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/display_watch.h"
#include "platform/files.h"
#include "platform/ui/sdl2/sdl2_platform.h"
#include "platform/ui/window.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/terrain_map.h"
#include "setup/game_reset.h"
#include "setup/start_choices.h"
#include "setup/ui/start_screen.h"
#include "shell/game_loading.h"
#include "toolbox/files.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/xvfb/programs.h"
#include "toolbox/resources.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the sample scenario and map, as the game finds them beside itself.
fs::path MakeProgramFolder() {
  const fs::path root =
      fs::temp_directory_path() / ("korvan_startup_bench_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "_Battles");
  const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples";
  fs::copy_file(samples / "_Battles" / "Sample.sce", root / "_Battles" / "Sample.sce");
  fs::copy(samples / "Maps", root / "Maps", fs::copy_options::recursive);
  return root;
}

void LoadSampleAsTheStartScreenDoes() {
  ResetGame();
  ApplyStartChoice(StartChoice{});
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  if (MakeFileSpec(0, std::string(folder) + kSampleScenarioFolder, kSampleScenarioName,
                   &g_scenarioFileSpec) == 0) {
    StartGame(0, LOAD_REVIEWED_SCENARIO);
  }
}

void BM_StartToFirstPaintedWindow(benchmark::State& state) {
  std::string error;
  pf::PlatformOptions options;
  options.title = "korvan4 start-up";
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const fs::path root = MakeProgramFolder();
  pf::SetProgramPath(pf::GamePath((root / "korvan4").string()));
  ::setenv("KORVAN_HEADLESS", "1", 0);  // headless unless asked otherwise
  bool headless = true;
  for (auto _ : state) {
    if (!pf::StartPlatform(options, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    headless = pf::PlatformIsHeadless();
    pf::ResetWindowSystem();
    g_quitRequested = 0;
    if (InitWindowSystem() == 0) {
      state.SkipWithError("window classes");
      break;
    }
    // The intro and the set-up window wait for a player; the start screen's load is timed as
    // its OK runs it: a solitaire game on the sample scenario.
    g_prefs.startupScreens = 0;
    InitProgram();
    LoadSampleAsTheStartScreenDoes();
    // The first paint of the loaded map window.
    pf::UpdateWindow(g_mainWindow->window);
    benchmark::DoNotOptimize(g_mapBlanked);
    state.PauseTiming();
    ShutdownProgram();
    FreeResourceModules();
    pf::StopPlatform();
    state.ResumeTiming();
  }
  state.SetLabel(headless ? "headless" : "real window");
  pf::SetProgramPath("");
  fs::remove_all(root);
  CloseProgramModule();
}
BENCHMARK(BM_StartToFirstPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

using Clock = std::chrono::steady_clock;

using xvfb::OnPath;

// Starts a program with the environment's entries replaced or added by those given; its output
// goes nowhere.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& folder = {}) {
  return xvfb::Spawn(args, extraEnv, "/dev/null", folder);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// A virtual X server of the benchmark's own, on a display it picks itself, with a black root so
// that a window's first picture stands out from what was there before.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (!OnPath("Xvfb")) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", "-noreset", "-br"},
                 {});
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while ((number.empty() || number.back() != '\n') && ::poll(&p, 1, 30000) > 0 &&
           ::read(fds[0], &c, 1) == 1) {
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty() && number.back() == '\n') name_ = ":" + number.substr(0, number.size() - 1);
  }
  ~VirtualDisplay() { Stop(pid_); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  // Empty when no server could be started.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Waits for one character from the watcher; 0 when it ended or took too long.
char ReadWatcher(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  if (::poll(&p, 1, 60000) <= 0 || ::read(fd, &c, 1) != 1) return 0;
  return c;
}

// The programs write their preferences beside themselves: each runs from a copy of its own,
// with the tunes beside it.
fs::path CopyProgram(const std::string& program, const std::string& module) {
  const fs::path from = fs::path(program).parent_path();
  const fs::path root = fs::temp_directory_path() /
                        ("korvan_exec_bench_" + std::to_string(::getpid()) + "_" +
                         fs::path(program).filename().string());
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy_file(program, root / fs::path(program).filename());
  fs::copy_file(fs::path(module), root / fs::path(module).filename());
  // The tunes that ship beside the game: the intro plays one as its first picture shows.
  if (fs::is_directory(from / "zSounds")) {
    fs::copy(from / "zSounds", root / "zSounds", fs::copy_options::recursive);
  }
  return root;
}

void ExecToFirstPaintedWindow(benchmark::State& state, const std::string& program,
                              const std::string& module) {
  VirtualDisplay display;
  if (display.Name().empty()) {
    state.SetLabel("no Xvfb: not measured");
    for (auto _ : state) state.SetIterationTime(0);
    return;
  }
  const fs::path root = CopyProgram(program, module);
  const std::string copy = (root / fs::path(program).filename()).string();
  // One start of the program, from exec to its first picture: the seconds it took, or an error.
  auto startOnce = [&](double* seconds) -> const char* {
    int fd = -1;
    const pid_t watcher = bench::StartWatcher(display.Name(), &fd);
    if (watcher < 0 || ReadWatcher(fd) != 'r') {
      if (fd >= 0) ::close(fd);
      Stop(watcher);
      return "the display cannot be watched";
    }
    // What a desktop gives a program: no headless switch and a sound output (SDL's own, which
    // takes the samples as a device does, so the cost is the same on a machine without one).
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn({copy},
                            {"DISPLAY=" + display.Name(), "KORVAN_HEADLESS=0", "KORVAN_SCALE=1",
                             "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                            root.string());
    const char seen = pid > 0 ? ReadWatcher(fd) : 0;
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fd);
    Stop(pid);
    Stop(watcher);
    return seen == 'p' ? nullptr : "the program showed no picture within a minute";
  };
  // A user's display has served clients before the game starts; a fresh server's first clients
  // pay for the server's own first-time work (tens of milliseconds inside Xvfb), which is not
  // the program's. One untimed start comes first.
  double seconds = 0;
  const char* error = startOnce(&seconds);
  double best = 1e9;
  for (auto _ : state) {
    if (error == nullptr) error = startOnce(&seconds);
    if (error != nullptr) {
      state.SkipWithError(error);
      break;
    }
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  if (best < 1e9) state.counters["best_ms"] = best * 1000.0;
  state.SetLabel("exec to first picture under Xvfb");
  fs::remove_all(root);
}

void BM_ExecToFirstPaintedWindow_korvan4(benchmark::State& state) {
  ExecToFirstPaintedWindow(state, KORVAN4_PATH, KORVAN_PROGRAM_MODULE);
}
BENCHMARK(BM_ExecToFirstPaintedWindow_korvan4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_ExecToFirstPaintedWindow_korvanmap(benchmark::State& state) {
  ExecToFirstPaintedWindow(state, KORVANMAP_PATH, KORVANMAP_MODULE);
}
BENCHMARK(BM_ExecToFirstPaintedWindow_korvanmap)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
