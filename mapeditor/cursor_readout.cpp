/*
 * Turns a map pixel into a line of status text: its grid reference, a high-ground digit and the
 * names of what its cell holds. The event loop's step compares the mouse with g_lastReadoutPoint
 * and calls the readout when the point has changed, so a resting cursor causes no redraw. Each
 * text is built by appending to a caller's buffer that already holds a C string.
 */
#include "mapeditor/cursor_readout.h"

#include <cstdio>
#include <cstring>

#include "gamedata/terrain_grid.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"

namespace maptool {

namespace {

struct CellName {
  int textId;
  const char* fallback;
};

// The name of a text id of the editor's string table, or its own words when the table lacks it.
void AppendName(char* text, const CellName& name) {
  char loaded[kMaxTextLength + 1];
  std::snprintf(loaded, sizeof loaded, "%s", name.fallback);
  LoadTextAt(loaded, name.textId, 0);
  AppendChar(text, ' ');
  // A name that would not fit is left out whole rather than cut; the space before it stays.
  if (std::strlen(text) + std::strlen(loaded) < std::size_t(kMaxTextLength))
    std::strcat(text, loaded);
}

// One part of the reference: the kilometres (two digits, wrapped past 99) and the hundreds.
void AppendReference(char* out, int metres, int origin) {
  int kilometres = metres / 1000 + origin;
  const int hundreds = (metres % 1000) / 100;
  // Origin 98 and 2340 metres give 98 + 2 = 100, which wraps to 0, so the part reads "003".
  if (kilometres > 99) kilometres -= 100;
  char part[16];
  std::snprintf(part, sizeof part, "%s%d%d", kilometres >= 0 && kilometres < 10 ? "0" : "",
                kilometres, hundreds);
  std::strcat(out, part);
}

}  // namespace

void MapToolUtmText(char* out, int h, int v) {
  // Ten metres a pixel, measured from the origin 10 pixels inside the bottom-left corner.
  const int east = (h - g_mapInsetRect.left) * 10;
  const int north = (g_mapInsetRect.bottom - v) * 10;
  out[0] = '\0';
  AppendReference(out, east, g_mapHeader.utmEasting);
  AppendReference(out, north, g_mapHeader.utmNorthing);
}

void MapToolDescribeCell(PackedPoint, int column, int row, char* text) {
  const TerrainCell* cell = MapToolCell(column, row);
  // Off the grid the text stays as the caller passed it.
  if (!cell) return;
  const TerrainCell c = *cell;
  if (c & CELL_ROAD) AppendName(text, {4029, "Road"});
  if (c & CELL_WOODS) AppendName(text, {4027, "Woods"});
  if (c & CELL_TOWN) AppendName(text, {4028, "Town"});
  static const CellName kClasses[7] = {{4025, "Clear"},  {4189, "Rough1"}, {4190, "Rough2"},
                                       {4191, "Rough3"}, {4192, "Rough4"}, {0, ""},
                                       {4087, "Water"}};
  const int terrainClass = (c & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
  // Class 5 has no name and values past the table have no entry, so neither adds a word.
  if (terrainClass < 7 && terrainClass != 5) AppendName(text, kClasses[terrainClass]);
  const int noGo = (c & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
  if (noGo == NO_GO_ALL_GROUND) {
    AppendName(text, {8034, "Impassable to all ground units"});
  } else if (noGo == NO_GO_WHEELED_AND_TRACKED) {
    AppendName(text, {8035, "Impassable to wheeled and tracked vehicles"});
  } else if (noGo != 0) {
    AppendName(text, {8036, "Impassable to wheeled vehicles"});
  }
}

void MapToolCursorReadout(PackedPoint point) {
  // Stored before drawing so that MapToolReadoutStep sees this point as already shown.
  g_lastReadoutPoint = point;
  char text[kMaxTextLength + 1] = "UTM ";
  LoadTextAt(text, 4100, 0);
  char reference[32];
  MapToolUtmText(reference, point.h, point.v);
  AppendText(text, reference);
  const int column = point.h / 10, row = point.v / 10;
  const TerrainCell* cell = MapToolCell(column, row);
  AppendText(text, " E");
  // A point off the grid shows 0, as low ground does.
  AppendChar(text, cell && (*cell & CELL_HIGH_GROUND) ? '1' : '0');
  AppendChar(text, ' ');
  MapToolDescribeCell(point, column, row, text);
  SetMapStatusMessage(1, 0, 0, text);
}

void MapToolFunctionKey(std::intptr_t message) {
  const int code = int((message >> 8) & 0xFF);
  if (code == FUNCTION_KEY_CODES[7]) {
    // The key obeys the menu item's state: while the item is disabled it does nothing.
    if (MapToolItemEnabled(g_viewMenu, 4)) ToggleTerrainAnalysis();
  } else if (code == FUNCTION_KEY_CODES[8]) {
    if (MapToolItemEnabled(g_viewMenu, 5)) ToggleCursorReadout();
  }
}

void MapToolReadoutStep() {
  if (!g_cursorReadout || !g_mainWindow) return;
  // The mouse is read with the main window as the current port, to match g_mapBounds; the caller's
  // port is put back at once.
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  PackedPoint p;
  GetMouse(&p);
  SetCurrentPort(saved);
  if (!PointsEqual(p, g_lastReadoutPoint) && PointInRect(p, g_mapBounds)) MapToolCursorReadout(p);
}

}  // namespace maptool
