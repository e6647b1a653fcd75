// What a game leaves in the files' own state between calls (an orders stop still to tell, a memo
// by a unit's address, the countdown last drawn, an alert already given) reaches neither the
// next new game nor a saved game loaded in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "network/net_messages.h"
#include "network/ui/network_dialogs.h"
#include "opponent/opfor_engagement.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "orders/ui/orders_phase.h"
#include "platform/files.h"
#include "setup/follow_on.h"
#include "setup/game_reset.h"
#include "setup/sample_start.h"
#include "setup/ui/start_screen.h"
#include "setup/umpire_ai.h"
#include "shell/game_loading.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/place_names.h"
#include "shell/shell_fixture.h"
#include "tests/platform/front_alert.h"
#include "toolbox/files.h"
#include "toolbox/ui/dialog_items.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDropped = "orders dropped";

class GameStateReset : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
  }
  void TearDown() override {
    g_combatRunning = 0;
    g_ordersTimeLimit = 0;
    g_orderingForce = NO_FORCE;
    ShellTest::TearDown();
  }

  std::string Sample() const { return pf::GamePath((root_ / "_Battles" / "Sample.sce").string()); }

  // The sample scenario as a new game, without its start sequence.
  void StartSample() {
    ResetGame();
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath(root_.string()) + "\\_Battles\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
    ASSERT_NE(g_forces[FORCE_BLUE].units, nullptr);
  }

  // Saves the running game; its file is then the saved game the next load reads.
  void SaveRunningGame() {
    ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0);
    for (const fs::directory_entry& e : fs::directory_iterator(root_)) {
      if (e.path().extension() != ".kvn") continue;
      ASSERT_EQ(MakeFileSpec(0, pf::GamePath(root_.string()) + "\\", e.path().filename().string(),
                             &g_savedGameSpec),
                0);
      return;
    }
    FAIL() << "no saved game was written";
  }

  // The map picture unreadable while `f` runs: the file is moved away and back.
  void WithoutMapPicture(const std::function<void()>& f) {
    char path[kMaxPathLength + 1];
    ASSERT_TRUE(FileSpecPath(g_mapPictureSpec, path));
    const fs::path picture = pf::HostPath(path);
    const fs::path away = picture.string() + ".away";
    fs::rename(picture, away);
    f();
    fs::rename(away, picture);
  }

  // The map's place names file gone while `f` runs.
  void WithoutPlaceNames(const std::function<void()>& f) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_)) {
      if (e.path().extension() != ".names") continue;
      const fs::path away = e.path().string() + ".away";
      fs::rename(e.path(), away);
      f();
      fs::rename(away, e.path());
      return;
    }
    FAIL() << "the sample has no place names file";
  }

  // The map picture unreadable at a redraw of the map: the alert it gives, answered; empty when
  // none came.
  std::string PictureAlert() {
    std::string text;
    WithoutMapPicture([this, &text] {
      script().Call([&text] { text = FrontAlertText(); });
      script().PressKey(pf::kVkReturn);
      LoadMapPicture();
      if (!script().ScriptExhausted()) {
        script().ClearScript();
        text.clear();
      }
    });
    return text;
  }
};

// The countdown box asked to be drawn, and nothing else.
struct CountdownDraws : CombatPresenter {
  int draws = 0;
  void InvalidateCountdownBox(int) override { ++draws; }
};

// An orders time limit running with 30 seconds and a half left in the seat's orders phase: the
// box, when it is drawn, shows 30.
void RunCountdown() {
  g_turn = 1;
  g_ordersPhaseRunning = 1;
  g_ordersTimeLimit = 60;
  g_ordersDeadline = static_cast<std::uint32_t>(g_combatHost->TickCount()) + 30 * 60 + 30;
}

// Stands for the computer's own copy of a unit, whose address no record of a game takes.
UnitRecord g_plannedCopy;

struct Row {
  const char* what;
  // Display state goes with the game's windows at a new game; a load keeps what was shown.
  bool forgottenByLoad;
  std::function<void(GameStateReset&)> leave;       // in the first game
  std::function<std::string(GameStateReset&)> found;  // in the next: what is left, or ""
};

