// The parts of a scenario module read outside its main records: any bytes, opened as the Review
// Scenarios path opens the chosen file, give the mission notes, the optional groups of every
// force (the player's lists and the computer's variants), the terrain changes applied to a small
// grid and the scenario's art drawn on a map surface, each read within its resource or skipped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/ui/map_surface.h"
#include "platform/pe_module.h"
#include "platform/ui/draw.h"
#include "setup/mission_notes.h"
#include "setup/optional_groups.h"
#include "setup/ui/information_screens.h"
#include "shell/map_overlays.h"
#include "toolbox/resources.h"

namespace {

constexpr int kColumns = 40, kRows = 30, kCellSize = 10;

void ReadOptionalGroups(const pf::PeModule* module) {
  for (int force = 1; force <= 8; ++force) {
    for (const bool computer : {false, true}) {
      const std::string name = OptionalListType(force, computer);
      const ResourceType type(name);
      const int count = CountResources(module, type);
      for (int index = 1; index <= count; ++index) {
        int id = 0;
        const ResourceData res = GetIndResource(module, type, index, &id);
        if (!res) continue;
        // The resource in a buffer of its own size, so that a read past its end is seen.
        const std::vector<std::uint8_t> bytes(res.data, res.data + res.size);
        OptionalGroup group;
        std::string error;
        if (!ParseOptionalGroup(bytes.data(), bytes.size(), &group, &error) && error.empty())
          __builtin_trap();
      }
    }
    (void)OptionalListEntries(module, force, force, true);
    (void)PickComputerOptionalGroup(module, force, 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFolder& folder = TheFuzzFolder();
  const std::string path = folder.Write("chosen.sce", data, size);
  if (path.empty()) return 0;
  std::unique_ptr<pf::PeModule> module = pf::PeModule::FromFile(path, nullptr);
  folder.Empty();
  if (!module) return 0;

  // The review window's notes, in both languages.
  std::vector<std::string> rows;
  for (const int language : {1, 2}) (void)ReadMissionNotes(module.get(), language, &rows);
  (void)LoadMissionNotes(nullptr, module.get());

  g_scenarioModule = module.get();
  ReadOptionalGroups(module.get());

  // The terrain changes over a small grid.
  std::vector<TerrainCell> grid(std::size_t(kColumns + 1) * (kRows + 1));
  g_terrainGrid = grid.data();
  g_mapColumns = kColumns;
  g_mapRows = kRows;
  g_cellSize = kCellSize;
  ApplyTerrainChanges(ScenarioTerrainChanges());
  g_terrainGrid = nullptr;

  // The art on a map surface.
  pf::Surface surface(800, 600, 0);
  pf::DrawContext dc(&surface);
  g_mapSurfaceDC = &dc;
  g_scenarioArtCount = std::int16_t(CountResources(module.get(), "ARTI"));
  DrawScenarioArt();
  g_mapSurfaceDC = nullptr;
  g_scenarioArtCount = 0;
  g_scenarioModule = nullptr;
  return 0;
}
