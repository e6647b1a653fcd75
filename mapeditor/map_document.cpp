/*
 * Creates, opens and saves a map made of a ".dat" grid file and a ".bmp" picture beside it, and
 * edits its version, UTM origin and number. Opening goes through name check, file, header, grid
 * allocation, cells and display in that order, because the header's columns and rows size the grid
 * and g_mapToolFile stays open between the steps. The steps share the header, grid and file specs
 * as globals and report success as 0. Saving encodes header and cells into a temporary file and
 * swaps it in, while s_mapFiles settles the target and the backup.
 */
#include "mapeditor/map_document.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "platform/ui/blit.h"
#include "platform/ui/bmp.h"
#include "platform/ui/window.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

MapFileHeader g_mapHeader;
// EditMapIdDialog changes the number in g_mapHeader but not this one; the difference is what makes
// MapToolSaveMap write to another map's file.
std::int16_t g_fileMapId = 0;
// Follows the file last picked or saved, so after a save under another ID it differs from
// s_mapFiles.own.
FileSpec g_datFileSpec;
FileSpec g_artFileSpec;
pf::FileHandle g_mapToolFile = nullptr;
MapToolGrid g_mapToolGrid;
ShortRect g_mapInsetRect;
// When set, it is called in place of the file dialog: it gets the kind and returns a full path, or
// an empty string for no choice.
std::function<std::string(int kind)> g_mapToolOpenDialogSeam;

