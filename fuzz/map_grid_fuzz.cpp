// The map editor's own reading of a terrain grid file: any file opened as the editor opens a map
// is refused at its header (a map wider or taller than the editor allows with its alerts, which
// the user answers) or read whole into a grid of the header's size, each cell within the grid
// and nothing read past the file's cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/map_file.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_file.h"
#include "platform/files.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"

using namespace maptool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The user answers the size alerts (one for the width, one for the height) with Return.
  pf::Headless().ClearScript();
  pf::Headless().PressKey(pf::kVkReturn);
  pf::Headless().PressKey(pf::kVkReturn);

  FuzzFolder& folder = TheFuzzFolder();
  if (folder.Write("Map317c.dat", data, size).empty()) return 0;
  g_datFileSpec = FileSpec{};
  std::snprintf(g_datFileSpec.folder, sizeof g_datFileSpec.folder, "%s\\",
                pf::GamePath(folder.Path()).c_str());
  std::snprintf(g_datFileSpec.name, sizeof g_datFileSpec.name, "Map317c.dat");
  if (MapToolOpenMapFile() == 0) {
    if (MapToolReadHeader() == 0 && MapToolAllocGrid() == 0 && MapToolReadGrid() == 0) {
      // Every cell of the header's size is there to be read.
      std::uint32_t sum = 0;
      for (int r = 0; r < g_mapHeader.rows; ++r)
        for (int c = 0; c < g_mapHeader.columns; ++c)
          if (const TerrainCell* cell = MapToolCell(c, r)) sum += *cell;
      (void)sum;
    }
    pf::CloseGameFile(g_mapToolFile);
    g_mapToolFile = nullptr;
  }
  MapToolFreeGrid();
  pf::Headless().ClearScript();
  folder.Empty();
  return 0;
}
