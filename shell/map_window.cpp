/*
 * Composes the main window's picture in two stages. Terrain, scenario art, works, wrecks and smoke
 * go into an offscreen map surface. Each redraw then copies the visible part of that surface into
 * the window and puts units, labels, order plots and held marks on top. RenderMapOffscreen does
 * the first stage and RedrawMapWindow the second, so a change that touches units alone needs only
 * the second. RefreshPlayerView recomputes what the viewer may see before it runs both. While
 * g_mapLoaded is 0 or g_mapBlanked is set, a redraw gives black whatever the surface holds.
 */
#include "shell/map_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "combat/visibility.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/per_game_state.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "orders/ui/highlight_rect.h"
#include "orders/ordering_force.h"
#include "platform/ui/blit.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_overlays.h"
#include "shell/place_names.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/situation_map.h"
#include "shell/status_bar.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"
#include "shell/window_table.h"
#include "toolbox/colors.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/texts.h"

ShortRect g_viewRect;
std::int16_t g_mapLoaded = 0;
// Starts at 1, so redraws show black until other code clears it.
int g_mapBlanked = 1;
std::int16_t g_showNoMapSign = 0;
int g_inPaintMessage = 0;
int g_terrainAnalysisView = 0;
// Nonzero keeps the surface to the picture with its scenario art, or to the terrain analysis:
// RenderMapOffscreen then skips the overlay picture, works, wrecks, smoke and place names.
int g_viewTerrain = 0;
int g_overlayShown = 0;
FileSpec g_overlayPictureSpec;
int g_placeNamesShown = 0;
int g_gridOption = 0;
int g_plotWrecks = 1;
UnitLabelsHidden g_unitLabelsHidden = UnitLabelsHidden::kNo;
int g_frameOwnUnits = 0;
UnitRecord* g_highlightUnit = nullptr;