namespace {

// The grid files of the map on show. `own` is the one it was opened from or created as: a save
// under g_fileMapId goes back there, whatever file a save under another ID wrote in between.
// `othersWritten` are the other maps' grid files that saves under their IDs wrote: the first such
// save kept the file it replaced as its "_old" backup, which holds that map's own terrain.
struct MapFiles {
  FileSpec own;
  std::vector<FileSpec> othersWritten;
};
// Replaced as a whole when a map is opened or created, so the list of files already written starts
// empty for each map.
MapFiles s_mapFiles;

void Alert(const char* text) {
  MapToolAlert(0, 0, MAP_SOUND_REFUSAL, 0, 0, text);
}

// A map picture that cannot be read or decoded: the reason names the file.
void PictureAlert(const std::string& reason) {
  Alert(("The map picture cannot be used. " + reason).c_str());
}

// Compares exactly n characters and does not stop at a terminator, so callers check the lengths
// first.
bool SameLetters(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The number formed by characters 3..5 of a map file name, or 0 when they are not digits.
int IdOfName(const char* name) {
  // Index 5 must exist. The result 0 can stand for "no ID" because valid IDs start at 100.
  if (std::strlen(name) < 6) return 0;
  int id = 0;
  for (int i = 3; i < 6; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    id = id * 10 + (name[i] - '0');
  }
  return id;
}

// The name with characters 8..10 replaced by the extension ("Map101c.dat" <-> "Map101c.bmp").
std::string SideName(const char* name, const char* extension) {
  std::string s(name);
  // Cutting at 8 keeps the dot, so the extension is passed without one: "Map101c.dat" becomes
  // "Map101c." and then "Map101c.bmp".
  if (s.size() > 8) s.resize(8);
  return s + extension;
}

// The map ID of a name of the form "Map" + 3 digits + "c." + the extension (letter case
// ignored), or 0 when the name has another form: "Map1000c.dat" is no name of map 100.
int IdOfShapedName(const char* name, const char* extension) {
  const std::string tail = std::string("c.") + extension;
  // The length is tested first, so the comparison from character 6 stays inside the name. With
  // "dat" the tail "c.dat" has 5 characters and the name must have 11.
  const bool shaped = std::strlen(name) == 6 + tail.size() && SameLetters(name, "Map", 3) &&
                      SameLetters(name + 6, tail.c_str(), tail.size());
  return shaped ? IdOfName(name) : 0;
}

void SplitPath(const std::string& path, FileSpec* spec) {
  *spec = FileSpec{};
  const std::size_t cut = path.find_last_of("\\/");
  // The folder keeps its trailing separator, because MapFilePath joins folder and name without
  // adding one.
  const std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  MakeMapFileSpec(folder.c_str(), name.c_str(), spec);
}

// Reads the number in an item's text (0 for none).
int ItemNumber(PortRecord* dialog, std::int32_t id) {
  DialogItem* item = FindDialogItem(dialog, id);
  if (!item) return 0;
  std::int32_t n = 0;
  TextToNumber(item->text, &n);
  return n;
}

// One number of a value dialog: the item that shows it, its inclusive range, the alert for a value
// outside it, and the value itself, which is the starting text before the dialog and the result
// after OK.
struct ValueField {
  std::int32_t id;
  int low, high;
  const char* alert;
  int value;
  bool editable;
};

constexpr const char* kIdAlert = "Map ID number error. Limits are 100 through 999.";
constexpr const char* kWidthAlert =
    "Map width error.  Limits are 450 to 3100. Change width of map art file.";
constexpr const char* kHeightAlert =
    "Map height error. Limits are 220 to 3100. Change height of map art file.";
constexpr const char* kVersionAlert = "Map version error. Limits are 100 through 999.";
constexpr const char* kEastingAlert = "UTM Easting error. Limits are 0 through 99.";
constexpr const char* kNorthingAlert = "UTM Northing error. Limits are 0 through 99.";

// Adds a value line: the value at x 10 (an edit field 30 x 15 when editable) and its prompt.
void AddValueLine(PortRecord* dialog, int y, const ValueField& f, const char* prompt,
                  int promptRight) {
  char number[32];
  std::snprintf(number, sizeof number, "%d", f.value);
  ShortRect r;
  if (f.editable) {
    MakeRect(&r, 10, y, 40, y + 15);
    DialogItem* item =
        MapToolAddDialogItem(dialog, 1, &r, number, 0, 0, 1, kMtBlack, ITEM_EDIT_TEXT, f.id, 0, 10);
    if (item) item->numericOnly = 1;
  } else {
    MakeRect(&r, 10, y, 45, y + 20);
    MapToolAddDialogItem(dialog, 1, &r, number, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, f.id, 1,
                         10);
  }
  MakeRect(&r, 45, y, promptRight, y + 20);
  MapToolAddDialogItem(dialog, 1, &r, prompt, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
}

// Runs a value dialog until OK with every value in range (1: the values in fields) or Cancel.
// 0 accepted, 1 cancelled.
int RunValueDialog(PortRecord* dialog, std::vector<ValueField>& fields) {
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    MapToolDialogEventStep(dialog, &index, &id, nullptr);
    if (index <= 0) continue;
    if (id == 2) return 1;
    if (id != 1) continue;
    const ValueField* bad = nullptr;
    // The loop goes on past the first bad field so that each editable value is read, yet the alert
    // and the focus go to the first one in order.
    for (ValueField& f : fields) {
      // Item 101 is the fixed map ID line, read back from its text. Other fixed values stay as
      // passed in, so a picture of the wrong width or height brings the alert at each OK and the
      // dialog can only be cancelled.
      if (f.editable || f.id == 101) f.value = ItemNumber(dialog, f.id);
      if (!bad && (f.value < f.low || f.value > f.high)) bad = &f;
    }
    if (!bad) return 0;
    Alert(bad->alert);
    MapToolGreyMenuTitles();
    if (bad->editable) FocusDialogItem(dialog, bad->id, 0);
    MapToolDrawDialog(dialog, 0);
  }
}

// The menu titles are greyed before the dialog is made, so a caller must run MapToolUpdateMenus
// even when this returns null.
PortRecord* NewValueDialog(int width, int height, ShortRect ok, ShortRect cancel) {
  MapToolGreyMenuTitles();
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (!dialog) return nullptr;
  dialog->defaultItem = MapToolAddOkButton(dialog, ok.left, ok.top, ok.right, ok.bottom);
  MapToolAddCancelButton(dialog, cancel.left, cancel.top, cancel.right, cancel.bottom);
  return dialog;
}

// The saved port must be the one that was current before the dialog was made; restoring it keeps
// the disposed dialog from staying the current port.
void CloseValueDialog(PortRecord* dialog, PortRecord* saved) {
  MapToolDisposeDialog(dialog);
  SetCurrentPort(saved);
  MapToolPaintMap();
}

ShortRect R(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

void SetTitle(const std::string& title) {
  if (g_mainWindow) SetPortTitle(g_mainWindow, title.c_str());
}

// The memory alert ends the operation whichever button is pressed; Quit also asks to quit.
void MemoryAlert() {
  // Result 1 is the first button, Quit.
  if (MapToolTwoButtonAlert("Memory Allocation Error!", "Quit", "Continue") == 1)
    MapToolRequestQuit();
}

// Writes the bytes to a new file beside the target and puts it in place. With `backup`, a file
// already there is kept as its "_old" backup (replacing an older one), whichever map it belongs
// to; without, it is replaced and its backup left as it is. False with the system's reason on a
// failure, and the grid file is then as it was.
bool WriteMapFile(const std::string& target, const std::vector<std::uint8_t>& bytes, bool backup,
                  std::string* why) {
  // A failure that left errno at 0 is reported as an input/output error, so the alert does not
  // give the text for success as its reason.
  const auto failed = [why](int error) {
    *why = std::strerror(error != 0 ? error : EIO);
    return false;
  };
  // The full contents go to this file first; the target itself is touched by renames alone, so a
  // full disk cannot leave it half written.
  const std::string temporary = target + ".new";
  std::string openError;
  pf::FileHandle file =
      pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate, &openError);
  if (!file) {
    *why = openError;
    return false;
  }
  // Cleared so that a short write which sets no error does not report one left over from an
  // earlier call.
  errno = 0;
  bool written =
      pf::WriteFile(file, bytes.data(), bytes.size()) == long(bytes.size()) && pf::FlushFile(file);
  int error = errno;
  // The close comes first in the condition, so it runs whether or not the write worked. Its error
  // is taken only after a good write, which keeps the earlier and more telling reason.
  if (!pf::CloseGameFile(file) && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    pf::DeleteGameFile(temporary);
    return failed(error);
  }
  const std::string old = target + "_old";
  const bool backedUp = backup && pf::FileExists(target);
  // From here until the next rename no file stands under the target name, which is why a failure
  // below has to move the backup back.
  if (backedUp && !pf::RenameGameFile(target, old)) {
    error = errno;
    pf::DeleteGameFile(temporary);
    return failed(error);
  }
  // Without a backup the old target is still in place, and this rename has to replace it.
  if (!pf::RenameGameFile(temporary, target)) {
    error = errno;
    if (backedUp) pf::RenameGameFile(old, target);
    pf::DeleteGameFile(temporary);
    return failed(error);
  }
  return true;
}

// Compares the joined paths as text without regard to letter case; folders are not resolved first.
bool SameFile(const FileSpec& a, const FileSpec& b) {
  const std::string pa = MapFilePath(a), pb = MapFilePath(b);
  return pa.size() == pb.size() && SameLetters(pa.c_str(), pb.c_str(), pa.size());
}

// Whether a save to the target keeps what stands there as its backup. The map's own file keeps
// one generation, each save backing up the last; another map's file is backed up only by the
// first save of this run over it, so that a later one never rolls that map's terrain away.
bool BackUpBeforeSaving(const FileSpec& target) {
  if (SameFile(target, s_mapFiles.own)) return true;
  return std::none_of(s_mapFiles.othersWritten.begin(), s_mapFiles.othersWritten.end(),
                      [&](const FileSpec& written) { return SameFile(target, written); });
}

void NoteFileSaved(const FileSpec& target) {
  // For another map's file, a true answer means it is not in the list yet, so no file is listed
  // twice. This must run after the write: listed earlier, the target would lose its first backup.
  if (BackUpBeforeSaving(target) && !SameFile(target, s_mapFiles.own))
    s_mapFiles.othersWritten.push_back(target);
}

// The question before a save to the target: a map saved for the first time replaces nothing;
// a file other than the map's own is named, as it belongs to the map of that number.
std::string SaveQuestion(const FileSpec& target) {
  if (!pf::FileExists(MapFilePath(target)))
    return std::string("Do you want to save the map data as the new file ") + target.name + "?";
  const std::string ask = "Do you really want to permanently change the map data file?  ";
  if (SameFile(target, s_mapFiles.own)) return ask + "This will replace the old '.dat'. file.";
  return ask + "This will replace " + target.name + ", the '.dat' file of map " +
         std::to_string(IdOfName(target.name)) + ".";
}

// The grid is held by columns but the file by rows, so the cells are reordered here. With 45
// columns, the cell in column 3 of row 2 lands at 2 * 45 + 3 = 93. A cell that has no memory
// becomes 0, which keeps the count at columns times rows.
std::vector<TerrainCell> CellsRowByRow() {
  std::vector<TerrainCell> cells;
  cells.reserve(std::size_t(std::max<int>(g_mapHeader.columns, 0)) *
                std::size_t(std::max<int>(g_mapHeader.rows, 0)));
  for (int r = 0; r < g_mapHeader.rows; ++r)
    for (int c = 0; c < g_mapHeader.columns; ++c) {
      const TerrainCell* cell = MapToolCell(c, r);
      cells.push_back(cell ? *cell : 0);
    }
  return cells;
}

}  // namespace

// Returns null off the grid and for a column not allocated. The row is checked against the header
// alone, so g_mapHeader.rows must be the number the columns were allocated with. The pointer is
// valid until MapToolFreeGrid runs.
TerrainCell* MapToolCell(int column, int row) {
  if (column < 0 || row < 0 || column >= g_mapHeader.columns || row >= g_mapHeader.rows ||
      column >= MAX_MAP_CELLS)
    return nullptr;
  TerrainCell* cells = g_mapToolGrid.columns[column];
  return cells ? &cells[row] : nullptr;
}

void MapToolVersionText(char* out) {
  // The caller's buffer must hold 16 characters; a longer text is cut.
  std::snprintf(out, 16, "v%d%s", MAP_TOOL_VERSION, MAP_TOOL_BUILD_CODE);
}

std::string MapToolWindowTitle() {
  char version[16];
  MapToolVersionText(version);
  return std::string(MAP_TOOL_TITLE) + " " + version + " - " + g_datFileSpec.name;
}

int MakeMapFileSpec(const char* folder, const char* name, FileSpec* out) {
  *out = FileSpec{};
  // A folder or name longer than its field is cut without notice, and the result is 0 all the
  // same.
  std::snprintf(out->folder, sizeof out->folder, "%s", folder);
  std::snprintf(out->name, sizeof out->name, "%s", name);
  return 0;
}

std::string MapFilePath(const FileSpec& spec) {
  return std::string(spec.folder) + spec.name;
}

int MapFileDelete(const FileSpec& spec) {
  return pf::DeleteGameFile(MapFilePath(spec)) ? 0 : 2;
}

int MapFileRename(const FileSpec& spec, const char* newName) {
  // The new name is a bare file name: the file stays in its folder.
  return pf::RenameGameFile(MapFilePath(spec), std::string(spec.folder) + newName) ? 0 : 2;
}

int MapFileClose(pf::FileHandle file) {
  return pf::CloseGameFile(file) ? 0 : 6;
}

void MapToolChooseFile(int kind, int* chosen, FileSpec* spec) {
  *chosen = 0;
  *spec = FileSpec{};
  std::string path;
  if (g_mapToolOpenDialogSeam) {
    // This path shows no dialog and leaves the menus' state alone.
    path = g_mapToolOpenDialogSeam(kind);
  } else {
    const bool picture = kind == MAP_FILE_KIND_PICTURE;
    char title[kMaxTextLength + 1] = "Select a map...";
    if (picture) {
      std::snprintf(title, sizeof title, "%s", "Select a bmp file...");
      LoadTextAt(title, 4197, 0);
    }
    const std::vector<FileFilter> filter = {picture ? FileFilter{"Map bmp file (*.bmp)", "*.bmp"}
                                                    : FileFilter{"Map dat file (*.dat)", "*.dat"}};
    // The menus stay closed while the dialog is up: none of their commands may run under it.
    MapToolGreyAllMenus();
    RedrawMenuBar();
    char name[kFileSpecFieldSize] = {};
    // The chosen file's folder becomes the current folder.
    if (ChooseOpenFile(g_mainWindow, title, filter, 1, name, nullptr, 1) == 1) path = name;
    MapToolUpdateMenus();
  }
  RedrawMenuBar();
  // With no choice made, the caller gets chosen 0 and an empty spec.
  if (path.empty()) return;
  SplitPath(path, spec);
  *chosen = 1;
}

int MapToolPickArtFile() {
  int chosen = 0;
  FileSpec spec;
  MapToolChooseFile(MAP_FILE_KIND_PICTURE, &chosen, &spec);
  if (!chosen) return 1;
  g_artFileSpec = spec;
  // The grid file's name is derived before the picture's name has been checked;
  // MapToolCheckArtName must follow before either is used.
  MakeMapFileSpec(spec.folder, SideName(spec.name, "dat").c_str(), &g_datFileSpec);
  return 0;
}

int MapToolCheckArtName(int* mapId) {
  const int id = IdOfShapedName(g_artFileSpec.name, "bmp");
  // A name of the wrong shape gives 0 and "Map099c.bmp" gives 99, so one range test refuses both.
  if (id < 100 || id > 999) {
    FileNameErrorDialog(2);
    return 1;
  }
  *mapId = id;
  return 0;
}

int MapToolPickMapFile(int* chosen, char* name) {
  FileSpec spec;
  MapToolChooseFile(MAP_FILE_KIND_DAT, chosen, &spec);
  if (!*chosen) return 1;
  // Set before the name is checked, because FileNameErrorDialog takes the name it shows from here.
  // After a badly formed name chosen stays 1, so callers go by the return value.
  g_datFileSpec = spec;
  std::snprintf(name, kFileSpecFieldSize, "%s", spec.name);
  const int id = IdOfShapedName(spec.name, "dat");
  if (id < 100 || id > 999) {
    FileNameErrorDialog(1);
    return 1;
  }
  return 0;
}

int MapToolOpenMapFile() {
  g_mapToolFile =
      pf::OpenGameFile(MapFilePath(g_datFileSpec), pf::kFileRead, pf::FileCreation::kExisting);
  // The map's own file changes only once the new one is open; a failed open leaves the old backup
  // record in force.
  if (g_mapToolFile) s_mapFiles = MapFiles{g_datFileSpec, {}};
  return g_mapToolFile ? 0 : 1;
}

void FileNameErrorDialog(int kind) {
  const bool picture = kind == 2;
  const int width = 400, height = 190;
  PortRecord* saved = g_currentPort;
  MapToolGreyMenuTitles();
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (!dialog) {
    MapToolUpdateMenus();
    return;
  }
  dialog->defaultItem = MapToolAddOkButton(dialog, 340, 160, 390, 180);
  // Kept in a variable of its own because the table below holds a pointer into its text.
  const std::string first = std::string(picture ? g_artFileSpec.name : g_datFileSpec.name) + " ?";
  const char* lines[5] = {
      first.c_str(),
      picture ? "There seems to be an error in the file name of the file containing the "
                "background art for this map."
              : "There seems to be an error in the file name of the file containing the terrain "
                "data for this map.",
      picture ? "The file name for the background art for a Type 2 map must use this convention: "
                "'Map' + 3 digit number + 'c.bmp'."
              : "The file name for the terrain data for a Type 2 map must use this convention: "
                "'Map' + 3 digit number + 'c.dat'.",
      "The 3 digit number must be in the range from 100 to 999.",
      picture ? "Example:  Map101c.bmp" : "Example:  Map101c.dat"};
  const int tops[5] = {10, 30, 60, 100, 125};
  const int bottoms[5] = {30, 60, 100, 125, 150};
  for (int i = 0; i < 5; ++i) {
    ShortRect r = R(10, tops[i], 390, bottoms[i]);
    MapToolAddDialogItem(dialog, 1, &r, lines[i], 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1,
                         10);
  }
  PlayResourceSound(MAP_SOUND_REFUSAL);
  MapToolShowDialog(dialog, 1);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    MapToolDialogEventStep(dialog, &index, &id, nullptr);
    // Only the OK item ends the loop.
    if (index > 0 && id == 1) break;
  }
  MapToolUpdateMenus();
  CloseValueDialog(dialog, saved);
}

