/*
 * Finds a map's grid file, checks its header and its picture, and puts the map in place of the
 * current one. LoadTerrainMapFrom does its checks on local copies and commits the globals only
 * after the last step that can fail. It leaves the file open at the cells and the new grid zeroed;
 * ReadTerrainCells then fills the grid and lays the scenario's changes, wrecks and smoke over it.
 * The functions share g_mapFile, the open grid file, and g_mapRefusal, the text of a refusal.
 */
#include "gamedata/terrain_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamedata/combat_presenter.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "platform/files.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

int g_mapNumber = 0;
int g_mapFormat = MAP_FORMAT_DAT;
// Kept open from the header to the cells, because ReadTerrainGrid goes on from the file position
// the header check left.
pf::FileHandle g_mapFile = nullptr;
int g_utmOriginEasting = 0;
int g_utmOriginNorthing = 0;
int g_mapVersion = 0;
int g_mapLargerThanScreen = 0;
FileSpec g_mapFileSpec;
FileSpec g_mapPictureSpec;
std::string g_mapRefusal;

int MapLargerThanScreen(const ShortRect& mapRect, const pf::Rect& workArea) {
  // One side too long is enough; a map exactly as large as the work area still fits.
  return workArea.Width() < mapRect.right - mapRect.left ||
         workArea.Height() < mapRect.bottom - mapRect.top;
}

// Takes a checked header into the map globals and cannot refuse it. The grid is not resized here,
// so a grid of the new size has to be put in place before cells are indexed with the new columns
// and rows.
void CommitMapHeader(const MapFileHeader& h, const pf::Rect& workArea) {
  g_mapFormat = h.format;
  g_mapNumber = h.mapId;
  g_mapColumns = h.columns;
  g_mapRows = h.rows;
  g_mapRect = h.mapRect;
  g_mapInnerRect = h.mapRect;
  GrowRect(&g_mapInnerRect, -MAP_INNER_MARGIN, -MAP_INNER_MARGIN);
  g_utmOriginEasting = h.utmEasting;
  g_utmOriginNorthing = h.utmNorthing;
  g_mapVersion = h.mapVersion;
  if (h.format == MAP_FORMAT_T3) {
    // The older format brings its own scale, taken at once.
    SetMapScale(h.metersPerUnit, h.cellSize);
  }
  g_mapLargerThanScreen = MapLargerThanScreen(h.mapRect, workArea);
  g_mapRefusal.clear();
}

namespace {

constexpr const char* kPictureRefusal = "Unable to load map bmp file.";

// The start of a grid file: the longest header, a name of any reasonable length and its NUL.
constexpr size_t kHeaderReadSize = 2 * MAP_DAT_HEADER_WORDS + 65536;

// Reads and checks the header of an open grid file into `header` and leaves the file at the
// cells; nothing else changes. 0 ok, 1 refused with the reason in *why.
int ReadStagedHeader(pf::FileHandle file, int format, MapFileHeader* header, std::string* why) {
  *why = "The map file cannot be read.";
  // A null handle gives size -1 and is refused with the reason already set above.
  const int64_t size = file ? pf::FileSize(file) : -1;
  if (size < 0 || !pf::SeekFile(file, 0)) return 1;
  // A file shorter than the header limit is read whole, so a small map is not taken for a failed
  // read.
  std::vector<uint8_t> start(size_t(std::min<int64_t>(size, kHeaderReadSize)));
  if (pf::ReadFile(file, start.data(), start.size()) != long(start.size())) return 1;
  MapFileHeader h;
  // A T3 header carries its own scale, while a DAT header is parsed with the scale now in force.
  // The full file size goes along because `start` may hold only the beginning of the file.
  int refused = format == MAP_FORMAT_T3
                    ? ParseT3MapHeader(start, &h, why, size)
                    : ParseDatMapHeader(start, g_metersPerUnit, g_cellSize, &h, why, size);
  if (refused) return 1;
  // The bulk read above went past the header, so the file must be moved back to the first cell.
  if (!pf::SeekFile(file, int64_t(h.cellsOffset))) {
    *why = "The map file cannot be read.";
    return 1;
  }
  *header = h;
  return 0;
}

int ReadMapHeader(pf::FileHandle file, int format, const pf::Rect& workArea) {
  MapFileHeader header;
  std::string why;
  // On refusal the handle stays open and remains the caller's; the current map and its file are
  // untouched.
  if (ReadStagedHeader(file, format, &header, &why)) {
    g_mapRefusal = why;
    return 1;
  }
  // Reading the header again from the current map file must not close the handle that is about to
  // be kept.
  if (g_mapFile != file) CloseMapFile();
  CommitMapHeader(header, workArea);
  g_mapFile = file;
  return 0;
}

}  // namespace

