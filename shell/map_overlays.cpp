/*
 * Paints onto the map surface what lies over the map picture: grid, objectives, scenario art and
 * the markers of works. DrawMapOverlays draws the layer that has to be repeated after a rendering,
 * in a fixed order, so that later parts land on top of earlier ones. The grid and objective
 * routines run inside OnMapSurface, which makes the surface the current port and puts its drawing
 * state back. Scenario art is blitted directly to the surface, while markers go through BlitWork,
 * which reaches the main window too.
 */
#include "shell/map_overlays.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_window.h"
#include "shell/place_names.h"
#include "shell/window_table.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/colors.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/resources.h"

namespace {

constexpr int kGridStep = 100;     // map units between grid lines (1 km at 10 m a unit)
constexpr int kLabelEvery = 5;     // a label at every fifth place along a line
constexpr int kPolyHidden = 9999;  // a polygon id that is never drawn
constexpr PackedPoint kWorkMaskAt = {88, 62};
constexpr int kEntrenchmentKind = 1;
constexpr int kLandingZoneKind = 26;

// Runs a drawing on the map surface as the current port, restoring port, font and colours.
template <typename Draw>
void OnMapSurface(Draw draw) {
  if (!g_mapSurface) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(g_mapSurface);
  int font, size, style;
  GetPortFont(&font, &size, &style);
  pf::DrawContext& dc = *g_mapSurface->dc;
  // The whole context is copied, but only the fields named below are put back; a drawing that
  // changes another one, such as penPos, leaves it changed.
  const pf::DrawContext kept = dc;
  const pf::ColorRef fore = g_mapSurface->foreColor, back = g_mapSurface->backColor;
  draw(dc);
  // The font goes back before the saved port does, because SetPortFont works on the current port.
  SetPortFont(font, size, style);
  dc.pen = kept.pen;
  dc.brush = kept.brush;
  dc.textColor = kept.textColor;
  dc.backColor = kept.backColor;
  dc.backgroundMode = kept.backgroundMode;
  dc.textAlign = kept.textAlign;
  g_mapSurface->foreColor = fore;
  g_mapSurface->backColor = back;
  SetCurrentPort(saved);
}

// Wraps to two digits, so 105 prints as 05. The buffer needs 4 bytes, and callers pass no negative
// value.
void TwoDigits(char* out, int value) {
  std::snprintf(out, 4, "%02d", value % 100);
}

// Sets the yellow back colour that DrawGridLabel then fills its box with, so it must run before a
// label is drawn.
void LabelStyle(pf::DrawContext& dc) {
  SetPortFont(4, 10, 0);
  dc.textColor = g_black;
  dc.backColor = pf::MakeColorRef(255, 255, 102);
  dc.backgroundMode = pf::BackgroundMode::kOpaque;
  dc.textAlign = pf::TextAlign::kTopLeft;
}

void BlitWork(int kind, PackedPoint point, int shiftLeft, int shiftDown, const PackedPoint* mask) {
  ShortRect cell;
  MarkerSpriteRect(kind, &cell);
  // The shift picks another cell of the sheet, not another place on the map: 16 to the left turns
  // kind 17's cell at left 49 into the one at 33.
  MoveRect(&cell, -shiftLeft, shiftDown);
  BlitSpriteAt(cell, point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE, pf::RasterOp::kCopy, mask, 0,
               0);
}

}  // namespace

void DrawMapOverlays() {
  if (g_gridOption) DrawUtmGrid();
  if (g_plotObjectives) {
    if (g_scenarioDisplayFlags & 0x80) {
      DrawScenarioRectangles();
    } else {
      DrawPolyObjectives();
    }
  }
  // The set-up areas belong to the set-up turn; a replay shows its turn 0 as played, whichever
  // way it came there (its first save, a rewind, a step back).
  if (g_turn == 0 && g_replayState == 0) Subsystems().frameDeploymentAreas();
  // Comes last, so that the names lie over the grid lines just drawn.
  if (g_gridOption && g_placeNamesShown) DrawPlaceNames(1);
}

void DrawGridLabel(const char* text) {
  // Opaque: the label's box is filled with the back colour under the text.
  pf::DrawContext& dc = *g_currentPort->dc;
  // The box is measured from the pen position and the current font, so the caller must set the
  // pen, font and back colour first.
  FontInfo info;
  GetFontInfo(&info);
  ShortRect box = {std::int16_t(dc.penPos.y), std::int16_t(dc.penPos.x),
                   std::int16_t(dc.penPos.y + info.ascent + info.descent),
                   std::int16_t(dc.penPos.x + StringWidth(text))};
  FillRectColor(box, dc.backColor);
  DrawCString(text);
}

