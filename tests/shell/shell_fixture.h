// A headless game program for the shell's tests: the program's resources, a program folder of
// its own (the preference files go there), the window classes, the main window with its menu
// bar, and the game globals in their start state. Everything is put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "setup/game_reset.h"
#include "setup/start_choices.h"
#include "shell/game_loading.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/menu_states.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/startup.h"
#include "toolbox/ui/events.h"
#include "toolbox/headless_program.h"
#include "toolbox/ui/menus.h"
#include "toolbox/resources.h"

class ShellTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHeadlessProgram(KORVAN_PROGRAM_MODULE, &audio_));
    root_ = std::filesystem::temp_directory_path() /
            ("korvan_shell_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    g_mainLoopPhases = GameMainLoopPhases();
    g_event = EventRecord{};
    g_currentPort = nullptr;
    g_mainWindow = nullptr;
    if (withWindow_) MakeMainWindow();
  }

  void TearDown() override {
    ResetGame();
    g_mainLoopPhases = GameMainLoopPhases();
    if (g_mainWindow != nullptr) {
      pf::Menu bar = pf::GetMenu(g_mainWindow->window);
      DisposeProgramWindow(g_mainWindow);
      if (bar != nullptr) pf::DestroyMenu(bar);
    }
    KeepMenuHandles(nullptr);
    g_mainWindow = nullptr;
    g_mainWindowDC = nullptr;
    RestoreCaptionColours();
    g_captionColourState = 0;
    FreeUnitTypeTables();
    FreeSpriteSheet();
    pf::SetAudioDevice(nullptr);
    CloseProgramModule();
    pf::ResetWindowSystem();
    pf::Headless().Reset();
    pf::SetProgramPath("");
    std::filesystem::remove_all(root_);
    g_gameMode = 0;
    g_language = 1;
    g_quitRequested = 0;
    g_showStartScreen = 0;
  }

  // The sample scenario and its maps in the game's folder, as the game ships them.
  void CopySample() const {
    namespace fs = std::filesystem;
    const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples";
    fs::create_directories(root_ / "_Battles");
    fs::copy_file(samples / "_Battles" / "Sample.sce", root_ / "_Battles" / "Sample.sce");
    fs::copy(samples / "Maps", root_ / "Maps", fs::copy_options::recursive);
  }

  // A solitaire game of the sample, as the start screen's first choice opens it.
  void StartSampleSolitaire() {
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
    ApplyStartChoice(StartChoice{});
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath((root_ / "_Battles").string()) + "\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
    g_showStartScreen = 0;
  }

  // The same, with Blue's units put on the map where the scenario sets them up.
  void StartSampleSolitaireWithBlueOnTheMap() {
    ASSERT_NO_FATAL_FAILURE(StartSampleSolitaire());
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
    }
  }

  // The window classes, the start state of the globals, the main window and its menu bar, as
  // start-up makes them (without the intro and the tables).
  void MakeMainWindow() {
    ASSERT_EQ(InitWindowSystem(), 1);
    g_screenRect = {0, 0, 768, 1024};
    InitGameGlobals();
    CreateMainWindow();
    ASSERT_NE(g_mainWindow, nullptr);
    LoadMainMenu();
    ASSERT_NE(g_fileMenu, nullptr);
    ShowWindowNoActivate(g_mainWindow);
    pf::SetActiveWindow(g_mainWindow->window);
  }

  pf::HeadlessBackend& script() { return pf::Headless(); }

  // The item's state bits (position 1-based; 0 the menu's title in the bar).
  static unsigned ItemState(MenuHandle menu, int item) {
    if (item == 0) {
      pf::Menu bar = pf::GetMenu(g_mainWindow->window);
      for (int i = 0; i < pf::GetMenuItemCount(bar); ++i) {
        if (pf::GetSubMenu(bar, i) == menu)
          return unsigned(pf::GetMenuState(bar, i, pf::MenuBy::kPosition));
      }
      return ~0u;
    }
    return unsigned(pf::GetMenuState(menu, item - 1, pf::MenuBy::kPosition));
  }
  static bool Greyed(MenuHandle menu, int item) {
    return (ItemState(menu, item) & (pf::kMenuGrayed | pf::kMenuDisabled)) != 0;
  }
  static bool Checked(MenuHandle menu, int item) {
    return (ItemState(menu, item) & pf::kMenuChecked) != 0;
  }

  std::filesystem::path root_;
  pf::RecordingAudioDevice* audio_ = nullptr;
  bool withWindow_ = true;
};
