// The sample scenario's map and the unit and weapon tables, loaded once for the benchmarks that
// play on it, and the lists such a benchmark empties between its runs.
#pragma once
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