int NewMapDialog(int mapId) {
  pf::BmpImage image;
  std::string error;
  // The picture is decoded here just for its width and height, which fix the grid's size;
  // MapToolShowMap loads it again for display.
  if (!pf::LoadBmpFile(pf::HostPath(MapFilePath(g_artFileSpec)), &image, &error)) {
    PictureAlert(error);
    return 1;
  }
  const int width = image.surface.width, height = image.surface.height;
  // Frees the pixels before the dialog waits for the user.
  image = pf::BmpImage{};
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewValueDialog(460, 190, R(400, 160, 450, 180), R(330, 160, 390, 180));
  if (!dialog) {
    MapToolUpdateMenus();
    return 1;
  }
  const std::string names = std::string(g_datFileSpec.name) + " and " + g_artFileSpec.name;
  ShortRect r = R(10, 10, 450, 30);
  MapToolAddDialogItem(dialog, 1, &r, names.c_str(), 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0,
                       1, 10);
  // The order matters twice: the prompts below match by index, and the header takes entries 0, 3,
  // 4 and 5 after OK.
  std::vector<ValueField> fields = {
      {101, 100, 999, kIdAlert, mapId, false},
      {102, MIN_MAP_WIDTH, MAX_MAP_PIXELS, kWidthAlert, width, false},
      {103, MIN_MAP_HEIGHT, MAX_MAP_PIXELS, kHeightAlert, height, false},
      {105, 100, 999, kVersionAlert, 100, true},
      {106, 0, 99, kEastingAlert, 0, true},
      {107, 0, 99, kNorthingAlert, 0, true},
  };
  const char* prompts[6] = {": Map ID number (100 to 999)",
                            ": Width of map in pixels (450 to 3100)",
                            ": Height of map in pixels (220 to 3100)",
                            ": Map version number (100 to 999)",
                            ": UTM Grid Easting number for bottom left corner of map (0 to 99)",
                            ": UTM Grid Northing number for bottom left corner of map (0 to 99)"};
  for (int i = 0; i < 6; ++i) AddValueLine(dialog, 30 + 20 * i, fields[i], prompts[i], 450);
  MapToolShowDialog(dialog, 1);
  const int cancelled = RunValueDialog(dialog, fields);
  CloseValueDialog(dialog, saved);
  if (cancelled) return 1;
  MapFileHeader h;
  h.mapId = std::int16_t(fields[0].value);
  // Rounded up so that a partial cell at the right edge still gets a column: with cells of 10
  // pixels, a width of 455 gives (455 + 9) / 10 = 46 columns.
  h.columns = std::int16_t((width + MAP_CELL_PIXELS - 1) / MAP_CELL_PIXELS);
  h.rows = std::int16_t((height + MAP_CELL_PIXELS - 1) / MAP_CELL_PIXELS);
  // The rectangle's order is top, left, bottom, right, hence height before width.
  h.mapRect = {0, 0, std::int16_t(height), std::int16_t(width)};
  h.auxFlag[0] = 1;
  h.auxRect[0] = h.mapRect;
  h.largerThanScreen = 1;
  h.mapVersion = std::int16_t(fields[3].value);
  h.utmEasting = std::int16_t(fields[4].value);
  h.utmNorthing = std::int16_t(fields[5].value);
  // The shared header is replaced only after OK, so Cancel leaves the header of the map on show as
  // it was.
  g_mapHeader = h;
  g_fileMapId = h.mapId;
  s_mapFiles = MapFiles{g_datFileSpec, {}};
  g_mapInsetRect = h.mapRect;
  // Negative amounts shrink the rectangle by 10 pixels on each side. Its bottom-left corner is the
  // origin from which MapToolUtmText measures.
  GrowRect(&g_mapInsetRect, -10, -10);
  return 0;
}

