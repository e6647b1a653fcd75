/*
 * Edits the feature bits and the no-go class of terrain cells, and supplies the tool-window and
 * brush routines that the movement-cost mode uses too. RunTerrainFeaturesMode turns hits in its
 * window into shared globals for the tool, no-go class, colour and fill style, and
 * PaintFeaturesView marks the matching cells from them. A click on the map enters BrushDrag, which
 * calls a given cell function along the stroke. With the Alt key it goes to SelectMapArea instead,
 * whose FillEraseDialog applies the tool to g_areaSelection according to the active mode.
 */
#include "mapeditor/terrain_features.h"

#include <algorithm>

#include "gamedata/game_globals.h"
#include "mapeditor/cursor_readout.h"
#include "mapeditor/global_edits.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_drawing.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "mapeditor/move_cost.h"
#include "platform/ui/message.h"
#include "platform/ui/blit.h"
#include "platform/ui/draw.h"
#include "platform/ui/window.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

// Top first, then left, in screen coordinates. Both modes open their window here and
// DragToolWindow updates it, so a moved window comes back where it was left.
PackedPoint g_toolWindowTopLeft = {50, 25};
// Item id of the ticked colour box, 0 when none is ticked and marks are painted white.
int g_gridColourTool = 208;
// Nonzero fills feature cells and draws no-go digits; zero draws an outline for both.
int g_solidGrid = 1;
// Item id of the active tool, either a feature (201-205) or a no-go class (211-213); 0 for none.
int g_featureTool = 0;
// Nonzero exactly while a no-go tool is active, which is how the painting code tells the two kinds
// of tool apart.
int g_noGoClass = 0;
// Acts while a no-go tool is active: the view then marks cells of every no-go class and not just
// the chosen one.
int g_showAllNoGo = 0;
// In cells, with right and bottom exclusive. It holds a value from the end of an area drag until
// its dialog closes, and is zero otherwise.
ShortRect g_areaSelection = {};

