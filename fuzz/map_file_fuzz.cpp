// Grid files of either header format: a map is read, or refused with a reason, and never read
// outside its bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  for (int format : {MAP_FORMAT_DAT, MAP_FORMAT_T3}) {
    MapFileHeader h;
    std::string why;
    int refused = format == MAP_FORMAT_DAT
                      ? ParseDatMapHeader(bytes, 10, 10, &h, &why, int64_t(size))
                      : ParseT3MapHeader(bytes, &h, &why, int64_t(size));
    if (refused) {
      if (why.empty()) __builtin_trap();
      continue;
    }
    std::vector<TerrainCell> grid(size_t(h.columns + 1) * size_t(h.rows + 1));
    if (DecodeTerrainCells(bytes.subspan(h.cellsOffset), h.columns, h.rows, grid.data(), &why))
      __builtin_trap();  // the header reader already saw every cell in the file
  }
  // The map editor's reading: a header it accepts is written back byte for byte.
  MapFileHeader h;
  if (DecodeDatMapFields(bytes, 256, &h) == MAP_FIELDS_OK &&
      CheckMapGrid(h, nullptr, int64_t(size)) == 0 && h.columns <= 310 && h.rows <= 310) {
    std::vector<TerrainCell> cells(size_t(h.columns) * size_t(h.rows));
    for (size_t i = 0; i < cells.size(); ++i)
      cells[i] = TerrainCell(bytes[h.cellsOffset + 2 * i] | bytes[h.cellsOffset + 2 * i + 1] << 8);
    std::vector<uint8_t> written = EncodeDatMapFile(h, cells);
    if (written.size() > size || !std::equal(written.begin(), written.end(), data))
      __builtin_trap();
  }
  TerrainChange change;
  DecodeTerrainChange(bytes, &change);
  return 0;
}
