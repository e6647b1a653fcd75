// Grid files made by hand for the map tests, in either header format.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "gamedata/map_file.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/terrain_map.h"
#include "gamedata/map_scale.h"

namespace maptest {

inline void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}

// Cell (c, r) of the hand-made maps: a value that tells every cell apart.
inline uint16_t CellValue(int c, int r) {
  return uint16_t(c * 7 + r * 131 + 1);
}

// The header of a grid file of map 101, 45 columns by 22 rows, its one auxiliary rectangle the
// whole map.
inline MapFileHeader Map101Header() {
  MapFileHeader h;
  h.mapId = 101;
  h.columns = 45;
  h.rows = 22;
  h.mapRect = {0, 0, 220, 450};
  h.auxFlag[0] = 1;
  h.auxRect[0] = h.mapRect;
  h.largerThanScreen = 1;
  h.mapVersion = 100;
  return h;
}

struct DatMap {
  int mapId = 101;
  int columns = 45, rows = 22;
  int left = 0, top = 0, right = 450, bottom = 220;
  int utmEasting = 12, utmNorthing = 45, version = 100;
  int largerThanScreen = 1;
  std::string name;
  bool withCells = true;

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    const int header[28] = {mapId,      0,           0,      columns, rows,
                            left,       top,         right,  bottom,  1,
                            left,       top,         right,  bottom,  0,
                            0,          0,           0,      0,       0,
                            0,          0,           0,      0,       largerThanScreen,
                            utmEasting, utmNorthing, version};
    for (int v : header) Put16(out, v);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    if (withCells)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) Put16(out, CellValue(c, r));
    return out;
  }
};

struct T3Map {
  int mapId = 7;
  int metersPerUnit = 25, cellSize = 20;
  int width = 1000, height = 790;
  int utmEasting = 3, utmNorthing = 98, version = 250;
  std::string name = "Old map";

  int Columns() const { return (width + cellSize - 1) / cellSize; }
  int Rows() const { return (height + cellSize - 1) / cellSize; }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    int words[23] = {};
    words[1] = mapId;
    words[3] = metersPerUnit;
    words[4] = cellSize;
    words[5] = width;
    words[6] = height;
    words[7] = utmEasting;
    words[8] = utmNorthing;
    words[22] = version;
    for (int v : words) Put16(out, v);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    if (cellSize > 0)
      for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Columns(); ++c) Put16(out, CellValue(c, r));
    return out;
  }
};

// A real 1 x 1 picture (24 bits, white): the loader decodes the map picture before it takes a map.
inline std::vector<uint8_t> TinyBmp() {
  std::vector<uint8_t> b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,  0,   0,   0, 1, 0,
                            0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,   0,   0,   0, 0, 0,
                            0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 255, 255, 255, 0};
  return b;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh, empty folder for one test.
inline std::filesystem::path TempFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("korvan_map_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The game path of a host folder, ending with a backslash.
inline std::string GameFolder(const std::filesystem::path& dir) {
  return pf::GamePath(dir.string()) + "\\";
}

// The game's map state back to its start (the game reset's part for maps).
inline void ResetMapState() {
  CloseMapFile();
  DisposeTerrainGrid();
  DisposeMapSurface();
  g_mapNumber = 0;
  g_mapFormat = MAP_FORMAT_DAT;
  g_mapColumns = g_mapRows = 0;
  g_mapRect = g_mapInnerRect = ShortRect{};
  g_utmOriginEasting = g_utmOriginNorthing = g_mapVersion = g_mapLargerThanScreen = 0;
  g_mapFileSpec = FileSpec{};
  g_mapPictureSpec = FileSpec{};
  g_mapRefusal.clear();
  g_metersPerUnit = 10;
  g_cellSize = 10;
}

}  // namespace maptest
