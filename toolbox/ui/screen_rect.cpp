// The screen's work area stands apart from the start-up and main loop: the map editor sets and
// reads it too.
#include "toolbox/ui/screen_rect.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/desktop.h"
#include "platform/ui/window.h"

ShortRect g_screenRect;

namespace {

ShortRect Screen() {
  ShortRect screen = g_screenRect;
  if (screen.right <= screen.left || screen.bottom <= screen.top) {
    // Before start-up has measured the screen: the desktop it will measure.
    pf::Rect desk = pf::GetDesktopRect();
    screen = {0, 0, std::int16_t(desk.Height()), std::int16_t(desk.Width())};
  }
  return screen;
}

}  // namespace

void CenterDialogOrigin(PackedPoint* out, int width, int height) {
  const ShortRect screen = Screen();
  out->h = std::int16_t((screen.right - screen.left - width) / 2 + screen.left);
  out->v = std::int16_t((screen.bottom - screen.top - height) / 2 + screen.top);
}

void KeepWindowOnScreen(pf::Window window) {
  if (window == nullptr) return;
  const ShortRect screen = Screen();
  const pf::Rect frame = pf::GetWindowRect(window);
  // Right and bottom first, then left and top: a window larger than the screen keeps its
  // title bar on it.
  const int x = std::max<int>(screen.left, std::min<int>(frame.left, screen.right - frame.Width()));
  const int y = std::max<int>(screen.top, std::min<int>(frame.top, screen.bottom - frame.Height()));
  if (x == frame.left && y == frame.top) return;
  pf::SetWindowPos(window, nullptr, x, y, 0, 0,
                   pf::kPosNoSize | pf::kPosNoZOrder | pf::kPosNoActivate);
}
