// A scenario the build ships, loaded for solitaire with the computer playing Red and set up as
// the end of set-up leaves it: markers become works, the units stand where the scenario put
// them and the computer's groups are on their route plans.
#pragma once

#include <filesystem>

#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/scenario_fixture.h"
#include "gamedata/terrain_map.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_orders.h"
#include "orders/orders_phase.h"
#include "setup/scenario_markers.h"
#include "toolbox/random.h"

// The end of set-up of the loaded scenario in solitaire with the computer playing Red.
inline void EndSolitaireSetUp() {
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) ConvertMarkerUnits(force);
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force)
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
  AssignRoutePlans(FORCE_RED);
}

class SolitaireFixture : public ScenarioFixture {
 protected:
  void TearDown() override {
    FreePlayedGame();
    g_computerOpponent = 0;
    ScenarioFixture::TearDown();
  }

  void SetUpSolitaire(
      const std::filesystem::path& scenario = scntest::Samples() / "_Battles" / "Sample.sce") {
    ASSERT_NO_FATAL_FAILURE(LoadShippedScenario(scenario));
    EndSolitaireSetUp();
    SeedGameRandom(2027);
    g_minutesPerPhase = 1;
    g_askToEndGame = 0;
    g_gameOver = 0;
    // Loading sets the hour; an earlier test's minutes must not show in the clock.
    g_clockMinute = 0;
    g_clockSecond = 0;
  }

  // A minute as the main loop plays it in solitaire: the computer's turn, the combat phase, the
  // units that left the map taken out, the victory checks.
  static void PlayMinute() {
    RunOpforOrders();
    RunCombatPhase();
    RemoveUnitsLeavingMap();
    CheckVictoryConditions();
  }

  // The map's terrain in the grid the rules read, as the game reads it once the map is shown:
  // without it every cell is clear ground.
  static void ReadTheTerrain() { ASSERT_EQ(ReadTerrainCells(), 0) << g_mapRefusal; }
};