namespace {

struct ToolEntry {
  int item;
  const char* text;
  int left, top;
};

// The order is the order in which the items are added. Item 215 stands between 211 and 212 because
// it shares the row of 211.
constexpr ToolEntry kFeatureChecks[] = {
    {201, "+ Hi/Low", 10, 41},
    {202, "+ Woods", 10, 57},
    {203, "+ Town", 10, 73},
    {204, "+ Road", 10, 89},
    {205, "+ Misc LOS Block", 10, 105},
    {206, "Solid Grid", 140, 41},
    {207, "Black Grid", 140, 57},
    {208, "Red Grid", 140, 73},
    {209, "Purple Grid", 140, 89},
    {210, "Green Grid", 140, 105},
    {211, "1. NO-GO for wheeled vehicles", 10, 140},
    {215, "Show all NO-GO", 188, 140},
    {212, "2. NO-GO for tracked & wheeled vehicles", 10, 156},
    {213, "3. NO-GO for dismounted infantry and all vehicles", 10, 172},
};

// In the order of the grid boxes from FEATURE_GRID_FIRST on, which index this table.
constexpr pf::ColorRef kGridColours[4] = {pf::MakeColorRef(0, 0, 0), pf::MakeColorRef(255, 0, 0),
                                          pf::MakeColorRef(122, 0, 122),
                                          pf::MakeColorRef(0, 255, 0)};

// In the order of the feature tools from FEATURE_TOOL_FIRST on: tool 202 is index 1, so it works
// on CELL_WOODS.
constexpr std::uint16_t kFeatureBits[5] = {CELL_HIGH_GROUND, CELL_WOODS, CELL_TOWN, CELL_ROAD,
                                           CELL_LOS_BLOCK};

int NoGoOfTool(int tool) {
  static constexpr int kClasses[3] = {NO_GO_WHEELED, NO_GO_WHEELED_AND_TRACKED, NO_GO_ALL_GROUND};
  return tool >= NO_GO_TOOL_FIRST && tool <= NO_GO_TOOL_LAST ? kClasses[tool - NO_GO_TOOL_FIRST]
                                                             : 0;
}

int NoGoOfCell(TerrainCell cell) {
  return (cell & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
}

// The digit picture of a no-go class, or null for a class that has none.
const ShortRect* DigitPicture(int noGo) {
  switch (noGo) {
    case NO_GO_WHEELED:
      return &kNoGoDigit1;
    case NO_GO_WHEELED_AND_TRACKED:
      return &kNoGoDigit2;
    case NO_GO_ALL_GROUND:
      return &kNoGoDigit3;
    default:
      return nullptr;
  }
}

// Draws into the main window whatever the current port is, and draws nothing for a class without a
// digit.
void DrawDigit(int column, int row, int noGo) {
  if (const ShortRect* digit = DigitPicture(noGo))
    MapToolBlitSheetCell(g_mainWindow->dc, *digit, ToShortRect(CellBox(column, row)));
}

void UntickRange(PortRecord* window, int first, int last) {
  for (int id = first; id <= last; ++id) SetItemValue(window, id, 0, 0);
}

void RerenderAnalysis() {
  if (!g_terrainAnalysisView) return;
  RenderTerrainAnalysis();  // draws the grid too when it is shown
}

// The next mouse position of a drag, in map coordinates: true for a move, false for the release
// (the point is then where the button went up). Every move is seen, however many came at once;
// the map is painted once the stroke ends, and a close request waits for it too.
bool NextDragPoint(PackedPoint* out) {
  pf::Point screen;
  const bool moved = NextHeldMouse(&screen) == HELD_MOUSE_MOVED;
  *out = {std::int16_t(screen.y), std::int16_t(screen.x)};
  // Converts by the current port, so the caller must have made the main window current before the
  // drag starts.
  GlobalToLocal(out);
  return moved;
}

}  // namespace

// Right and bottom are the next cell's left and top, so neighbouring boxes touch without
// overlapping.
pf::Rect CellBox(int column, int row) {
  return {column * MAP_CELL_PIXELS, row * MAP_CELL_PIXELS, (column + 1) * MAP_CELL_PIXELS,
          (row + 1) * MAP_CELL_PIXELS};
}

bool CellOfPoint(PackedPoint p, int* column, int* row) {
  // Tested before dividing, because integer division rounds towards zero: a point 3 pixels left of
  // the map would otherwise count as column 0.
  if (p.h < 0 || p.v < 0) return false;
  *column = p.h / MAP_CELL_PIXELS;
  *row = p.v / MAP_CELL_PIXELS;
  // The outputs are already written here even when the cell is off the grid, so callers must not
  // use them after a false result.
  return MapToolCell(*column, *row) != nullptr;
}

void SelectToolInGroup(PortRecord* window, int item, int first, int last) {
  // Read before the group is cleared. A click on the ticked item therefore leaves the whole group
  // empty, and a caller has to look at the tick again to learn whether a tool is still on.
  const bool wasSet = GetItemValue(window, item, 0) != 0;
  UntickRange(window, first, last);
  if (!wasSet) SetItemValue(window, item, 0, 1);
}

// The result 0 also serves as the test for "not a feature tool".
std::uint16_t FeatureToolBit(int tool) {
  return tool >= FEATURE_TOOL_FIRST && tool <= FEATURE_TOOL_LAST
             ? kFeatureBits[tool - FEATURE_TOOL_FIRST]
             : 0;
}

// Returns 1 for set and 2 for cleared, so the caller can hand the result on as the mode of the
// following cells, or 0 when the tool is unknown and the cell is unchanged. With tool 202 and mode
// 0, a cell that has woods loses them and the result is 2; the other features in the cell stay.
int ChangeFeatureCell(TerrainCell* cell, int tool, int noGoClass, int mode) {
  if (const std::uint16_t bit = FeatureToolBit(tool)) {
    bool set = mode == 1 || (mode == 0 && !(*cell & bit));
    *cell = TerrainCell(set ? (*cell | bit) : (*cell & ~bit));
    return mode != 0 ? mode : set ? 1 : 2;
  }
  if (tool < NO_GO_TOOL_FIRST || tool > NO_GO_TOOL_LAST) return 0;
  const int k = noGoClass != 0 ? noGoClass : NoGoOfTool(tool);
  // A cell holds one no-go class, so setting replaces it: toggling NO_GO_ALL_GROUND on a
  // NO_GO_WHEELED cell writes the new class and gives 1. Clearing removes whichever class is
  // there, not just the chosen one.
  const bool set = mode == 1 || (mode == 0 && NoGoOfCell(*cell) != k);
  const int written = set ? k : 0;
  *cell = TerrainCell((*cell & ~CELL_NO_GO_MASK) | (written << CELL_NO_GO_SHIFT));
  return mode != 0 ? mode : set ? 1 : 2;
}

// Changes the cell and draws the outcome at once, so a stroke shows without a repaint. It returns
// the mode in effect, or 0 if nothing was changed.
int PaintFeatureCell(int column, int row, int mode) {
  TerrainCell* cell = MapToolCell(column, row);
  if (!cell || g_featureTool == 0 || !g_mainWindow) return 0;
  const int result = ChangeFeatureCell(cell, g_featureTool, g_noGoClass, mode);
  if (result == 0) return 0;
  g_mapChanged = 1;  // an edit made after a save inside the mode must still be asked about
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  pf::DrawContext& dc = *g_mainWindow->dc;
  const pf::Rect box = CellBox(column, row);
  // A cleared cell gets its piece of the map picture back, which removes the mark. Picture and
  // window use the same map coordinates, so the box's own corner is the source point.
  if (result == 2) {
    if (g_mapPicture)
      pf::Blit(dc, box, *g_mapPicture->dc, {box.left, box.top}, pf::RasterOp::kCopy);
  } else if (g_noGoClass == 0) {
    if (g_solidGrid)
      pf::FillRect(dc, box, g_paintColour);
    else
      pf::FrameRect(dc, box, g_paintColour);
  } else if (!g_solidGrid) {
    pf::FrameRect(dc, box, g_paintColour);
  } else {
    DrawDigit(column, row, NoGoOfCell(*cell));
  }
  SetCurrentPort(saved);
  return result;
}

// Copies the map first, lays the marks of the active tool over it and draws the status strip last,
// so that the marks cannot cover it. Without a tool the map stays plain.
void PaintFeaturesView() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::DrawContext& dc = *g_mainWindow->dc;
  dc.textColor = g_paintColour;
  BeginUpdate(g_mainWindow);
  const pf::Rect view = ToPfRect(g_viewRect);
  if (g_mapPicture)
    pf::Blit(dc, view, *g_mapPicture->dc, {view.left, view.top}, pf::RasterOp::kCopy);
  if (g_featureTool != 0 && g_mapPicture) {
    const std::uint16_t bit = FeatureToolBit(g_featureTool);
    // Only whole cells: a partly visible last row or column is left unmarked.
    for (int r = g_viewRect.top / MAP_CELL_PIXELS; r < g_viewRect.bottom / MAP_CELL_PIXELS; ++r) {
      for (int c = g_viewRect.left / MAP_CELL_PIXELS; c < g_viewRect.right / MAP_CELL_PIXELS; ++c) {
        const TerrainCell* cell = MapToolCell(c, r);
        if (!cell) continue;
        const int noGo = NoGoOfCell(*cell);
        // A feature tool marks cells that have its bit. A no-go tool has no bit, so any cell with
        // a no-go class passes here and the class itself is checked further down.
        const bool marked = bit ? (*cell & bit) != 0 : (g_noGoClass != 0 && noGo != 0);
        if (!marked) continue;
        const pf::Rect box = CellBox(c, r);
        if (g_noGoClass == 0) {
          if (g_solidGrid)
            pf::FillRect(dc, box, g_paintColour);
          else
            pf::FrameRect(dc, box, g_paintColour);
          continue;
        }
        // Drops the other classes unless all are to be shown. The digit below comes from the cell,
        // so each class keeps its own number.
        if (!g_showAllNoGo && noGo != g_noGoClass) continue;
        if (g_solidGrid)
          DrawDigit(c, r, noGo);
        else
          pf::FrameRect(dc, box, g_paintColour);
      }
    }
  }
  DrawMapStatusStrip();
  EndUpdate(g_mainWindow);
}

