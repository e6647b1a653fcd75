// The mouse cursor: the shapes the program uses, cursors made from bitmaps, and visibility.
#pragma once
#include "platform/ui/backend.h"

namespace pf {

CursorShape ArrowCursor();
CursorShape SizeNorthSouthCursor();
CursorShape WaitCursor();
// A cursor from a picture: image holds the colours, mask is white where the screen shows
// through (same size as image); the hot spot is clamped into the picture. An empty or
// mismatched picture gives the arrow.
CursorShape MakeBitmapCursor(const Surface& image, const Surface& mask, Point hotSpot);

// Sets the shape shown from now on; returns the previous one.
CursorShape SetCursor(const CursorShape& cursor);
const CursorShape& GetCursor();
// Counts like a display counter: the cursor shows while the count is 0 or more (it starts at
// 0). Returns the new count.
int ShowCursor(bool show);

}  // namespace pf
