// The sample scenario's map and the unit and weapon tables, loaded once for the benchmarks that
// play on it, the engine's host and presenter such a benchmark plays with, and the lists it
// empties between its runs. The build gives every benchmark the sample map's folder
// (KORVAN_SAMPLE_MAPS_DIR).
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_lists.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "platform/files.h"
#include "toolbox/resources.h"
#include "tools/combatrun/combat_harness.h"

namespace bench {

// False when the program module or the sample map does not load (the benchmark skips).
inline bool LoadSampleMapOnce() {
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

// The sample map loaded, or the benchmark skipped with the reason (false).
inline bool SampleMapOrSkip(benchmark::State& state) {
  if (LoadSampleMapOnce()) return true;
  state.SkipWithError("the sample map or the program module does not load");
  return false;
}

// A benchmark's game on the sample map: the map loaded (or the benchmark skipped), and for the
// fixture's life a scripted host that is asked nothing and the presenter that shows nothing in
// place of the program's.
class SampleMapGame {
 public:
  explicit SampleMapGame(benchmark::State& state) : loaded_(SampleMapOrSkip(state)) {}
  // False when the benchmark was skipped.
  explicit operator bool() const { return loaded_; }

 private:
  bool loaded_;
  combat_harness::ScriptedHost host_;
  CombatPresenter nullPresenter_;
  combat_harness::ScopedCombatIo io_{&nullPresenter_, &host_};
};

// Every force's units and batteries, missiles, wrecks and smoke clouds.
inline void FreeBattleLists() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
  }
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_wrecks);
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) ClearSmokeCells(*c);
  FreeRecordList(g_smokeClouds);
}

}  // namespace bench