// Ticks just the first feature tool. The grid boxes start empty and RunTerrainFeaturesMode ticks
// them from the saved settings.
PortRecord* TerrainFeaturesWindow() {
  PortRecord* window = NewToolWindow(300, 255, "Edit Terrain Features");
  if (!window) return nullptr;
  AddToolStaticText(window, 10, 25, 290, 39, "Primary Terrain Settings");
  for (const ToolEntry& e : kFeatureChecks) {
    // The heading goes in just before the first no-go tool, so that tool must stay ahead of the
    // other no-go items in the table.
    if (e.item == NO_GO_TOOL_FIRST)
      AddToolStaticText(window, 10, 124, 290, 138, "Impassable Terrain Settings");
    AddToolCheck(window, e.item, e.left, e.top, e.text, e.item == FEATURE_TOOL_FIRST ? 1 : 0);
  }
  ShortRect button[3] = {};
  MakeRect(&button[0], 10, 191, 130, 211);
  MapToolAddDialogItem(window, 3, button, "Remove All Features", 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                       FEATURE_REMOVE_ALL, 0, 0);
  AddToolStaticText(window, 10, 215, 290, 231, "Alt key + drag selects an area for filling.");
  AddToolStaticText(window, 10, 233, 290, 249, "Shift key locks brush direction.");
  MapToolShowDialog(window, 0);
  return window;
}