void DrawUtmGrid() {
  OnMapSurface([](pf::DrawContext& dc) {
    const ShortRect& in = g_mapInnerRect;
    const bool labels = g_gridOption == 2;
    char text[4];
    // Grid numbers run modulo 100, so 99 is followed by 00. A negative origin gives no labels
    // until the count reaches 0: from -1 the first line stays bare and the second reads 00.
    int easting = g_utmOriginEasting;
    for (int x = in.left; x < in.right; x += kGridStep) {
      pf::DrawLine(dc, {x, in.bottom - 1}, {x, in.top});
      if (labels && easting >= 0) {
        int place = 0;
        // Starting 46 above the bottom line keeps labels between horizontal lines. Places 0, 5, 10
        // and so on are labelled, hence one every 500 map units.
        for (int y = in.bottom - 1 - 46; y > in.top; y -= kGridStep, ++place) {
          if (place % kLabelEvery != 0) continue;
          LabelStyle(dc);
          TwoDigits(text, easting);
          // Starts 5 left of the line, so that the opaque box interrupts the line behind the
          // digits.
          MovePenTo(x - 5, y);
          DrawGridLabel(text);
        }
      }
      easting = (easting + 1) % 100;
    }
    // Northings grow upward while v grows downward, so this loop starts at the bottom edge and
    // steps up.
    int northing = g_utmOriginNorthing;
    for (int y = in.bottom - 1; y > in.top; y -= kGridStep) {
      pf::DrawLine(dc, {in.left, y}, {in.right, y});
      if (labels && northing >= 0) {
        int place = 0;
        for (int x = in.left + 45; x < in.right; x += kGridStep, ++place) {
          if (place % kLabelEvery != 0) continue;
          LabelStyle(dc);
          TwoDigits(text, northing);
          MovePenTo(x, y + 4);
          DrawGridLabel(text);
        }
      }
      northing = (northing + 1) % 100;
    }
  });
  // The lines are in the off-screen surface so far; marking the whole window gets them onto the
  // screen.
  if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
}

void DrawScenarioRectangles() {
  OnMapSurface([](pf::DrawContext& dc) {
    dc.pen = pf::Pen{pf::PenStyle::kSolid, g_black, 2};
    dc.brush.style = pf::BrushStyle::kHollow;
    for (int f : {FORCE_BLUE, FORCE_RED}) {
      const ShortRect& r = g_forces[f].setupRect;
      // An all-zero rectangle means that the force has no area to frame.
      if (IsZeroRect(r)) continue;
      pf::DrawRectangle(dc, ToPfRect(r));
      if (g_mainWindow) InvalidatePortRect(g_mainWindow, &r);
    }
  });
}

void DrawPolyObjectives() {
  const pf::PeModule* module = g_scenarioModule;
  if (!module) return;
  OnMapSurface([module](pf::DrawContext& dc) {
    dc.pen = pf::Pen{pf::PenStyle::kSolid, g_black, 2};
    dc.textColor = g_black;
    dc.backgroundMode = pf::BackgroundMode::kTransparent;
    dc.textAlign = pf::TextAlign::kLeftBaseline;
    SetPortFont(3, 12, 1);
    const int count = CountResources(module, "POLY");
    int previous = -1;
    for (int i = 1; i <= count; ++i) {
      int resourceId = 0;
      ResourceData poly = GetIndResource(module, "POLY", i, &resourceId);
      // The fixed part takes 20 bytes: kind at 0, id at 4, vertex count at 18. Each vertex adds 4
      // bytes, v before h, so 5 vertices need 40 bytes.
      if (poly.size < 20) continue;
      // Only objectives (kinds 1 and 3, those the loader counts) are drawn: another polygon is
      // an area a force's plan uses, which no seat is shown.
      const int kind = GetI16(poly.data);
      if (kind != 1 && kind != 3) continue;
      int id = GetI16(poly.data + 4);
      int vertices = GetI16(poly.data + 18);
      // Compares with the last accepted polygon only: a repeat right after it is skipped, a repeat
      // further on is drawn. An entry that fails the size check below does not become previous, so
      // it cannot suppress a good one with the same id.
      if (id == kPolyHidden || id == previous) continue;
      // The vertex count must fit the resource; a polygon claiming more is not drawn.
      if (vertices < 1 || std::size_t(20 + 4 * vertices) > poly.size) continue;
      previous = id;
      std::vector<pf::Point> points;
      // Starts inside out, so that the first vertex sets all four sides.
      ShortRect box = {32767, 32767, -32768, -32768};
      for (int k = 0; k < vertices; ++k) {
        int v = GetI16(poly.data + 20 + 4 * k);
        int h = GetI16(poly.data + 22 + 4 * k);
        points.push_back({h, v});
        box.top = std::int16_t(std::min<int>(box.top, v));
        box.left = std::int16_t(std::min<int>(box.left, h));
        box.bottom = std::int16_t(std::max<int>(box.bottom, v));
        box.right = std::int16_t(std::max<int>(box.right, h));
      }
      for (std::size_t k = 0; k < points.size(); ++k) {
        // The modulo joins the last vertex to the first and closes the outline.
        pf::DrawLine(dc, points[k], points[(k + 1) % points.size()]);
      }
      // The pen marks the left end of the baseline, so 4 left and 5 down from the middle of the
      // box roughly centres the letter. Id 1 gives A, id 2 gives B.
      MovePenTo((box.left + box.right) / 2 - 4, (box.top + box.bottom) / 2 + 5);
      DrawChar(char(64 + id));
    }
  });
}

