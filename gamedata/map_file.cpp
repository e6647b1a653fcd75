#include "gamedata/map_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "gamedata/le_bytes.h"
#include "toolbox/texts.h"

namespace {

// Reads the header's fields one by one, little-endian and checked, the way the typed record
// reader will (16-bit words and a NUL-terminated name), so that it can take its place later.
class MapFieldReader {
 public:
  explicit MapFieldReader(std::span<const uint8_t> data) : data_(data) {}

  bool Word(int16_t* out) {
    if (data_.size() - at_ < 2) return false;
    *out = int16_t(uint16_t(data_[at_] | (data_[at_ + 1] << 8)));
    at_ += 2;
    return true;
  }
  bool Rect(ShortRect* r) {  // stored left, top, right, bottom
    return Word(&r->left) && Word(&r->top) && Word(&r->right) && Word(&r->bottom);
  }
  // The name up to its NUL; longer names are read whole and cut to MAP_MAX_NAME_LENGTH.
  bool CString(std::string* out, size_t end = SIZE_MAX) {
    for (size_t i = at_; i < std::min(end, data_.size()); ++i) {
      if (data_[i] != 0) continue;
      size_t length = std::min(i - at_, size_t(MAP_MAX_NAME_LENGTH));
      out->assign(reinterpret_cast<const char*>(&data_[at_]), length);
      at_ = i + 1;
      return true;
    }
    return false;
  }
  size_t Offset() const { return at_; }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

int Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 1;
}

// Cells needed to cover `extent` map units.
int CellsFor(int extent, int cellSize) {
  return (extent + cellSize - 1) / cellSize;
}

// The checks both formats share, after the fields are read.
int CheckMapHeader(const MapFileHeader& h, std::string* error, int64_t fileSize) {
  if (h.metersPerUnit <= 0) return Refuse(error, "The map's scale (metres per map unit) is 0.");
  if (h.cellSize <= 0) return Refuse(error, "The map's terrain cell size is 0.");
  if (h.columns <= 0 || h.rows <= 0)
    return Refuse(error, "The map has no terrain cells (" + std::to_string(h.columns) +
                             " columns, " + std::to_string(h.rows) + " rows).");
  if (h.columns > MAP_MAX_CELLS_PER_SIDE || h.rows > MAP_MAX_CELLS_PER_SIDE)
    return Refuse(error, "The map has more than " + std::to_string(MAP_MAX_CELLS_PER_SIDE) +
                             " columns or rows of terrain cells.");
  const ShortRect& r = h.mapRect;
  if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top)
    return Refuse(error, "The map's rectangle is empty or lies outside the map.");
  // The grid covers the map from (0, 0): just enough cells for the rectangle's right and bottom
  // edges, as the map editor makes it.
  if (CellsFor(r.right, h.cellSize) != h.columns || CellsFor(r.bottom, h.cellSize) != h.rows)
    return Refuse(error, "The map's rectangle (" + std::to_string(r.right) + " x " +
                             std::to_string(r.bottom) + " map units) does not match its grid of " +
                             std::to_string(h.columns) + " x " + std::to_string(h.rows) +
                             " cells.");
  if (fileSize >= 0 &&
      uint64_t(fileSize) < h.cellsOffset + 2 * uint64_t(h.columns) * uint64_t(h.rows))
    return Refuse(error, "The map file ends before its last terrain cell.");
  return 0;
}

}  // namespace

MapFieldsRead DecodeDatMapFields(std::span<const uint8_t> data, size_t nameLimit,
                                 MapFileHeader* out) {
  MapFieldReader in(data);
  MapFileHeader& h = *out;
  h.format = MAP_FORMAT_DAT;
  bool ok = in.Word(&h.mapId) && in.Word(&h.pointH) && in.Word(&h.pointV) && in.Word(&h.columns) &&
            in.Word(&h.rows) && in.Rect(&h.mapRect);
  if (!ok) return MAP_FIELDS_SHORT_BEFORE_SIZE;
  for (int i = 0; i < 3 && ok; ++i) ok = in.Word(&h.auxFlag[i]) && in.Rect(&h.auxRect[i]);
  ok = ok && in.Word(&h.largerThanScreen) && in.Word(&h.utmEasting) && in.Word(&h.utmNorthing) &&
       in.Word(&h.mapVersion);
  if (!ok) return MAP_FIELDS_SHORT;
  // The name must end within its limit; a longer one would run past a reader's buffer.
  const size_t nul = in.Offset() + std::min(nameLimit, data.size() - in.Offset());
  if (!in.CString(&h.mapName, nul))
    return nul < data.size() ? MAP_FIELDS_NAME_TOO_LONG : MAP_FIELDS_SHORT;
  h.cellsOffset = in.Offset();
  return MAP_FIELDS_OK;
}

int ParseDatMapHeader(std::span<const uint8_t> data, int metersPerUnit, int cellSize,
                      MapFileHeader* out, std::string* error, int64_t fileSize) {
  MapFileHeader h;
  MapFieldsRead read = DecodeDatMapFields(data, SIZE_MAX, &h);
  h.metersPerUnit = metersPerUnit;
  h.cellSize = cellSize;
  if (read == MAP_FIELDS_SHORT_BEFORE_SIZE)
    return Refuse(error, "The map file is too short for its header.");
  // The size limit comes first, as the map editor's own maps always pass it.
  const int64_t wide = int64_t(h.mapRect.right - h.mapRect.left) * metersPerUnit;
  const int64_t high = int64_t(h.mapRect.bottom - h.mapRect.top) * metersPerUnit;
  if (wide > MAP_MAX_WIDTH_METERS || high > MAP_MAX_HEIGHT_METERS)
    return Refuse(error, MAP_TOO_LARGE_TEXT);
  if (read != MAP_FIELDS_OK) return Refuse(error, "The map file is too short for its header.");
  if (CheckMapHeader(h, error, fileSize)) return 1;
  *out = h;
  return 0;
}

