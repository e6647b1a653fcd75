// The grid file of a terrain map: "Map" + three digits + "c.dat", a header of 28 little-endian
// words, the map's name up to its NUL, then one 16-bit cell per terrain cell, row by row. The
// game's map loader and the map editor both read and write it through this codec; each adds
// its own checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "toolbox/geometry.h"

constexpr int MAP_FORMAT_DAT = 302;  // "MapNNNc.dat", as the map editor writes it
constexpr int MAP_FORMAT_T3 = 303;   // "MapNNNc_T3.dat", the older header with its own scale
constexpr int MAP_DAT_HEADER_WORDS = 28;
constexpr int MAP_T3_HEADER_WORDS = 23;
constexpr int MAP_MAX_NAME_LENGTH = 255;
// The largest map of the newer format at the current scale.
constexpr int MAP_MAX_WIDTH_METERS = 31000;
constexpr int MAP_MAX_HEIGHT_METERS = 32500;
// The refusal of a map over those limits, which the loaders show in an alert of its own.
inline constexpr const char* MAP_TOO_LARGE_TEXT =
    "A Korvan map can not be wider than 31 kilometers or taller than 32 kilometers.";
// Columns and rows of any map: beyond every map the editor can make (310) and every map of the
// older format at 10 map units a cell, and small enough that a grid always fits in memory.
constexpr int MAP_MAX_CELLS_PER_SIDE = 4096;

// A grid file's header as read, checked and not yet taken into the map globals.
struct MapFileHeader {
  int format = MAP_FORMAT_DAT;
  int16_t mapId = 0;
  int16_t pointH = 0;  // carried, no meaning to the game
  int16_t pointV = 0;
  int16_t columns = 0;
  int16_t rows = 0;
  ShortRect mapRect;
  int16_t auxFlag[3] = {};  // carried, no meaning to the game
  ShortRect auxRect[3];
  int16_t largerThanScreen = 0;  // as stored; the game computes its own
  int16_t utmEasting = 0;
  int16_t utmNorthing = 0;
  int16_t mapVersion = 0;
  int32_t metersPerUnit = 10;  // the scale the map is played at
  int32_t cellSize = 10;
  std::string mapName;     // at most MAP_MAX_NAME_LENGTH characters kept
  size_t cellsOffset = 0;  // where the cells start in the file
};

// Reads and checks a header from the start of a grid file's bytes. The newer format carries no
// scale: it is played at the current one (metersPerUnit, cellSize). 0 ok; 1 refused, with a
// message in *error. When `fileSize` is given (the size of the whole file, of which `data` is
// the start) a file too short for its cells is refused too.
int ParseDatMapHeader(std::span<const uint8_t> data, int metersPerUnit, int cellSize,
                      MapFileHeader* out, std::string* error, int64_t fileSize = -1);
int ParseT3MapHeader(std::span<const uint8_t> data, MapFileHeader* out, std::string* error,
                     int64_t fileSize = -1);

// How far DecodeDatMapFields got.
enum MapFieldsRead {
  MAP_FIELDS_OK = 0,
  MAP_FIELDS_SHORT_BEFORE_SIZE = 1,  // the data ends before the map rectangle is whole
  MAP_FIELDS_SHORT = 2,              // it ends later, before the name's NUL
  MAP_FIELDS_NAME_TOO_LONG = 3,      // no NUL within `nameLimit` bytes of the name
};
// Reads the 28 header words and the name of the newer format, unchecked, into *out as far as
// the data goes (the name at most `nameLimit` bytes with its NUL; a longer name kept only up to
// MAP_MAX_NAME_LENGTH characters), and the offset of the cells.
MapFieldsRead DecodeDatMapFields(std::span<const uint8_t> data, size_t nameLimit,
                                 MapFileHeader* out);
// The game's checks of a header's grid: columns and rows 1..MAP_MAX_CELLS_PER_SIDE, a map
// rectangle inside the map with just enough cells to cover its right and bottom edges, and,
// when `fileSize` is given, every cell in the file. 0 ok; 1 refused with the reason in *error.
int CheckMapGrid(const MapFileHeader& h, std::string* error, int64_t fileSize);
// The bytes of a grid file of the newer format: the header as stored in `h` (the name cut to
// MAP_MAX_NAME_LENGTH characters, its NUL written), then columns x rows cells from `cells`, row
// by row (cells missing at the end written as 0).
std::vector<uint8_t> EncodeDatMapFile(const MapFileHeader& h, std::span<const TerrainCell> cells);

// Decodes rows x columns little-endian cells from `bytes` into `grid` (which holds at least
// (rows + 1) x (columns + 1) cells). 0 ok; 1 when `bytes` is shorter than the cells (the grid
// is then untouched) with the reason in *error.
int DecodeTerrainCells(std::span<const uint8_t> bytes, int columns, int rows, TerrainCell* grid,
                       std::string* error);

// File names. The grid file: "Map", the number in three digits, "c.dat" (or "c_T3.dat" for the
// older format); empty when the number is not 1..999.
std::string MapFileName(int mapNumber, int format);
// A file beside the grid file: its name with the last three characters replaced by `extension`
// ("bmp" the picture, "txt" the legend, "names" the place names).
std::string MapSideFileName(std::string_view gridFileName, std::string_view extension);
// The header format of a grid file picked by hand: the older one when the name ends in "3.dat".
int MapFormatOfFileName(std::string_view fileName);