std::vector<Row> Rows() {
  return {
      {"an orders stop of the last combat phase, to be told at the next orders phase", true,
       [](GameStateReset&) {
         g_orderingForce = FORCE_BLUE;
         g_combatRunning = 1;
         for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
           TellOrdersStopped(u, ORDERS_STOPPED_WATER);
         g_combatRunning = 0;
         ClearMessageLines();
       },
       [](GameStateReset&) -> std::string {
         // What the first orders phase shows the player.
         g_orderingForce = FORCE_BLUE;
         ShowOrderingForceLine();
         const std::string line = g_messageLine2;
         return line.find(kDropped) != std::string::npos ? line : "";
       }},
      {"an arrival facing the computer worked out, kept by the unit's address", true,
       [](GameStateReset&) {
         const UnitRecord* u = g_forces[FORCE_BLUE].units;
         g_plannedCopy = *u;
         g_plannedCopy.next = nullptr;
         const PackedPoint p = u->position;
         TravelTime(&g_plannedCopy, PackedPoint{std::int16_t(p.v + 20), p.h},
                    PackedPoint{std::int16_t(p.v + 400), p.h});
       },
       [](GameStateReset&) -> std::string {
         const int facing = TakeArrivalFacing(&g_plannedCopy);
         return facing != 0 ? "facing " + std::to_string(facing) : "";
       }},
      {"the seconds the orders countdown showed last", true,
       [](GameStateReset&) {
         RunCountdown();
         UpdateOrdersTimeLimitBox(0);
       },
       [](GameStateReset&) -> std::string {
         RunCountdown();
         CountdownDraws spy;
         CombatPresenter* program = g_combatPresenter;
         g_combatPresenter = &spy;
         UpdateOrdersTimeLimitBox(0);
         g_combatPresenter = program;
         g_ordersTimeLimit = 0;
         g_ordersPhaseRunning = 0;
         return spy.draws == 0 ? "the next game's first countdown is not drawn" : "";
       }},
      {"a follow-on group's entry window a network message put off, to be asked again", true,
       [](GameStateReset&) {
         for (const TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr; g = g->next) {
           if (!IsPendingFollowOnGroup(g)) continue;
           FollowOnEntryPutOff later;
           later.force = FORCE_BLUE;
           later.groupKey = g->groupKey;
           PutOffFollowOnEntry(later);
         }
       },
       [](GameStateReset&) -> std::string {
         // The next game's group of the same key waits for its entry point too.
         FollowOnEntryPutOff later;
         const TaskGroup* asked = TakeFollowOnEntryPutOff(&later);
         return asked != nullptr ? std::string("the window asked again for ") + asked->name : "";
       }},
      // Set for the game being started (the start screen sets it after the reset), so a load
      // keeps it.
      {"the umpire's switch that lets the computer play", false,
       [](GameStateReset&) {
         // As the start screen's hidden area sets it.
         g_umpireUsingAI = 1;
         g_computerOpponent = 1;
       },
       [](GameStateReset&) -> std::string {
         if (g_umpireUsingAI == 0) return "";
         g_umpireUsingAI = 0;
         return "the next game's set-up still left to the computer";
       }},
      {"the alert that the map picture can no longer be read, given once", false,
       [](GameStateReset& t) { EXPECT_NE(t.PictureAlert(), ""); },
       [](GameStateReset& t) -> std::string {
         return t.PictureAlert().empty() ? "the next game's picture fails without a word" : "";
       }},
      {"the place names read for the last game's map", false,
       [](GameStateReset&) { EXPECT_EQ(DrawPlaceNames(1), 0); },
       [](GameStateReset& t) -> std::string {
         // The same map's names file, gone since: drawing the names reads it, and says so.
         int result = 0;
         t.WithoutPlaceNames([&t, &result] {
           t.script().PressKey(pf::kVkReturn);
           result = DrawPlaceNames(1);
           if (!t.script().ScriptExhausted()) t.script().ClearScript();
         });
         return result == 0 ? "the last game's names drawn without reading the file" : "";
       }},
  };
}