void MapToolFreeGrid() {
  for (TerrainCell*& column : g_mapToolGrid.columns) {
    delete[] column;
    // Nulling each pointer makes MapToolCell answer null afterwards and lets this be called again
    // without a double delete.
    column = nullptr;
  }
}

int MapToolAllocGrid() {
  MapToolFreeGrid();
  const int columns = std::min<int>(g_mapHeader.columns, MAX_MAP_CELLS);
  for (int c = 0; c < columns; ++c) {
    // The empty parentheses set each cell to 0, and the nothrow form returns null so that a lack
    // of memory ends in an alert instead of an exception.
    g_mapToolGrid.columns[c] = new (std::nothrow) TerrainCell[std::size_t(g_mapHeader.rows)]();
    if (!g_mapToolGrid.columns[c]) {
      MapToolFreeGrid();
      MemoryAlert();
      return 1;
    }
  }
  return 0;
}

int MapToolReadGrid() {
  // Reads on from where the header reader left the file. Each cell takes two bytes: 45 columns by
  // 22 rows make 990 cells and 1980 bytes.
  const std::size_t count = std::size_t(g_mapHeader.columns) * std::size_t(g_mapHeader.rows);
  std::vector<std::uint8_t> bytes(2 * count);
  const long got = pf::ReadFile(g_mapToolFile, bytes.data(), bytes.size());
  if (got < 0) return 1;
  std::vector<TerrainCell> cells(count);
  // A short read is not refused here; the decoder gets just the bytes that arrived and decides.
  if (DecodeTerrainCells(std::span(bytes).first(std::size_t(got)), g_mapHeader.columns,
                         g_mapHeader.rows, cells.data(), nullptr))
    return 1;
  for (int r = 0; r < g_mapHeader.rows; ++r)
    for (int c = 0; c < g_mapHeader.columns; ++c)
      if (TerrainCell* cell = MapToolCell(c, r))
        *cell = cells[std::size_t(r) * std::size_t(g_mapHeader.columns) + std::size_t(c)];
  return 0;
}