// The first rectangle is the place in the window and the other four are the pictures for each
// state. The place is 18 x 14, the size of each picture: 362 - 344 = 18 and 239 - 225 = 14.
void AddToolCheck(PortRecord* window, int item, int left, int top, const char* text, int value) {
  ShortRect rects[5];
  MakeRect(&rects[0], left, top, left + 18, top + 14);
  MakeRect(&rects[1], 344, 225, 362, 239);  // raised empty box
  MakeRect(&rects[2], 344, 238, 362, 252);  // pressed while empty
  MakeRect(&rects[3], 325, 225, 343, 239);  // raised ticked box
  MakeRect(&rects[4], 325, 238, 343, 252);  // pressed while ticked
  MapToolAddDialogItem(window, 5, rects, text, 0, 0, 1, std::uint32_t(value),
                       ITEM_PICTURE_TEXT_BUTTON, item, 0, 10);
}

// Both close boxes carry id 1, which the mode loops take as the request to end, so no tool item
// may use that id. Returns null if the dialog can't be made, and callers must check for it.
PortRecord* NewToolWindow(int width, int height, const char* title) {
  PortRecord* window = MapToolNewDialog(DIALOG_TITLED, width, height, "", &g_toolWindowTopLeft);
  if (!window) return nullptr;
  MapToolAddDialogItem(window, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 1, 0, 0);
  MapToolAddDialogItem(window, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 1, 0, 0);
  MapToolAddDialogItem(window, 0, nullptr, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 0);
  return window;
}

void AddToolStaticText(PortRecord* window, int left, int top, int right, int bottom,
                       const char* text) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  MapToolAddDialogItem(window, 1, &r, text, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
}

// Repaints the tool window and then the map it may have uncovered. The new place is read from the
// window after the move and kept for the next tool window.
void DragToolWindow(PortRecord* toolWindow) {
  MapToolDragWindow(toolWindow);
  MapToolDrawDialog(toolWindow, 0);
  MapToolPaintMap();
  const pf::Rect client = pf::GetClientScreenRect(toolWindow->window);
  g_toolWindowTopLeft = {std::int16_t(client.top), std::int16_t(client.left)};
}

void ToolWindowKey() {
  const std::intptr_t message = g_event.message;
  // Any bit above the low byte marks a function key: 0x41 goes to the plain keys, 0x170 to the
  // function keys.
  if (message & ~std::intptr_t(0xFF))
    MapToolFunctionKey(message);
  else
    MapToolPlainKey(message);
}

