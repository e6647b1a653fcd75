// The map editor's spine: start-up, the one event loop, the dispatch of mouse, key, update and
// menu events, the menu states, the View and Help menus, the quit prompts and shutdown.
//
// The editor shares the toolbox's globals where the toolbox reads them: g_mainWindow,
// g_mainWindowDC and the two scroll-bar windows (toolbox/ui/main_window_state.h), g_screenRect
// (toolbox/ui/screen_rect.h), g_event, g_fileMenu and g_helpMenu (toolbox), g_quitRequested
// (gamedata/game_globals.h) and g_language (gamedata/preferences.h). Its other globals and routines
// live in namespace maptool: the game has names of its own that are spelt the same (the view,
// the grid option, the readout flag ...) and means other things by them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/color.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"

namespace maptool {

constexpr std::int16_t MAP_TOOL_VERSION = 105;
inline constexpr const char* MAP_TOOL_BUILD_CODE = "QY";
inline constexpr const char* MAP_TOOL_TITLE = "Korvan Map Tool";
// The editor's resource module and its guide, both in the program folder.
inline constexpr const char* MAP_TOOL_MODULE_NAME = "korvanmap-res.dll";
inline constexpr const char* MAP_TOOL_GUIDE_NAME = "Guide - Map Tool.pdf";
inline constexpr const char* MAP_TOOL_MENU_ENGLISH = "E_WKorvanMainMenu";
inline constexpr const char* MAP_TOOL_MENU_FRENCH = "F_WKorvanMainMenu";

// Menu ids of the menu bar (French 301..304 are accepted as aliases).
constexpr int MAP_MENU_FILE = 201;
constexpr int MAP_MENU_EDIT = 202;
constexpr int MAP_MENU_VIEW = 203;
constexpr int MAP_MENU_HELP = 204;

// Sounds of the editor's module.
constexpr int MAP_SOUND_CLICK = 128;
constexpr int MAP_SOUND_REFUSAL = 13071;
constexpr int MAP_SOUND_READOUT = 13616;

// The program colour table.
constexpr pf::ColorRef MapToolGrey(int n) {
  return pf::MakeColorRef(n, n, n);
}
inline constexpr pf::ColorRef kMtBlack = pf::MakeColorRef(0, 0, 0);
inline constexpr pf::ColorRef kMtWhite = pf::MakeColorRef(255, 255, 255);
inline constexpr pf::ColorRef kMtRed = pf::MakeColorRef(255, 0, 0);
inline constexpr pf::ColorRef kMtGreen = pf::MakeColorRef(0, 255, 0);
inline constexpr pf::ColorRef kMtBlue = pf::MakeColorRef(0, 0, 255);
inline constexpr pf::ColorRef kMtLightYellow = pf::MakeColorRef(255, 255, 204);
inline constexpr pf::ColorRef kMtPaleCyan = pf::MakeColorRef(204, 255, 255);
inline constexpr pf::ColorRef kMtTan = pf::MakeColorRef(204, 154, 102);
inline constexpr pf::ColorRef kMtMidGreen = pf::MakeColorRef(102, 204, 102);
inline constexpr pf::ColorRef kMtOlive = pf::MakeColorRef(89, 122, 25);
inline constexpr pf::ColorRef kMtPurple = pf::MakeColorRef(122, 0, 122);

extern MenuHandle g_editMenu;
extern MenuHandle g_viewMenu;
extern std::int16_t g_mapLoaded;   // a map picture is drawn into g_mapPicture
extern int g_mapChanged;           // the map has changes not yet saved
extern int g_cursorReadout;        // View > Terrain Under Cursor
extern std::uint8_t g_gridOption;  // 0 none, 1 grid lines, 2 lines with coordinates
extern std::int16_t g_terrainAnalysisView;
extern int g_featuresModeActive;
extern int g_moveCostModeActive;
extern int g_showScrollBars;
extern ShortRect g_viewRect;   // the visible part of the map, map units
extern ShortRect g_mapBounds;  // the map picture's rectangle, map units
extern PackedPoint g_lastReadoutPoint;
extern pf::ColorRef g_paintColour;

// Program entry: start-up, the event loop, shutdown. Returns 0.
int MapToolMain();
// Registers the four window classes: 1 when all are registered, 0 on the first failure.
int MapToolRegisterClasses();
// The rest of start-up: globals, the main window, menus, colours, the sprite sheet. A sheet
// that cannot be loaded requests the quit.
void MapToolInit();
void MapToolCreateMainWindow();
void MapToolGetMenus();
// One pass of the event loop: one event fetched and handled, then the readout.
void MapToolEventLoopPass();

void MapToolMouseDown();
int MapToolContentClick();
int MapToolFrameClick();
void MapToolDragWindow(PortRecord* window);
void MapToolUpdateEvent();
void MapToolKeyDown();
int MapToolPlainKey(std::intptr_t key);
void MapToolArrowScroll(int key);
// (menu id << 16) | position of the Ctrl+letter shortcut, or 0 (also while its item or its
// menu title is greyed).
std::int32_t MapToolMenuKey(int letter);
// (menu id << 16) | position of the menu command in g_event.
std::int32_t MapToolDecodeMenuCommand();
void MapToolMenuCommand(std::int32_t command);
void MapToolViewMenu(int position);
void ToggleTerrainAnalysis();
void ToggleCursorReadout();
void OpenMapToolGuide(int position);

// Menu states: every title and item greyed, then enabled by the editor's state.
void MapToolUpdateMenus();
void MapToolGreyAllMenus();
void MapToolGreyMenuTitles();
// Item `position` (1-based; 0 the menu's title) of one of the four menus.
void MapToolEnableItem(MenuHandle menu, int position, bool enable);
// True when neither the item (1-based; 0 the title) nor the menu's title is greyed or disabled.
bool MapToolItemEnabled(MenuHandle menu, int position);

int MapToolConfirmQuit();
int MapToolAskSaveBeforeQuit();
void MapToolRequestQuit();
// Every loop of the editor rests here when it has nothing to do, until input comes or a window
// needs painting; once the quit has been asked it rests no more, so that the loop goes round,
// sees the quit and ends, whatever asked for it inside the step (a menu command, a question).
void MapToolRest();
// The end of the run: the sound stopped, the map released, then what start-up loaded.
void MapToolShutdown();
// Frees the map's picture and cells (g_mapLoaded cleared); the program's own surfaces stay.
void MapToolReleaseMap();
void MapToolStopSound();

// The program folder of the editor as a game path ending with a backslash.
std::string MapToolProgramFolder();

}  // namespace maptool
