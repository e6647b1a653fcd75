/*
 * Draws the map marks of a unit's queued orders and invalidates the areas they cover. Drawing
 * first gathers the orders that have a mark, then draws those in view, while invalidation walks
 * the queue itself. Both sides must agree on the order kinds, and each invalidated area must cover
 * its mark, or remains of old marks stay on the map. The direct-fire marker has its own pair of
 * functions, which use the same rectangle.
 */
#include "orders/ui/order_path_drawing.h"

#include <vector>

#include "gamedata/order_queue.h"
#include "gamedata/units.h"
#include "shell/arrow_sprites.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_window.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/port_drawing.h"

namespace {

// Kinds up to and including this one are handled as movement, by comparison and not by name.
constexpr int kLastMoveKind = 6;
constexpr PackedPoint kBridgeMaskAt = {88, 62};

struct Mark {
  int kind;
  PackedPoint point;
};

bool Visible(PackedPoint p) {
  return PointInRect(p, g_viewRect) != 0;
}

// Reaches one further after the point than before it where the mark is to be centred: 7 and 8
// around 100 give 93 to 108, which is 15 pixels with the point in the middle.
ShortRect Around(PackedPoint p, int before, int after) {
  return {std::int16_t(p.v - before), std::int16_t(p.h - before), std::int16_t(p.v + after),
          std::int16_t(p.h + after)};
}

int BridgeMarkerKind(int typeId) {
  switch (typeId) {
    case 1363:
      return 22;
    case 1993:
    case 2000:
      return 23;
    case 1366:
    case 1724:
      return 21;
    case 1396:
      return 20;
    default:
      return 25;
  }
}

// Lists the same type ids as the cases of BridgeMarkerKind. An id added only there would get its
// own marker but not the shifted cell used below.
bool IsBridgeLayer(int typeId) {
  switch (typeId) {
    case 1363:
    case 1993:
    case 2000:
    case 1366:
    case 1724:
    case 1396:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DrawUnitOrderPath(PortRecord* port, UnitRecord* unit) {
  if (!port || !unit || unit->orderCount == 0) return;
  std::vector<Mark> marks;
  // The queue is read from index 1, and the count is capped at MAX_ORDERS to keep the index in
  // range.
  int count = unit->orderCount < MAX_ORDERS ? unit->orderCount : MAX_ORDERS;
  for (int i = 1; i <= count; ++i) {
    const OrderEntry& e = unit->orders[i];
    // Orders of other kinds are left out here, so an arrow points past them to the next order that
    // has a mark.
    if (e.kind <= kLastMoveKind || e.kind == ORDER_BUILD_MINEFIELD ||
        e.kind == ORDER_DEPLOY_BRIDGE || e.kind == ORDER_DISARM_BOMB) {
      marks.push_back({e.kind, PackedPoint{e.v, e.h}});
    }
  }
  PortRecord* saved = g_currentPort;
  SetCurrentPort(port);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& m = marks[i];
    // Points out of view are skipped here and not while gathering, so an arrow can still point
    // toward a next point beyond the view.
    if (!Visible(m.point)) continue;
    if (m.kind <= kLastMoveKind) {
      // An arrow toward the next marked point; the last marked point gets the dot.
      if (i + 1 < marks.size()) {
        int sector = DirectionSector(ORDER_MOVE, m.point, marks[i + 1].point);
        const ShortRect& mask = g_arrowMaskRects[sector];
        PackedPoint maskAt = {mask.top, mask.left};
        DrawSheetCellMasked(port, g_arrowSpriteRects[sector], &maskAt, Around(m.point, 5, 5));
      } else {
        // Entry 8 of both arrow tables is the dot; it is drawn 7 pixels wide, against 10 for an
        // arrow.
        const ShortRect& mask = g_arrowMaskRects[8];
        PackedPoint maskAt = {mask.top, mask.left};
        DrawSheetCellMasked(port, g_arrowSpriteRects[8], &maskAt, Around(m.point, 3, 4));
      }
    } else if (m.kind == ORDER_BUILD_MINEFIELD) {
      ShortRect cell, dest;
      MarkerSpriteRect(7, &cell);
      MarkerSymbolRect(7, m.point, &dest);
      DrawSheetCellMasked(port, cell, nullptr, dest);
    } else if (m.kind == ORDER_DEPLOY_BRIDGE) {
      ShortRect cell;
      MarkerSpriteRect(BridgeMarkerKind(unit->typeId), &cell);
      if (IsBridgeLayer(unit->typeId)) MoveRect(&cell, 0, 64);
      DrawSheetCellMasked(port, cell, &kBridgeMaskAt, Around(m.point, 7, 8));
    } else {
      DrawBombSiteMarker('D', m.point);
    }
  }
  SetCurrentPort(saved);
}

void DrawDirectFireTrpMarker(PortRecord* port, PackedPoint point) {
  if (!port || !Visible(point)) return;
  ShortRect dest = Around(point, 7, 8);
  // The source cell is 15 by 15, the same size as the destination.
  BlitSheetCell(port, ShortRect{182, 142, 197, 157}, dest);
  if (port == g_mainWindow) ValidateMapRect(&dest);
}

// Draws into the current port, which the caller must have set. The port's font is saved first and
// put back at the end, so later text is not affected.
void DrawBombSiteMarker(char letter, PackedPoint p) {
  int font, size, style;
  GetPortFont(&font, &size, &style);
  ShortRect box = Around(p, 5, 6);
  EraseRect(box);
  FrameRectangle(box);
  SetPortFont(0, 10, 1);
  MovePenTo(p.h - 4, p.v + 4);
  DrawChar(letter);
  SetPortFont(font, size, style);
}

// The result tells whether the queue held anything, not whether a mark was in view. With lastOnly
// the loop starts at the last entry and so runs once.
int InvalidateOrderMarkers(UnitRecord* unit, int lastOnly) {
  if (unit == nullptr || unit->orderCount == 0) return 0;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  const int count = unit->orderCount < MAX_ORDERS ? unit->orderCount : MAX_ORDERS;
  for (int i = lastOnly != 0 ? count : 1; i <= count; ++i) {
    const OrderEntry& e = unit->orders[i];
    const PackedPoint p{e.v, e.h};
    if (!Visible(p)) continue;
    ShortRect r;
    if (e.kind <= kLastMoveKind || e.kind == ORDER_DISARM_BOMB) {
      // These 11 pixels cover the arrow, the smaller dot and the bomb box alike, so the code need
      // not know which was drawn.
      r = Around(p, 5, 6);
    } else if (e.kind == ORDER_BUILD_MINEFIELD) {
      MarkerSymbolRect(7, p, &r);
    } else if (e.kind == ORDER_DEPLOY_BRIDGE) {
      r = Around(p, 7, 8);
    } else {
      continue;
    }
    InvalidateMapRect(&r);
  }
  SetCurrentPort(saved);
  return 1;
}

void InvalidateDirectFireTrpMarker(PackedPoint point) {
  ShortRect r = Around(point, 7, 8);
  InvalidateMapRect(&r);
}
