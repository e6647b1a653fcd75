// The replay of a game from the automatic saves SaveGame writes: stepping forward and back,
// gaps in the saves, rewind, play and pause, the last save and a damaged one.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/saved_games.h"
#include "orders/orders_loop_fixture.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/keys.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTank = 1001;
constexpr int kRewind = 201;
constexpr int kBack = 202;
constexpr int kPlay = 203;
constexpr int kForward = 204;

class Replay : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    tankId_ = FirstUnit(FORCE_BLUE, kTank)->unitId;
  }
  void TearDown() override {
    CloseReplayWindow();
    g_replayState = 0;
    g_replayStep = 0;
    g_replayRewind = 0;
    g_replayFirstTurn = 0;
    g_replayPauseEachMinute = 0;
    g_combatRunning = 0;
    OrdersLoopTest::TearDown();
  }

  // The automatic save of the turn, the Blue tank standing at a place that tells the turn.
  void WriteSave(int turn) {
    g_turn = static_cast<std::int16_t>(turn);
    Tank()->position.h = static_cast<std::int16_t>(300 + 10 * turn);
    g_autoSaveMode = AUTOSAVE_ALL_TURNS;
    ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  }

  UnitRecord* Tank() const {
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->unitId == tankId_) return u;
    }
    return nullptr;
  }

  fs::path SaveFolder() const { return root_ / "Auto Saves"; }

  // What the start screen does for a replay of the first save.
  void StartReplayFromFirstSave() {
    std::string first;
    for (const auto& e : fs::directory_iterator(SaveFolder())) {
      const std::string name = e.path().filename().string();
      if (first.empty() || name < first) first = name;
    }
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath(SaveFolder().string()) + "\\", first, &g_savedGameSpec),
              0);
    g_replayState = REPLAY_PAUSED;
    ASSERT_EQ(LoadSavedGame(1, 0), 1);
    g_replayFirstTurn = g_turn;
    StartGameReplay();
    ASSERT_NE(g_replayWindow, nullptr);
  }

  // One replay pass with a click on the window's item.
  void PassWithClick(std::int32_t item) {
    script().Call([this, item] { ClickDialogItemThen(item, [] {}); });
    RunReplayPhase();
  }

  int TankTurn() const { return (Tank()->position.h - 300) / 10; }

  bool Refused() {
    for (const auto& e : audio_->Played()) {
      if (e.name.find("13071") != std::string::npos) return true;
    }
    return false;
  }

  std::uint32_t tankId_ = 0;
};

TEST_F(Replay, StepsForwardOverGapsOfFourAndStopsAtTheLastSave) {
  for (int turn : {0, 1, 2, 7}) WriteSave(turn);  // saves 0004..0007 missing
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  EXPECT_EQ(g_turn, 0);
  PassWithClick(kForward);
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(TankTurn(), 1);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_EQ(g_replayStep, 0);
  EXPECT_EQ(g_combatRunning, 0) << "a step runs no combat";
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 2);
  PassWithClick(kForward);  // four missing saves are skipped
  EXPECT_EQ(g_turn, 7);
  EXPECT_EQ(TankTurn(), 7);
  Shot("replay-window.png");
  EXPECT_FALSE(Refused());
  PassWithClick(kForward);  // nothing beyond the last save
  EXPECT_EQ(g_turn, 7);
  EXPECT_EQ(TankTurn(), 7);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_TRUE(Refused());
}

TEST_F(Replay, AGapOfFiveEndsTheReplayThere) {
  for (int turn : {0, 6}) WriteSave(turn);  // saves 0002..0006 missing
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  PassWithClick(kForward);
  EXPECT_EQ(g_turn, 0);
  EXPECT_EQ(TankTurn(), 0);
  EXPECT_TRUE(Refused());
}

TEST_F(Replay, BackRewindPlayAndPause) {
  for (int turn : {0, 1, 2, 3}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  // Back at turn 0 asks for nothing.
  script().Call([this] {
    ClickDialogItemThen(kBack, [this] {
      script().Call([] {
        EXPECT_EQ(g_replayStep, 0);
        g_showStartScreen = 1;  // ends the pass
      });
    });
  });
  RunReplayPhase();
  g_showStartScreen = 0;
  PassWithClick(kForward);
  PassWithClick(kForward);
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 3);
  PassWithClick(kBack);
  EXPECT_EQ(g_turn, 2);
  EXPECT_EQ(TankTurn(), 2);
  // Rewind: the first save the replay found is loaded again.
  PassWithClick(kRewind);
  EXPECT_EQ(TankTurn(), 1);
  EXPECT_EQ(g_replayRewind, 0);
  // Play: the next minute's save is loaded and its combat phase is due.
  PassWithClick(kPlay);
  EXPECT_EQ(g_replayState, REPLAY_PLAYING);
  EXPECT_EQ(TankTurn(), 1);
  EXPECT_EQ(g_combatRunning, 1);
  g_combatRunning = 0;
  // With "Pause at end of each minute." the next pass pauses first.
  g_replayPauseEachMinute = 1;
  script().Call([] { g_showStartScreen = 1; });
  RunReplayPhase();
  g_showStartScreen = 0;
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
}

TEST_F(Replay, ADamagedSaveLeavesTheGameAsItWas) {
  for (int turn : {0, 1}) WriteSave(turn);
  std::ofstream(SaveFolder() / "AutoSave0003 damaged.kvn") << "not a saved game";
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 1);
  const int units = [] {
    int n = 0;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) ++n;
    return n;
  }();
  // The load's own messages are acknowledged; the replay keeps turn 1 and pauses.
  script().Call([this] {
    ClickDialogItemThen(kForward, [this] {
      // The loader reports the damaged file in two alerts.
      script().Call([this] {
        PressKeyWhenShownThen(1, pf::kVkReturn, [this] { script().PressKey(pf::kVkReturn); });
      });
    });
  });
  RunReplayPhase();
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(TankTurn(), 1);
  int after = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) ++after;
  EXPECT_EQ(after, units);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_TRUE(Refused());
}

TEST_F(Replay, FindAutosaveFileTakesTheFirstMatchInNameOrder) {
  fs::create_directories(SaveFolder());
  for (const char* name :
       {"AutoSave0004 b.kvn", "autosave0004 a.KVN", "AutoSave0040 a.kvn", "AutoSave0004.txt"}) {
    std::ofstream(SaveFolder() / name) << "x";
  }
  FileSpec spec{};
  MakeFileSpec(0, pf::GamePath(SaveFolder().string()) + "\\", "x", &spec);
  std::snprintf(spec.name, sizeof spec.name, "%s", "AutoSave0004*.kvn");
  EXPECT_EQ(FindAutosaveFile(&spec), 0);
  EXPECT_STREQ(spec.name, "autosave0004 a.KVN");
  std::snprintf(spec.name, sizeof spec.name, "%s", "AutoSave0005*.kvn");
  EXPECT_EQ(FindAutosaveFile(&spec), 1);
}

}  // namespace
