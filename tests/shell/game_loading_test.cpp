// Loading a game and ending set-up: the sample scenario through the one loading entry, refusals
// that leave the game as it was, the new-game reset, the set-up limits and the set-up end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "network/net_messages.h"
#include "network/net_state.h"
#include "orders/ui/replay_window.h"
#include "setup/game_reset.h"
#include "reports/report_builders.h"
#include "shell/status_bar.h"
#include "setup/seat.h"
#include "setup/deployment_areas.h"
#include "setup/ui/start_screen.h"
#include "setup/sample_start.h"
#include "shell/game_loading.h"
#include "shell/map_menu.h"
#include "gamedata/map_scale.h"
#include "shell_fixture.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"

namespace fs = std::filesystem;

namespace {

class GameLoading : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
  }

  bool SampleSpec() {
    return MakeFileSpec(0, pf::GamePath(root_.string()) + "\\_Battles\\", "Sample.sce",
                        &g_scenarioFileSpec) == 0;
  }

  static int CountUnits() {
    int n = 0;
    for (int f = 1; f < FORCE_SLOTS; ++f) n += int(CountRecords(g_forces[f].units));
    return n;
  }

  // The text of the alert in front, read while it waits; then it is answered with Return.
  void ReadAlertThenAnswer(std::string* text) {
    script().Call([text] {
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
        auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        for (DialogItem* i = d->firstItem; i != nullptr; i = i->next) {
          if (i->kind == ITEM_STATIC_TEXT) *text = i->text;
        }
        return;
      }
    });
    script().PressKey(pf::kVkReturn);
  }
};

TEST_F(GameLoading, SampleScenarioLoadsThroughTheOneEntry) {
  ASSERT_TRUE(SampleSpec());
  ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
  EXPECT_NE(g_scenarioModule, nullptr);
  EXPECT_EQ(g_gameSource, 1);
  EXPECT_EQ(g_mapBlanked, 0);
  EXPECT_EQ(g_mapLoaded, 1);
  EXPECT_GT(CountUnits(), 0);
  EXPECT_NE(g_terrainGrid, nullptr);
  EXPECT_FALSE(Greyed(g_fileMenu, 0));
  EXPECT_FALSE(Greyed(g_mapMenu, 0));
  // The window fits the map or the screen, whichever is smaller.
  EXPECT_LE(g_viewRect.right - g_viewRect.left, g_mapRect.right);
  std::string error;
  ASSERT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/shell_loaded.png", &error))
      << error;
}

TEST_F(GameLoading, AnUnknownKindLoadsNothing) {
  EXPECT_EQ(StartGame(0, 4), 1);
  EXPECT_EQ(g_scenarioModule, nullptr);
  EXPECT_EQ(g_mapBlanked, 1);
}

// Each refusal shows its alert and the game stays as it was: no module, no units, no grid.
TEST_F(GameLoading, RefusalsAlertAndChangeNothing) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path& root);
    const char* firstAlertStart;
  } cases[] = {
      {"no scenario file", [](const fs::path& r) { fs::remove(r / "_Battles" / "Sample.sce"); },
       "Unable to load the scenario file."},
      {"no map picture",
       [](const fs::path& r) {
         for (const auto& e : fs::directory_iterator(r / "Maps")) {
           if (e.path().extension() == ".bmp") fs::remove(e.path());
         }
       },
       "Unable to load map bmp file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.damage(root_);
    ASSERT_TRUE(SampleSpec() || std::string(c.what) == "no scenario file");
    std::string first, second;
    ReadAlertThenAnswer(&first);
    ReadAlertThenAnswer(&second);
    audio_->Clear();
    EXPECT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 1);
    EXPECT_EQ(first.rfind(c.firstAlertStart, 0), 0u) << first;
    EXPECT_EQ(g_scenarioModule, nullptr);
    EXPECT_EQ(CountUnits(), 0);
    EXPECT_EQ(g_terrainGrid, nullptr);
    EXPECT_EQ(g_mapBlanked, 1);
    pf::Headless().ClearScript();
  }
}

