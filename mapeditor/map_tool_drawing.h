// The map editor's drawing and text routines where they behave apart from the toolbox's: fonts
// made afresh on every call, pens without a kept width, lines that paint their end pixel, text
// boxes 4 pixels in, its own click sound and sprite sheet.
#pragma once

#include "platform/ui/backend.h"
#include "platform/color.h"
#include "platform/pe_module.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

struct PenState;

namespace maptool {

// The editor's sprite sheet (bitmap 24965), in its own offscreen port; null until loaded.
extern PortRecord* g_mapToolSprites;
constexpr int MAP_TOOL_SPRITE_SHEET = 24965;

void MapToolSetPortFont(int fontId, int size, int style);
void MapToolPenSize(int width, int ignored);
void MapToolForeColor(pf::ColorRef color);
void MapToolDrawLineTo(int x, int y);
// They do nothing: drawing that saves and restores the pen keeps its own last pen.
void MapToolGetPenState(PenState* out);
void MapToolSetPenState(const PenState& state);
// Does nothing: the editor never clips.
void MapToolClipRect(const ShortRect& r);
// Fills the rectangle with the port's back colour and draws the whole text word-wrapped, 4
// pixels in from the left edge (justification 1 centre, -1 right, else left).
void MapToolDrawTextBox(const char* text, int ignoredLength, const ShortRect& r, int justification);
void MapToolClickSound();
// Loads the sprite sheet when it is not loaded: 0 ok (the main window invalidated), else 1.
int MapToolLoadSpriteSheet();
void MapToolFreeSpriteSheet();
// A plain copy of the destination rectangle's size from the source point.
void CopySurfaceRect(DeviceContext source, DeviceContext destination, PackedPoint sourcePoint,
                     const ShortRect& destRect, int, int);
// Shows the cursor resource `id` of the editor's module (the arrow when it is missing or
// unreadable); 0 shown, 1 the arrow stands in.
int MapToolSetCursorShape(int id);
// The cross-hair of the click wait.
constexpr int MAP_TOOL_TARGET_CURSOR = 11776;
// Reads a cursor resource: its group's first picture, 32 bits with its mask. False when the
// data is short or not of that form.
bool DecodeCursorResource(const pf::PeModule* module, int id, pf::CursorShape* out);
// Copies a cell of the sprite sheet (its top-left; the destination gives the size).
void MapToolBlitSheetCell(DeviceContext destination, const ShortRect& cell, const ShortRect& dest);

}  // namespace maptool
