#include "mapeditor/map_tool_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gamedata/map_file.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"

namespace maptool {

namespace {

std::size_t FieldSize(int type, std::size_t length) {
  switch (type) {
    case FIELD_BYTE:
      return 1;
    case 2:
    case 28:
    case 37:
      return 2;
    case 8:
    case 10:
      return 8;
    case FIELD_BYTES:
      return length;
    default:
      return 4;
  }
}

// The file's start: the header words, the longest name the editor takes and its NUL.
constexpr std::size_t kHeaderBytes = 2 * MAP_DAT_HEADER_WORDS + MAP_NAME_FIELD;

}  // namespace

int MapToolFieldIO(int direction, int type, pf::FileHandle file, void* buffer, std::size_t length) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  const bool reading = direction == FIELD_DIRECTION_READ;
  if (type == FIELD_C_STRING) {
    if (!reading) {
      const std::size_t n = std::strlen(static_cast<const char*>(buffer)) + 1;
      return pf::WriteFile(file, buffer, n) == long(n) ? 0 : -1;
    }
    // Up to and including the NUL, never past the buffer.
    for (std::size_t i = 0; i < length; ++i) {
      const long got = pf::ReadFile(file, bytes + i, 1);
      if (got < 0) return -1;
      if (got == 0) {
        bytes[i] = 0;
        return 0;
      }
      if (bytes[i] == 0) return 0;
    }
    if (length > 0) bytes[length - 1] = 0;
    return 0;
  }
  if (type == FIELD_PASCAL_STRING) {
    if (reading) {
      if (pf::ReadFile(file, bytes, 1) < 0) return -1;
      const std::size_t n = std::min<std::size_t>(bytes[0], length > 0 ? length - 1 : 0);
      return pf::ReadFile(file, bytes + 1, n) < 0 ? -1 : 0;
    }
    return pf::WriteFile(file, bytes, std::size_t(bytes[0]) + 1) < 0 ? -1 : 0;
  }
  const std::size_t n = FieldSize(type, length);
  // Numbers are little-endian in the file, as on the machines the format was made on.
  const long done = reading ? pf::ReadFile(file, bytes, n) : pf::WriteFile(file, bytes, n);
  if (done < 0) return -1;
  if (!reading && std::size_t(done) != n) return -1;
  return 0;
}

int MapToolCheckHeader(const MapFileHeader& h, std::int64_t fileSize) {
  const int width = h.mapRect.right - h.mapRect.left;
  const int height = h.mapRect.bottom - h.mapRect.top;
  if (width > MAX_MAP_PIXELS || height > MAX_MAP_PIXELS) return 2;
  if (h.columns < 1 || h.rows < 1 || h.columns > MAX_MAP_CELLS || h.rows > MAX_MAP_CELLS) return 1;
  std::string why;
  if (CheckMapGrid(h, &why, fileSize)) return 1;
  return 0;
}

int MapToolReadHeader() {
  pf::FileHandle file = g_mapToolFile;
  const std::int64_t size = file ? pf::FileSize(file) : -1;
  if (size < 0 || !pf::SeekFile(file, 0)) return 1;
  std::vector<std::uint8_t> start(std::size_t(std::min<std::int64_t>(size, kHeaderBytes)));
  const long got = pf::ReadFile(file, start.data(), start.size());
  if (got < 0) return 1;
  start.resize(std::size_t(got));
  MapFileHeader h;
  const MapFieldsRead read = DecodeDatMapFields(start, MAP_NAME_FIELD, &h);
  if (start.size() >= 2) g_fileMapId = h.mapId;
  if (read == MAP_FIELDS_SHORT_BEFORE_SIZE) return 1;
  const int width = h.mapRect.right - h.mapRect.left;
  const int height = h.mapRect.bottom - h.mapRect.top;
  if (width > MAX_MAP_PIXELS || height > MAX_MAP_PIXELS) {
    if (width > MAX_MAP_PIXELS)
      MapToolAlert(0, 0, MAP_SOUND_REFUSAL, 0, 0,
                   "Map width error.  Limits are 450 to 3100. Change width of map art file.");
    if (height > MAX_MAP_PIXELS)
      MapToolAlert(0, 0, MAP_SOUND_REFUSAL, 0, 0,
                   "Map height error. Limits are 220 to 3100. Change height of map art file.");
    return 1;
  }
  // A file that ends inside the header, a name without its NUL, a grid the map rectangle does
  // not fit or a file shorter than its cells is refused here rather than read into the grid.
  if (read != MAP_FIELDS_OK) return 1;
  // A map number outside the editor's own limits is damage, not a map.
  if (h.mapId < 100 || h.mapId > 999) return 1;
  if (MapToolCheckHeader(h, size) != 0) return 1;
  h.largerThanScreen = 1;
  if (!pf::SeekFile(file, std::int64_t(h.cellsOffset))) return 1;
  g_mapHeader = h;
  g_mapInsetRect = h.mapRect;
  GrowRect(&g_mapInsetRect, -10, -10);
  return 0;
}

void MapToolFileName(int mapId, char* out) {
  std::snprintf(out, 16, "Map%03dc.dat", mapId);
}

void MapToolArtFileName(int mapId, char* out) {
  std::snprintf(out, 16, "Map%03dc.bmp", mapId);
}

}  // namespace maptool
