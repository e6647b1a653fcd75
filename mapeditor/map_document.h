// The map document: the header values of the grid file, its cells, the grid file and picture it
// belongs to and the changed flag; the File menu (New, Open, Save, Quit) and the three header
// dialogs of the Edit menu.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gamedata/map_file.h"
#include "mapeditor/map_tool_file.h"
#include "toolbox/files.h"
#include "toolbox/geometry.h"

namespace maptool {

// The cells: a table of column pointers; column c holds `rows` cells, row 0 first.
struct MapToolGrid {
  TerrainCell* columns[MAX_MAP_CELLS] = {};
};

extern MapFileHeader g_mapHeader;
// The ID when the map was opened or created: saved under it, the map goes back to its own file.
extern std::int16_t g_fileMapId;
extern FileSpec g_datFileSpec;
extern FileSpec g_artFileSpec;
extern pf::FileHandle g_mapToolFile;  // the opened grid file, until the next save
extern MapToolGrid g_mapToolGrid;
extern ShortRect g_mapInsetRect;  // the map rectangle shrunk by 10 on each side

// The cell of (column, row), or null off the grid.
TerrainCell* MapToolCell(int column, int row);

void MapToolFileMenu(int item);
int MapToolNewMap();
void MapToolOpenMap();
// 0 saved; 1 not saved (asked and refused, or failed: the alert has told why).
int MapToolSaveMap(int ask);
int NewMapDialog(int mapId);
void EditMapVersionDialog();
void EditMapUtmDialog();
void EditMapIdDialog();
int MapToolAllocGrid();
void MapToolFreeGrid();
int MapToolReadGrid();
int MapToolPickMapFile(int* chosen, char* name);
int MapToolOpenMapFile();
int MapToolPickArtFile();
int MapToolCheckArtName(int* mapId);
void FileNameErrorDialog(int kind);
int MapToolShowMap();
int MapToolLoadPicture(int, int);
void MapToolVersionText(char* out);
// The window title while a map is shown.
std::string MapToolWindowTitle();

// Kinds of MapToolChooseFile.
constexpr int MAP_FILE_KIND_DAT = 1;
constexpr int MAP_FILE_KIND_PICTURE = 9;
// The open dialog for a map's file: chosen 1 and the file's folder and name, or 0.
void MapToolChooseFile(int kind, int* chosen, FileSpec* spec);
// Stands in for the open dialog where no user can answer it (tests, scripted runs): when set,
// it is asked instead, with the kind, and gives the chosen file's full game path or "".
extern std::function<std::string(int kind)> g_mapToolOpenDialogSeam;

// File operations on a FileSpec: 0 or a non-zero error code.
int MakeMapFileSpec(const char* folder, const char* name, FileSpec* out);
int MapFileDelete(const FileSpec& spec);
int MapFileRename(const FileSpec& spec, const char* newName);
int MapFileClose(pf::FileHandle file);
// The full game path of a FileSpec.
std::string MapFilePath(const FileSpec& spec);

}  // namespace maptool
