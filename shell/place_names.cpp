#include "shell/place_names.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/ui/map_surface.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "gamedata/map_scale.h"
#include "gamedata/per_game_state.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/colors.h"
#include "toolbox/files.h"
#include "toolbox/ui/port_drawing.h"

namespace {

constexpr int kEndOfFile = -39;
constexpr int kReadError = 93;
constexpr int kNotFound = -43;
constexpr int kAlertSound = 13071;
constexpr std::size_t kMaxField = 255;
// A names list is a few kilobytes; a megabyte is some 30,000 names.
constexpr std::int64_t kMaxFileBytes = 1 << 20;

// reason: why a file that is there did not open (empty when it is not there).
void ReportMissing(const std::string& name, const std::string& reason) {
  std::string text = name + ".   " +
                     "Could not find or open the file.  The file may be missing or damaged." + " " +
                     "Perhaps this map does not have a place names file.";
  if (!reason.empty()) text += "  The file cannot be opened: " + reason + ".";
  ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, text.c_str());
}

bool IsTerminator(std::uint8_t b) {
  return b == '\t' || b == '\r';
}

// One field from the bytes `next` gives (0, -39 at the end, 93 on an error): a comment runs to
// the next tab or carriage return and the field after it is read; an empty field reads "0";
// control characters are dropped and the text is cut to 255 characters.
template <class NextByte>
int ReadField(NextByte next, char* out, char* terminator) {
  std::size_t length = 0;
  out[0] = '\0';
  bool first = true;
  for (;;) {
    std::uint8_t b = 0;
    int result = next(&b);
    if (result != 0) {
      out[length] = '\0';
      return result;
    }
    if (b == ';') {
      // A comment up to the next tab or carriage return; the next field follows it.
      do {
        result = next(&b);
        if (result != 0) {
          out[0] = '\0';
          return result;
        }
      } while (!IsTerminator(b));
      length = 0;
      first = true;
      continue;
    }
    if (IsTerminator(b)) {
      if (first)
        std::strcpy(out, "0");
      else
        out[length] = '\0';
      *terminator = char(b);
      return 0;
    }
    if (b >= 32) {
      first = false;
      if (length < kMaxField) out[length++] = char(b);  // longer names are cut
    }
  }
}

// The names of one map's file, read once: a redraw while names are shown reads no file.
struct PlaceName {
  std::string reference;
  std::string name;
};
struct PlaceNamesOfMap {
  std::string path;  // empty: nothing read yet
  std::vector<PlaceName> names;
};
PlaceNamesOfMap g_placeNamesRead;
// The next game reads its map's names afresh, though its map be the same file.
const PerGameState g_placeNamesForgotten(PerGameSide::kDisplay,
                                         [] { g_placeNamesRead = PlaceNamesOfMap{}; });

// Reads the whole file in blocks and takes its names; 0, or the error after its alert.
int ReadPlaceNamesFile(const std::string& path, const std::string& name) {
  std::string error;
  pf::FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting, &error);
  if (!file) {
    ReportMissing(name, OpenRefusalReason(path, error));
    return kNotFound;
  }
  const std::int64_t size = pf::FileSize(file);
  if (size > kMaxFileBytes) {
    pf::CloseGameFile(file);
    const std::string text = name + ".   The place names file is larger than 1 MB, more than a "
                                    "list of place names holds.";
    ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, text.c_str());
    return kReadError;
  }
  std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
  const long got = pf::ReadFile(file, bytes.data(), bytes.size());
  pf::CloseGameFile(file);
  if (got < 0) {
    const std::string text = name + ".   The place names file cannot be read.";
    ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, text.c_str());
    return kReadError;
  }
  bytes.resize(std::size_t(got));
  std::size_t at = 0;
  const auto next = [&](std::uint8_t* b) {
    if (at >= bytes.size()) return kEndOfFile;
    *b = std::uint8_t(bytes[at++]);
    return 0;
  };
  PlaceNamesOfMap read;
  read.path = path;
  std::string reference;
  bool haveReference = false;
  char field[kMaxField + 1];
  char terminator = 0;
  while (ReadField(next, field, &terminator) == 0) {
    if (terminator == '\t') {
      reference = field;
      haveReference = true;
    } else if (haveReference) {
      // As on the map, a name line takes the last reference read before it.
      read.names.push_back({reference, field});
    }
  }
  g_placeNamesRead = std::move(read);
  return 0;
}

}  // namespace

