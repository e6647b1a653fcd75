// Speed of the Situation and Logistics reports of a force of 1000 units: the name ordering of
// the units, then one line per unit and weapon slot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gamedata/map_scale.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "reports/report_builders.h"
#include "toolbox/resources.h"

namespace {

// Times the two report builders over one Blue force that SetUpForce makes from fixed arithmetic,
// so that each run reports on the same units. Set-up and teardown stay outside the timed loops. A
// benchmark returns at once when SetUpForce fails; otherwise it must call TearDownForce, which
// frees the records, the type tables and the program module.
constexpr int kUnits = 1000;

bool SetUpForce(benchmark::State& state) {
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  LoadUnitTypes();
  LoadWeaponTables();
  ResetForces();
  g_mapInnerRect = ShortRect{10, 10, 990, 1990};
  static const int kTypes[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1011, 1012};
  for (int i = 0; i < kUnits; ++i) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = kTypes[i % 9];
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    // The remainders keep h within 20 to 1919 and v within 20 to 919, inside the map rectangle.
    // Unit 60 gets h 340 and v 500.
    p.h = 20 + (i * 37) % 1900;
    p.v = 20 + (i * 53) % 900;
    p.elements = 1 + i % 4;
    UnitRecord* u = CreateUnit(p);
    if (u != nullptr && i % 3 == 0) {
      // 7919 shares no factor with 1000, so the names are all different and out of list order:
      // units 3 and 6 become Unit 757 and Unit 514. This gives the name ordering real work.
      std::snprintf(u->itemName, sizeof u->itemName, "Unit %d", (i * 7919) % kUnits);
    }
  }
  return true;
}

void TearDownForce() {
  for (ForceRecord& f : g_forces) {
    while (f.units != nullptr) {
      // The link is read before its record is deleted.
      UnitRecord* next = f.units->next;
      delete f.units;
      f.units = next;
    }
    while (f.artillery != nullptr) {
      ArtilleryRecord* next = f.artillery->next;
      delete f.artillery;
      f.artillery = next;
    }
  }
  ResetForces();
  FreeUnitTypeTables();
  CloseProgramModule();
}

void BM_SituationReport1000Units(benchmark::State& state) {
  if (!SetUpForce(state)) return;
  ReportLines lines;
  for (auto _ : state) {
    BuildSituationReport(FORCE_BLUE, &lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetLabel(std::to_string(lines.size()) + " lines");
  TearDownForce();
}
BENCHMARK(BM_SituationReport1000Units)->Unit(benchmark::kMillisecond);

void BM_LogisticsReport1000Units(benchmark::State& state) {
  if (!SetUpForce(state)) return;
  ReportLines lines;
  for (auto _ : state) {
    BuildLogisticsReport(FORCE_BLUE, 1, &lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetLabel(std::to_string(lines.size()) + " lines");
  TearDownForce();
}
BENCHMARK(BM_LogisticsReport1000Units)->Unit(benchmark::kMillisecond);

}  // namespace