namespace {

// With this value in g_ownPin the viewer reads unit details of every force in layer 1, as the
// umpire seat does.
constexpr int kObserverPin = 201;
constexpr int kAlertSound = 13071;
// Raised before the alert opens, so a rebuild that starts while the alert is up cannot open a
// second one.
bool g_pictureFailureReported = false;
// Each game says once that its map picture can no longer be read.
const PerGameState g_pictureReportForgotten(PerGameSide::kDisplay, ResetMapPictureReport);

// The marks of the open windows, in the order they were taken.
std::vector<MapMarkHold*>& HeldMarks() {
  // A local static is built at the first call, so a hold can register whatever the order in which
  // other statics are set up.
  static std::vector<MapMarkHold*> held;
  return held;
}

// The largest view side drawn: a larger view leaves the window as it was.
constexpr int kMaxRedrawSide = 16384;

// A negative typeId is not a marker; such a unit is drawn through DrawUnitSymbol.
bool IsMarker(const UnitRecord* u) {
  return u->typeId >= 0 && u->typeId <= LAST_MARKER_KIND;
}

bool Placed(const UnitRecord* u) {
  return u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
}

bool Meets(const ShortRect& a, const ShortRect& b) {
  ShortRect common;
  return RectIntersection(&common, a, b) != 0;
}

// Copies the picture into the surface at (0, 0), cut to the surface.
void CopyPicture(const pf::Surface& picture, pf::ColorRef key, bool keyed) {
  // The smaller size wins on each axis: a picture 1200 wide on a map 1000 wide copies 1000
  // columns, and one 800 wide leaves the last 200 columns of the surface as they were.
  int w = std::min(picture.width, int(g_mapRect.right - g_mapRect.left));
  int h = std::min(picture.height, int(g_mapRect.bottom - g_mapRect.top));
  if (w <= 0 || h <= 0) return;
  // The cast only satisfies the context's constructor; the picture serves as a blit source and is
  // not drawn on.
  pf::DrawContext source(const_cast<pf::Surface*>(&picture));
  if (keyed) {
    TransparentBlit(g_mapSurfaceDC, 0, 0, w, h, &source, 0, 0, w, h, key);
  } else {
    pf::Blit(*g_mapSurfaceDC, {0, 0, w, h}, source, {0, 0}, pf::RasterOp::kCopy);
  }
}

// Unit labels: who may read a unit's PIN or given name.
bool MaySeeOwnDetails(const UnitRecord* u, int layer) {
  // Outside layer 1 the umpire and the observer gain nothing here: only units of the ordering
  // force pass.
  bool ordering = u->force == g_orderingForce;
  if (layer == 1) return ordering || g_umpireSeat || g_ownPin == kObserverPin;
  return ordering;
}

// Layer 1 is the general pass, 2 the selected units and 3 the unit of the orders window. Mode 2
// prints the PIN and any other nonzero mode a name. A viewer who may not read the PIN gets no
// label, while one who may not read the given name gets the general name from the text list
// instead.
void DrawLabel(const UnitRecord* u, int layer) {
  const int mode = UnitLabelMode();
  if (mode == 0) return;
  if (IsMarker(u) && layer != 1) return;
  char text[256] = {};
  if (mode == 2) {
    bool allowed =
        layer == 1 ? MaySeeOwnDetails(u, 1) : (u->force == g_orderingForce || g_umpireSeat);
    if (!allowed) return;
    std::snprintf(text, sizeof text, "%d", u->pin);
  } else {
    if (u->itemName[0] != '\0' && MaySeeOwnDetails(u, layer)) {
      // The whole field is copied and then terminated by hand, so a name that fills itemName
      // without a closing zero still ends properly. This relies on the field being shorter than
      // the 256 bytes of text.
      std::memcpy(text, u->itemName, sizeof u->itemName);
      text[sizeof u->itemName] = '\0';
    } else {
      LoadText(text, 1000, u->nameIndex);
    }
  }
  if (text[0] == '\0') return;
  // The text starts on its baseline beside the symbol: a symbolRect with right 40 and bottom 60
  // puts the pen at (43, 57).
  MovePenTo(u->symbolRect.right + 3, u->symbolRect.bottom - 3);
  DrawCString(text);
}

void FrameOwnUnit(const UnitRecord* u) {
  if (!g_frameOwnUnits || u->pin != g_ownPin) return;
  pf::Brush green;
  green.color = pf::MakeColorRef(0, 255, 0);
  FrameRectBrush(g_currentPort->dc, u->frameRect, &green);
  // The second frame lies one unit outside the first, which makes the green border double.
  ShortRect outer = u->frameRect;
  GrowRect(&outer, 1, 1);
  FrameRectBrush(g_currentPort->dc, outer, &green);
}

void DrawUnitOrMarker(DeviceContext dc, UnitRecord* u) {
  if (IsMarker(u)) {
    // Without the sprite sheet a marker's picture is skipped, but the callers still draw its label
    // and frames.
    if (!LoadSpriteSheet()) return;
    pf::Blit(*dc, ToPfRect(u->symbolRect), *g_spriteSheetDC,
             {u->symbolSourceCell.left, u->symbolSourceCell.top}, pf::RasterOp::kCopy);
  } else {
    DrawUnitSymbol(dc, u, u->symbolSourceCell, u->symbolRect);
  }
}

void DrawUnitLayers(PortRecord* port) {
  DeviceContext dc = port->dc;
  // Layer 1: every visible unit of every force.
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // Force slot 0 is left out. The test uses the symbol's rectangle, not the unit's position, so
    // a unit half outside the view still shows its visible half.
    for (UnitRecord* u = g_forces[f].units; u; u = u->next) {
      if (!Placed(u) || !(u->flags2 & FLAGS2_VISIBLE) || !Meets(u->symbolRect, g_viewRect))
        continue;
      DrawUnitOrMarker(dc, u);
      DrawLabel(u, 1);
      FrameOwnUnit(u);
    }
  }
  // Layer 2: the ordering force's selected units again, inverted.
  if (AnyUnitSelected() && g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
    for (UnitRecord* u = g_forces[g_orderingForce].units; u; u = u->next) {
      // Drawing the selected units a second time lifts them above unselected neighbours that
      // overlap them.
      if (!(u->flags1 & FLAGS1_SELECTED) || !Placed(u) || !PointInRect(u->position, g_viewRect))
        continue;
      DrawUnitOrMarker(dc, u);
      DrawLabel(u, 2);
      FrameOwnUnit(u);
      // Inversion has to follow the fresh drawing of the symbol, because it works on the pixels
      // already there.
      InvertRectangle(u->symbolRect);
    }
  }
  // Layer 3: the plots of the orders phase.
  if (!g_ordersPhaseRunning) return;
  int force = g_orderingForce;
  if (g_plotMinefieldLanes && g_minefields && force >= 1 && force < FORCE_SLOTS &&
      g_forces[force].knownMinefieldRegion && !g_forces[force].knownMinefieldRegion->Empty()) {
    pf::FillRegion(*dc, *g_forces[force].knownMinefieldRegion, pf::MakeColorRef(0, 255, 0));
  }
  if (g_plotFireSupport) Subsystems().drawSupportTargetMarkers(port, 0);
  if (g_plotTrps) Subsystems().drawTrpMarkers(port, 0);
  // This unit is drawn after all the others, so it lies on top of a stack.
  UnitRecord* shown = Subsystems().ordersWindowUnit();
  if (!shown) return;
  if (Meets(shown->symbolRect, g_viewRect)) {
    DrawUnitOrMarker(dc, shown);
    DrawLabel(shown, 3);
    // Its two frames, the symbol grown by 2 and by 1: the highlight frames a rectangle and
    // the rectangle one pixel inside, so it is called once.
    ShortRect frame = shown->symbolRect;
    GrowRect(&frame, 2, 2);
    FrameHighlightRect(port, 3, frame);
  }
  // The path and the fire marker do not depend on the symbol being in view, since they can reach
  // into the view from a unit outside it.
  if (shown->orderCount != 0) Subsystems().drawUnitOrderPath(port, shown);
  if (shown->dfTrpRadius != 0) Subsystems().drawDirectFireTrpMarker(port, shown->dfTrpPoint);
}

