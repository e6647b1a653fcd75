/*
 * Draws into the off-screen map picture, copies its visible part to the window, and resizes the
 * window by its grow corner. Terrain cells and grid lines are painted into g_mapPicture itself, in
 * map units, and MapToolPaintMap later copies out the part inside g_viewRect. The status strip is
 * drawn straight to the window in client pixels, so it does not scroll. Growing the window tracks
 * an outline first, then recomputes port, view and bars in that order and repaints.
 */
#include "mapeditor/map_view.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/terrain_grid.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_drawing.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/move_cost.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/blit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/window_drags.h"

namespace maptool {

// Owned here and replaced by MapToolNewMapSurface; null until a surface has been made, and after
// one could not be.
PortRecord* g_mapPicture = nullptr;
std::string g_statusMessage;

namespace {

// The sprite sheet's black block (18 x 36) of the strip's corner.
constexpr ShortRect kCornerBlock = {558, 642, 594, 660};

// Fill colours of the terrain classes in the analysis picture; -1: not filled.
constexpr std::int64_t kAnalysisClassColours[8] = {
    pf::MakeColorRef(221, 221, 221), pf::MakeColorRef(153, 153, 153),
    pf::MakeColorRef(102, 102, 102), pf::MakeColorRef(85, 85, 85),
    pf::MakeColorRef(0, 0, 0),       -1,
    pf::MakeColorRef(166, 202, 240), -1};
constexpr pf::ColorRef kWoodsColour = pf::MakeColorRef(102, 204, 102);
constexpr pf::ColorRef kTownColour = pf::MakeColorRef(153, 0, 51);
constexpr pf::ColorRef kHighGroundColour = pf::MakeColorRef(154, 104, 52);
constexpr pf::ColorRef kGridLabelGround = pf::MakeColorRef(255, 255, 102);

const ShortRect& DigitOfClass(int noGo) {
  return noGo == NO_GO_ALL_GROUND            ? kNoGoDigit3
         : noGo == NO_GO_WHEELED_AND_TRACKED ? kNoGoDigit2
                                             : kNoGoDigit1;
}

// A road hides the no-go digit, and a no-go digit hides the class fill and the middle squares.
// Town is painted after woods, so a cell with both shows town. The high-ground frame comes last
// and appears on any kind of cell.
void RenderCell(pf::DrawContext& dc, int c, int r, TerrainCell cell) {
  const pf::Rect box = CellBox(c, r);
  const bool road = cell & CELL_ROAD;
  const int noGo = (cell & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
  const int terrainClass = (cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
  bool middleSquares = true;
  if (road) {
    pf::FillRect(dc, box, kMtWhite);
  } else if (noGo != 0) {
    ShortRect dest = ToShortRect(box);
    MapToolBlitSheetCell(&dc, DigitOfClass(noGo), dest);
    middleSquares = false;
  } else if (terrainClass < 8 && kAnalysisClassColours[terrainClass] >= 0) {
    // The table is wider than a colour so that -1 can mean no fill, while 0 is black and is
    // filled. An unfilled class keeps what the picture already showed.
    pf::FillRect(dc, box, pf::ColorRef(kAnalysisClassColours[terrainClass]));
  }
  if (middleSquares) {
    const pf::Rect middle = {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
    if (cell & CELL_WOODS) pf::FillRect(dc, middle, kWoodsColour);
    if (cell & CELL_TOWN) pf::FillRect(dc, middle, kTownColour);
  }
  if (cell & CELL_HIGH_GROUND) pf::FrameRect(dc, box, kHighGroundColour);
}

void TwoDigits(char* out, int n) {
  std::snprintf(out, 4, "%02d", n);
}

// Text on the yellow label ground with its baseline at (x, y).
void GridLabel(pf::DrawContext& dc, int x, int y, int n) {
  char text[4];
  TwoDigits(text, n);
  dc.backgroundMode = pf::BackgroundMode::kOpaque;
  dc.backColor = kGridLabelGround;
  dc.textColor = kMtBlack;
  dc.textAlign = pf::TextAlign::kLeftBaseline;
  pf::DrawString(dc, x, y, text);
}

}  // namespace

// Needs g_mapBounds set beforehand. The old picture is released before the new one is made, so on
// failure the old map is gone, g_mapPicture is null and the nonzero result goes to the caller.
int MapToolNewMapSurface() {
  if (g_mapPicture) DisposeOffscreen(g_mapPicture);
  g_mapPicture = nullptr;
  PortRecord* picture = nullptr;
  const int result = NewOffscreen(&picture, 32, g_mapBounds);
  if (result != 0) return result;
  picture->dc->textAlign = pf::TextAlign::kLeftBaseline;
  picture->dc->origin = {g_mapBounds.left, g_mapBounds.top};
  g_mapPicture = picture;
  return 0;
}

void MapToolInvalidateMap() {
  if (g_mainWindow && g_mainWindow->window)
    pf::InvalidateRect(g_mainWindow->window, nullptr, false);
}

void MapToolPaintMap() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  if (g_moveCostModeActive) return PaintMoveCostView();
  if (g_featuresModeActive) return PaintFeaturesView();
  pf::Window w = g_mainWindow->window;
  if (g_mapLoaded && g_mapPicture) {
    for (pf::Window bar : {g_horizontalScrollBar, g_verticalScrollBar})
      if (bar) pf::UpdateWindow(bar);
    // The visible part is put together off screen first, so the window never shows half of it.
    const pf::Rect view = ToPfRect(g_viewRect);
    // Sized to the view but given its map origin, so the same map coordinates address the picture,
    // this surface and the window.
    pf::Surface temporary(view.Width(), view.Height(), 0);
    pf::DrawContext tdc(&temporary);
    tdc.origin = {view.left, view.top};
    pf::Blit(tdc, view, *g_mapPicture->dc, {view.left, view.top}, pf::RasterOp::kCopy);
    BeginUpdate(g_mainWindow);
    // Read after BeginUpdate, then turned from window pixels into map units and cut to the view,
    // so the map never covers the bars or the strip. If nothing is left, only the strip is drawn.
    const pf::Rect paint =
        pf::Intersect(pf::ToLogical(*g_mainWindow->dc, g_paintRecord.paint), view);
    if (!paint.Empty())
      pf::Blit(*g_mainWindow->dc, paint, tdc, {paint.left, paint.top}, pf::RasterOp::kCopy);
    DrawMapStatusStrip();
    EndUpdate(g_mainWindow);
    return;
  }
  pf::PaintInfo info;
  pf::BeginPaint(w, &info);
  pf::DrawContext dc = pf::GetWindowContext(w);
  dc.origin = {0, 0};
  pf::FillRect(dc, pf::GetClientRect(w), MapToolGrey(192));
  pf::EndPaint(w, info);
}

void DrawMapStatusStrip() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::Window w = g_mainWindow->window;
  pf::DrawContext dc = pf::GetWindowContext(w);
  dc.origin = {0, 0};
  const pf::Rect client = pf::GetClientRect(w);
  // In a client area of 800 by 600 the strip runs from 582 to 600 down, while the corner block
  // below starts at 564 and so also covers the box between the bars.
  const pf::Rect strip = {0, client.bottom - MAP_STATUS_STRIP_HEIGHT, client.right, client.bottom};
  pf::FillRect(dc, strip, MapToolGrey(192));
  // The corner, grow box included, is the sheet's black block; it is drawn with every strip, so
  // that it comes back after anything covered it.
  if (g_mapToolSprites) {
    const pf::Rect corner = {client.right - 18, client.bottom - 36, client.right, client.bottom};
    pf::Blit(dc, corner, *g_mapToolSprites->dc, {kCornerBlock.left, kCornerBlock.top},
             pf::RasterOp::kCopy);
  }
  if (!g_statusMessage.empty()) {
    FontHandle font = MakeFont(nullptr, 3, 11, 0);
    dc.font = font ? font : StockFont();
    dc.textColor = kMtBlack;
    dc.backgroundMode = pf::BackgroundMode::kTransparent;
    dc.textAlign = pf::TextAlign::kLeftBaseline;
    pf::DrawString(dc, 15, client.bottom - 3, g_statusMessage);
    // Only a font made here is deleted; the stock font used when MakeFont fails is not.
    if (font) DeleteGdiObject(font);
  }
  pf::ValidateRect(w, &strip);
}

void RenderTerrainAnalysis() {
  if (!g_mapPicture) return;
  pf::DrawContext& dc = *g_mapPicture->dc;
  for (int r = 0; r < g_mapHeader.rows; ++r)
    for (int c = 0; c < g_mapHeader.columns; ++c)
      if (const TerrainCell* cell = MapToolCell(c, r)) RenderCell(dc, c, r, *cell);
  // The grid comes last, or the cells would cover it. DrawUtmGrid also invalidates the window;
  // with the grid off, nothing here does.
  if (g_gridOption != 0) DrawUtmGrid();
}

// Lines are drawn into the picture every 100 map units, so removing them means drawing the picture
// again. The picture's context is copied first and put back at the end, so the label font and
// colours do not leak into later drawing.
void DrawUtmGrid() {
  if (!g_mapPicture) return;
  pf::DrawContext& dc = *g_mapPicture->dc;
  const pf::DrawContext saved = dc;
  FontHandle font = MakeFont("Courier New", 4, 10, 0);
  if (font) dc.font = font;
  const ShortRect& in = g_mapInsetRect;
  const bool labels = g_gridOption == 2;
  int easting = g_mapHeader.utmEasting;
  for (int x = in.left; x < in.right; x += 100) {
    pf::FillRect(dc, {x, in.top, x + 1, in.bottom + 1}, kMtBlack);
    if (labels && easting >= 0) {
      int position = 0;
      // Every fifth position gets a label: with the inset's bottom at 1500, they stand at 1454,
      // 954, 454 and so on.
      for (int y = in.bottom - 46; y > in.top; y -= 100, ++position)
        if (position % 5 == 0) GridLabel(dc, x - 5, y, easting);
    }
    // Numbers run on two digits, so a map starting at 98 is labelled 98, 99, 0, 1. A start of -1
    // leaves the first line without a label.
    easting = easting >= 99 ? 0 : easting + 1;
  }
  int northing = g_mapHeader.utmNorthing;
  for (int y = in.bottom; y > in.top; y -= 100) {
    pf::FillRect(dc, {in.left, y, in.right + 1, y + 1}, kMtBlack);
    if (labels) {
      int position = 0;
      for (int x = in.left + 45; x < in.right; x += 100, ++position)
        if (position % 5 == 0) GridLabel(dc, x, y + 4, northing);
    }
    northing = northing >= 99 ? 0 : northing + 1;
  }
  if (font) DeleteGdiObject(font);
  dc = saved;
  MapToolInvalidateMap();
}

// The rectangle holds client sizes, not a place: left and top are the smallest width and height,
// right and bottom the largest. The 34 is the strip's 18 plus a bar's 16.
ShortRect GrowLimits() {
  ShortRect limits;
  limits.top = 300;
  limits.left = 370;
  limits.right = std::int16_t(std::min<int>(g_screenRect.right, g_mapBounds.right));
  limits.bottom = std::int16_t(std::min<int>(
      g_screenRect.bottom, g_mapBounds.bottom + (g_showScrollBars ? 34 : MAP_STATUS_STRIP_HEIGHT)));
  return limits;
}

void ClampGrowSize(const ShortRect& limits, int* width, int* height) {
  // A map narrower or lower than the window's minimum: the minimum wins.
  *width = std::max<int>(limits.left, std::min<int>(*width, limits.right));
  *height = std::max<int>(limits.top, std::min<int>(*height, limits.bottom));
}

// The outline is drawn by inverting the screen, so drawing it again at the same size erases it.
// That is why the old one is redrawn before width and height change, and `drawn` tells whether one
// is showing. Without any movement the present size is returned, clamped.
std::int32_t TrackGrowOutline(PortRecord* window, PackedPoint, const ShortRect& limits) {
  const pf::Rect client = pf::GetClientScreenRect(window->window);
  int width = client.Width(), height = client.Height();
  pf::DrawContext screen = pf::GetScreenContext();
  screen.mix = pf::MixMode::kInvert;
  screen.pen = pf::Pen{pf::PenStyle::kSolid, pf::kBlack, 1};
  auto outline = [&](int w, int h) {
    const int right = client.left + w, bottom = client.top + h;
    pf::MoveTo(screen, client.left, bottom);
    pf::LineTo(screen, right, bottom, pf::LineEnd::kInclude);
    // Starts one pixel above the corner, which the first line has already inverted; inverting it
    // twice would leave a gap.
    pf::MoveTo(screen, right, bottom - 1);
    pf::LineTo(screen, right, client.top, pf::LineEnd::kInclude);
  };
  bool drawn = false;
  pf::Point last = pf::GetCursorPos();
  for (;;) {
    // The position is taken once more after the release: moves queued before it still count.
    const bool down = LeftButtonDown();
    pf::Point p = pf::GetCursorPos();
    if (p.x != last.x || p.y != last.y) {
      if (drawn) outline(width, height);
      width = p.x - client.left;
      height = p.y - client.top;
      ClampGrowSize(limits, &width, &height);
      outline(width, height);
      drawn = true;
      last = p;
    }
    if (!down) break;
    // Rest until the mouse moves or is released.
    pf::WaitForInput();
  }
  if (drawn) outline(width, height);
  ClampGrowSize(limits, &width, &height);
  // Height goes in the high word and width in the low one, as GrowMapWindow unpacks them: 800 by
  // 600 gives 600 * 65536 + 800.
  return std::int32_t((std::uint32_t(height) << 16) | std::uint32_t(width));
}

void GrowMapWindow() {
  if (!g_mapLoaded || !g_mainWindow) return;
  const ShortRect limits = GrowLimits();
  const std::int32_t size = TrackGrowOutline(g_mainWindow, {}, limits);
  const int width = size & 0xFFFF, height = (size >> 16) & 0xFFFF;
  pf::Window w = g_mainWindow->window;
  pf::InvalidateRect(w, nullptr, false);
  if (g_horizontalScrollBar) pf::DestroyWindow(g_horizontalScrollBar);
  if (g_verticalScrollBar) pf::DestroyWindow(g_verticalScrollBar);
  g_horizontalScrollBar = nullptr;
  g_verticalScrollBar = nullptr;
  SizeWindow(g_mainWindow, width, height, 1);
  MapToolPortFromClient();
  MapToolUpdateViewRect(nullptr);
  // Growing at the map's far edge can push the view past it: a view from 600 to 1400 on a map 1200
  // wide moves back by 200. This comes before the bars are rebuilt, as they take their positions
  // from the result.
  const int dh = std::max(0, g_viewRect.right - g_mapBounds.right);
  const int dv = std::max(0, g_viewRect.bottom - g_mapBounds.bottom);
  if (dh || dv) {
    MoveRect(&g_viewRect, -dh, -dv);
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    SetPortOrigin(g_viewRect.left, g_viewRect.top);
    SetCurrentPort(saved);
    pf::InvalidateRect(w, nullptr, false);
  }
  if (g_showScrollBars) MapToolSetScrollBars(1);
  // Paints at once instead of waiting for the update event.
  MapToolPaintMap();
}

}  // namespace maptool
