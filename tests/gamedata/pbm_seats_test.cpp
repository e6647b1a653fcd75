// Two computers of a play-by-mail game in one process, each keeping its game in a saved game
// between turns as its player does: Blue's and Red's orders cross by file, each computer plays
// the combat phase, and their saves after it hold the same game.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tools/combatrun/combat_dump.h"
#include "tools/combatrun/combat_harness.h"
#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/order_queue.h"
#include "gamedata/pbm_exchange.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/removal_lists.h"
#include "gamedata/scenario_fixture.h"
#include "gamedata/terrain_grid.h"
#include "platform/files.h"
#include "toolbox/random.h"

namespace fs = std::filesystem;

namespace {

// Each computer's player gives every password asked for on its own computer.
class PlayerHost : public combat_harness::ScriptedHost {
 public:
  int CheckAllForcePasswords(int) override { return 1; }
};

class PbmSeats : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    dir_ = fs::temp_directory_path() / ("korvan_pbm_seats_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* sub : {"_Battles", "Maps"})
      fs::copy(scntest::Samples() / sub, dir_ / sub, fs::copy_options::recursive);
    pf::SetProgramPath(pf::GamePath((dir_ / "korvan4").string()));
  }
  void TearDown() override {
    ClearGame();
    pf::SetProgramPath("");
    fs::remove_all(dir_);
    ScenarioFixture::TearDown();
  }

  // What starting another game frees, as the computer's next session starts afresh.
  static void ClearGame() {
    maptest::ResetMapState();
    FreePlayedGame();
    for (ForceRecord& f : g_forces) scntest::FreeList(&f.airSorties);
    for (int f = 0; f < FORCE_SLOTS; ++f) FreeRemovalList(f);
  }

  // The computer's game as its player saves it, kept under `name`.
  void Save(const std::string& name) {
    ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0);
    fs::rename(dir_ / LowMemorySaveName(), dir_ / name);
  }
  // The computer of `own` opens its saved game.
  void Open(const std::string& name, int own) {
    g_gameMode = MODE_PBM;
    g_ownForce = int16_t(own);
    FileSpec spec{};
    std::snprintf(spec.folder, sizeof spec.folder, "%s\\", pf::GamePath(dir_.string()).c_str());
    std::snprintf(spec.name, sizeof spec.name, "%s", name.c_str());
    g_savedGameSpec = spec;
    ASSERT_EQ(LoadSavedGame(1, 1), 1) << "message " << g_savedGameMessage << " " << g_mapRefusal;
    ASSERT_EQ(ReadTerrainGrid(), 0);
  }
  // The own force's orders as File > PBM Send Orders writes them.
  void Send(const std::string& name) { pbmtest::SendOrders(pf::GamePath((dir_ / name).string())); }
  void Receive(const std::string& name) {
    pbmtest::ReceiveOrders(pf::GamePath((dir_ / name).string()));
  }
  // Every unit of the force on the map without orders is sent to the point.
  static void Order(int force, PackedPoint to) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_ON_MAP || u->orderCount != 0) continue;
      if ((u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) continue;
      AddMoveOrder(0, u, ORDER_MOVE, to, 0);
    }
  }
  // What a save holds of the simulation, as combatrun --phases 0 [--no-random] hashes it.
  std::string SavedState(const std::string& name, int own, bool withRandom = true) {
    ClearGame();
    Open(name, own);
    return combat_dump::DumpSavedState(withRandom);
  }

  fs::path dir_;
};

TEST_F(PbmSeats, BlueAndRedSavesAfterTheSameCombatPhaseHoldTheSameGame) {
  PlayerHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);

  // The game both players start from, set up.
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  g_gameMode = MODE_PBM;
  g_ownForce = FORCE_BLUE;
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) ConvertMarkerUnits(force);
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force)
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
  g_minutesPerPhase = 1;
  g_turn = 1;
  SeedGameRandom(31);
  ASSERT_NO_FATAL_FAILURE(Save("start.kvn"));

  // Blue's computer: orders, the file to Red, and the game saved until Red answers.
  ClearGame();
  ASSERT_NO_FATAL_FAILURE(Open("start.kvn", FORCE_BLUE));
  Order(FORCE_BLUE, PackedPoint{750, 1000});
  ASSERT_NO_FATAL_FAILURE(Send("blue.bmo"));
  ASSERT_NO_FATAL_FAILURE(Save("blue-waiting.kvn"));

  // Red's computer, with a random table of its own until Blue's file brings the combat's.
  ClearGame();
  ASSERT_NO_FATAL_FAILURE(Open("start.kvn", FORCE_RED));
  SeedGameRandom(5);
  ASSERT_NO_FATAL_FAILURE(Receive("blue.bmo"));
  Order(FORCE_RED, PackedPoint{500, 1200});
  ASSERT_NO_FATAL_FAILURE(Send("red.bmo"));
  RunCombatPhase();
  ASSERT_NO_FATAL_FAILURE(Save("red-after.kvn"));

  // Blue's computer takes Red's orders and plays the same phase.
  ClearGame();
  ASSERT_NO_FATAL_FAILURE(Open("blue-waiting.kvn", FORCE_BLUE));
  ASSERT_NO_FATAL_FAILURE(Receive("red.bmo"));
  RunCombatPhase();
  const std::string blueNow = combat_dump::DumpCombatState();
  ASSERT_NO_FATAL_FAILURE(Save("blue-after.kvn"));

  const std::string blue = SavedState("blue-after.kvn", FORCE_BLUE);
  const std::string red = SavedState("red-after.kvn", FORCE_RED);
  EXPECT_EQ(blue, red);
  // The phase moved units: the saves are not two copies of the start.
  EXPECT_NE(SavedState("start.kvn", FORCE_BLUE), blue);
  EXPECT_NE(blueNow.find("turn 2"), std::string::npos) << blueNow.substr(0, 200);

  // A seat whose table was reseeded apart (each seat reseeds from its own tick count) holds the
  // same game: only the hash without the random table says so.
  ClearGame();
  ASSERT_NO_FATAL_FAILURE(Open("red-after.kvn", FORCE_RED));
  SeedGameRandom(77);
  ASSERT_NO_FATAL_FAILURE(Save("red-reseeded.kvn"));
  EXPECT_NE(SavedState("red-reseeded.kvn", FORCE_RED), blue);
  EXPECT_EQ(SavedState("red-reseeded.kvn", FORCE_RED, false),
            SavedState("blue-after.kvn", FORCE_BLUE, false));
  EXPECT_NE(SavedState("start.kvn", FORCE_BLUE, false),
            SavedState("blue-after.kvn", FORCE_BLUE, false));
}

}  // namespace