// Draws the view's part of the map and the unit layers over it straight into the main window,
// inside the view and the device rectangle `within` (and the window's own clip). The layers
// are drawn from the default state of a new port (pen, brush, modes, black text on white), as
// they always were; the window's own state comes back afterwards, except its font, which the
// layers may remake (the labels' size 10 and the window's 11 make the same font).
void DrawMapView(const pf::Rect& within) {
  // The caller must make sure that g_mapSurface is not null, because it is dereferenced below
  // without a test; RedrawMapWindow turns to DrawBlank in that case.
  PortRecord* window = g_mainWindow;
  pf::DrawContext& dc = *window->dc;
  const pf::DrawContext kept = dc;
  const pf::ColorRef keptFore = window->foreColor;
  const pf::ColorRef keptBack = window->backColor;
  const std::int16_t keptPenWidth = window->penWidth;

  pf::DrawContext fresh(dc.surface);
  fresh.origin = dc.origin;
  fresh.font = dc.font;
  fresh.textAlign = pf::TextAlign::kLeftBaseline;
  fresh.textColor = g_black;
  fresh.backColor = g_white;
  const pf::Rect view = ToPfRect(g_viewRect);
  // Both rectangles are in device units here: the view is converted first, then cut to the area
  // asked for.
  const pf::Rect clip = pf::Intersect(pf::ToDevice(dc, view), within);
  // A region clip has to stay a region. Reducing it to its bounds would let the map draw over
  // areas that the window's clip leaves out.
  if (kept.clipKind == pf::ClipKind::kRegion) {
    pf::SetClipRegion(fresh, pf::Intersect(kept.clipRegion, pf::Region::FromRect(clip)));
  } else {
    pf::SetClipRect(fresh, pf::Intersect(clip, pf::ClipBounds(kept)));
  }
  // The context is replaced in place, so code that reaches it through window->dc or the current
  // port draws with the fresh state too.
  dc = std::move(fresh);
  window->penWidth = 1;

  // What the map surface does not cover shows black.
  const pf::Surface* map = g_mapSurface->offscreenBitmap;
  // Black goes under the whole view before the copy. With a view from 900 to 1500 on a map 1200
  // wide, the last 300 columns stay black.
  if (!map || view.left < 0 || view.top < 0 || view.right > map->width || view.bottom > map->height)
    pf::FillRect(dc, view, pf::MakeColorRef(0, 0, 0));
  pf::Blit(dc, view, *g_mapSurfaceDC, {view.left, view.top}, pf::RasterOp::kCopy);
  // The layers walk the forces' linked lists, so they are left out in any other reference state;
  // the map and the held marks still appear.
  if (g_refState == REFS_POINTERS) DrawUnitLayers(window);
  DrawHeldMapMarks(window);

  // Read before the restore, because the assignment below overwrites the context with the font
  // pointer it held at the start.
  const pf::Font* font = dc.font;
  dc = kept;
  dc.font = font;
  window->foreColor = keptFore;
  window->backColor = keptBack;
  window->penWidth = keptPenWidth;
}

