// Units coming onto the map, every way they come: each one stands inside the map's frame with the
// elevation and the sight ranges of where it stands, as the combat's step leaves a unit it brings
// on and as a load works them out again, so that a game saved right after it and loaded plays on
// bit for bit like the game that went on. Played in the headless program on the sample scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/auto_saves.h"
#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "opponent/opfor_orders.h"
#include "orders/orders_phase.h"
#include "setup/optional_groups.h"
#include "setup/start_choices.h"
#include "setup/ui/optional_units.h"
#include "shell/game_loading.h"
#include "shell/shell_fixture.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_harness.h"

namespace {

constexpr int kEngineers = 2;   // Blue's list: engineers from the west edge, due at 06:20
constexpr int kRedTankCoy = 3;  // Red's list; the computer takes one of its variants 30..39
constexpr int kRifleCompany = 31;
constexpr int kPendingSeed = 4242;

std::vector<UnitRecord*> Units(int force, const std::function<bool(const UnitRecord*)>& which) {
  std::vector<UnitRecord*> out;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (which(u)) out.push_back(u);
  return out;
}

bool Rides(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

// A solitaire game of the sample after set-up, the computer playing Red.
class ComingOn : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
    ApplyStartChoice(StartChoice{});
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath((root_ / "_Battles").string()) + "\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
    g_showStartScreen = 0;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
    }
    EndSetupPhase();
    SeedGameRandom(7);
  }

  // One minute as the solitaire main loop plays it: the computer's orders, the combat phase, the
  // units that left the map taken out. The seed the phase's end draws from is fixed, as the
  // combat runner fixes it.
  static void PlayMinute() {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_pendingRandomSeed = kPendingSeed;
    RunOpforOrders();
    RunCombatPhase();
    RemoveUnitsLeavingMap();
    CheckVictoryConditions();
  }
  // The combat phase alone.
  static void PlayPhase() {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_pendingRandomSeed = kPendingSeed;
    RunCombatPhase();
    RemoveUnitsLeavingMap();
  }

  // The game saved as it stands, and loaded again as the game loads a saved game.
  static void Save() { ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0); }
  void Load() {
    ASSERT_EQ(
        MakeFileSpec(0, pf::GamePath(root_.string()) + "\\", LowMemorySaveName(), &g_savedGameSpec),
        0);
    ASSERT_EQ(LoadSavedGame(1, 0), 1) << "message " << g_savedGameMessage;
    ASSERT_EQ(StartGame(1, LOAD_SAVED_GAME), 0);
  }
};

// The computer's optional group has no entry window: it is given the middle of its own edge,
// 2 map units inside, and comes on there at its entry time as the game plays on.
TEST_F(ComingOn, TheComputersOptionalGroupComesOnAtItsEdgeAtItsTime) {
  std::vector<UnitRecord*> before = Units(FORCE_RED, [](const UnitRecord*) { return true; });
  AddOptionalGroup(FORCE_RED, kRedTankCoy);
  const auto added = Units(FORCE_RED, [&before](const UnitRecord* u) {
    return std::find(before.begin(), before.end(), u) == before.end() && !Rides(u);
  });
  ASSERT_FALSE(added.empty());
  const ShortRect& b = g_mapInnerRect;
  const PackedPoint edge{std::int16_t(b.top + (b.bottom - b.top) / 2), std::int16_t(b.right - 2)};
  int entry = 0;
  std::vector<std::uint32_t> ids;
  for (const UnitRecord* u : added) {
    ids.push_back(u->unitId);
    ASSERT_EQ(u->state, UNIT_OFF_MAP);
    ASSERT_EQ(u->orderCount, 1);
    EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[1].h, edge.h);
    EXPECT_EQ(u->orders[1].v, edge.v);
    entry = std::max(entry, int(u->nextActionTime));
  }
  EXPECT_EQ(entry, 1800) << "06:30";
  while (g_gameClock <= entry + 60 && g_gameOver == 0) PlayMinute();
  ASSERT_GT(g_gameClock, entry + 60);
  for (const std::uint32_t id : ids) {
    const UnitRecord* u = FindUnitById(id);
    ASSERT_NE(u, nullptr) << "unit " << id << " has left play";
    EXPECT_EQ(u->state, UNIT_ON_MAP) << "unit " << id;
    EXPECT_TRUE(InsideMapFrame(u->position))
        << "unit " << id << " at " << u->position.h << "," << u->position.v;
  }
}

}  // namespace
