/*
 * Draws cells of the sprite sheet into the main window, the off-screen map surface or a given
 * port. A marker kind is looked up in kMarkerCells, BlitSpriteAt centres a destination of the
 * cell's size on the point, and SpriteInto picks one of three transfers: through a mask, keyed on
 * a colour, or plain. A masked transfer is AND first and OR second, so the mask clears the shape
 * to black before the sprite's colours are added. BlitSpriteAt and DrawSheetCellMasked load the
 * sheet on demand and draw nothing if that fails.
 */
#include "shell/map_object_sprites.h"

#include "gamedata/ui/map_surface.h"
#include "shell/main_window.h"
#include "gamedata/map_scale.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/ui/port_drawing.h"

namespace {

// A square cell kept as its corner and side: kind 0, {142, 210, 15}, becomes left 142, top 210,
// right 157, bottom 225.
struct MarkerCell {
  std::int16_t left, top, size;
};

// Indexed by marker kind, so the order is fixed. A list shorter than MARKER_KIND_COUNT would still
// compile and leave the last kinds with a cell of size 0.
constexpr MarkerCell kMarkerCells[MARKER_KIND_COUNT] = {
    {142, 210, 15}, {144, 170, 11}, {142, 225, 11}, {142, 182, 15}, {144, 282, 11}, {142, 225, 11},
    {142, 196, 15}, {142, 238, 11}, {33, 24, 15},   {47, 24, 15},   {47, 38, 15},   {61, 24, 15},
    {75, 24, 15},   {61, 38, 15},   {75, 38, 15},   {33, 38, 15},   {33, 54, 15},   {49, 54, 15},
    {65, 54, 15},   {81, 54, 15},   {97, 54, 15},   {33, 70, 15},   {49, 70, 15},   {65, 70, 15},
    {81, 70, 15},   {97, 70, 15},   {113, 70, 15}};

// A cell 15 wide at h 100 runs from 93 to 108: 7 to the left, and 7 plus the odd pixel to the
// right.
ShortRect Centred(PackedPoint c, int w, int h) {
  // Odd sizes put the extra pixel right of and below the centre.
  return {std::int16_t(c.v - h / 2), std::int16_t(c.h - w / 2), std::int16_t(c.v + h / 2 + (h % 2)),
          std::int16_t(c.h + w / 2 + (w % 2))};
}

// The side is below plus above: 5 and 6 give 11, from 5 before the point to 6 after it, in both
// directions.
ShortRect Square(PackedPoint c, int below, int above) {
  return {std::int16_t(c.v - below), std::int16_t(c.h - below), std::int16_t(c.v + above),
          std::int16_t(c.h + above)};
}

// A one-bit source is read as black = the destination's text colour, white = its back colour:
// both are pinned for the AND so that the mask means what it draws.
void AndMask(pf::DrawContext& dst, const pf::Rect& r, const pf::DrawContext& mask, pf::Point at) {
  pf::ColorRef text = dst.textColor;
  pf::ColorRef back = dst.backColor;
  dst.textColor = pf::kBlack;
  dst.backColor = pf::kWhite;
  pf::Blit(dst, r, mask, at, pf::RasterOp::kAnd);
  dst.textColor = text;
  dst.backColor = back;
}

void SpriteInto(pf::DrawContext& dst, const ShortRect& cell, const ShortRect& dest, pf::RasterOp op,
                const PackedPoint* maskAt, int cornerW, int cornerH) {
  pf::Rect r = ToPfRect(dest);
  // A masked draw ignores op. When a mask is asked for but the mask sheet is not there, the last
  // branch transfers the cell unmasked with op.
  if (maskAt && g_symbolMaskDC) {
    AndMask(dst, r, *g_symbolMaskDC, {maskAt->h, maskAt->v});
    pf::Blit(dst, r, *g_spriteSheetDC, {cell.left, cell.top}, pf::RasterOp::kOr);
  } else if (!maskAt && op == pf::RasterOp::kOr) {
    pf::KeyedBlit(dst, r, *g_spriteSheetDC, {cell.left, cell.top});
  } else {
    pf::Blit(dst, r, *g_spriteSheetDC, {cell.left, cell.top}, op);
  }
  if (cornerW != 0) {
    pf::Brush brush = dst.brush;
    // Hollow, so that the frame does not fill over the sprite just drawn. The corner width alone
    // decides whether there is a frame.
    dst.brush.style = pf::BrushStyle::kHollow;
    pf::DrawRoundRect(dst, r, cornerW, cornerH);
    dst.brush = brush;
  }
}

}  // namespace