int MapToolLoadPicture(int, int) {
  // The analysis view is drawn from the cells, so it needs no picture file.
  if (g_terrainAnalysisView) {
    RenderTerrainAnalysis();
    return 0;
  }
  if (!g_mapPicture) return 1;
  pf::BmpImage image;
  std::string error;
  if (!pf::LoadBmpFile(pf::HostPath(MapFilePath(g_artFileSpec)), &image, &error)) {
    PictureAlert(error);
    return 1;
  }
  const pf::Rect dest = {0, 0, image.surface.width, image.surface.height};
  pf::Blit(*g_mapPicture->dc, dest, image.surface, {0, 0}, pf::RasterOp::kCopy);
  g_mapLoaded = 1;
  return 0;
}

int MapToolShowMap() {
  if (!g_mainWindow) return 1;
  g_mapBounds = g_mapHeader.mapRect;
  // The view only shrinks to the map here; a map larger than the view leaves it unchanged.
  g_viewRect.right = std::min(g_viewRect.right, g_mapBounds.right);
  g_viewRect.bottom = std::min(g_viewRect.bottom, g_mapBounds.bottom);
  // The surface must exist before the picture is loaded, since MapToolLoadPicture copies into it.
  if (MapToolNewMapSurface() != 0) {
    MapToolReleaseMap();
    return 1;
  }
  MapToolFitWindowToMap();
  MapToolShowScrollBars();
  if (MapToolLoadPicture(0, 0) != 0) {
    MapToolReleaseMap();
    return 1;
  }
  // The grid is drawn on top of the loaded picture, so it has to come after the load.
  if (g_gridOption != 0) DrawUtmGrid();
  SetTitle(MapToolWindowTitle());
  g_mapLoaded = 1;
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  MapToolPaintMap();
  return 0;
}

