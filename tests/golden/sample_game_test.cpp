// The sample scenario played headless from the end of its set-up to the end of the game, with
// orders given by the test at set minutes, and the final state compared with a golden dump in
// tests/golden/sample_game. Run with KORVAN_UPDATE_GOLDENS=1 to write the file afresh after a
// change that moves the random draws, and review the difference before committing it.
#include <cstdlib>
#include <filesystem>

#include "tools/combatrun/combat_dump.h"
#include "combat/combat_phase.h"
#include "combat/golden_file.h"
#include "combat/known_minefields.h"
#include "combat/minefields.h"
#include "combat/unit_tallies.h"
#include "combat/victory.h"
#include "gamedata/net_situation_file.h"
#include "gamedata/order_queue.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_game_builder.h"
#include "gamedata/scenario_fixture.h"
#include "platform/files.h"
#include "tools/combatrun/combat_harness.h"

namespace {

namespace fs = std::filesystem;

// At the minute given, every on-map unit of the force and type (0: any type) that has no orders
// is sent to the point.
struct ScriptedOrder {
  int minute;
  int force;
  int typeId;
  PackedPoint to;
};

// A halted vehicle in the open is seen from 400 m only, so a move that is to meet the enemy ends,
// or passes, that near it: the forces fight at Red's line and again on the first objective.
const ScriptedOrder kOrders[] = {
    {0, FORCE_BLUE, 1001, {750, 1000}},   // the tanks to the first objective
    {0, FORCE_BLUE, 1002, {700, 900}},    // the carriers behind them
    {0, FORCE_RED, 0, {600, 1300}},       // Red pushes its line forward
    {20, FORCE_BLUE, 1001, {620, 1270}},  // the tanks assault Red's line, to 360 m of it
    {45, FORCE_RED, 0, {710, 930}},       // Red counter-attacks into the first objective
    {60, FORCE_BLUE, 0, {450, 1500}},     // the rest on to the second one, through Red
};

class SampleGame : public ScenarioFixture {
 protected:
  void TearDown() override {
    FreeGameState();
    ScenarioFixture::TearDown();
  }

  static void FreeGameState() {
    for (ForceRecord& f : g_forces) scntest::FreeList(&f.groups);
    FreePlayedGame();
  }

  // The end of set-up as both players would leave it: markers become works, the units set up
  // where the scenario put them, and the forces are counted.
  static void EndSetup() {
    for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) ConvertMarkerUnits(force);
    for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
      }
    }
    RecountForceStrength(1);
  }

  static void GiveOrders(int minute) {
    for (const ScriptedOrder& o : kOrders) {
      if (o.minute != minute) continue;
      for (UnitRecord* u = g_forces[o.force].units; u != nullptr; u = u->next) {
        if (u->state == UNIT_OFF_MAP || u->orderCount != 0) continue;
        if (o.typeId != 0 && u->typeId != o.typeId) continue;
        if ((u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) continue;
        AddMoveOrder(0, u, ORDER_MOVE, o.to, 0);
      }
    }
  }

  std::string error_;
  std::vector<std::string> notes_;
};