void MarkerSpriteRect(int kind, ShortRect* cell) {
  if (!cell) return;
  const MarkerCell& m = kMarkerCells[kind >= 0 && kind < MARKER_KIND_COUNT ? kind : 0];
  *cell = {m.top, m.left, std::int16_t(m.top + m.size), std::int16_t(m.left + m.size)};
}

void ArtySymbolRectBySize(int sizeKind, PackedPoint point, ShortRect* rect) {
  if (!rect) return;
  if (sizeKind == 1) {
    *rect = Square(point, 5, 5);
  } else if (sizeKind == 2) {
    *rect = Square(point, 5, 6);
  } else {
    *rect = Square(point, 7, 8);
  }
}

void BlastSpriteRect(int fixed, ShortRect* cell, const ShortRect& sizeRect) {
  if (!cell) return;
  int w = sizeRect.right - sizeRect.left;
  int h = sizeRect.bottom - sizeRect.top;
  // At 10 metres a unit the fixed cell is 200 / 10 = 20 square; a scale of 0 gives an empty cell
  // instead of a division by zero.
  if (fixed) w = h = g_metersPerUnit != 0 ? 200 / g_metersPerUnit : 0;
  *cell = {369, 231, std::int16_t(369 + h), std::int16_t(231 + w)};
}

void BlitSpriteAt(const ShortRect& cell, PackedPoint centre, int targets, pf::RasterOp op,
                  const PackedPoint* maskAt, int cornerWidth, int cornerHeight) {
  if (!LoadSpriteSheet()) return;
  ShortRect dest = Centred(centre, cell.right - cell.left, cell.bottom - cell.top);
  // Both targets take the same destination, so the window and the surface stay alike; a target
  // that has no context is passed over.
  if ((targets & SPRITE_TO_WINDOW) && g_mainWindowDC) {
    SpriteInto(*g_mainWindowDC, cell, dest, op, maskAt, cornerWidth, cornerHeight);
  }
  if ((targets & SPRITE_TO_MAP_SURFACE) && g_mapSurfaceDC) {
    SpriteInto(*g_mapSurfaceDC, cell, dest, op, maskAt, cornerWidth, cornerHeight);
  }
}

void DrawSheetCellMasked(PortRecord* port, const ShortRect& cell, const PackedPoint* maskAt,
                         const ShortRect& dest) {
  if (!port || !port->dc || !LoadSpriteSheet()) return;
  int w = dest.right - dest.left;
  int h = dest.bottom - dest.top;
  if (w <= 0 || h <= 0) return;
  // The picture is put together in a temporary surface that starts as a copy of the port's own
  // content, then goes back in one transfer. The mask so works on the real background, and no
  // half-finished step appears in the port.
  pf::Surface temp(w, h);
  pf::DrawContext dc(&temp);
  pf::Rect all{0, 0, w, h};
  pf::Blit(dc, all, *port->dc, {dest.left, dest.top}, pf::RasterOp::kCopy);
  if (maskAt && g_symbolMaskDC) {
    AndMask(dc, all, *g_symbolMaskDC, {maskAt->h, maskAt->v});
    pf::Blit(dc, all, *g_spriteSheetDC, {cell.left, cell.top}, pf::RasterOp::kOr);
  } else {
    pf::Blit(dc, all, *g_spriteSheetDC, {cell.left, cell.top}, pf::RasterOp::kCopy);
  }
  pf::Blit(*port->dc, ToPfRect(dest), temp, {0, 0}, pf::RasterOp::kCopy);
}

void BlitSheetCellWithMask(DeviceContext sheet, DeviceContext mask, DeviceContext dest,
                           const ShortRect& sheetCell, const ShortRect& maskCell,
                           const ShortRect& destRect) {
  if (!sheet || !mask || !dest) return;
  pf::Rect r = ToPfRect(destRect);
  // The sheet cell must be black outside its shape, since the OR would otherwise alter the
  // background that the mask keeps.
  AndMask(*dest, r, *mask, {maskCell.left, maskCell.top});
  pf::Blit(*dest, r, *sheet, {sheetCell.left, sheetCell.top}, pf::RasterOp::kOr);
}

void DrawMapObjectSprite(int markerKind, PackedPoint point) {
  ShortRect cell;
  MarkerSpriteRect(markerKind, &cell);
  BlitSpriteAt(cell, point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE, pf::RasterOp::kCopy, nullptr,
               0, 0);
}