int MapToolNewMap() {
  int result = 1;
  int mapId = 0;
  // Each step runs only if the one before returned 0, as it relies on that step's globals;
  // otherwise the result stays 1.
  if (MapToolPickArtFile() == 0 && MapToolCheckArtName(&mapId) == 0 && NewMapDialog(mapId) == 0 &&
      MapToolAllocGrid() == 0) {
    // The cells start as clear ground.
    result = MapToolShowMap();
    // The new map exists only in memory, so quitting must offer to save it.
    if (result == 0) g_mapChanged = 1;
  }
  MapToolUpdateMenus();
  InitCursor();
  return result;
}

void MapToolOpenMap() {
  int chosen = 0;
  char name[kFileSpecFieldSize];
  if (MapToolPickMapFile(&chosen, name) == 0) {
    const int id = IdOfName(g_datFileSpec.name);
    MakeMapFileSpec(g_datFileSpec.folder, SideName(g_datFileSpec.name, "bmp").c_str(),
                    &g_artFileSpec);
    char artName[16];
    MapToolArtFileName(id, artName);
    // The picture is looked for before the grid file is opened, so a missing picture leaves no
    // handle to close and s_mapFiles unchanged.
    if (!pf::FileExists(MapFilePath(g_artFileSpec))) {
      Alert((std::string("Could not find a map art file named: ") + artName).c_str());
    } else if (MapToolOpenMapFile() != 0) {
      Alert(
          "Could not open 'DAT' file. File may be damaged or in use. Quit program, restart, "
          "and try again.");
    } else if (MapToolReadHeader() != 0) {
      pf::CloseGameFile(g_mapToolFile);
      // Cleared after closing so that a later save does not close the same handle again.
      g_mapToolFile = nullptr;
      Alert(
          "Could not load terrain data from 'DAT' file. File may be damaged. Quit program, "
          "restart, and try again.");
    } else if (MapToolAllocGrid() != 0 || MapToolReadGrid() != 0 || MapToolShowMap() != 0) {
      pf::CloseGameFile(g_mapToolFile);
      g_mapToolFile = nullptr;
    }
  }
  MapToolUpdateMenus();
  InitCursor();
}

