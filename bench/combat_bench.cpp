// The combat phase's movement and map-object spotting on the sample map with 100, 400 and 1000
// units of two forces closing on each other (milliseconds per combat minute), and the line of
// sight walk (cells walked per second over open ground, where every walk runs its whole line).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "combat/combat_phase.h"
#include "combat/line_of_sight.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "platform/files.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "tests/combat/combat_harness.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "tools/combatrun/battle.h"

namespace {

bool LoadSampleMapOnce() {
  static bool loaded = [] {
    std::string error;
    if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) return false;
    LoadUnitTypes();
    LoadWeaponTables();
    const std::string maps = pf::GamePath(KORVAN_SAMPLE_MAPS_DIR) + "\\";
    if (LoadTerrainMapFrom(317, MAP_FORMAT_DAT, {maps}, pf::Rect{0, 0, 1024, 768}) != 0)
      return false;
    if (ReadTerrainGrid() != 0) return false;
    SetMapScale(g_metersPerUnit, g_cellSize);
    return true;
  }();
  return loaded;
}

void FreeUnits() {
  for (ForceRecord& force : g_forces) FreeRecordList(force.units);
  FreeRecordList(g_missilesInFlight);
}

void BM_CombatMinute(benchmark::State& state) {
  if (!LoadSampleMapOnce()) {
    state.SkipWithError("the sample map or the program module does not load");
    return;
  }
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  g_gameMode = MODE_HOT_SEAT;
  g_minutesPerPhase = 1;
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
  for (auto _ : state) {
    state.PauseTiming();
    FreeUnits();
    ResetForces();
    g_gameClock = 0;
    g_turn = 0;
    SeedGameRandom(400);
    g_pendingRandomSeed = 400;
    PlaceBattle(int(state.range(0)));
    state.ResumeTiming();
    RunCombatPhase();
  }
  FreeUnits();
  state.SetLabel(std::to_string(state.range(0)) + " units");
}
BENCHMARK(BM_CombatMinute)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LineOfSightCells(benchmark::State& state) {
  // Open ground, 200 x 150 cells of 10 map units.
  g_mapColumns = 200;
  g_mapRows = 150;
  SetMapScale(10, 10);
  if (NewTerrainGrid() != 0) {
    state.SkipWithError("no grid");
    return;
  }
  std::mt19937 rng(1);
  struct Pair {
    PackedPoint a, b;
    int cells;
  };
  std::vector<Pair> pairs(4096);
  for (Pair& p : pairs) {
    p.a = PackedPoint{int16_t(rng() % 1500), int16_t(rng() % 2000)};
    p.b = PackedPoint{int16_t(rng() % 1500), int16_t(rng() % 2000)};
    p.cells = std::max(std::abs(p.a.h / 10 - p.b.h / 10), std::abs(p.a.v / 10 - p.b.v / 10));
  }
  int64_t cells = 0;
  size_t i = 0;
  for (auto _ : state) {
    const Pair& p = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(PointLineOfSight(0, 0, p.a, p.b));
    cells += p.cells;
  }
  state.SetItemsProcessed(cells);
  state.SetLabel("items = cells walked");
  DisposeTerrainGrid();
}
BENCHMARK(BM_LineOfSightCells);

}  // namespace