void DrawBlank() {
  if (!g_mainWindow || !g_mainWindow->dc) return;
  pf::DrawContext& dc = *g_mainWindow->dc;
  // In answer to a paint message only the painted part is filled, between BeginUpdate and
  // EndUpdate. Otherwise the whole port is filled and then validated, so that no paint message
  // repeats the work.
  if (g_inPaintMessage) {
    BeginUpdate(g_mainWindow);
    pf::FillRect(dc, pf::ToLogical(dc, g_paintRecord.paint), g_black);
    EndUpdate(g_mainWindow);
  } else {
    pf::FillRect(dc, ToPfRect(g_mainWindow->portRect), g_black);
    ValidatePortRect(g_mainWindow, nullptr);
  }
  if (g_showNoMapSign) DrawNoMapSign();
}

// The fog-of-war rule for one owner force and the forces that know of a thing.
bool SeenByViewer(int owner, std::uint16_t knownTo) {
  // A force whose bit is missing from g_fogForces is seen by everyone. Otherwise only knownTo
  // counts, and ownership gives no sight by itself: outside hot seat a viewer of force 2 sees a
  // thing when knownTo holds g_forceBits[2]. Hot seat asks for the ordering force instead. An
  // owner out of range skips the first rule, and a viewer with force 0 sees only what that rule
  // lets through.
  if (owner >= 0 && owner < FORCE_SLOTS && (g_fogForces & g_forceBits[owner]) == 0) return true;
  if ((g_gameMode & MODE_HOT_SEAT) == 0) {
    return g_ownForce > 0 && g_ownForce < FORCE_SLOTS && (knownTo & g_forceBits[g_ownForce]);
  }
  return g_orderingForce > 0 && g_orderingForce < FORCE_SLOTS &&
         (knownTo & g_forceBits[g_orderingForce]);
}

// Pointers to members let one loop serve record types that share no base; the drawn field always
// ends as 0 or 1.
template <typename Record>
void RefreshDrawn(Record* list, std::uint8_t Record::*owner, std::uint16_t Record::*known,
                  std::uint8_t Record::*drawn) {
  for (Record* r = list; r; r = r->next) r->*drawn = SeenByViewer(r->*owner, r->*known) ? 1 : 0;
}

}  // namespace

int UnitLabelMode() {
  return g_unitLabelsHidden == UnitLabelsHidden::kNo ? g_plotUnitNames : 0;
}

bool PlotUnitNamesTicked() {
  return g_plotUnitNames != 0 && g_unitLabelsHidden != UnitLabelsHidden::kByCombat;
}

void ResetMapPictureReport() {
  g_pictureFailureReported = false;
}

void LoadMapPicture() {
  if (!g_mapSurface) return;
  // For any other map format nothing is copied, and the surface keeps what it holds.
  if (g_mapFormat == MAP_FORMAT_DAT || g_mapFormat == MAP_FORMAT_T3) {
    std::string why;
    if (const pf::Surface* picture = KeptMapPicture(g_mapPictureSpec, &why)) {
      CopyPicture(*picture, 0, false);
    } else if (!g_pictureFailureReported) {
      // The picture was readable when the map was taken; say so once, keep playing.
      g_pictureFailureReported = true;
      std::string text =
          std::string(g_mapPictureSpec.name) + ".   The map picture can no longer be read.";
      ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, text.c_str());
    }
  }
  // Set after a failed read as well, so that redraws go on showing the surface's old content
  // instead of black.
  g_mapLoaded = 1;
}

