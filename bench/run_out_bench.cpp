// A minute of game run-out on the sample map: 400 units of two forces with move orders closing
// on each other, moved in four 15-second steps with no spotting or fire, then the units leaving
// the map, the minefield timers and the purge (milliseconds per run-out minute).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/sample_map.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "orders/run_out.h"
#include "platform/files.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "tools/combatrun/battle.h"
#include "tools/combatrun/combat_harness.h"

namespace {

using bench::FreeBattleLists;

void BM_RunOutMinute(benchmark::State& state) {
  const bench::SampleMapGame game(state);
  if (!game) return;
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 0;
  g_gameOver = 1;  // the victory checks are the combat phase's cost, measured there
  for (auto _ : state) {
    state.PauseTiming();
    FreeBattleLists();
    ResetForces();
    g_gameClock = 0;
    g_turn = 1;
    SeedGameRandom(400);
    PlaceBattle(int(state.range(0)));
    g_runOutActive = 1;
    state.ResumeTiming();
    RunGameRunOutMinute();
  }
  g_runOutActive = 0;
  FreeBattleLists();
  state.SetLabel(std::to_string(state.range(0)) + " units");
}
BENCHMARK(BM_RunOutMinute)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
