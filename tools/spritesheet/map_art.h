// The map's art: the unit symbol sheets and their mask (bitmaps of their own) and the map cells of
// the sprite sheet (markers, works, wrecks, smoke, patterns, fire-support and order-path marks).
#pragma once
#include <string>

#include "canvas.h"

// Draws the map cells into the sprite sheet, then writes the five symbol sheets, the mask and
// their resource script (symbols.rc) into the folder. False when a file cannot be written.
bool DrawMapArt(Canvas& sheet, const std::string& folder);
