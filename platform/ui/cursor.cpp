/*
 * Keeps the current cursor shape and a show count, and tells the backend when either changes what
 * is seen.
 */
#include "platform/ui/cursor.h"

#include <algorithm>

#include "platform/ui/window_internal.h"

namespace pf {

namespace {
CursorShape g_cursor;
// Visible at 0 or more, hidden below.
int g_showCount = 0;

CursorShape Kind(CursorKind kind) {
  CursorShape c;
  c.kind = kind;
  return c;
}
}  // namespace

CursorShape ArrowCursor() {
  return Kind(CursorKind::kArrow);
}
CursorShape SizeNorthSouthCursor() {
  return Kind(CursorKind::kSizeNorthSouth);
}
CursorShape WaitCursor() {
  return Kind(CursorKind::kWait);
}

CursorShape MakeBitmapCursor(const Surface& image, const Surface& mask, Point hotSpot) {
  if (image.width <= 0 || image.height <= 0 || mask.width != image.width ||
      mask.height != image.height) {
    return ArrowCursor();
  }
  CursorShape c;
  c.kind = CursorKind::kBitmap;
  c.image = image;
  c.mask = mask;
  c.hotSpot = {std::clamp(hotSpot.x, 0, image.width - 1),
               std::clamp(hotSpot.y, 0, image.height - 1)};
  return c;
}

// The old shape is copied before the overwrite, so callers can restore it later.
CursorShape SetCursor(const CursorShape& cursor) {
  CursorShape old = g_cursor;
  g_cursor = cursor;
  CurrentBackend().SetCursor(cursor);
  return old;
}

const CursorShape& GetCursor() {
  return g_cursor;
}

// Resets only the state held here; the backend isn't told.
void ResetCursorState() {
  g_cursor = CursorShape{};
  g_showCount = 0;
}

// Only crossing between -1 and 0 reaches the backend. After two hides (count -2), the first show
// changes nothing visible and the second brings the cursor back.
int ShowCursor(bool show) {
  const bool was = g_showCount >= 0;
  g_showCount += show ? 1 : -1;
  const bool now = g_showCount >= 0;
  if (was != now) CurrentBackend().ShowCursor(now);
  return g_showCount;
}

}  // namespace pf