int CheckMapGrid(const MapFileHeader& h, std::string* error, int64_t fileSize) {
  return CheckMapHeader(h, error, fileSize);
}

std::vector<uint8_t> EncodeDatMapFile(const MapFileHeader& h, std::span<const TerrainCell> cells) {
  std::vector<uint8_t> out;
  const size_t count = size_t(std::max<int>(h.columns, 0)) * size_t(std::max<int>(h.rows, 0));
  out.reserve(2 * MAP_DAT_HEADER_WORDS + h.mapName.size() + 1 + 2 * count);
  auto word = [&](int16_t v) {
    out.push_back(uint8_t(uint16_t(v) & 0xFF));
    out.push_back(uint8_t(uint16_t(v) >> 8));
  };
  auto rect = [&](const ShortRect& r) {  // stored left, top, right, bottom
    word(r.left);
    word(r.top);
    word(r.right);
    word(r.bottom);
  };
  word(h.mapId);
  word(h.pointH);
  word(h.pointV);
  word(h.columns);
  word(h.rows);
  rect(h.mapRect);
  for (int i = 0; i < 3; ++i) {
    word(h.auxFlag[i]);
    rect(h.auxRect[i]);
  }
  word(h.largerThanScreen);
  word(h.utmEasting);
  word(h.utmNorthing);
  word(h.mapVersion);
  const size_t nameLength = std::min(h.mapName.size(), size_t(MAP_MAX_NAME_LENGTH));
  out.insert(out.end(), h.mapName.begin(), h.mapName.begin() + long(nameLength));
  out.push_back(0);
  for (size_t i = 0; i < count; ++i) word(int16_t(i < cells.size() ? cells[i] : 0));
  return out;
}

int ParseT3MapHeader(std::span<const uint8_t> data, MapFileHeader* out, std::string* error,
                     int64_t fileSize) {
  MapFieldReader in(data);
  int16_t words[MAP_T3_HEADER_WORDS];
  for (int16_t& w : words)
    if (!in.Word(&w)) return Refuse(error, "The map file is too short for its header.");
  MapFileHeader h;
  h.format = MAP_FORMAT_T3;
  if (!in.CString(&h.mapName)) return Refuse(error, "The map file is too short for its header.");
  h.cellsOffset = in.Offset();
  h.mapId = words[1];
  h.metersPerUnit = words[3];
  h.cellSize = words[4];
  const int width = words[5], height = words[6];
  h.utmEasting = words[7];
  h.utmNorthing = words[8];
  h.mapVersion = words[22];
  if (width <= 0 || height <= 0) return Refuse(error, "The map's width or height is 0.");
  if (h.cellSize > 0) {
    h.columns = int16_t(std::min(CellsFor(width, h.cellSize), 32767));
    h.rows = int16_t(std::min(CellsFor(height, h.cellSize), 32767));
  }
  h.mapRect = {0, 0, int16_t(height), int16_t(width)};
  // The older header has no point and no flag rectangles: they read as the map editor's
  // defaults for a new map.
  h.auxFlag[0] = 1;
  h.auxRect[0] = h.mapRect;
  if (CheckMapHeader(h, error, fileSize)) return 1;
  *out = h;
  return 0;
}

std::string MapFileName(int mapNumber, int format) {
  if (mapNumber < 1 || mapNumber > 999) return {};
  char prefix[kMaxTextLength + 1] = "Map";
  LoadTextAt(prefix, 7531, 0);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", mapNumber);
  return std::string(prefix) + digits + (format == MAP_FORMAT_T3 ? "c_T3.dat" : "c.dat");
}

std::string MapSideFileName(std::string_view gridFileName, std::string_view extension) {
  std::string name(
      gridFileName.substr(0, gridFileName.size() - std::min<size_t>(3, gridFileName.size())));
  return name + std::string(extension);
}

int MapFormatOfFileName(std::string_view fileName) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  std::string_view tail = "3.dat";
  if (fileName.size() < tail.size()) return MAP_FORMAT_DAT;
  std::string_view end = fileName.substr(fileName.size() - tail.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (lower(end[i]) != tail[i]) return MAP_FORMAT_DAT;
  return MAP_FORMAT_T3;
}

int DecodeTerrainCells(std::span<const uint8_t> bytes, int columns, int rows, TerrainCell* grid,
                       std::string* error) {
  if (columns <= 0 || rows <= 0) {
    if (error) *error = "The map has no cells.";
    return 1;
  }
  size_t count = size_t(columns) * size_t(rows);
  // Deliberately stricter than zero-filling a short file: a map with missing cells would play
  // as open ground where the picture shows rivers and towns.
  if (bytes.size() / 2 < count) {
    if (error) *error = "The map file ends before its last terrain cell.";
    return 1;
  }
  for (size_t i = 0; i < count; ++i) grid[i] = GetU16(&bytes[2 * i]);
  return 0;
}