// A scenario file that cannot be read is named, and the reason is put in a player's words.
TEST_F(GameLoading, AScenarioRefusalNamesTheFileInAPlayersWords) {
  const fs::path file = root_ / "_Battles" / "Sample.sce";
  const struct {
    const char* what;
    void (*damage)(const fs::path& file);
    const char* reason;
  } cases[] = {
      {"no module", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "not one"; },
       "the file is not a scenario or it is damaged"},
      {"a folder in its place",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f);
       },
       "it is not a regular file"},
  };
  ASSERT_TRUE(SampleSpec());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(file);
    std::string first;
    ReadAlertThenAnswer(&first);
    EXPECT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 1);
    EXPECT_EQ(first, "Unable to load the scenario file. " + file.string() + ": " + c.reason + ".");
    EXPECT_EQ(g_scenarioModule, nullptr);
    EXPECT_TRUE(script().ScriptExhausted());
  }
}

// A new game twice over: everything of the first game is freed (the sanitizers check that
// nothing leaks) and the second starts from the same state.
TEST_F(GameLoading, NewGameResetsEverythingTwice) {
  const ShortRect blueCell = {0, 0, 10, 10};
  g_forces[FORCE_BLUE].symbolColourCell = blueCell;
  const std::string sample = pf::GamePath((root_ / "_Battles" / "Sample.sce").string());
  setuptest::ScriptSampleSolitaireStart(sample);
  ASSERT_EQ(RunStartScreen(), 0);
  const int units = CountUnits();
  EXPECT_GT(units, 0);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
  // The player's units stand on the map, seen, and keep the force colour of the symbol set.
  int shown = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
    shown += u->state == UNIT_ON_MAP && (u->flags2 & FLAGS2_VISIBLE) != 0;
  EXPECT_GT(shown, 0);
  EXPECT_TRUE(RectsEqual(g_forces[FORCE_BLUE].symbolColourCell, blueCell));
  g_turn = 3;
  g_scenarioFlags = 0x300;
  g_plotWrecks = 0;
  setuptest::ScriptSampleSolitaireStart(sample);
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(CountUnits(), units);
  EXPECT_EQ(g_turn, 0);
  ResetGame();
  ResetGame();
  EXPECT_EQ(CountUnits(), 0);
  EXPECT_EQ(g_scenarioModule, nullptr);
  EXPECT_EQ(g_terrainGrid, nullptr);
  EXPECT_EQ(g_mapFile, nullptr);
  EXPECT_EQ(g_scenarioFlags, 0);
  EXPECT_EQ(g_plotWrecks, 1);
  EXPECT_EQ(g_unsavedChanges, 1);
  EXPECT_EQ(g_mapFormat, MAP_FORMAT_DAT);
  EXPECT_EQ(g_metersPerUnit, 10);
  EXPECT_EQ(g_forces[FORCE_BLUE].defaultRoeMask, 2);
  EXPECT_EQ(g_forces[FORCE_RED].defaultRoeMask, 1);
  EXPECT_EQ(g_forces[3].defaultRoeMask, 0);
  EXPECT_TRUE(RectsEqual(g_forces[FORCE_BLUE].symbolColourCell, blueCell));
}

// A new game frees the lists of every force slot, slot 0 among them: the files carry all nine
// slots and the loaders read each one in.
TEST_F(GameLoading, NewGameFreesTheListsOfEveryForceSlot) {
  const int slots[] = {0, FORCE_SLOTS - 1};
  for (int f : slots) {
    ForceRecord& force = g_forces[f];
    force.units = new UnitRecord{};
    force.artillery = new ArtilleryRecord{};
    force.airSorties = new AirSortieRecord{};
    force.groups = new TaskGroup{};
    force.groups->routes = new RouteListNode{};
    force.removals = new RemovalRecord{};
  }
  FreeGameLists();
  for (int f : slots) {
    SCOPED_TRACE(f);
    const ForceRecord& force = g_forces[f];
    EXPECT_EQ(force.units, nullptr);
    EXPECT_EQ(force.artillery, nullptr);
    EXPECT_EQ(force.airSorties, nullptr);
    EXPECT_EQ(force.groups, nullptr);
    EXPECT_EQ(force.removals, nullptr);
  }
}