int ReadFileByte(pf::FileHandle file, std::uint8_t* out) {
  long got = pf::ReadFile(file, out, 1);
  if (got == 1) return 0;
  return got == 0 ? kEndOfFile : kReadError;
}

int ReadPlaceNameField(pf::FileHandle file, char* out, char* terminator) {
  return ReadField([file](std::uint8_t* b) { return ReadFileByte(file, b); }, out, terminator);
}

bool GridReferenceToMapPoint(const char* text, int* h, int* v) {
  if (!text || std::strlen(text) != 6) return false;
  int d[6];
  for (int i = 0; i < 6; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    d[i] = text[i] - '0';
  }
  if (g_metersPerUnit == 0) return false;
  int easting = d[0] * 10 + d[1];
  if (easting < g_utmOriginEasting) easting += 100;
  int northing = d[3] * 10 + d[4];
  if (northing < g_utmOriginNorthing) northing += 100;
  *h = g_mapInnerRect.left + ((easting - g_utmOriginEasting) * 1000) / g_metersPerUnit +
       (d[2] * 100) / g_metersPerUnit;
  *v = g_mapInnerRect.bottom - (((northing - g_utmOriginNorthing) * 1000) / g_metersPerUnit +
                                (d[5] * 100) / g_metersPerUnit);
  return true;
}

int DrawPlaceNames(int draw) {
  const std::string name = MapSideFileName(g_mapFileSpec.name, "names");
  const std::string path = std::string(g_mapFileSpec.folder) + name;
  // Switching the names on reads the file afresh; a redraw reads it only for another map.
  if (!draw || g_placeNamesRead.path != path) {
    g_placeNamesRead = PlaceNamesOfMap{};
    const int result = ReadPlaceNamesFile(path, name);
    if (result != 0) return result;
  }
  if (draw && g_mapSurface) {
    PortRecord* saved = g_currentPort;
    SetCurrentPort(g_mapSurface);
    int font, size, style;
    GetPortFont(&font, &size, &style);
    pf::DrawContext& dc = *g_mapSurface->dc;
    const pf::ColorRef text = dc.textColor, back = dc.backColor;
    const pf::ColorRef fore = g_mapSurface->foreColor, portBack = g_mapSurface->backColor;
    SetPortFont(4, 10, 0);
    ForeColor(g_black);
    SetBackColor(pf::MakeColorRef(255, 255, 102));
    SetTextForeColor(g_black);
    SetTextBackColor(pf::MakeColorRef(255, 255, 102));
    for (const PlaceName& place : g_placeNamesRead.names) {
      // A reference that is not six digits names no place: its name is skipped.
      int h = 0, v = 0;
      if (place.name[0] == '0' || !GridReferenceToMapPoint(place.reference.c_str(), &h, &v)) {
        continue;
      }
      ShortRect box = {std::int16_t(v - 15), std::int16_t(h), std::int16_t(v),
                       std::int16_t(h + 5 + StringWidth(place.name.c_str()))};
      FillRectColor(box, pf::MakeColorRef(255, 255, 102));
      DrawTextBox(place.name.c_str(), box, 0);
    }
    SetPortFont(font, size, style);
    dc.textColor = text;
    dc.backColor = back;
    g_mapSurface->foreColor = fore;
    g_mapSurface->backColor = portBack;
    SetCurrentPort(saved);
    if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
  }
  return 0;
}
