// Terrain map files: the grid file's two header formats, the map globals they set, the file
// names of a map and where a map's files are looked for.
//
// A map is read in two steps, as the game start needs: the header (ReadDatMapHeader or
// ReadT3MapHeader) sets the map globals and leaves the grid file open in g_mapFile; once the grid
// exists (NewTerrainGrid), ReadTerrainGrid reads the cells. Every check is made before anything
// changes: a refused map leaves the globals, the grid and the open file as they were, and
// g_mapRefusal says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/map_file.h"
#include "gamedata/terrain_grid.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "toolbox/files.h"
#include "toolbox/geometry.h"

// The map globals (set by the header readers, cleared by the game reset).
extern int g_mapNumber;           // 1..999; 0: none given, the user picks a grid file
extern int g_mapFormat;           // MAP_FORMAT_DAT or MAP_FORMAT_T3
extern pf::FileHandle g_mapFile;  // the open grid file, from its header until the game reset
extern int g_utmOriginEasting;    // kilometres, two-digit grid values
extern int g_utmOriginNorthing;
extern int g_mapVersion;
extern int g_mapLargerThanScreen;  // 1: the map is wider or taller than the screen's work area
extern FileSpec g_mapFileSpec;     // the grid file
extern FileSpec g_mapPictureSpec;  // the map picture, always beside the grid file
extern std::string g_mapRefusal;   // why the last map file was refused (empty after success)

// 1 when the map is wider or taller than the work area, else 0.
int MapLargerThanScreen(const ShortRect& mapRect, const pf::Rect& workArea);

// Takes a checked header into the map globals (and the older format's scale).
void CommitMapHeader(const MapFileHeader& header, const pf::Rect& workArea);

// The game's header readers over an open grid file: 0 ok (the map globals set and the file kept
// in g_mapFile, positioned at the cells); 1 refused (nothing changed, the file not kept, the
// reason in g_mapRefusal). The work area (the platform's) decides g_mapLargerThanScreen.
int ReadDatMapHeader(pf::FileHandle file, const pf::Rect& workArea);
int ReadT3MapHeader(pf::FileHandle file, const pf::Rect& workArea);

// Reads the cells from g_mapFile into g_terrainGrid. 0 ok, the file stays open. 1 when there is
// no grid or file, or the file ends before its last cell: the file is closed and g_mapFile
// cleared, the grid left as it was, the reason in g_mapRefusal.
int ReadTerrainGrid();

// The cells of a game being started: ReadTerrainGrid, the scenario's terrain changes, then the
// wrecks drawn on the map and the smoke of every cloud marked again (a loaded game's). 0 ok, 1
// when the cells cannot be read.
int ReadTerrainCells();

// Closes the grid file (the game reset).
void CloseMapFile();

// Reads every 'TCHG' resource of the scenario module, in resource order; resources too short
// for a change are skipped.
std::vector<TerrainChange> ScenarioTerrainChanges();

// Where a map is looked for, in order: the saved game's folder (only while a saved game is being
// loaded, gameSource 2), the scenario's folder, "_Battles\" and "Maps\" below the program
// folder, the program folder. Folders are game paths ending with a backslash; empty ones are
// left out.
std::vector<std::string> MapLookupFolders(int gameSource, std::string_view savedGameFolder,
                                          std::string_view scenarioFolder,
                                          std::string_view programFolder);
// Every folder of the list followed by its sub-folder named after the first seven characters of
// the file name ("Map007c\"), in the order they are tried.
std::vector<std::string> MapSearchFolders(const std::vector<std::string>& folders,
                                          std::string_view fileName);
// The first folder of MapSearchFolders holding the file (by `exists`, the platform's
// case-insensitive test when not given); its full game path in *path. False when none has it.
bool FindMapFile(const std::vector<std::string>& folders, std::string_view fileName,
                 std::string* path,
                 const std::function<bool(const std::string&)>& exists = nullptr);

// Fills the FileSpec (volume, folder ending with a backslash, name): 0 when the file exists and
// is not a folder, else -43 (also for a folder and name too long for a FileSpec).
int MakeFileSpec(int volume, std::string_view folder, std::string_view name, FileSpec* out);
// Opens a map's file for reading from the folder (and its sub-folder when given): 0 and an open
// handle, else MakeFileSpec's failure or 1 when the file cannot be opened.
int OpenMapFileSpec(std::string_view folder, const char* subFolder, std::string_view fileName,
                    pf::FileHandle* handle);

// Finds and opens the grid file of a map, checks that its picture lies beside it, reads its
// header and makes the grid, and has the presenter check the picture and make the map surface;
// the cells follow with ReadTerrainGrid. Map number 0: the user picks the grid file through the
// host (its name gives the format). A grid file found in none of the folders is asked of the
// user until a file of that name is picked.
// `accept`, when given, sees the header before the map replaces the running one and may refuse
// the map (what is loaded with it must fit it).
// 0 ok; 3 no number and the user cancelled; 2 the file cannot be opened or the user cancelled
// the search; 1 the header is refused; -43 the picture is not beside the grid file;
// MAP_NOT_ACCEPTED `accept` refused it (g_mapRefusal is then left as it was: the caller knows
// why). Nothing changes on failure, and g_mapRefusal says why.
using MapAcceptance = std::function<bool(const MapFileHeader&)>;
constexpr int MAP_NOT_ACCEPTED = 4;
int LoadTerrainMapFrom(int mapNumber, int format, const std::vector<std::string>& folders,
                       const pf::Rect& workArea, const MapAcceptance& accept = {});
// The same for the map the scenario or saved game named (g_mapNumber, g_mapFormat).
int LoadTerrainMap(const std::vector<std::string>& folders, const pf::Rect& workArea);
