// The map's art: the unit symbol sheets and their mask (bitmaps of their own) and the map cells of
// the sprite sheet (markers, works, wrecks, smoke, patterns, fire-support and order-path marks).
#pragma once
#include <string>

#include "canvas.h"

// Draws the map cells into the sprite sheet, then writes the five symbol sheets, the mask and
// their resource script (symbols.rc) into the folder. False when a file cannot be written.
bool DrawMapArt(Canvas& sheet, const std::string& folder);

// Symbol-sheet layout shared by the drawing and its tests.
namespace symbol_layout {
// Glyph family of a symbol cell column and variant of a row (rows from 3 up hold symbols).
inline int Family(int column) { return column <= 0 ? 0 : ((column - 1) / 2) % 10; }
inline int Variant(int row) { return ((row - 3) / 2) % 10; }
}  // namespace symbol_layout
