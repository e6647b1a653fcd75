// The sprite sheet (bitmap 24965): map markers, works, dialog pictures and list parts, copied
// cell by cell into windows.
#pragma once
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

constexpr int kSpriteSheetId = 24965;

// The sheet's drawing context, or null until the sheet has been loaded.
extern DeviceContext g_spriteSheetDC;
// Loads the sheet from the program's resources once; false when it cannot be read.
bool LoadSpriteSheet();
// Frees the sheet (it is loaded again at its next use).
void FreeSpriteSheet();
// Plain copy of the sheet cell (its top-left; the destination gives the size) into the port.
void BlitSheetCell(PortRecord* port, const ShortRect& cell, const ShortRect& dest);