void DrawScenarioArtPiece(int masked, int bitmapId, int top, int left, int, int) {
  if (!g_mapSurfaceDC || !g_scenarioModule) return;
  BitmapHandle picture = LoadModuleBitmap(g_scenarioModule, bitmapId);
  if (!picture) return;  // a missing picture leaves the map as it is
  // The piece is drawn at the bitmap's own size, starting from top and left.
  pf::Rect dest{left, top, left + picture->width, top + picture->height};
  if (masked) {
    // The mask is the bitmap whose id is 100 higher: 1100 for picture 1000. White in it keeps the
    // map and black clears it for the picture. If the mask does not load, the piece is not drawn,
    // but the picture is still released below.
    BitmapHandle mask = LoadModuleBitmap(g_scenarioModule, bitmapId + 100);
    if (mask) {
      pf::DrawContext& dc = *g_mapSurfaceDC;
      pf::ColorRef text = dc.textColor, back = dc.backColor;
      dc.textColor = pf::kBlack;
      dc.backColor = pf::kWhite;
      pf::Blit(dc, dest, *mask, {0, 0}, pf::RasterOp::kAnd);
      dc.textColor = text;
      dc.backColor = back;
      pf::Blit(dc, dest, *picture, {0, 0}, pf::RasterOp::kOr);
      DeleteGdiObject(mask);
    }
  } else {
    pf::Blit(*g_mapSurfaceDC, dest, *picture, {0, 0}, pf::RasterOp::kCopy);
  }
  DeleteGdiObject(picture);
}

void DrawScenarioArt() {
  const pf::PeModule* module = g_scenarioModule;
  if (!module) return;
  for (int i = 1; i <= g_scenarioArtCount; ++i) {
    int id = 0;
    ResourceData art = GetIndResource(module, "ARTI", i, &id);
    if (art.size < 12) continue;
    // The resource holds the bitmap id first and the masked flag second, the reverse of the
    // parameter order.
    DrawScenarioArtPiece(GetI16(art.data + 2), GetI16(art.data), GetI16(art.data + 4),
                         GetI16(art.data + 6), GetI16(art.data + 8), GetI16(art.data + 10));
  }
}

void DrawEntrenchmentMarkers() {
  for (const EntrenchmentRecord* e = g_entrenchments; e; e = e->next) {
    if (e->drawn) BlitWork(kEntrenchmentKind, e->point, 0, 0, nullptr);
  }
}

void DrawMinefieldMarkers() {
  for (const MinefieldRecord* m = g_minefields; m; m = m->next) {
    if (m->drawn) BlitWork(m->kind, m->location, 0, 0, nullptr);
  }
}

void DrawObstacleMarkers() {
  for (const ObstacleRecord* o = g_obstacles; o; o = o->next) {
    // An obstacle whose state is not 0 takes the cell 16 to the left of its kind's own.
    if (o->drawn) BlitWork(o->drawingKind, o->location, o->state != 0 ? 16 : 0, 0, nullptr);
  }
}

void DrawBridgeMarkers() {
  for (const BridgeRecord* b = g_bridges; b; b = b->next) {
    // A bridge laid by a vehicle takes the cell 64 further down the sheet. The mask lets the map
    // show around the shape, which the unmasked markers above cover with their full square.
    if (b->drawn) BlitWork(b->sprite, b->point, 0, b->laidByVehicle ? 64 : 0, &kWorkMaskAt);
  }
}

void DrawLandingZoneMarkers() {
  for (const LandingZoneRecord* z = g_landingZones; z; z = z->next) {
    if (z->drawn) BlitWork(kLandingZoneKind, z->point, 0, 0, &kWorkMaskAt);
  }
}