// What the last game set, asked for or was allowed does not reach the next one: its pending
// set-up (a replay would run it), the computer's fire-support lock, the host's permissions,
// the status bar's flashes and the replay window's requests.
TEST_F(GameLoading, ANewGameKeepsNothingOfTheLastGamesStateOrPermissions) {
  struct Kept {
    const char* what;
    std::int16_t* value;
  } kept[] = {
      {"set-up pending", &g_setupPendingForce},
      {"fire-support lock", &g_opponentState},
      {"manual orders allowed", &g_allowManualOrders},
      {"instant reposition", &g_instantReposition},
      {"status-bar flashes", &g_statusFlashCount},
      {"replay pause each minute", &g_replayPauseEachMinute},
      {"replay rewind", &g_replayRewind},
  };
  struct KeptByte {
    const char* what;
    std::uint8_t* value;
  } keptBytes[] = {
      {"report sorted by PIN", &g_reportSortByPin},
      {"report of the own PIN only", &g_reportPinFilter},
  };
  for (const KeptByte& k : keptBytes) *k.value = 1;
  g_gameSource = 3;
  // A set-up still to come of a game given up keeps no unit of the next game waiting in a save.
  g_setupToComeForces = 0x6;
  ResetGame();
  for (const KeptByte& k : keptBytes) EXPECT_EQ(*k.value, 0) << k.what;
  EXPECT_EQ(g_gameSource, 0);
  EXPECT_EQ(g_setupToComeForces, 0) << "set-up still to come";
  const std::string sample = pf::GamePath((root_ / "_Battles" / "Sample.sce").string());
  for (const Kept& k : kept) *k.value = 4;
  setuptest::ScriptSampleSolitaireStart(sample);
  ASSERT_EQ(RunStartScreen(), 0);
  for (const Kept& k : kept) EXPECT_EQ(*k.value, 0) << k.what;
  for (const Kept& k : kept) *k.value = 4;
  ResetGame();
  for (const Kept& k : kept) {
    if (k.value != &g_replayPauseEachMinute && k.value != &g_replayRewind) {
      EXPECT_EQ(*k.value, 0) << k.what << " after the reset alone";
    }
  }
  for (const Kept& k : kept) *k.value = 0;
}

class SetupEnd : public GameLoading {
 protected:
  UnitRecord* Place(int force, int h, int v, int state = UNIT_ON_MAP) {
    const UnitTypeRecord* type = nullptr;
    for (int i = 1; i <= g_unitTypeCount && type == nullptr; ++i) {
      if (g_unitTypes[i].typeId != 0 && (g_unitTypes[i].classFlags & CLASS_AIRCRAFT) == 0) {
        type = &g_unitTypes[i];
      }
    }
    UnitPlacement p{};
    p.force = force;
    p.typeId = type->typeId;
    p.setupState = state;
    p.posture = POSTURE_HALTED;
    p.h = h;
    p.v = v;
    p.elements = 2;
    return CreateUnit(p);
  }
};

TEST_F(SetupEnd, SetupLimitsReportForcesOutsideTheirAreas) {
  ForceRecord& blue = g_forces[FORCE_BLUE];
  blue.deploymentAreaCount = 1;
  blue.deploymentAreas[0] = DeploymentArea{{100, 100}, {200, 200}};  // top-left, bottom-right
  EXPECT_EQ(PointInDeploymentArea({150, 150}, FORCE_BLUE), 1);
  EXPECT_EQ(PointInDeploymentArea({250, 150}, FORCE_BLUE), 0);
  blue.deploymentAreaCount = 500;  // a count past the table reads only the table
  EXPECT_EQ(PointInDeploymentArea({150, 150}, FORCE_BLUE), 1);
  blue.deploymentAreaCount = 1;

  Place(FORCE_BLUE, 150, 150);
  EXPECT_EQ(ForceBreaksSetupLimits(FORCE_BLUE), 0);
  Place(FORCE_BLUE, 900, 900, UNIT_FIXED_POSITION);  // fixed units may stand anywhere
  EXPECT_EQ(ForceBreaksSetupLimits(FORCE_BLUE), 0);
  Place(FORCE_RED, 900, 900);  // Red has no areas
  EXPECT_EQ(ForceBreaksSetupLimits(FORCE_RED), 0);
  Place(FORCE_BLUE, 900, 900);
  EXPECT_EQ(ForceBreaksSetupLimits(FORCE_BLUE), 1);

  std::string text;
  ReadAlertThenAnswer(&text);
  g_gameMode = MODE_SOLITAIRE;
  CheckSetupLimits(0);
  EXPECT_EQ(text, "Blue -  has placed units outside normal scenario setup limits.");
  // In a network game the message closes by itself.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  const std::uint32_t before = TickCount();
  CheckSetupLimits(FORCE_BLUE);
  EXPECT_GE(TickCount() - before, 180u);
}

