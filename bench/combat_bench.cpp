// The first combat minute on the sample map of 100 to 4000 units of two forces closing on each
// other (movement and map-object spotting), of a battle in contact at 100 to 4000 units, and of a
// battle of mixed arms (many helicopters and carriers) closing and in contact at 400 to 4000
// units, in milliseconds per minute, with what bounds it: the place entries read, the sight lines
// walked and the writes of place entries for each unit step in the minute, and at 4000 units the
// growth of the cost from 1000 units as the exponent k of n^k. Then the line of sight walk (cells walked per second over open ground, where every walk
// runs its whole line).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "bench/sample_map.h"
#include "combat/combat_phase.h"
#include "combat/line_of_sight.h"
#include "gamedata/combat_counts.h"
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
#include "platform/files.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "tools/combatrun/battle.h"
#include "tools/combatrun/combat_harness.h"

namespace {

using bench::FreeBattleLists;

// Times the minutes of one battle size and shows per minute what bounds it; at 4000 units also
// the growth from 1000 units, from the minutes timed for that size earlier in the run.
class MinuteTally {
 public:
  explicit MinuteTally(std::map<int64_t, double>* msPerMinute) : msPerMinute_(msPerMinute) {}
  void Run(const std::function<void()>& minute) {
    const CombatCounts before = g_combatCounts;
    const auto start = std::chrono::steady_clock::now();
    minute();
    ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
    entries_ += double(g_combatCounts.placeEntriesRead - before.placeEntriesRead);
    lines_ += double(g_combatCounts.sightLinesWalked - before.sightLinesWalked);
    updates_ += double(g_combatCounts.placeUpdates - before.placeUpdates);
    steps_ += double(g_combatCounts.unitSteps - before.unitSteps);
    ++minutes_;
  }
  void Report(benchmark::State& state) {
    const int64_t n = state.range(0);
    const double minutes = double(std::max<int64_t>(1, minutes_));
    (*msPerMinute_)[n] = ms_ / minutes;
    state.counters["entries_read"] = entries_ / minutes;
    state.counters["sight_lines"] = lines_ / minutes;
    state.counters["place_updates_per_step"] = steps_ > 0 ? updates_ / steps_ : 0;
    if (n == 4000 && msPerMinute_->count(1000) != 0 && (*msPerMinute_)[1000] > 0)
      state.counters["growth_exponent"] =
          std::log((*msPerMinute_)[4000] / (*msPerMinute_)[1000]) / std::log(4.0);
    state.SetLabel(std::to_string(n) + " units");
  }

 private:
  std::map<int64_t, double>* msPerMinute_;
  double ms_ = 0, entries_ = 0, lines_ = 0, updates_ = 0, steps_ = 0;
  int64_t minutes_ = 0;
};

// A hot-seat game of one-minute phases, sight out to 3000 m and thermal sight to 4000 m.
void SetUpMinute() {
  g_gameMode = MODE_HOT_SEAT;
  g_minutesPerPhase = 1;
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
}

// The last run's battle gone, the clock at the start and the random numbers seeded alike.
void ClearBattle() {
  FreeBattleLists();
  ResetForces();
  g_gameClock = 0;
  g_turn = 0;
  SeedGameRandom(400);
  g_pendingRandomSeed = 400;
}

void BM_CombatMinute(benchmark::State& state) {
  static std::map<int64_t, double> msPerMinute;
  const bench::SampleMapGame game(state);
  if (!game) return;
  SetUpMinute();
  MinuteTally tally(&msPerMinute);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBattle();
    PlaceBattle(int(state.range(0)));
    state.ResumeTiming();
    tally.Run(RunCombatPhase);
  }
  FreeBattleLists();
  tally.Report(state);
}
BENCHMARK(BM_CombatMinute)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// The first combat minute of two forces in contact (tools/combatrun's contact battle: carriers
// with passengers, mortars and off-map batteries firing, helicopters).
void BM_CombatMinuteInContact(benchmark::State& state) {
  static std::map<int64_t, double> msPerMinute;
  const bench::SampleMapGame game(state);
  if (!game) return;
  SetUpMinute();
  g_clockHour = 6;  // daylight, as the saved contact battles have it
  MinuteTally tally(&msPerMinute);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBattle();
    PlaceContactBattle(int(state.range(0)));
    state.ResumeTiming();
    tally.Run(RunCombatPhase);
  }
  FreeBattleLists();
  tally.Report(state);
}
BENCHMARK(BM_CombatMinuteInContact)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// The first combat minute of a battle of mixed arms (tools/combatrun's mixed battle: a quarter
// attack helicopters, a third carriers and their passengers, mortars, howitzers, air defence,
// engineers and anti-tank teams), apart (range(1) 0) or in contact (1).
void BM_CombatMinuteMixed(benchmark::State& state) {
  static std::map<int64_t, double> msPerMinute[2];
  const bench::SampleMapGame game(state);
  if (!game) return;
  const bool contact = state.range(1) != 0;
  SetUpMinute();
  g_clockHour = 6;
  MinuteTally tally(&msPerMinute[contact ? 1 : 0]);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBattle();
    PlaceMixedBattle(int(state.range(0)), contact);
    state.ResumeTiming();
    tally.Run(RunCombatPhase);
  }
  FreeBattleLists();
  tally.Report(state);
  state.SetLabel(std::to_string(state.range(0)) + " units, " + (contact ? "in contact" : "apart"));
}
BENCHMARK(BM_CombatMinuteMixed)
    ->Args({400, 0})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({400, 1})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond);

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
