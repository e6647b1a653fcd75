// The terrain features editor: its tool window and mode loop, the feature and no-go brush, the
// area selection with its Fill/Erase dialog (shared with the movement-cost editor), and its
// view of the map.
#pragma once

#include <cstdint>

#include "gamedata/terrain_grid.h"
#include "platform/color.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

namespace maptool {

extern PackedPoint g_toolWindowTopLeft;  // where the editors' tool windows open
extern int g_gridColourTool;             // the grid colour chosen in the tool window
extern int g_solidGrid;                  // "Solid Grid": cells filled rather than outlined
extern int g_featureTool;                // 0, a feature tool 201-205 or a no-go tool 211-213
extern int g_noGoClass;                  // 0, or 1, 2, 4 while a no-go tool is chosen
extern int g_showAllNoGo;                // "Show all NO-GO"
extern ShortRect g_areaSelection;        // the Alt-dragged area, in cells while it is filled

// Items of the features tool window.
constexpr int FEATURE_TOOL_FIRST = 201;  // 201-205: high ground, woods, town, road, LOS block
constexpr int FEATURE_TOOL_LAST = 205;
constexpr int FEATURE_SOLID_GRID = 206;
constexpr int FEATURE_GRID_FIRST = 207;  // 207-210: black, red, purple, green grid
constexpr int FEATURE_GRID_LAST = 210;
constexpr int NO_GO_TOOL_FIRST = 211;  // 211-213: no-go classes 1, 2, 4
constexpr int NO_GO_TOOL_LAST = 213;
constexpr int FEATURE_REMOVE_ALL = 214;
constexpr int FEATURE_SHOW_ALL_NO_GO = 215;

// Edit > Terrain...: the editing mode with its tool window.
void RunTerrainFeaturesMode();
// The map with the cells of the chosen feature marked.
void PaintFeaturesView();
// Builds and shows the tool window; null when it cannot be made.
PortRecord* TerrainFeaturesWindow();
// Radio behaviour that lets the ticked item be unticked: the group cleared, then the clicked
// item ticked unless it was ticked.
void SelectToolInGroup(PortRecord* window, int item, int first, int last);
// The cell bit of a feature tool, 0 for any other tool.
std::uint16_t FeatureToolBit(int tool);
// The change of one cell for the tool (mode 1 set, 2 clear, 0 toggle): 1 when the feature is
// now set, 2 when it is now clear, 0 for no tool.
int ChangeFeatureCell(TerrainCell* cell, int tool, int noGoClass, int mode);
// Changes the grid cell for g_featureTool and redraws it in the window; 0 off the grid.
int PaintFeatureCell(int column, int row, int mode);
void FeatureBrushDrag(PortRecord* toolWindow);
void SelectMapArea(PortRecord* toolWindow, ShortRect* selection, PackedPoint start);
void FillEraseDialog(PortRecord* toolWindow, const ShortRect& selection);
void FillFeatureArea();
void EraseFeatureArea();

// The stroke of both editors: frame click, Alt selection, then the cells the cursor enters,
// each changed by `paint` (column, row, mode) with the first cell's result as the mode.
void BrushDrag(PortRecord* toolWindow, int (*paint)(int, int, int));
// The tool window's title dragged: the window moved, redrawn, its place kept.
void DragToolWindow(PortRecord* toolWindow);
// A key the tool window did not take: a function key or one of the editor's plain keys.
void ToolWindowKey();
// The hits both modes answer alike: the wheel, the title drag, an unhandled key and the map's
// repaint; false for any other hit.
bool ToolWindowCommonHit(PortRecord* toolWindow, int hit);
// The end of each step of a mode's loop: the cursor readout, then a short sleep when the step
// found nothing and no message waits.
void ToolWindowStepEnd(int index);
// Leaving a mode: the tool window disposed, the saved port restored, the map and menus redrawn.
void CloseToolWindow(PortRecord* toolWindow, PortRecord* savedPort);
// A check item of the tool windows: the check-box picture of the editor's sprite sheet, 18 x 14
// at (left, top), with its text to the right.
void AddToolCheck(PortRecord* window, int item, int left, int top, const char* text, int value);
void AddToolStaticText(PortRecord* window, int left, int top, int right, int bottom,
                       const char* text);
// A tool window of the editing modes at its kept place: both close boxes and the title bar.
PortRecord* NewToolWindow(int width, int height, const char* title);
// The map point's cell, or false when it lies off the grid.
bool CellOfPoint(PackedPoint p, int* column, int* row);
// The pixels of a grid cell in map coordinates.
pf::Rect CellBox(int column, int row);

}  // namespace maptool
