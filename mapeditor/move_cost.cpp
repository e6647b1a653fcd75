/*
 * Sets the movement-cost class kept in the class bits of each terrain cell, by brush stroke or by
 * area fill. RunMoveCostMode opens the tool window and turns its hits into changes of three shared
 * globals: the tool, the shown classes and the brush style. PaintMoveCostView reads the same
 * globals to colour the cells over the map picture, so a change of them is followed by an
 * invalidation. A click on the map goes through BrushDrag to PaintMoveCostCell, which changes the
 * cell and draws it at once, while a selected area ends in FillMoveCostArea.
 */
#include "mapeditor/move_cost.h"

#include <algorithm>

#include "gamedata/game_globals.h"
#include "mapeditor/global_edits.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/blit.h"
#include "platform/ui/draw.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

// The brush style and the show flags outlive the mode: MoveCostWindow ticks its boxes from them,
// so the next window opens as the last one was left. The tool goes back to -1.
int g_brushStyle = 0;
int g_showMoveCostClass[6] = {};
int g_moveCostTool = -1;

namespace {

// Class of each tool, in tool order, and the texts of the window's checks.
constexpr int kToolClass[6] = {TERRAIN_CLASS_CLEAR,  TERRAIN_CLASS_ROUGH1, TERRAIN_CLASS_ROUGH2,
                               TERRAIN_CLASS_ROUGH3, TERRAIN_CLASS_ROUGH4, TERRAIN_CLASS_WATER};
// Tool texts, show texts and colours share the index of kToolClass, which is the item id minus the
// first id of its group. Reordering one table means reordering all of them.
constexpr const char* kToolTexts[6] = {"Clear",   "Rough 1", "Rough 2",
                                       "Rough 3", "Rough 4", "Water"};
constexpr const char* kShowTexts[6] = {"Show Clear",  "Show Rough1", "Show Rough2",
                                       "Show Rough3", "Show Rough4", "Show Water"};
constexpr const char* kBrushTexts[3] = {"Solid Brush", "Dot Brush", "Frame Brush"};

// Masks first and shifts down after, the reverse of the writers, which shift the class up and put
// it into the cleared field.
int CellClass(TerrainCell cell) {
  return (cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
}

// The index of the class in the tool order, or -1 for a class without a tool.
int ToolIndexOfClass(int terrainClass) {
  for (int i = 0; i < 6; ++i)
    if (kToolClass[i] == terrainClass) return i;
  return -1;
}

// The dot is inset by 3 pixels on each side and the frame is just an outline, so both let the map
// show through. Any style other than 1 or 2 fills the whole cell.
void DrawClassCell(pf::DrawContext& dc, int column, int row, pf::ColorRef colour) {
  const pf::Rect box = CellBox(column, row);
  switch (g_brushStyle) {
    case 1:
      pf::FillRect(dc, {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, colour);
      break;
    case 2:
      pf::FrameRect(dc, box, colour);
      break;
    default:
      pf::FillRect(dc, box, colour);
      break;
  }
}

}  // namespace

// The range test keeps -1 (no tool) from indexing the table. Tool 203 is index 2, so it gives
// TERRAIN_CLASS_ROUGH2.
int MoveCostToolClass(int tool) {
  return tool >= MOVE_COST_TOOL_FIRST && tool <= MOVE_COST_TOOL_LAST
             ? kToolClass[tool - MOVE_COST_TOOL_FIRST]
             : 0;
}

// The colours run from light grey for Clear to black for Rough 4, with blue for Water. When the
// result is false, the caller's colour is left untouched.
bool MoveCostClassColour(int terrainClass, pf::ColorRef* out) {
  static constexpr pf::ColorRef kColours[6] = {
      pf::MakeColorRef(221, 221, 221), pf::MakeColorRef(187, 187, 187),
      pf::MakeColorRef(128, 128, 128), pf::MakeColorRef(85, 85, 85),
      pf::MakeColorRef(0, 0, 0),       pf::MakeColorRef(0, 0, 255)};
  const int i = ToolIndexOfClass(terrainClass);
  if (i < 0) return false;
  *out = kColours[i];
  return true;
}

// Returns the mode that was in effect, so a stroke can carry the choice of its first cell to the
// rest. With tool 203 and mode 0, a Rough 2 cell gets class 0 and the result is 2; a cell of
// another class becomes Rough 2 and the result is 1.
int ChangeMoveCostCell(TerrainCell* cell, int tool, int mode) {
  const int k = MoveCostToolClass(tool);
  int result = mode;
  int written = k;
  if (mode == 2) {
    written = 0;
  } else if (mode == 0) {
    result = CellClass(*cell) == k ? 2 : 1;
    written = result == 2 ? 0 : k;
  }
  *cell = TerrainCell((*cell & ~CELL_TERRAIN_CLASS_MASK) | (written << CELL_MOVE_COST_SHIFT));
  return result;
}

// Draws straight into the window without waiting for a repaint, so the user sees the stroke grow
// under the cursor. The port is switched for the drawing and put back afterwards.
int PaintMoveCostCell(int column, int row, int mode) {
  TerrainCell* cell = MapToolCell(column, row);
  if (!cell || !g_mainWindow) return 0;
  const int result = ChangeMoveCostCell(cell, g_moveCostTool, mode);
  g_mapChanged = 1;  // an edit made after a save inside the mode must still be asked about
  pf::ColorRef colour = 0;
  // The new class is drawn at once, shown or not; the view's flags apply at the next repaint.
  if (MoveCostClassColour(CellClass(*cell), &colour)) {
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    DrawClassCell(*g_mainWindow->dc, column, row, colour);
    SetCurrentPort(saved);
  }
  return result;
}

void PaintMoveCostView() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::DrawContext& dc = *g_mainWindow->dc;
  BeginUpdate(g_mainWindow);
  const pf::Rect view = ToPfRect(g_viewRect);
  if (g_mapPicture)
    pf::Blit(dc, view, *g_mapPicture->dc, {view.left, view.top}, pf::RasterOp::kCopy);
  // Without a tool the window shows the plain map, whatever the show flags say.
  if (g_moveCostTool != -1 && g_mapPicture) {
    // Partly visible last rows and columns are coloured too, but never past the grid.
    const int lastRow = std::min<int>(g_viewRect.bottom / MAP_CELL_PIXELS, g_mapHeader.rows - 1);
    const int lastColumn =
        std::min<int>(g_viewRect.right / MAP_CELL_PIXELS, g_mapHeader.columns - 1);
    for (int r = g_viewRect.top / MAP_CELL_PIXELS; r <= lastRow; ++r) {
      for (int c = g_viewRect.left / MAP_CELL_PIXELS; c <= lastColumn; ++c) {
        const TerrainCell* cell = MapToolCell(c, r);
        if (!cell) continue;
        const int terrainClass = CellClass(*cell);
        pf::ColorRef colour = 0;
        // This test must come before the next one: a class without a tool has index -1, which
        // would read outside the show flags.
        if (!MoveCostClassColour(terrainClass, &colour)) continue;
        if (!g_showMoveCostClass[ToolIndexOfClass(terrainClass)]) continue;
        DrawClassCell(dc, c, r, colour);
      }
    }
  }
  DrawMapStatusStrip();
  EndUpdate(g_mainWindow);
}

// Lays out three columns of checks in 16-pixel steps, so the sixth one, Water, has its top at 43 +
// 16 * 5 = 123. Ids are the group's first id plus the row, and the mode loop subtracts it again to
// find the class or style.
PortRecord* MoveCostWindow() {
  PortRecord* window = NewToolWindow(285, 210, "Edit Move Costs");
  if (!window) return nullptr;
  AddToolStaticText(window, 10, 25, 275, 41, "Create:");
  for (int i = 0; i < 6; ++i)
    AddToolCheck(window, MOVE_COST_TOOL_FIRST + i, 10, 43 + 16 * i, kToolTexts[i], i == 0 ? 1 : 0);
  AddToolStaticText(window, 80, 25, 275, 41, "Show:");
  for (int i = 0; i < 6; ++i)
    AddToolCheck(window, MOVE_COST_SHOW_FIRST + i, 80, 43 + 16 * i, kShowTexts[i],
                 g_showMoveCostClass[i] ? 1 : 0);
  AddToolStaticText(window, 180, 25, 275, 41, "Brush Style:");
  for (int i = 0; i < 3; ++i)
    AddToolCheck(window, MOVE_COST_BRUSH_FIRST + i, 180, 43 + 16 * i, kBrushTexts[i],
                 g_brushStyle == i ? 1 : 0);
  ShortRect button[3] = {};
  MakeRect(&button[0], 10, 145, 120, 165);
  MapToolAddDialogItem(window, 3, button, "Zero All Move Costs", 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                       MOVE_COST_ZERO_ALL, 0, 0);
  MakeRect(&button[0], 124, 145, 274, 165);
  MapToolAddDialogItem(window, 3, button, "Set Woods & Towns to R2", 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                       MOVE_COST_WOODS_TOWNS_R2, 0, 0);
  AddToolStaticText(window, 10, 169, 275, 185, "Alt key + drag selects an area for filling.");
  AddToolStaticText(window, 10, 187, 275, 203, "Shift key locks brush direction.");
  MapToolShowDialog(window, 0);
  return window;
}

void MoveCostBrushDrag(PortRecord* toolWindow) {
  BrushDrag(toolWindow, &PaintMoveCostCell);
}

// Changes the cells that are both wholly in view and inside the selection; selected cells scrolled
// out of sight keep their class. Right and bottom are exclusive, so a selection of columns 4 to 7
// covers 4, 5 and 6.
void FillMoveCostArea(int tool) {
  const int k = MoveCostToolClass(tool);
  bool any = false;
  for (int r = g_viewRect.top / MAP_CELL_PIXELS; r < g_viewRect.bottom / MAP_CELL_PIXELS; ++r) {
    for (int c = g_viewRect.left / MAP_CELL_PIXELS; c < g_viewRect.right / MAP_CELL_PIXELS; ++c) {
      if (c < g_areaSelection.left || c >= g_areaSelection.right || r < g_areaSelection.top ||
          r >= g_areaSelection.bottom)
        continue;
      TerrainCell* cell = MapToolCell(c, r);
      if (!cell) continue;
      *cell = TerrainCell((*cell & ~CELL_TERRAIN_CLASS_MASK) | (k << CELL_MOVE_COST_SHIFT));
      any = true;
    }
  }
  if (any) g_mapChanged = 1;
  // The selection counts cells but the port wants pixels. The new colours appear with the repaint
  // this causes, as the loop above draws nothing.
  ShortRect pixels = {std::int16_t(g_areaSelection.top * MAP_CELL_PIXELS),
                      std::int16_t(g_areaSelection.left * MAP_CELL_PIXELS),
                      std::int16_t(g_areaSelection.bottom * MAP_CELL_PIXELS),
                      std::int16_t(g_areaSelection.right * MAP_CELL_PIXELS)};
  InvalidatePortRect(g_mainWindow, &pixels);
}

// The window is made before any state changes, so a failure leaves the editor as it was. Closing
// the window and a quit request both leave the loop by the same cleanup.
void RunMoveCostMode() {
  PortRecord* window = MoveCostWindow();
  if (!window) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  g_mapChanged = 1;
  g_moveCostModeActive = 1;
  MapToolUpdateMenus();
  g_moveCostTool = MOVE_COST_TOOL_FIRST;
  SetItemValue(window, MOVE_COST_TOOL_FIRST, 0, 1);
  MapToolInvalidateMap();
  bool done = false;
  while (!done && !g_quitRequested) {
    int index = 0;
    std::int32_t hit = 0;
    MapToolDialogEventStep(window, &index, &hit, nullptr);
    if (index <= 0) hit = index;
    if (hit == 1) {
      done = true;
    } else if (hit >= MOVE_COST_TOOL_FIRST && hit <= MOVE_COST_TOOL_LAST) {
      // Must be read before the tool changes. A second click on the active tool switches it off,
      // while a new tool also turns on its own show box, so what is painted can be seen: tool 206
      // ticks box 212.
      const bool wasTool = g_moveCostTool == hit;
      SelectToolInGroup(window, hit, MOVE_COST_TOOL_FIRST, MOVE_COST_TOOL_LAST);
      if (wasTool) {
        g_moveCostTool = -1;
      } else {
        const int i = hit - MOVE_COST_TOOL_FIRST;
        g_showMoveCostClass[i] = 1;
        SetItemValue(window, MOVE_COST_SHOW_FIRST + i, 0, 1);
        g_moveCostTool = hit;
      }
      if (g_terrainAnalysisView) RenderTerrainAnalysis();
      MapToolInvalidateMap();
    } else if (hit >= MOVE_COST_SHOW_FIRST && hit < MOVE_COST_SHOW_FIRST + 6) {
      int& shown = g_showMoveCostClass[hit - MOVE_COST_SHOW_FIRST];
      shown = shown ? 0 : 1;
      SetItemValue(window, hit, 0, shown);
      MapToolInvalidateMap();
    } else if (hit >= MOVE_COST_BRUSH_FIRST && hit < MOVE_COST_BRUSH_FIRST + 3) {
      // Unlike the tools, a click on the ticked style leaves it ticked, so there is always one
      // brush style.
      for (int i = 0; i < 3; ++i) SetItemValue(window, MOVE_COST_BRUSH_FIRST + i, 0, 0);
      SetItemValue(window, hit, 0, 1);
      g_brushStyle = hit - MOVE_COST_BRUSH_FIRST;
      MapToolInvalidateMap();
    } else if (hit == MOVE_COST_ZERO_ALL) {
      ZeroAllMoveCosts();  // renders the analysis picture again itself
      MapToolInvalidateMap();
    } else if (hit == MOVE_COST_WOODS_TOWNS_R2) {
      SetWoodsTownsRough2();  // renders the analysis picture again itself
      MapToolInvalidateMap();
    } else if (hit == HIT_CLICK_MAIN_WINDOW) {
      if (g_moveCostTool != -1)
        MoveCostBrushDrag(window);
      else
        SystemBeep();
    } else {
      ToolWindowCommonHit(window, hit);
    }
    ToolWindowStepEnd(index);
  }
  // The mode is ended before the window closes, because CloseToolWindow repaints the map and
  // updates the menus, and both must see the mode as over.
  g_moveCostModeActive = 0;
  g_moveCostTool = -1;
  CloseToolWindow(window, saved);
}

}  // namespace maptool