// The last stop for hits a mode does not handle itself, so scrolling, dragging and keys work alike
// in both modes. False means that the hit is unknown here too.
bool ToolWindowCommonHit(PortRecord* toolWindow, int hit) {
  switch (hit) {
    case HIT_WHEEL_DOWN:
      MapToolScrollMapView(1, 0, 80);
      return true;
    case HIT_WHEEL_UP:
      MapToolScrollMapView(1, 0, -80);
      return true;
    case HIT_TITLE_DRAG:
      DragToolWindow(toolWindow);
      return true;
    case HIT_UNHANDLED_KEY:
      ToolWindowKey();
      return true;
    case HIT_UPDATE_MAIN_WINDOW:  // the dialog's step has painted it
      return true;
    default:
      return false;
  }
}

// Both loops call this at the end of each step to keep the cursor readout current. MapToolRest is
// called just for index 0, so a step that brought a hit goes straight on to the next.
void ToolWindowStepEnd(int index) {
  MapToolReadoutStep();
  if (index == 0) MapToolRest();
}

// Callers clear their mode flag and tool first, because the map is painted and the menus are
// updated here. The saved port is the one that was current before the mode began.
void CloseToolWindow(PortRecord* toolWindow, PortRecord* savedPort) {
  MapToolDisposeDialog(toolWindow);
  SetCurrentPort(savedPort);
  MapToolInvalidateMap();
  MapToolClearStatusMessage();
  MapToolPaintMap();
  MapToolUpdateMenus();
}

// Runs one stroke from button down to release. The paint function gets column, row and mode, and
// returns the mode it used or 0 if it changed nothing.
void BrushDrag(PortRecord* toolWindow, int (*paint)(int, int, int)) {
  if (MapToolFrameClick()) return;
  // Tested for equality, so the Alt key must be held alone to select an area; the same holds for
  // the Shift key and the lock below.
  if (g_event.modifiers == MODIFIER_OPTION) {
    SelectMapArea(toolWindow, &g_areaSelection, g_event.where);
    return;
  }
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  PackedPoint start = g_event.where;
  GlobalToLocal(&start);
  const bool lock = g_event.modifiers == MODIFIER_SHIFT;
  int column = 0, row = 0;
  // A stroke paints only grid cells; off the grid the cursor changes nothing, and the first
  // grid cell it meets decides the stroke's mode.
  const bool onGrid = CellOfPoint(start, &column, &row);
  // The first cell is toggled and its result rules the stroke. Starting on a cell with woods gives
  // 2, so the stroke then clears woods wherever it goes and does not flip each cell.
  int mode = onGrid ? paint(column, row, 0) : 0;

  // Column -1 matches no grid cell, so a stroke that starts off the grid paints the first one it
  // reaches.
  int lastColumn = onGrid ? column : -1, lastRow = onGrid ? row : -1;
  enum { kFree, kHorizontal, kVertical } direction = kFree;
  PackedPoint last = start;
  // With the mouse captured, moves and the release still arrive when the cursor leaves the window.
  pf::SetCapture(g_mainWindow->window);
  for (bool down = true; down;) {
    PackedPoint p;
    // The release point goes through the same steps below before the loop ends, so the cell where
    // the button went up is painted too.
    down = NextDragPoint(&p);
    if (p.h != last.h || p.v != last.v) {
      last = p;
      // The first move decides the axis, and horizontal wins when both coordinates changed. From h
      // 40, v 60 a first move to h 42, v 63 locks horizontally, and v then stays 60 until the
      // release.
      if (lock && direction == kFree) {
        if (p.h != start.h)
          direction = kHorizontal;
        else if (p.v != start.v)
          direction = kVertical;
      }
      if (direction == kHorizontal) p.v = start.v;
      if (direction == kVertical) p.h = start.h;
      // Several moves within one cell paint it once. Crossing a cell again later is harmless,
      // since by then the mode is a fixed set or clear.
      if (CellOfPoint(p, &column, &row) && (column != lastColumn || row != lastRow)) {
        const int result = paint(column, row, mode);
        if (mode == 0) mode = result;
        lastColumn = column;
        lastRow = row;
      }
    }
  }
  pf::ReleaseCapture();
  SetCurrentPort(saved);
}

void FeatureBrushDrag(PortRecord* toolWindow) {
  BrushDrag(toolWindow, &PaintFeatureCell);
}

