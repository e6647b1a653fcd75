// Sprite-sheet cells of map markers, works and blasts, and the helpers that draw sheet cells
// centred on a point, through a mask or with the sheet's key colour transparent.
#pragma once

#include "gamedata/marker_rects.h"
#include "platform/ui/blit.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

// Unit types 0..26 are map markers; the same kinds index the sprites of works.
constexpr int MARKER_KIND_COUNT = 27;

// Targets of BlitSpriteAt.
constexpr int SPRITE_TO_WINDOW = 0x80;
constexpr int SPRITE_TO_MAP_SURFACE = 0x40;

// The sprite cell of a marker kind (any other kind: kind 0's).
void MarkerSpriteRect(int kind, ShortRect* cell);
// The rectangle of an artillery marker by size kind (1: 10 x 10, 2: 11 x 11, else 15 x 15);
// nothing when out is null.
void ArtySymbolRectBySize(int sizeKind, PackedPoint point, ShortRect* rect);
// The blast-circle cell as large as the size rectangle, or, fixed, 200 m square at the scale.
void BlastSpriteRect(int fixed, ShortRect* cell, const ShortRect& sizeRect);

// Draws the sheet cell centred on the point into the main window and/or the map surface: through
// the symbol mask at maskAt when given (AND mask, OR sprite); with kOr and no mask, keyed on the
// sheet's key colour; else a plain transfer with the operation. A non-zero corner width frames
// the destination with a round rectangle of those corners.
void BlitSpriteAt(const ShortRect& cell, PackedPoint centre, int targets, pf::RasterOp op,
                  const PackedPoint* maskAt, int cornerWidth, int cornerHeight);
// The cell copied into the port at the destination, through the mask cell at maskAt when given.
void DrawSheetCellMasked(PortRecord* port, const ShortRect& cell, const PackedPoint* maskAt,
                         const ShortRect& dest);
// AND the mask cell, then OR the sheet cell, at the destination.
void BlitSheetCellWithMask(DeviceContext sheet, DeviceContext mask, DeviceContext dest,
                           const ShortRect& sheetCell, const ShortRect& maskCell,
                           const ShortRect& destRect);

// Draws the sprite of a map marker kind (minefield kinds, the flag, an entrenchment) at the
// point, into the main window and the map surface.
void DrawMapObjectSprite(int markerKind, PackedPoint point);
