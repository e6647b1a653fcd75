// A combat minute of direct fire with 400 units in contact: two forces of 100 tanks and 100
// infantry squads each, facing each other across 1500 m of open ground. Reports the shots fired
// and the line-of-sight walks per minute beside the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "combat/direct_fire.h"
#include "combat/fire_presenter.h"
#include "combat/line_of_sight.h"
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

std::int64_t g_sightWalks = 0;

// Every direct shot plays its weapon's sound once: the bench's weapons have sounds 1001..1003.
class ShotCounter : public FirePresenter {
 public:
  std::int64_t shots = 0;
  void PlaySound(int id) override {
    if (id >= 1001 && id <= 1003) ++shots;
  }
};

}  // namespace

// The bench links with the two sight tests wrapped, to count them.
extern "C" int __real__Z15UnitLineOfSightPK10UnitRecordS1_(const UnitRecord*, const UnitRecord*);
extern "C" int __wrap__Z15UnitLineOfSightPK10UnitRecordS1_(const UnitRecord* a,
                                                           const UnitRecord* b) {
  ++g_sightWalks;
  return __real__Z15UnitLineOfSightPK10UnitRecordS1_(a, b);
}
extern "C" int __real__Z16PointLineOfSightii11PackedPointS_(int, int, PackedPoint, PackedPoint);
extern "C" int __wrap__Z16PointLineOfSightii11PackedPointS_(int e, int t, PackedPoint a,
                                                            PackedPoint b) {
  ++g_sightWalks;
  return __real__Z16PointLineOfSightii11PackedPointS_(e, t, a, b);
}

namespace {

double Sq(int meters) {
  const double u = meters / 10.0;
  return u * u;
}

void MakeTables() {
  g_unitTypeCount = 2;
  g_unitTypes = new UnitTypeRecord[4]{};
  g_weaponCount = 3;
  g_weapons = new WeaponRecord[5]{};
  const RangeRow gun[6] = {{0, 95, 60},    {500, 90, 55},  {1000, 75, 50},
                           {1500, 60, 45}, {2000, 45, 40}, {3000, 20, 30}};
  const RangeRow mg[6] = {{0, 80, 3},   {200, 70, 2}, {400, 55, 1},
                          {600, 40, 1}, {800, 25, 0}, {1000, 10, 0}};
  const RangeRow rifle[6] = {{0, 70, 1},   {100, 60, 1}, {200, 50, 0},
                             {300, 35, 0}, {400, 20, 0}, {500, 5, 0}};
  const RangeRow* tables[3] = {gun, mg, rifle};
  for (int i = 1; i <= 3; ++i) {
    WeaponRecord& w = g_weapons[i];
    w.id = int16_t(1000 + i);
    w.index = int16_t(i);
    std::copy(tables[i - 1], tables[i - 1] + 6, w.rangeTable);
    w.maxRangeSq = Sq(w.rangeTable[5].range);
    w.roundsPerShot = 1;
    w.soundId = int16_t(1000 + i);
    for (int k = 0; k < 8; ++k) w.casualtyThresholds[k] = uint8_t(4 + 11 * k);
  }
  UnitTypeRecord& tank = g_unitTypes[1];
  tank.typeId = 1001;
  tank.classFlags = CLASS_TRACKED | CLASS_TANK;
  tank.typeFlags7 = TYPE7_FIRES_OR_OBSERVES;
  tank.personnelPerElement = 3;
  tank.slots[0] = {1, 40};
  tank.slots[1] = {2, 200};
  for (int16_t& r : tank.reloadSeconds) r = 10;
  const int16_t armour[6] = {40, 30, 20, 50, 40, 25};
  std::copy(armour, armour + 6, tank.armour);
  UnitTypeRecord& squad = g_unitTypes[2];
  squad.typeId = 1002;
  squad.classFlags = CLASS_INFANTRY;
  squad.typeFlags7 = TYPE7_FIRES_OR_OBSERVES;
  squad.personnelPerElement = 9;
  squad.personnelType = 1;
  squad.slots[0] = {3, 300};
  for (int16_t& r : squad.reloadSeconds) r = 10;
}

void MakeMap() {
  g_mapColumns = 220;
  g_mapRows = 60;
  SetMapScale(10, 10);
  NewTerrainGrid();
  g_mapRect = ShortRect{0, 0, 600, 2200};
  g_mapInnerRect = g_mapRect;
  // Scattered woods so that the sight lines have something to walk over.
  for (int i = 0; i < g_mapColumns * g_mapRows; i += 37) g_terrainGrid[i] = CELL_WOODS;
}

void PlaceForces() {
  ResetForces();
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    for (int i = 0; i < 200; ++i) {
      UnitPlacement p{};
      p.force = f;
      p.typeId = i % 2 == 0 ? 1001 : 1002;
      p.setupState = UNIT_ON_MAP;
      p.posture = POSTURE_HALTED;
      p.h = 10 + i * 10;
      p.v = f == FORCE_BLUE ? 150 + (i % 2) * 10 : 300 + (i % 2) * 10;
      p.facing = f == FORCE_BLUE ? 4 : 0;
      p.elements = 3;
      UnitRecord* u = CreateUnit(p);
      u->visibleRange = int32_t(Sq(2500));
      u->thermalVisibleRange = int32_t(Sq(2500));
    }
  }
}

void FreeForces() {
  for (ForceRecord& force : g_forces) FreeRecordList(force.units);
  FreeRecordList(g_wrecks);
}

// Arg 1: the phase shows through the program's presenter (no window is open, as in a test);
// arg 0: through none, as a headless host or combatrun plays it.
void BM_CombatMinuteOfDirectFire(benchmark::State& state) {
  CombatPresenter nothing;
  CombatPresenter* program = g_combatPresenter;
  if (state.range(0) == 0) g_combatPresenter = &nothing;
  // The segment polls for waiting events between shots; there are none here.
  pf::Headless().SetIdlePollLimit(std::numeric_limits<int>::max());
  MakeTables();
  MakeMap();
  SeedGameRandom(4711);
  ShotCounter counter;
  SetFirePresenter(&counter);
  int64_t walks = 0, minutes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreeForces();
    PlaceForces();
    g_gameClock = 0;
    g_gameRandomIndex = 0;
    g_sightWalks = 0;
    state.ResumeTiming();
    for (int step = 0; step < 4; ++step) {
      g_gameClock = int16_t(g_gameClock + 15);
      for (int f : {FORCE_BLUE, FORCE_RED})
        for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
          if (u->pinnedTimer != 0 && u->pinnedTimer <= g_gameClock) u->pinnedTimer = 0;
          u->spottedByMask = 0;
        }
      RunFireSegment();
    }
    state.PauseTiming();
    walks += g_sightWalks;
    ++minutes;
    state.ResumeTiming();
  }
  SetFirePresenter(nullptr);
  g_combatPresenter = program;
  state.counters["shots_per_minute"] = double(counter.shots) / double(minutes);
  state.counters["sight_walks_per_minute"] = double(walks) / double(minutes);
  FreeForces();
  DisposeTerrainGrid();
  delete[] g_unitTypes;
  delete[] g_weapons;
  g_unitTypes = nullptr;
  g_weapons = nullptr;
}
BENCHMARK(BM_CombatMinuteOfDirectFire)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