// Tracks a rubber band and turns it into cells for the dialog. The selection must stay filled
// until FillEraseDialog returns, as the fill routines read it from g_areaSelection; it is cleared
// on the way out.
void SelectMapArea(PortRecord* toolWindow, ShortRect* selection, PackedPoint start) {
  *selection = {};
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  GlobalToLocal(&start);
  ShortRect band = {start.v, start.h, start.v, start.h};
  // A copy of the window's context, so the inverting mix and the pen do not stay behind in the
  // window's own drawing.
  pf::DrawContext dc = *g_mainWindow->dc;
  dc.mix = pf::MixMode::kInvert;
  dc.pen = pf::Pen{pf::PenStyle::kSolid, pf::kBlack, 1};
  // Inverting the same outline twice restores the pixels, so one routine both draws and removes
  // the band. The far edges are drawn one pixel inside: a right of 20 puts the line at 19. An
  // empty band draws nothing.
  auto frame = [&](const ShortRect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    pf::MoveTo(dc, r.left, r.top);
    pf::LineTo(dc, r.right - 1, r.top);
    pf::LineTo(dc, r.right - 1, r.bottom - 1);
    pf::LineTo(dc, r.left, r.bottom - 1);
    pf::LineTo(dc, r.left, r.top);
  };
  PackedPoint last = start;
  pf::SetCapture(g_mainWindow->window);
  for (bool down = true; down;) {
    PackedPoint p;
    down = NextDragPoint(&p);
    if (p.h != last.h || p.v != last.v) {
      // The old outline has to go before the band changes, as its coordinates are needed to remove
      // it.
      frame(band);
      RectFromPoints(start, p, &band);
      frame(band);
      last = p;
    }
  }
  pf::ReleaseCapture();
  // Removes the last outline so that none is left on the map under the dialog.
  frame(band);
  SetCurrentPort(saved);
  // Division drops the fraction on all four sides, so a first row that is partly covered counts
  // and a last one does not. A band from 4.5 to 7.5 cells gives 4 and 7, which means rows 4, 5 and
  // 6.
  if (!IsZeroRect(band)) {
    // Cells, kept within the grid's non-negative side: a band dragged off the map's top or left
    // must not reach negative cells.
    *selection = {std::int16_t(std::max(0, band.top / MAP_CELL_PIXELS)),
                  std::int16_t(std::max(0, band.left / MAP_CELL_PIXELS)),
                  std::int16_t(std::max(0, band.bottom / MAP_CELL_PIXELS)),
                  std::int16_t(std::max(0, band.right / MAP_CELL_PIXELS))};
    FillEraseDialog(toolWindow, *selection);
  }
  *selection = {};
}

