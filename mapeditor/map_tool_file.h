// The map editor's side of the grid file: its typed field routine, its header reader with the
// editor's own checks, and the two file names of a map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

struct MapFileHeader;

namespace maptool {

// The most pixels a map may have across or down, and the least a new map may have.
constexpr int MAX_MAP_PIXELS = 3100;
constexpr int MIN_MAP_WIDTH = 450;
constexpr int MIN_MAP_HEIGHT = 220;
constexpr int MAP_CELL_PIXELS = 10;
constexpr int MAX_MAP_CELLS = MAX_MAP_PIXELS / MAP_CELL_PIXELS;  // 310
// The name field: 255 characters and its NUL.
constexpr std::size_t MAP_NAME_FIELD = 256;

// Field type codes of MapToolFieldIO.
constexpr int FIELD_BYTE = 1;
constexpr int FIELD_WORD = 2;
constexpr int FIELD_C_STRING = 6;
constexpr int FIELD_PASCAL_STRING = 7;
constexpr int FIELD_BYTES = 22;
constexpr int FIELD_CELL = 37;
constexpr int FIELD_DIRECTION_READ = -1;

// Reads (direction -1) or writes one field at the file's position. 0 ok; -1 on an error the
// system reports. A short read at the end of the file counts as success; a C string is read up
// to and including its NUL, but never more than `length` bytes.
int MapToolFieldIO(int direction, int type, pf::FileHandle file, void* buffer, std::size_t length);

// Reads and checks the header of g_mapToolFile into g_mapHeader: 0 ok; 1 refused. The size
// alerts are shown for a map over 3100 pixels; every other refusal is silent (the caller
// reports it). Nothing of the document changes on a refusal except g_fileMapId.
int MapToolReadHeader();
// The checks of a decoded header (bytes: the file's start; fileSize: the whole file): 0 ok;
// 1 refused; 2 refused for its size, the alerts to be shown.
int MapToolCheckHeader(const MapFileHeader& h, std::int64_t fileSize);

// "Map" + three digits + "c.dat" / "c.bmp".
void MapToolFileName(int mapId, char* out);
void MapToolArtFileName(int mapId, char* out);

}  // namespace maptool
