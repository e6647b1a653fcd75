// A combat minute of artillery: four howitzer batteries off the map firing HE on 200 units (100
// tanks and 100 squads in a block 1 km across), served tick by tick as the combat phase serves
// them. Reports the salvos and the units they reached per minute beside the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "combat/artillery_missions.h"
#include "combat/fire_presenter.h"
#include "gamedata/record_lists.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/ui/headless.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "toolbox/random.h"

namespace {

// Words 7..27 of a six-tube howitzer battery (word w at weaponData[w - 3]).
constexpr std::pair<int, int> kHowitzer[] = {
    {7, 450},  {8, 6},      {9, 75},  {10, 3},   {12, 1},  {13, 2},  {14, 4},  {15, 6}, {17, 300},
    {18, 420}, {19, 19000}, {20, 60}, {21, 120}, {24, 30}, {25, 60}, {26, 30}, {27, 60}};

// Fills entries 1 and 2 of the type table and leaves entry 0 zeroed. The ids 1001 and 1002 must
// match those PlaceBattle gives its units.
void MakeTables() {
  g_unitTypeCount = 2;
  g_unitTypes = new UnitTypeRecord[4]{};
  g_weaponCount = 0;
  g_weapons = new WeaponRecord[2]{};
  UnitTypeRecord& tank = g_unitTypes[1];
  tank.typeId = 1001;
  tank.classFlags = CLASS_TRACKED | CLASS_TANK;
  tank.personnelPerElement = 3;
  tank.vehicleClass = 5;
  UnitTypeRecord& squad = g_unitTypes[2];
  squad.typeId = 1002;
  squad.classFlags = CLASS_INFANTRY;
  squad.personnelPerElement = 9;
  squad.personnelType = 1;
}

// The rectangle must agree with the grid and the scale: 200 cells of 10 map units give 2000 each
// way. Woods in every 23rd cell cover 1740 of the 40000 cells, and since 23 does not divide 200
// they shift from row to row.
void MakeMap() {
  g_mapColumns = 200;
  g_mapRows = 200;
  SetMapScale(10, 10);
  NewTerrainGrid();
  g_mapRect = ShortRect{0, 0, 2000, 2000};
  g_mapInnerRect = g_mapRect;
  for (int i = 0; i < g_mapColumns * g_mapRows; i += 23) g_terrainGrid[i] = CELL_WOODS;
}

void FreeAll() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
  }
}

void PlaceBattle() {
  ResetForces();
  for (int i = 0; i < 200; ++i) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = i % 2 == 0 ? 1001 : 1002;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    // Twenty units to a row: i = 47 lands at h 535, v 520. As 20 is even, each column holds one
    // type, tanks at the even places and squads at the odd ones.
    p.h = 500 + (i % 20) * 5;
    p.v = 500 + (i / 20) * 10;
    p.elements = 3;
    CreateUnit(p);
  }
  // link is the address of the pointer to fill next, so the first battery becomes the list's head
  // and the others follow in order.
  ArtilleryRecord** link = &g_forces[FORCE_RED].artillery;
  for (int b = 0; b < 4; ++b) {
    ArtilleryRecord* r = new ArtilleryRecord{};
    r->force = FORCE_RED;
    r->weaponKey = 1002;
    for (const auto& [word, value] : kHowitzer) r->weaponData[word - 3] = int16_t(value);
    r->heRounds = 100;
    r->salvosLeft = ARTY_CONTINUOUS_SALVOS;
    r->planSlot = -1;
    r->active = 1;
    r->missionCode = ARTY_HE;
    r->adjustLevel = 3;
    r->target = PackedPoint{int16_t(520 + 25 * b), int16_t(520 + 15 * b)};
    // The times are 5, 10, 15 and 20, the clock's values at the first four ticks, so the batteries
    // start one after another.
    r->nextSalvoTime = int16_t(5 * (b + 1));
    *link = r;
    link = &r->next;
  }
}

// Counts what the salvos do through the presenter: one impact sound a salvo, one 'S' a unit.
class SalvoCounter : public FirePresenter {
 public:
  std::int64_t salvos = 0, hit = 0;
  void SoundAsync(int) override { ++salvos; }
  void FlashLetter(char c, UnitRecord*, int) override { hit += c == 'S' ? 1 : 0; }
};

void BM_CombatMinuteOfArtillery(benchmark::State& state) {
  pf::Headless().SetIdlePollLimit(std::numeric_limits<int>::max());
  MakeTables();
  MakeMap();
  SeedGameRandom(4711);
  SalvoCounter counter;
  SetFirePresenter(&counter);
  std::int64_t minutes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreeAll();
    PlaceBattle();
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
      u->flags2 |= FLAGS2_VISIBLE;
    g_gameClock = 0;
    // With the clock and the random index set back, each timed minute begins at the same place in
    // the random sequence.
    g_gameRandomIndex = 0;
    state.ResumeTiming();
    // Twelve ticks of 5 make the 60 of one minute. The clock moves on before the artillery is
    // served, so the first tick runs at 5, not 0.
    for (int tick = 0; tick < 12; ++tick) {
      g_gameClock = int16_t(g_gameClock + 5);
      ProcessArtilleryTick(FORCE_RED);
    }
    ++minutes;
  }
  // counter is a local, so the presenter must be taken out before the function returns.
  SetFirePresenter(nullptr);
  state.counters["salvos_per_minute"] = double(counter.salvos) / double(minutes);
  state.counters["units_hit_per_minute"] = double(counter.hit) / double(minutes);
  FreeAll();
  DisposeTerrainGrid();
  delete[] g_unitTypes;
  delete[] g_weapons;
  g_unitTypes = nullptr;
  g_weapons = nullptr;
}
BENCHMARK(BM_CombatMinuteOfArtillery)->Unit(benchmark::kMillisecond);

}  // namespace