TEST_F(SetupEnd, FogDugInUnitsAndSetupItems) {
  g_scenarioFlags = 0x100 | 0x200 | 0x1;
  g_fogChosenForces = g_forceBits[FORCE_BLUE];
  g_fogForces = 0;
  g_umpireTools = 0;
  g_ignoreSetupLimits = 1;
  auto* trench = new EntrenchmentRecord{};
  trench->rect = ShortRect{100, 100, 200, 200};
  g_entrenchments = trench;
  UnitRecord* inside = Place(FORCE_BLUE, 150, 150);
  UnitRecord* withOrders = Place(FORCE_BLUE, 160, 160);
  withOrders->orderCount = 1;
  UnitRecord* outside = Place(FORCE_BLUE, 300, 300);
  EndSetupPhase();
  EXPECT_EQ(g_fogForces, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(g_scenarioFlags, 0x1);
  EXPECT_EQ(inside->posture, POSTURE_DUG_IN);
  EXPECT_EQ(withOrders->posture, POSTURE_HALTED);
  EXPECT_EQ(outside->posture, POSTURE_HALTED);
  EXPECT_EQ(g_ignoreSetupLimits, 0);
  EXPECT_EQ(g_turn, 0);
  for (int item : {19, 10, 16, 15, 17, 11, 18, 14, 20, 12, 13}) {
    EXPECT_TRUE(Greyed(g_optionsMenu, item)) << item;
  }
}

// The fog held back for set-up falls on the other forces only: never on the force this seat
// shows as its own, and on nothing at a seat that sees everything.
TEST_F(SetupEnd, FogAtSetUpEndLeavesTheSeatsOwnForceOut) {
  const std::uint16_t blue = g_forceBits[FORCE_BLUE], red = g_forceBits[FORCE_RED];
  constexpr std::int16_t kNet2 = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  constexpr std::int16_t kTeams = MODE_NETWORK | MODE_TEAMS_NETWORK;
  struct Case {
    const char* seat;
    std::int16_t mode, ownForce, ordering;
    std::uint8_t pin;
    std::int16_t umpire;
    std::uint16_t fogged;
  } cases[] = {
      {"solitaire", MODE_SOLITAIRE, FORCE_BLUE, FORCE_BLUE, 1, 0, red},
      {"hot seat, Blue at the screen", MODE_HOT_SEAT, 0, FORCE_BLUE, 0, 0, red},
      {"hot seat, nobody at the screen", MODE_HOT_SEAT, 0, NO_FORCE, 0, 0, std::uint16_t(blue | red)},
      {"play by mail, Red", MODE_PBM, FORCE_RED, FORCE_RED, 2, 0, blue},
      {"network, Blue", kNet2, FORCE_BLUE, FORCE_BLUE, 1, 0, red},
      {"teams player, Red", kTeams, FORCE_RED, FORCE_RED, 2, 0, blue},
      {"teams umpire", kTeams, 0, FORCE_BLUE, 0, 1, 0},
      {"network observer", kNet2, 0, NO_FORCE, OBSERVER_PIN, 0, 0},
  };
  Place(FORCE_BLUE, 150, 150);
  Place(FORCE_RED, 800, 800);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    g_gameMode = c.mode;
    g_ownForce = c.ownForce;
    g_orderingForce = c.ordering;
    g_ownPin = c.pin;
    g_umpireSeat = c.umpire;
    g_umpireTools = 0;
    g_scenarioFlags = 0x300;
    g_fogChosenForces = std::uint16_t(blue | red);
    g_fogForces = 0;
    // During set-up, with the fog held back, every force is shown.
    for (int force : {FORCE_BLUE, FORCE_RED}) g_forces[force].units->flags2 |= FLAGS2_VISIBLE;
    EndSetupPhase();
    EXPECT_EQ(g_fogForces, c.fogged);
    EXPECT_EQ(g_scenarioFlags, 0);
    for (int force : {FORCE_BLUE, FORCE_RED}) {
      if ((c.fogged & g_forceBits[force]) != 0) continue;
      EXPECT_NE(g_forces[force].units->flags2 & FLAGS2_VISIBLE, 0) << "force " << force;
    }
  }
  g_umpireSeat = 0;
}

}  // namespace