TEST_F(SampleGame, PlaysToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  EndSetup();
  // Two Red minefields across Blue's way: one Blue has found already, one it has not.
  NewMinefieldLaidByUnit(FORCE_RED, MINE_KIND_BURIED, PackedPoint{780, 700},
                         g_forceBits[FORCE_RED] | g_forceBits[FORCE_BLUE], 0, 0, 0);
  NewMinefieldLaidByUnit(FORCE_RED, MINE_KIND_BURIED, PackedPoint{620, 700}, g_forceBits[FORCE_RED],
                         0, 0, 0);
  RebuildKnownMinefieldRegions();
  // A wire obstacle with a Blue squad set to breach it, and a Blue line-charge vehicle before
  // the known field.
  ObstacleRecord* wire = new ObstacleRecord{};
  wire->location = PackedPoint{650, 640};
  wire->rect = ShortRect{645, 635, 656, 646};
  wire->typeBits = 0x04;
  wire->personsCanWork = 1;
  wire->maxTroopWorkers = 10;
  wire->troopWorkNeeded = wire->troopWorkLeft = 60;
  wire->knownMask = g_forceBits[FORCE_RED] | g_forceBits[FORCE_BLUE];
  wire->owner = FORCE_RED;
  g_obstacles = wire;
  UnitRecord* squad = Place(FORCE_BLUE, 1004, 1, 640, 660);
  ASSERT_NE(squad, nullptr);
  AddUnitOrder(squad, ORDER_BREACH_OBSTACLE, 0, 640, 650);
  UnitRecord* breacher = Place(FORCE_BLUE, 1364, 1, 700, 792);
  ASSERT_NE(breacher, nullptr);
  AddUnitOrder(breacher, ORDER_LINE_CHARGE, 0, 700, 780);
  SeedGameRandom(2026);
  g_minutesPerPhase = 1;
  g_askToEndGame = 1;
  g_gameOver = 0;
  combat_harness::ScriptedHost host;  // answers the end-game question with "continue"
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  combat_dump::StartDrawTrace();
  int phases = 0;
  for (; g_gameOver == 0 && phases < 400; ++phases) {
    GiveOrders(g_elapsedMinutes);
    RunCombatPhase();
    CheckVictoryConditions();
  }
  combat_dump::StopDrawTrace();
  EXPECT_NE(g_gameOver, 0) << "the game did not end";
  EXPECT_GE(g_elapsedMinutes, 1);
  std::string dump = combat_dump::DumpCombatState();
  char tail[128];
  std::snprintf(tail, sizeof tail, "phases %d game over %d blue awarded %d red awarded %d\n",
                phases, g_gameOver, g_blueVictoryAwarded, g_redVictoryAwarded);
  dump += tail;
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    std::snprintf(tail, sizeof tail, "obstacle %d,%d state %d troop work left %.1f foot %d\n",
                  o->location.h, o->location.v, o->state, double(o->troopWorkLeft),
                  o->crossingInfantry);
    dump += tail;
  }
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    int density = 0, knownCells = 0;
    for (const auto& column : m->cells) {
      for (const auto& cell : column) {
        density += cell[1];
        knownCells += cell[0] != 0 ? 1 : 0;
      }
    }
    std::snprintf(tail, sizeof tail, "minefield %d,%d known %04x density %d cells known %d\n",
                  m->location.h, m->location.v, m->knownMask, density, knownCells);
    dump += tail;
  }

  golden_file::ExpectGoldenFile(fs::path(KORVAN_SOURCE_DIR) / "tests/golden/sample_game/end.txt",
                                dump);
}

// The network situation file of the sample at several minutes of play: each reads back into
// emptied lists with the same units where they stood. The files are kept in the artifacts, where
// they seed the fuzz target of their reader.
TEST_F(SampleGame, SituationFileReadsBackAtSeveralMinutes) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  EndSetup();
  const fs::path root = fs::path(KORVAN_ARTIFACTS_DIR) / "net_situation";
  fs::create_directories(root);
  pf::SetProgramPath(pf::GamePath((root / "korvan4").string()));
  const fs::path file = root / NetSituationFileName();
  SeedGameRandom(2026);
  g_minutesPerPhase = 1;
  g_askToEndGame = 1;
  g_gameOver = 0;
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  const auto units = [] {
    std::string text;
    for (int f = 0; f < FORCE_SLOTS; ++f)
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
        text += std::to_string(f) + ":" + std::to_string(u->typeId) + "@" +
                std::to_string(u->position.h) + "," + std::to_string(u->position.v) + " s" +
                std::to_string(u->state) + "\n";
    return text;
  };
  std::vector<std::pair<fs::path, std::string>> written;
  for (const int minute : {0, 6, 20}) {
    while (g_elapsedMinutes < minute && g_gameOver == 0) {
      GiveOrders(g_elapsedMinutes);
      RunCombatPhase();
      CheckVictoryConditions();
    }
    ASSERT_EQ(WriteNetSituationFile(), 0);
    const fs::path kept = root / ("sample_minute_" + std::to_string(minute) + ".net");
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    ASSERT_FALSE(units().empty());
    written.emplace_back(kept, units());
  }
  for (const auto& [kept, expected] : written) {
    saves_test::FreeEverything();
    fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
    ASSERT_EQ(ReadNetSituationFile(), 1) << kept;
    EXPECT_EQ(units(), expected) << kept;
  }
  pf::SetProgramPath("");
}

}  // namespace
