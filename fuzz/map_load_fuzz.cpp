// The game's loading of a terrain map from its files, as a scenario or a saved game has it done:
// the grid file found by its number, the staged header checked before anything of the running
// map is given up, then the cells read. Any grid file, under the name of either header format,
// is taken whole or refused with a reason, never read past its end, and a refused one leaves the
// game without a map as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "gamedata/map_file.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "platform/files.h"
#include "setup/game_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFolder& folder = TheFuzzFolder();
  const std::vector<std::string> folders = {pf::GamePath(folder.Path()) + "\\"};
  for (const int format : {MAP_FORMAT_DAT, MAP_FORMAT_T3}) {
    const std::string name = MapFileName(317, format);
    if (folder.Write(name, data, size).empty()) return 0;
    // The picture lies beside the grid file; the engine alone does not decode it.
    if (folder.Write(MapSideFileName(name, "bmp"), data, 0).empty()) return 0;

    g_mapRefusal.clear();
    const int loaded = LoadTerrainMapFrom(317, format, folders, pf::Rect{0, 0, 1024, 768});
    if (loaded == 0) {
      if (g_terrainGrid == nullptr || g_mapColumns <= 0 || g_mapRows <= 0) __builtin_trap();
      if (ReadTerrainGrid() != 0 && g_mapRefusal.empty()) __builtin_trap();
    } else if (g_terrainGrid != nullptr || g_mapRefusal.empty()) {
      __builtin_trap();  // refused: no map was taken, and the reason is given
    }
    ResetGame();
    folder.Empty();
  }
  return 0;
}