int MapToolSaveMap(int ask) {
  const bool sameId = g_mapHeader.mapId == g_fileMapId;
  // Under its own ID the map goes back to its own file, even after a save under another ID has
  // made g_datFileSpec that other map's file.
  FileSpec target = s_mapFiles.own.name[0] != '\0' ? s_mapFiles.own : g_datFileSpec;
  if (!sameId) {
    char name[16];
    MapToolFileName(g_mapHeader.mapId, name);
    // A map under a new number is saved in the folder of the current grid file, under a name made
    // from that number.
    MakeMapFileSpec(g_datFileSpec.folder, name, &target);
  }
  // An ask of 0 skips the question, as when saving on the way out of the program. Answering No
  // returns 1, the same as a failed save.
  if (ask && !MapToolAskYesNo(240, 100, 0, 0, SaveQuestion(target).c_str())) return 1;
  // A successful open leaves the file open, so it is closed before WriteMapFile renames files at
  // its path.
  if (g_mapToolFile) {
    pf::CloseGameFile(g_mapToolFile);
    g_mapToolFile = nullptr;
  }
  // The flag is set on a copy; the shared header follows only after the write has succeeded.
  MapFileHeader h = g_mapHeader;
  h.largerThanScreen = 1;
  std::string why;
  if (!WriteMapFile(MapFilePath(target), EncodeDatMapFile(h, CellsRowByRow()),
                    BackUpBeforeSaving(target), &why)) {
    Alert((std::string("Could not save the map in ") + target.name + ": " + why +
           ". The files on disk are as they were.")
              .c_str());
    return 1;
  }
  NoteFileSaved(target);
  // g_fileMapId and s_mapFiles.own stay as they are, so setting the ID back to the first number
  // sends the next save to the map's own file.
  g_datFileSpec = target;
  g_mapHeader.largerThanScreen = 1;
  g_mapChanged = 0;
  if (!sameId) {
    // The game finds a map's picture by the map's number: under a new number the picture must
    // be beside the grid under the new name too.
    char artName[16];
    MapToolArtFileName(g_mapHeader.mapId, artName);
    FileSpec art{};
    MakeMapFileSpec(g_datFileSpec.folder, artName, &art);
    if (!pf::FileExists(MapFilePath(art))) {
      Alert((std::string("The map was saved as ") + target.name + ". The game can load it only "
             "with its picture beside it as " + artName + ", which is not there yet.")
                .c_str());
    }
  }
  return 0;
}