int ReadDatMapHeader(pf::FileHandle file, const pf::Rect& workArea) {
  return ReadMapHeader(file, MAP_FORMAT_DAT, workArea);
}

int ReadT3MapHeader(pf::FileHandle file, const pf::Rect& workArea) {
  return ReadMapHeader(file, MAP_FORMAT_T3, workArea);
}

// Fills the existing grid from the file's current position, so it works once after a header has
// been read; the header must be read again before a second pass. On success the file stays open,
// on failure it is closed and g_mapFile becomes null.
int ReadTerrainGrid() {
  if (g_terrainGrid == nullptr || g_mapFile == nullptr) {
    g_mapRefusal = "There is no map file to read the terrain from.";
    return 1;
  }
  // Two bytes per cell, without the grid's spare row and column: 300 x 200 cells take 120000
  // bytes.
  std::vector<uint8_t> bytes(2 * size_t(g_mapColumns) * size_t(g_mapRows));
  long got = pf::ReadFile(g_mapFile, bytes.data(), bytes.size());
  std::string why;
  if (got < 0) {
    why = "The map file cannot be read.";
  } else if (DecodeTerrainCells(std::span(bytes).first(size_t(got)), g_mapColumns, g_mapRows,
                                g_terrainGrid, &why) == 0) {
    ++g_smokeCellsEpoch;  // sight lines kept on the old cells no longer hold
    return 0;
  }
  CloseMapFile();
  g_mapRefusal = why;
  return 1;
}

// The order matters: the file's cells come first because they overwrite the grid, then the
// scenario's changes, and last the smoke bits, which exist only at run time. If the cells cannot
// be read, nothing is laid over them.
int ReadTerrainCells() {
  if (ReadTerrainGrid() != 0) return 1;
  ApplyTerrainChanges(ScenarioTerrainChanges());
  for (const WreckMarker* w = g_wrecks; w; w = w->next) {
    g_combatPresenter->DrawWreckMarker(w->wreckKind, w->point);
  }
  for (const SmokeCloud* c = g_smokeClouds; c; c = c->next) MarkSmokeCells(*c);
  return 0;
}

void CloseMapFile() {
  if (g_mapFile) pf::CloseGameFile(g_mapFile);
  // The null makes a second call harmless.
  g_mapFile = nullptr;
}

std::vector<TerrainChange> ScenarioTerrainChanges() {
  std::vector<TerrainChange> changes;
  const int count = CountResources(g_scenarioModule, "TCHG");
  // Resources are counted from 1. Their order is kept because a later change overrides an earlier
  // one; a resource that is absent or too short is skipped.
  for (int i = 1; i <= count; ++i) {
    int id = 0;
    ResourceData data = GetIndResource(g_scenarioModule, "TCHG", i, &id);
    TerrainChange change;
    if (data && DecodeTerrainChange({data.data, data.size}, &change)) changes.push_back(change);
  }
  return changes;
}

// Lists the folders in order of preference, the first match winning later. Names are simply
// joined, so each folder passed in must end with its separator; an empty one is left out rather
// than becoming a relative path.
std::vector<std::string> MapLookupFolders(int gameSource, std::string_view savedGameFolder,
                                          std::string_view scenarioFolder,
                                          std::string_view programFolder) {
  std::vector<std::string> folders;
  auto add = [&](std::string_view folder, std::string_view below) {
    if (!folder.empty()) folders.push_back(std::string(folder) + std::string(below));
  };
  if (gameSource == 2) add(savedGameFolder, "");
  add(scenarioFolder, "");
  add(programFolder, "_Battles\\");
  add(programFolder, "Maps\\");
  add(programFolder, "");
  return folders;
}

std::vector<std::string> MapSearchFolders(const std::vector<std::string>& folders,
                                          std::string_view fileName) {
  std::vector<std::string> out;
  // Each folder is followed by a subfolder named after the first seven characters of the file
  // name: for "abcdefgh.dat", "Maps\" is followed by "Maps\abcdefg\". A shorter name is used
  // whole.
  const std::string sub = std::string(fileName.substr(0, 7)) + "\\";
  for (const std::string& folder : folders) {
    out.push_back(folder);
    out.push_back(folder + sub);
  }
  return out;
}

