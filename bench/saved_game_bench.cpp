// Saving and loading a game of 400 units through the saved-game file (compressed sections).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "platform/files.h"
#include "gamedata/game_globals.h"
#include "toolbox/resources.h"

namespace {

namespace fs = std::filesystem;

// Builds a fixed two-sided game in memory and times SaveGame and LoadSavedGame on it. The fixture
// gives each benchmark a temporary program folder and a fresh game, then frees the lists and
// removes the folder. The load benchmark first writes its own save, so it does not depend on the
// save benchmark having run.
constexpr int kUnits = 400;

void FreeGame() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
    FreeRecordList(force.airSorties);
  }
  FreeRecordList(g_trps);
  FreeRecordList(g_smokeClouds);
  ForgetLinkKeys();
  // BuildGame links its records by plain pointers, and the reference state has to agree with that.
  g_refState = REFS_POINTERS;
}

// 200 units a side, each Blue unit targeting a Red one; a few battlefield lists.
void BuildGame() {
  FreeGame();
  ResetForces();
  std::strcpy(g_scenarioName, "Bench Hill");
  g_gameMode = MODE_HOT_SEAT;
  // The last unit of each force, so that appending needs no walk along the list.
  UnitRecord* tails[FORCE_SLOTS] = {};
  for (int i = 0; i < kUnits; ++i) {
    // Even i goes to force 1 and odd i to force 2: unit 1 stands at 100, 200 and unit 2 at 101,
    // 202.
    const int force = 1 + i % 2;
    UnitRecord* u = new UnitRecord{};
    u->force = uint8_t(force);
    u->state = UNIT_ON_MAP;
    u->typeId = 1001;
    u->elements = 3;
    u->unitId = uint32_t(i + 1);
    u->position = PackedPoint{int16_t(100 + i), int16_t(200 + 2 * i)};
    u->flags2 = FLAGS2_VISIBLE;
    for (int s = 0; s < WEAPON_SLOTS; ++s) u->ammunition[s] = 20 + s;
    if (tails[force] == nullptr) {
      g_forces[force].units = u;
    } else {
      tails[force]->next = u;
    }
    tails[force] = u;
  }
  // Walks both lists in step, so unit 1 targets unit 2, unit 3 targets unit 4 and so on: 200
  // references between records for a save to carry.
  for (UnitRecord *b = g_forces[1].units, *r = g_forces[2].units; b && r;
       b = b->next, r = r->next) {
    b->target = r;
  }
  for (int i = 0; i < 20; ++i) {
    TrpRecord* t = new TrpRecord{};
    t->point = PackedPoint{int16_t(i), int16_t(i)};
    *ListTail(&g_trps) = t;
  }
}

class SavedGameBench : public benchmark::Fixture {
 public:
  // The state is const here and cannot be skipped, so the result of opening the module is kept for
  // Ready to report.
  void SetUp(const benchmark::State&) override {
    // Loading reads the unit symbols from the program module, as the game does.
    moduleOpen_ = OpenProgramModule(&moduleError_, KORVAN_PROGRAM_MODULE);
    // The process id keeps two runs at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("korvan_saves_bench_" + std::to_string(::getpid()));
    fs::create_directories(root_);
    // The file takes the scenario name that BuildGame sets.
    fs::copy_file(KORVAN_PROGRAM_MODULE, root_ / "Bench Hill.sce",
                  fs::copy_options::overwrite_existing);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    BuildGame();
  }
  void TearDown(const benchmark::State&) override {
    FreeGame();
    pf::SetProgramPath("");
    fs::remove_all(root_);
    CloseProgramModule();
  }
  // False (with the reason) when the program module does not open: the benches then skip.
  bool Ready(benchmark::State& state) {
    if (!moduleOpen_) state.SkipWithError(moduleError_.c_str());
    return moduleOpen_;
  }
  fs::path root_;
  bool moduleOpen_ = false;
  std::string moduleError_;
};

BENCHMARK_F(SavedGameBench, Save400Units)(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    if (SaveGame(SAVE_LOW_MEMORY) != 0) state.SkipWithError("save failed");
  }
}

BENCHMARK_F(SavedGameBench, Load400Units)(benchmark::State& state) {
  if (!Ready(state)) return;
  // Saved once, outside the timed loop; the file spec below then names this low-memory save in the
  // fixture's folder.
  if (SaveGame(SAVE_LOW_MEMORY) != 0) state.SkipWithError("save failed");
  std::strcpy(g_savedGameSpec.folder, (pf::GamePath(root_.string()) + "\\").c_str());
  std::strcpy(g_savedGameSpec.name, "SavedGameLowMemory.kvn");
  for (auto _ : state) {
    // Success is 1 here, whereas SaveGame returns 0 for it.
    if (LoadSavedGame(1, 0) != 1) state.SkipWithError("load failed");
  }
}

}  // namespace
