// The screen's work area stands apart from the start-up and main loop: the map editor sets and
// reads it too.
#include "toolbox/ui/screen_rect.h"

#include <cstdint>

#include "platform/ui/desktop.h"

ShortRect g_screenRect;

void CenterDialogOrigin(PackedPoint* out, int width, int height) {
  ShortRect screen = g_screenRect;
  if (screen.right <= screen.left || screen.bottom <= screen.top) {
    // Before start-up has measured the screen: the desktop it will measure.
    pf::Rect desk = pf::GetDesktopRect();
    screen = {0, 0, std::int16_t(desk.Height()), std::int16_t(desk.Width())};
  }
  out->h = std::int16_t((screen.right - screen.left - width) / 2 + screen.left);
  out->v = std::int16_t((screen.bottom - screen.top - height) / 2 + screen.top);
}