void DrawTerrainAnalysis() {
  if (!g_mapSurfaceDC || !g_terrainGrid) return;
  // Indexed by terrain class. Entry 5 only fills the gap: the loop below never paints that class.
  static const pf::ColorRef kClassColours[7] = {
      pf::MakeColorRef(200, 200, 200), pf::MakeColorRef(153, 153, 153),
      pf::MakeColorRef(102, 102, 102), pf::MakeColorRef(51, 51, 51),
      pf::MakeColorRef(0, 0, 0),       0,
      pf::MakeColorRef(166, 202, 240)};
  const pf::ColorRef woods = pf::MakeColorRef(102, 204, 102);
  const pf::ColorRef town = pf::MakeColorRef(153, 0, 51);
  const pf::ColorRef high = pf::MakeColorRef(154, 104, 52);
  const bool sheet = LoadSpriteSheet();
  pf::DrawContext& dc = *g_mapSurfaceDC;
  for (int row = 0; row < g_mapRows; ++row) {
    for (int column = 0; column < g_mapColumns; ++column) {
      TerrainCell cell = g_terrainGrid[column + row * g_mapColumns];
      // The cell in column 3, row 2 covers (30, 20) to (40, 30).
      pf::Rect square{column * 10, row * 10, column * 10 + 10, row * 10 + 10};
      int noGo = (cell & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
      int terrainClass = (cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
      bool painted = false;
      // A road wins over a no-go value, so a road cell is white even where the ground around it is
      // closed.
      if (cell & CELL_ROAD) {
        pf::FillRect(dc, square, pf::MakeColorRef(255, 255, 255));
        painted = true;
      } else if (noGo == 0) {
        // Class 5 and classes above 6 leave the square unpainted. The surface's earlier content
        // stays visible there, and the woods and town marks are skipped too.
        if (terrainClass <= 6 && terrainClass != 5) {
          pf::FillRect(dc, square, kClassColours[terrainClass]);
          painted = true;
        }
      } else if (sheet) {
        // The three patterns are 10 units wide and start 11 apart on the sheet, at 54, 65 and 76.
        int left = noGo == NO_GO_ALL_GROUND ? 76 : noGo == NO_GO_WHEELED_AND_TRACKED ? 65 : 54;
        pf::Blit(dc, square, *g_spriteSheetDC, {left, 289}, pf::RasterOp::kCopy);
      }
      // Woods and towns mark the squares of the first two cases only.
      pf::Rect inner{square.left + 3, square.top + 3, square.right - 3, square.bottom - 3};
      // The inner square is 4 units wide (10 less 3 on each side), which leaves the class colour
      // visible around it. A town is painted after woods and hides them where a cell has both.
      if (painted && (cell & CELL_WOODS)) pf::FillRect(dc, inner, woods);
      if (painted && (cell & CELL_TOWN)) pf::FillRect(dc, inner, town);
      if (cell & CELL_HIGH_GROUND) pf::FrameRect(dc, square, high);
    }
  }
  if (g_gridOption) DrawUtmGrid();
}

// The copy is not scaled: the destination's width and height also set the source area, and the two
// unnamed size parameters are ignored.
void TransparentBlit(DeviceContext dest, int x, int y, int width, int height, DeviceContext source,
                     int sx, int sy, int, int, pf::ColorRef key) {
  if (!dest || !source) return;
  pf::KeyedBlit(*dest, {x, y, x + width, y + height}, *source, {sx, sy}, key);
}

void DrawOverlayPicture() {
  if (!g_overlayShown || g_overlayPictureSpec.name[0] == '\0' || !g_mapSurfaceDC) return;
  std::string why;
  const pf::Surface* picture = KeptMapPicture(g_overlayPictureSpec, &why);
  // An overlay that cannot be read is skipped without a message, unlike the map picture.
  if (!picture) return;
  CopyPicture(*picture, pf::MakeColorRef(255, 255, 255), true);
  if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
}

void RenderMapOffscreen() {
  if (!g_mapSurface) return;
  PortRecord* saved = g_currentPort;
  if (g_mainWindow) SetCurrentPort(g_mainWindow);
  // This branch does not set g_mapLoaded; only LoadMapPicture in the other branch does. The
  // analysis therefore shows only if the flag was set before.
  if (g_terrainAnalysisView) {
    DrawTerrainAnalysis();
  } else {
    LoadMapPicture();
    if (g_scenarioArtCount > 0) DrawScenarioArt();
  }
  // Order decides what covers what. The overlay picture can hide the base map but must come before
  // the markers, or it would cover them.
  if (!g_viewTerrain) {
    if (g_overlayShown && !g_terrainAnalysisView) DrawOverlayPicture();
    DrawEntrenchmentMarkers();
    DrawMinefieldMarkers();
    DrawObstacleMarkers();
    DrawBridgeMarkers();
    DrawLandingZoneMarkers();
    if (g_plotWrecks) {
      for (const WreckMarker* w = g_wrecks; w; w = w->next) {
        Subsystems().drawWreckMarker(w->wreckKind, w->point);
      }
    }
    for (const SmokeCloud* s = g_smokeClouds; s; s = s->next) {
      // A cloud that has begun to dissipate is no longer drawn.
      if (s->dissipating != 0) continue;
      ShortRect cell;
      BlastSpriteRect(0, &cell, s->rect);
      BlitSpriteAt(cell, s->point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE, pf::RasterOp::kOr,
                   nullptr, 15, 15);
    }
    if (g_placeNamesShown && !g_gridOption) DrawPlaceNames(1);
  }
  if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
  SetCurrentPort(saved);
}

void RedrawMapWindow() {
  // The bars are separate windows, so they are brought up to date even when the map itself is
  // blank.
  if (g_horizontalScrollBar) pf::UpdateWindow(g_horizontalScrollBar);
  if (g_verticalScrollBar) pf::UpdateWindow(g_verticalScrollBar);
  if (!g_mapLoaded || g_mapBlanked || !g_mapSurface) {
    DrawBlank();
    return;
  }
  if (!g_mainWindow || !g_mainWindowDC) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(g_mainWindow);
  // The caller's font and port are kept here, and every return below this point has to restore
  // both.
  int font, size, style;
  GetPortFont(&font, &size, &style);
  SetPortFont(3, 11, 0);
  ForeColor(g_black);
  SetBackColor(g_white);

  const int width = g_viewRect.right - g_viewRect.left;
  const int height = g_viewRect.bottom - g_viewRect.top;
  if (width <= 0 || height <= 0 || width > kMaxRedrawSide || height > kMaxRedrawSide) {
    SetPortFont(font, size, style);
    SetCurrentPort(saved);
    return;  // the window keeps its old picture
  }
  // The picture is drawn in place: the window reaches the screen only when the program next
  // waits for events, so nothing half drawn is ever shown.
  if (g_inPaintMessage) {
    BeginUpdate(g_mainWindow);
    DrawMapView(g_paintRecord.paint);  // the painted part, as a full redraw would draw it
    EndUpdate(g_mainWindow);
  } else {
    DrawMapView(pf::ToDevice(*g_mainWindowDC, ToPfRect(g_viewRect)));
    // The whole window has just been drawn, so the pending update is dropped; otherwise a paint
    // message would draw it all again.
    ValidatePortRect(g_mainWindow, nullptr);
  }
  DrawStatusBar();
  PortRecord* orders = WindowPort(WindowId::kOrders);
  // A visible orders window gets the keyboard focus back after each redraw.
  if (orders && orders->window && pf::IsWindowVisible(orders->window)) pf::SetFocus(orders->window);
  SetCurrentPort(g_mainWindow);

  // This unit is drawn after DrawMapView and so lies over the layers and the held marks. Its frame
  // is validated afterwards because the drawing happens outside the update above.
  if (g_highlightUnit && PointInRect(g_highlightUnit->position, g_viewRect)) {
    DrawUnitOnMap(g_highlightUnit);
    FrameHighlightRect(g_mainWindow, 3, g_highlightUnit->frameRect);
    ValidateMapRect(&g_highlightUnit->frameRect);
  }
  SetPortFont(font, size, style);
  SetCurrentPort(saved);
  if (WindowPort(WindowId::kComms)) RedrawWindow(WindowId::kComms);
}

MapMarkHold::MapMarkHold(std::function<void(PortRecord*)> draw) : draw_(std::move(draw)) {
  // The list stores this object's address, so a hold must stay where it was built; that is why
  // copying is deleted.
  HeldMarks().push_back(this);
  held_ = true;
  if (g_mainWindow != nullptr && g_mainWindow->dc != nullptr && draw_) draw_(g_mainWindow);
}

MapMarkHold::~MapMarkHold() {
  End();
}

void MapMarkHold::End() {
  // The flag makes a second call harmless, so the destructor can call End after the window already
  // has.
  if (!held_) return;
  held_ = false;
  std::vector<MapMarkHold*>& held = HeldMarks();
  // A set held_ means the pointer is in the list, so the search finds it. Erasing keeps the order
  // of the remaining marks.
  held.erase(std::find(held.begin(), held.end(), this));
}

void DrawHeldMapMarks(PortRecord* map) {
  if (map == nullptr || map->dc == nullptr) return;
  // A draw function must not create or end a hold: that would change the vector while this loop
  // runs over it.
  for (MapMarkHold* hold : HeldMarks()) {
    if (hold->draw_) hold->draw_(map);
  }
}

void DrawNoMapSign() {
  if (!g_mainWindowDC) return;
  int w = g_viewRect.right - g_viewRect.left;
  int h = g_viewRect.bottom - g_viewRect.top;
  // Half the shorter side less 45 leaves room for the 60-wide pen. A view of 600 by 400 gives 200
  // - 45 = 155, and the slash starts 155 / 3 = 51 inside the square's corners. A view whose
  // shorter side is 91 or less gets no sign.
  int a = std::min(w, h) / 2 - 45;
  if (a <= 0) return;
  int cx = g_viewRect.left + w / 2, cy = g_viewRect.top + h / 2;
  pf::Rect square{cx - a, cy - a, cx + a, cy + a};
  pf::DrawContext& dc = *g_mainWindowDC;
  pf::Pen pen = dc.pen;
  pf::Brush brush = dc.brush;
  dc.pen = pf::Pen{pf::PenStyle::kSolid, pf::MakeColorRef(255, 0, 0), 60};
  pf::FrameEllipse(dc, square);
  pf::DrawLine(dc, {square.left + a / 3, square.top + a / 3},
               {square.right - a / 3, square.bottom - a / 3});
  dc.pen = pen;
  dc.brush = brush;
  ShortRect validated = ToShortRect(square);
  ValidateMapRect(&validated);
}

void RefreshPlayerView() {
  if (UnitHidingOn()) ClearUnitHiding(0);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u; u = u->next) {
      // Units off the map keep whatever visible flag they had.
      if (u->state == UNIT_OFF_MAP) continue;
      if (SeenByViewer(u->force, u->spottedByMask)) {
        u->flags2 |= FLAGS2_VISIBLE;
      } else {
        u->flags2 &= std::uint16_t(~FLAGS2_VISIBLE);
      }
    }
  }
  // Has to follow the loop above, which rewrites the visible flag of every unit on the map and
  // would undo earlier changes.
  if (g_friendlyFog) UpdateTeammateVisibility();
  RefreshDrawn(g_minefields, &MinefieldRecord::owner, &MinefieldRecord::knownMask,
               &MinefieldRecord::drawn);
  RefreshDrawn(g_obstacles, &ObstacleRecord::owner, &ObstacleRecord::knownMask,
               &ObstacleRecord::drawn);
  RefreshDrawn(g_entrenchments, &EntrenchmentRecord::owner, &EntrenchmentRecord::knownMask,
               &EntrenchmentRecord::drawn);
  RefreshDrawn(g_landingZones, &LandingZoneRecord::owner, &LandingZoneRecord::knownMask,
               &LandingZoneRecord::drawn);
  for (BridgeRecord* b = g_bridges; b; b = b->next) {
    // A bridge with a mask of exactly 0x00FF is drawn for every viewer, even one without a force
    // of its own.
    b->drawn = b->knownMask == 0x00FF || SeenByViewer(b->owner, b->knownMask) ? 1 : 0;
  }
  // The flags must be settled by now. The surface is rebuilt first, then the overlays go onto it,
  // and the window is redrawn last from the result.
  RenderMapOffscreen();
  DrawMapOverlays();
  // Every window that shows units shows what this view may see: an open Situation Map keeps
  // no marks of another viewer's (a password may be asked next).
  DrawSituationMap();
  if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
  RedrawMapWindow();
}

void FlashMarkerRect(const ShortRect& rect, int delay) {
  if (g_mainWindow == nullptr) return;
  PortRecord* previous = g_currentPort;
  SetCurrentPort(g_mainWindow);
  // Each pass inverts twice and so puts the pixels back, leaving the map as it was found. The call
  // blocks for six delays: with `delay` 5 that is 30 ticks.
  for (int i = 0; i < 3; ++i) {
    InvertRectangle(rect);
    ::Delay(delay, nullptr);
    InvertRectangle(rect);
    ::Delay(delay, nullptr);
  }
  SetCurrentPort(previous);
}
