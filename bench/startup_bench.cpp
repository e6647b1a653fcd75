// Time from start-up to the first painted main window with the sample scenario's map: the
// window classes, the main window and its menus, the tables, the start screen loading the
// sample through StartGame as the start screen's OK does, and the first paint; then the shutdown. Headless by default; run
// under xvfb-run without KORVAN_HEADLESS=1 to measure the real window (SDL2 backend).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
  if (!pf::StartPlatform(options, &error) || !OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const fs::path root = MakeProgramFolder();
  pf::SetProgramPath(pf::GamePath((root / "korvan4").string()));
  for (auto _ : state) {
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
    state.ResumeTiming();
  }
  state.SetLabel(pf::PlatformIsHeadless() ? "headless" : "real window");
  pf::SetProgramPath("");
  fs::remove_all(root);
  CloseProgramModule();
  pf::StopPlatform();
}
BENCHMARK(BM_StartToFirstPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