// Offers Cancel and Fill, and in the features mode also Erase, then applies the active tool to the
// selection. The tool window is hidden while the question is up and is shown again on both ways
// out.
void FillEraseDialog(PortRecord* toolWindow, const ShortRect& selection) {
  const bool features = g_featuresModeActive != 0;
  ShowHideWindow(toolWindow, 0);
  MapToolPaintMap();
  // Each button takes 60 pixels and the margin 10: three buttons need 190, two need 130.
  const int width = features ? 190 : 130, height = 40;
  // The place is worked out in the map window and handed over in screen coordinates, so the
  // dialog sits at the selection's bottom-right corner.
  const pf::Point inWindow = {selection.right * MAP_CELL_PIXELS - width - g_viewRect.left,
                              selection.bottom * MAP_CELL_PIXELS - g_viewRect.top};
  // Taking off the width lines up the dialog's right edge with the selection's right edge, with
  // its top at the selection's bottom. Taking off the view's origin turns map pixels into window
  // pixels.
  const pf::Point onScreen = pf::ClientToScreen(g_mainWindow->window, inWindow);
  const PackedPoint at = {std::int16_t(onScreen.y), std::int16_t(onScreen.x)};
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, width, height, "", &at);
  if (!dialog) {
    ShowWindowNoActivate(toolWindow);
    MapToolDrawDialog(toolWindow, 0);
    return;
  }
  const char* texts[3] = {"Cancel", "Fill", "Erase"};
  for (int i = 0; i < (features ? 3 : 2); ++i) {
    ShortRect rects[3] = {};
    // Buttons run from right to left. At width 190, Cancel spans 130 to 180, Fill 70 to 120 and
    // Erase 10 to 60.
    const int right = width - 10 - 60 * i;
    MakeRect(&rects[0], right - 50, 10, right, 30);
    DialogItem* item =
        MapToolAddDialogItem(dialog, 3, rects, texts[i], 0, 0, 1, 0, ITEM_PUSH_BUTTON, i + 1, 0, 0);
    if (i == 0) dialog->cancelItem = item;  // Cancel is id 1 here, Fill id 2
  }
  MapToolShowDialog(dialog, 0);
  int index = 0;
  // Zero and the negative pseudo-hits keep the question open; a quit request ends it without
  // waiting for a button.
  while (index < 1 || index > 3) {
    std::int32_t id = 0;
    MapToolDialogEventStep(dialog, &index, &id, nullptr);
    if (g_quitRequested) break;
  }
  bool changed = false;
  // Without an active tool, Fill changes nothing. The range test for the movement-cost tool is
  // needed because -1 stands for none there.
  if (index == 2) {
    if (features && g_featureTool != 0 && !IsZeroRect(g_areaSelection)) {
      FillFeatureArea();
      changed = true;
    } else if (!features && g_moveCostTool >= MOVE_COST_TOOL_FIRST &&
               g_moveCostTool <= MOVE_COST_TOOL_LAST) {
      FillMoveCostArea(g_moveCostTool);
      changed = true;
    }
  } else if (index == 3 && features && g_featureTool != 0 && !IsZeroRect(g_areaSelection)) {
    EraseFeatureArea();
    changed = true;
  }
  if (changed) {
    ShortRect pixels = {std::int16_t(selection.top * MAP_CELL_PIXELS),
                        std::int16_t(selection.left * MAP_CELL_PIXELS),
                        std::int16_t(selection.bottom * MAP_CELL_PIXELS),
                        std::int16_t(selection.right * MAP_CELL_PIXELS)};
    InvalidatePortRect(g_mainWindow, &pixels);
  }
  SetCurrentPort(saved);
  MapToolDisposeDialog(dialog);
  ShowWindowNoActivate(toolWindow);
  MapToolDrawDialog(toolWindow, 0);
}

namespace {

// Uses PaintFeatureCell for each cell, so the marks appear at once and g_mapChanged is set with
// the first change. Selected cells outside the view are not touched.
void PaintVisibleSelection(int mode) {
  // Visible whole cells only, and of those only the ones inside the selection.
  for (int r = g_viewRect.top / MAP_CELL_PIXELS; r < g_viewRect.bottom / MAP_CELL_PIXELS; ++r)
    for (int c = g_viewRect.left / MAP_CELL_PIXELS; c < g_viewRect.right / MAP_CELL_PIXELS; ++c)
      if (c >= g_areaSelection.left && c < g_areaSelection.right && r >= g_areaSelection.top &&
          r < g_areaSelection.bottom)
        PaintFeatureCell(c, r, mode);
}

}  // namespace

// Mode 1 sets and never toggles, so cells that already have the feature keep it.
void FillFeatureArea() {
  PaintVisibleSelection(1);
}

// With a no-go tool this clears every no-go class in the area, whichever one is chosen.
void EraseFeatureArea() {
  PaintVisibleSelection(2);
}

