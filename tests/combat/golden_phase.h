// One combat phase played headless from a saved situation and compared with a golden dump. A
// golden file is rewritten, instead of compared, when the environment variable
// KORVAN_UPDATE_GOLDENS is 1; review the difference before committing it.
#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/saved_game_builder.h"
#include "gamedata/smoke_cells.h"
#include "golden_file.h"
#include "network/transport.h"
#include "terrain_sketch.h"
#include "tools/combatrun/combat_dump.h"
#include "tools/combatrun/combat_harness.h"

namespace golden_phase {

// A situation: its terrain, what stands on it, and what happens as the phase opens.
struct Situation {
  std::vector<std::string> terrain;
  std::function<void()> build;
  int minutes = 1;
  std::function<void()> opening = [] {};
};

// The fixture's unit placement, for the situation builders.
struct Placement : GameFixture {
  using GameFixture::Place;
};

inline UnitRecord* Place(int force, int typeId, int elements, int h, int v) {
  return Placement::Place(force, typeId, elements, h, v);
}

class GoldenPhase : public saves_test::SavedGameFixture {
 protected:
  void SetUp() override {
    SavedGameFixture::SetUp();
    g_replayStep = 0;
    g_autoSaveMode = 0;
  }

  void TearDown() override {
    combat_dump::StopDrawTrace();
    DisposeTerrainGrid();
    SavedGameFixture::TearDown();
  }

  // Builds the situation on a plain seat, saves it, loads it back into a fresh game, lets the
  // seat the caller sets up play one phase (the opening first) and returns the dump.
  std::string Play(
      const Situation& s, const std::function<void()>& seat = [] {}) {
    ResetGame();
    g_ownPin = 0;
    g_isClient = 0;
    g_isHost = 0;
    g_friendlyFog = 0;
    std::strcpy(g_scenarioName, "Hill 112");
    sketch::DrawTerrain(s.terrain);
    SeedGameRandom(2026);
    g_pendingRandomSeed = 2026;
    g_maxVisualRange = g_sqRange3000;
    g_maxThermalRange = g_sqRange4000;
    g_minutesPerPhase = int16_t(s.minutes);
    g_clockHour = 12;
    g_clockMinute = 0;
    g_clockSecond = 0;
    g_elapsedMinutes = 0;
    g_gameClock = 0;
    g_turn = 0;
    s.build();
    if (HasFailure()) return {};
    EXPECT_EQ(SaveNamed("golden.kvn"), 0);
    ResetGame();
    if (Load("golden.kvn") != 1) {
      ADD_FAILURE() << "the saved situation does not load";
      return {};
    }
    // The grid is the test's own drawing: the saved game names no real map here.
    sketch::DrawTerrain(s.terrain);
    for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
    seat();
    combat_harness::ScriptedHost host;
    host.keyAtEveryServe = true;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    combat_dump::StartDrawTrace();
    s.opening();
    RunCombatPhase();
    combat_dump::StopDrawTrace();
    EXPECT_EQ(host.drawsDuringDispatch, 0) << "an event handler drew from the random table";
    return combat_dump::DumpCombatState();
  }

  static void ExpectGolden(const std::string& name, const std::string& dump) {
    golden_file::ExpectGoldenFile(
        std::filesystem::path(KORVAN_SOURCE_DIR) / "tests/combat/golden" / (name + ".txt"), dump,
        "golden " + name);
  }
};

}  // namespace golden_phase