bool FindMapFile(const std::vector<std::string>& folders, std::string_view fileName,
                 std::string* path, const std::function<bool(const std::string&)>& exists) {
  for (const std::string& folder : MapSearchFolders(folders, fileName)) {
    std::string candidate = folder + std::string(fileName);
    // A given `exists` replaces the disk test. When no folder matches, *path keeps its old value.
    if (exists ? exists(candidate) : pf::FileExists(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

int MakeFileSpec(int volume, std::string_view folder, std::string_view name, FileSpec* out) {
  // A text as long as its field is refused, which leaves at least one byte after the copied
  // characters.
  if (folder.size() >= size_t(kFileSpecFieldSize) || name.size() >= size_t(kFileSpecFieldSize) ||
      folder.size() + name.size() > size_t(kMaxPathLength))
    return -43;
  FileSpec spec;
  spec.volume = volume;
  folder.copy(spec.folder, folder.size());
  name.copy(spec.name, name.size());
  *out = spec;
  // *out is already filled here, even when the file does not exist; only texts that are too long
  // leave it untouched. Both cases return the same code.
  return pf::FileExists(std::string(folder) + std::string(name)) ? 0 : -43;
}

int OpenMapFileSpec(std::string_view folder, const char* subFolder, std::string_view fileName,
                    pf::FileHandle* handle) {
  *handle = nullptr;
  // The handle was set to null first, so it is null on return if the spec cannot be made.
  FileSpec spec;
  std::string where(folder);
  if (subFolder) where += subFolder;
  int result = MakeFileSpec(0, where, fileName, &spec);
  if (result != 0) return result;
  return OpenFileSpec(spec, pf::kFileRead, handle);
}

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds only A to Z, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The grid file the user points at when it was not found: asked again until the file has the
// wanted name and opens. False when the user gives up.
bool AskWhereMapIs(const std::string& wanted, FileSpec* spec, pf::FileHandle* file) {
  for (;;) {
    FileSpec chosen;
    if (!g_combatHost->ChooseFileToOpen(FileRequest::kWhereIsMap, wanted.c_str(), &chosen)) {
      return false;
    }
    if (!SameNameIgnoringCase(chosen.name, wanted)) {
      std::string looking = "Am looking for file " + wanted + ".";
      std::string selected = std::string("You selected the file ") + chosen.name + ".";
      g_combatPresenter->ShowMessageWindow(1, 0, 0, 13071, "Incorrect file selection.",
                                           looking.c_str(), selected.c_str());
      continue;
    }
    // A file with the right name that does not open brings the chooser up again; only cancelling
    // ends the loop without a file.
    if (OpenFileSpec(chosen, pf::kFileRead, file) == 0) {
      *spec = chosen;
      return true;
    }
  }
}

}  // namespace

// Returns 0 when the map is in place, 3 when no map was chosen, 2 when the grid file cannot be
// named, found or opened, 1 when the header, picture or memory fails, MAP_NOT_ACCEPTED when
// `accept` declines, and MakeFileSpec's code when the picture is absent. Until the commit at the
// end `file` belongs to this function, so each refusal after opening must close it.
int LoadTerrainMapFrom(int mapNumber, int format, const std::vector<std::string>& folders,
                       const pf::Rect& workArea, const MapAcceptance& accept) {
  FileSpec gridSpec;
  pf::FileHandle file = nullptr;
  if (mapNumber == 0) {
    // No number given: the user picks a grid file, and its name says its format.
    if (!g_combatHost->ChooseFileToOpen(FileRequest::kTerrainMap, "", &gridSpec)) {
      g_mapRefusal = "No map was chosen.";
      return 3;
    }
    format = MapFormatOfFileName(gridSpec.name);
    if (OpenFileSpec(gridSpec, pf::kFileRead, &file) != 0) {
      g_mapRefusal = std::string("The map file ") + gridSpec.name + " cannot be opened.";
      return 2;
    }
  } else {
    std::string name = MapFileName(mapNumber, format);
    if (name.empty()) {
      g_mapRefusal = "The map number " + std::to_string(mapNumber) + " is not 1 to 999.";
      return 2;
    }
    std::string path;
    std::string unreadable;
    bool opened = false;
    for (const std::string& folder : MapSearchFolders(folders, name)) {
      const std::string candidate = folder + name;
      // A path that is absent is passed over silently; one that exists but cannot be used gives a
      // reason to report.
      if (!pf::PathExists(candidate)) continue;
      std::string why;
      if (!pf::FileExists(candidate)) {
        why = "it is not a regular file";
      } else if (FileSpec spec; MakeFileSpec(0, folder, name, &spec) == 0 &&
                 OpenFileSpec(spec, pf::kFileRead, &file, &why) == 0) {
        path = candidate;
        opened = true;
        break;
      }
      // The first reason is kept and the search goes on, since a later folder may hold a readable
      // copy.
      if (unreadable.empty()) unreadable = why;
    }
    if (opened) {
      // The path is folder + name, so cutting off the name's length gives back the folder that
      // matched, subfolder included.
      MakeFileSpec(0, path.substr(0, path.size() - name.size()), name, &gridSpec);
    } else {
      // A grid file that is there but cannot be read is named as such before the user is asked
      // for another copy, not taken for a missing one.
      const std::string cannotRead = "The map file " + name + " cannot be read: " + unreadable + ".";
      if (!unreadable.empty()) {
        g_combatPresenter->ShowMessageWindow(1, 0, 0, 13071, cannotRead.c_str(), "",
                                             "Show where a readable copy is, or cancel.");
      }
      // The spec now names the folder the user chose, so the picture is looked for there too.
      if (!AskWhereMapIs(name, &gridSpec, &file)) {
        g_mapRefusal = unreadable.empty() ? "The map file " + name + " was not found." : cannotRead;
        return 2;
      }
    }
  }
  // The picture must lie beside the grid file; it is not looked for elsewhere.
  FileSpec pictureSpec;
  const std::string pictureName = MapSideFileName(gridSpec.name, "bmp");
  int result = MakeFileSpec(0, gridSpec.folder, pictureName, &pictureSpec);
  if (result != 0) {
    pf::CloseGameFile(file);
    const std::string folder(gridSpec.folder, strnlen(gridSpec.folder, sizeof gridSpec.folder));
    g_mapRefusal = std::string(kPictureRefusal) + " " + pf::HostPath(folder + pictureName) +
                   " was not found beside the map file.";
    return result;
  }
  // Read into staging first: nothing of the current map changes unless the new one is whole.
  MapFileHeader header;
  std::string why;
  if (ReadStagedHeader(file, format, &header, &why)) {
    pf::CloseGameFile(file);
    g_mapRefusal = why;
    return 1;
  }
  // The caller judges the parsed header before anything is replaced; an empty `accept` takes every
  // map. Declining writes nothing to g_mapRefusal.
  if (accept && !accept(header)) {
    pf::CloseGameFile(file);
    return MAP_NOT_ACCEPTED;
  }
  // The picture must decode, and the new grid and surface must exist, before the running map is
  // given up: a map refused here leaves the game's map as it was.
  if (!g_combatPresenter->CheckMapPicture(pictureSpec, &why)) {
    pf::CloseGameFile(file);
    // The picture reader's reason names the file.
    g_mapRefusal = std::string(kPictureRefusal) + (why.empty() ? "" : " " + why);
    return 1;
  }
  if (g_combatPresenter->MakeMapSurface(header.mapRect) != 0) {
    pf::CloseGameFile(file);
    g_mapRefusal = "There is not enough memory for the map picture.";
    return 1;
  }
  std::vector<TerrainCell> grid;
  if (MakeTerrainGrid(header.columns, header.rows, &grid) != 0) {
    // The surface was made a step earlier and is not yet in use, so it has to be dropped along
    // with the file.
    g_combatPresenter->DropMadeMapSurface();
    pf::CloseGameFile(file);
    g_mapRefusal = "There is not enough memory for the terrain grid.";
    return 1;
  }
  // Nothing from here on reports a failure. The old file is closed before its handle is
  // overwritten, and the size, grid and surface change together so that they describe the same
  // map.
  CloseMapFile();
  CommitMapHeader(header, workArea);
  g_mapFile = file;
  g_mapFileSpec = gridSpec;
  g_mapPictureSpec = pictureSpec;
  AdoptTerrainGrid(&grid);
  g_combatPresenter->AdoptMadeMapSurface();
  return 0;
}

int LoadTerrainMap(const std::vector<std::string>& folders, const pf::Rect& workArea) {
  return LoadTerrainMapFrom(g_mapNumber, g_mapFormat, folders, workArea);
}