// Makes the window before touching any state, so a failure changes nothing. The fill style and
// grid colour last beyond the mode, while the tool, the no-go class and the show-all flag start
// afresh each time.
void RunTerrainFeaturesMode() {
  PortRecord* window = TerrainFeaturesWindow();
  if (!window) return;
  g_showAllNoGo = 0;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  g_mapChanged = 1;
  g_featuresModeActive = 1;
  MapToolUpdateMenus();
  if (g_solidGrid) SetItemValue(window, FEATURE_SOLID_GRID, 0, 1);
  if (g_gridColourTool != 0) SetItemValue(window, g_gridColourTool, 0, 1);
  g_featureTool = FEATURE_TOOL_FIRST;
  g_noGoClass = 0;
  g_areaSelection = {};
  MapToolInvalidateMap();
  bool done = false;
  while (!done && !g_quitRequested) {
    int index = 0;
    std::int32_t hit = 0;
    MapToolDialogEventStep(window, &index, &hit, nullptr);
    if (index <= 0) hit = index;  // pseudo-hits come as the index
    // Branches just note what is needed. The analysis is then rendered at most once and before the
    // invalidation, so the repaint comes after it.
    bool rerender = false, invalidate = false;
    if (hit == 1) {
      done = true;
    } else if (hit >= FEATURE_TOOL_FIRST && hit <= FEATURE_TOOL_LAST) {
      // Feature and no-go tools exclude each other, so picking a feature drops the no-go class and
      // its tick. Otherwise the painting code would go on treating the tool as no-go.
      if (g_noGoClass != 0) {
        g_noGoClass = 0;
        UntickRange(window, NO_GO_TOOL_FIRST, NO_GO_TOOL_LAST);
      }
      SelectToolInGroup(window, hit, FEATURE_TOOL_FIRST, FEATURE_TOOL_LAST);
      // Reads the tick back because a second click on the active tool has just removed it; the
      // tool is then 0.
      g_featureTool = GetItemValue(window, hit, 0) ? hit : 0;
      rerender = invalidate = true;
    } else if (hit == FEATURE_SOLID_GRID) {
      ToggleDialogItem(window, hit);
      g_solidGrid = GetItemValue(window, hit, 0);
      MapToolInvalidateMap();
      MapToolPaintMap();
    } else if (hit >= FEATURE_GRID_FIRST && hit <= FEATURE_GRID_LAST) {
      g_gridColourTool = hit;
      SelectToolInGroup(window, hit, FEATURE_GRID_FIRST, FEATURE_GRID_LAST);
      // Clicking the ticked colour takes it off, and marks are then painted white.
      if (GetItemValue(window, hit, 0)) {
        g_paintColour = kGridColours[hit - FEATURE_GRID_FIRST];
      } else {
        g_gridColourTool = 0;
        g_paintColour = kMtWhite;
      }
      invalidate = true;
    } else if (hit >= NO_GO_TOOL_FIRST && hit <= NO_GO_TOOL_LAST) {
      // The bit is nonzero just for feature tools, so their boxes are unticked when one of them
      // was active.
      if (FeatureToolBit(g_featureTool)) UntickRange(window, FEATURE_TOOL_FIRST, FEATURE_TOOL_LAST);
      // The tick is still the one from before this click: a ticked box means that the user
      // switches the active no-go tool off. Otherwise tool, tick and class are set together and
      // must agree.
      if (GetItemValue(window, hit, 0)) {
        g_noGoClass = 0;
        g_featureTool = 0;
        UntickRange(window, NO_GO_TOOL_FIRST, NO_GO_TOOL_LAST);
      } else {
        g_featureTool = hit;
        UntickRange(window, NO_GO_TOOL_FIRST, NO_GO_TOOL_LAST);
        SetItemValue(window, hit, 0, 1);
        g_noGoClass = NoGoOfTool(hit);
      }
      rerender = invalidate = true;
    } else if (hit == FEATURE_REMOVE_ALL) {
      RemoveAllFeatures();  // renders the analysis picture again itself
    } else if (hit == FEATURE_SHOW_ALL_NO_GO) {
      g_showAllNoGo = g_showAllNoGo ? 0 : 1;
      SetItemValue(window, hit, 0, g_showAllNoGo);
      rerender = invalidate = true;
    } else if (hit == HIT_CLICK_MAIN_WINDOW) {
      // A click without a tool has nothing to paint, so it beeps.
      if (g_featureTool != 0)
        FeatureBrushDrag(window);
      else
        SystemBeep();
    } else {
      ToolWindowCommonHit(window, hit);
    }
    if (rerender) RerenderAnalysis();
    if (invalidate) MapToolInvalidateMap();
    ToolWindowStepEnd(index);
  }
  // Cleared before the window closes, so the repaint and the menu update in CloseToolWindow no
  // longer see the mode or its tool.
  g_featuresModeActive = 0;
  g_showAllNoGo = 0;
  g_noGoClass = 0;
  g_featureTool = 0;
  CloseToolWindow(window, saved);
}

}  // namespace maptool