void MapToolFileMenu(int item) {
  switch (item) {
    case 1:
      MapToolNewMap();
      break;
    case 2:
      MapToolOpenMap();
      break;
    case 4:
      if (MapToolSaveMap(1) == 0) g_mapChanged = 0;
      break;
    case 6:
      if (g_mapChanged) {
        // 1 saves and then quits, 2 quits without saving, and another answer goes back to the map.
        switch (MapToolAskSaveBeforeQuit()) {
          case 1:
            // A save that fails keeps the program running, so the work is not lost.
            if (MapToolSaveMap(0) == 0) MapToolRequestQuit();
            break;
          case 2:
            MapToolRequestQuit();
            break;
          default:
            break;
        }
      } else if (MapToolConfirmQuit()) {
        MapToolRequestQuit();
      }
      MapToolPaintMap();
      break;
    default:
      break;
  }
}

void EditMapVersionDialog() {
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewValueDialog(280, 70, R(220, 40, 270, 60), R(150, 40, 210, 60));
  if (dialog) {
    std::vector<ValueField> fields = {{105, 100, 999, kVersionAlert, g_mapHeader.mapVersion, true}};
    AddValueLine(dialog, 10, fields[0], ": Map version number (100 to 999)", 270);
    MapToolShowDialog(dialog, 1);
    const int cancelled = RunValueDialog(dialog, fields);
    CloseValueDialog(dialog, saved);
    if (!cancelled) {
      g_mapHeader.mapVersion = std::int16_t(fields[0].value);
      g_mapChanged = 1;
    }
  }
  // Outside the block because the menu titles are grey even when no dialog could be made.
  MapToolUpdateMenus();
}

void EditMapUtmDialog() {
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewValueDialog(460, 100, R(400, 70, 450, 90), R(330, 70, 390, 90));
  if (dialog) {
    std::vector<ValueField> fields = {{106, 0, 99, kEastingAlert, g_mapHeader.utmEasting, true},
                                      {107, 0, 99, kNorthingAlert, g_mapHeader.utmNorthing, true}};
    AddValueLine(dialog, 10, fields[0],
                 ": UTM Grid Easting number for bottom left corner of map (0 to 99)", 450);
    AddValueLine(dialog, 30, fields[1],
                 ": UTM Grid Northing number for bottom left corner of map (0 to 99)", 450);
    MapToolShowDialog(dialog, 1);
    const int cancelled = RunValueDialog(dialog, fields);
    CloseValueDialog(dialog, saved);
    if (!cancelled) {
      g_mapHeader.utmEasting = std::int16_t(fields[0].value);
      g_mapHeader.utmNorthing = std::int16_t(fields[1].value);
      g_mapChanged = 1;
      // The old grid is already drawn into the picture, so the picture is loaded afresh before the
      // grid is drawn with the new origin. With the grid off, nothing on the map depends on it.
      if (g_gridOption != 0 && MapToolLoadPicture(0, 0) == 0) {
        DrawUtmGrid();
        MapToolPaintMap();
      }
    }
  }
  MapToolUpdateMenus();
}

void EditMapIdDialog() {
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewValueDialog(280, 70, R(220, 40, 270, 60), R(150, 40, 210, 60));
  if (dialog) {
    std::vector<ValueField> fields = {{105, 100, 999, kIdAlert, g_mapHeader.mapId, true}};
    AddValueLine(dialog, 10, fields[0], ": Map ID number (100 to 999)", 270);
    MapToolShowDialog(dialog, 1);
    const int cancelled = RunValueDialog(dialog, fields);
    CloseValueDialog(dialog, saved);
    if (!cancelled) {
      // Changes the number in memory alone: no file is renamed, and the next save writes to the
      // file of the new number.
      g_mapHeader.mapId = std::int16_t(fields[0].value);
      g_mapChanged = 1;
      char name[16];
      MapToolFileName(g_mapHeader.mapId, name);
      // The title now shows the file name that goes with the new number, before a file of that
      // name need exist.
      SetTitle(name);
    }
  }
  MapToolUpdateMenus();
}

}  // namespace maptool