TEST_F(GameStateReset, ANewGameFindsNothingOfTheLastGame) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  const std::vector<Row> rows = Rows();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.leave(*this);
  }
  ASSERT_NO_FATAL_FAILURE(StartSample());
  for (const Row& row : rows) EXPECT_EQ(row.found(*this), "") << row.what;
}

TEST_F(GameStateReset, ALoadedGameFindsNothingOfTheGameItReplaces) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  ASSERT_NO_FATAL_FAILURE(SaveRunningGame());
  const std::vector<Row> rows = Rows();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.forgottenByLoad) row.leave(*this);
  }
  // The saved game of the same scenario: its units carry the ids of the game it replaces.
  ASSERT_EQ(LoadSavedGame(1, 0), 1) << "message " << g_savedGameMessage;
  for (const Row& row : rows) {
    if (row.forgottenByLoad) {
      EXPECT_EQ(row.found(*this), "") << row.what;
    }
  }
}

// Played as a player would: the orders of Blue's units dropped in the last game's combat are not
// told at the first orders phase of a new game of the same scenario, whose units carry the same
// ids.
TEST_F(GameStateReset, TheLastGamesDroppedOrdersAreNotToldInANewGame) {
  setuptest::ScriptSampleSolitaireStart(Sample());
  ASSERT_EQ(RunStartScreen(), 0);
  g_combatRunning = 1;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
    TellOrdersStopped(u, ORDERS_STOPPED_WATER);
  g_combatRunning = 0;
  ClearMessageLines();
  // File > New Game: the start screen, the sample again, and Blue's first orders phase, read as
  // it shows and then left.
  setuptest::ScriptSampleSolitaireStart(Sample());
  ASSERT_EQ(RunStartScreen(), 0);
  std::string line1, line2;
  script().Call([&line1, &line2] {
    line1 = g_messageLine1;
    line2 = g_messageLine2;
    g_ordersPhaseRunning = 0;
  });
  RunOrdersPhase();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(line1.find("Blue"), std::string::npos) << line1;
  EXPECT_EQ(line2.find(kDropped), std::string::npos) << line2;
}

// The loaded scenario's version, as the network status box shows it and the join record carries
// it: each load sets it (a scenario, a game saved from it) and the new-game reset clears it, so
// that no game shows or sends the last one's.
TEST_F(GameStateReset, TheStatusBoxAndTheJoinRecordTellTheLoadedScenariosVersion) {
  const auto shown = [this](const char* picture = nullptr) {
    std::string line;
    script().Call([&line] {
      const PortRecord* box = setuptest::FrontDialog();
      for (const DialogItem* i = box != nullptr ? box->firstItem : nullptr; i; i = i->next)
        if (i->kind == ITEM_STATIC_TEXT && std::string(i->text).rfind("Scenario Version", 0) == 0)
          line = i->text;
    });
    if (picture != nullptr)
      script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/" + picture);
    script().PressKey(pf::kVkReturn);
    NetworkStatusBrief();
    JoinRecord record;
    FillJoinRecord(&record, NET_MSG_JOIN_RECORD);
    return line + ", join record " + std::to_string(record.scenarioVersion);
  };
  ASSERT_NO_FATAL_FAILURE(StartSample());
  EXPECT_EQ(shown(), "Scenario Version: 9001, join record 9001") << "the scenario";
  ASSERT_NO_FATAL_FAILURE(SaveRunningGame());
  ResetGame();
  EXPECT_EQ(shown(), "Scenario Version: 0, join record 0") << "after the new-game reset";
  ASSERT_EQ(LoadSavedGame(1, 0), 1) << "message " << g_savedGameMessage;
  EXPECT_EQ(shown("network-status-saved-game.png"), "Scenario Version: 9001, join record 9001")
      << "the saved game";
  EXPECT_TRUE(script().ScriptExhausted());
}

}  // namespace
