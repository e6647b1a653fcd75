// Plain keys on the map and the scrolling they do: arrow keys, the range-circle keys and hand
// scrolling with the space bar.
#include <cmath>

#include "network/net_state.h"
#include "network/transport.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_scrolling.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/window_table.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr int kHandScrollNetTicks = 300;

bool Network() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

bool CircleShown() {
  return Subsystems().rangeCircleRadius() != 0;
}

// Drawing the circle inverts its pixels: the same call puts it on and takes it off.
void ToggleCircle() {
  Subsystems().drawRangeCircle(Subsystems().rangeCircleCentre(), Subsystems().rangeCircleRadius());
}

// Waits for an event of the mask; false when a network message or the deadline ended the wait.
bool WaitFor(int what1, int what2, std::uint32_t deadline) {
  for (;;) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == what1 || what == what2) return true;
    if (what == EVENT_UPDATE) DispatchUpdate();
    if (Network()) {
      NetIdle();
      if (g_pendingMessageType != 0) return false;
      if (deadline != 0 && TickCount() >= deadline) return false;
    }
    if (what == EVENT_NONE) IdleUntilInput(deadline != 0);
  }
}

}  // namespace

void ValidateRangeCircleSquare(PackedPoint centre, std::int32_t squaredRadius) {
  if (g_mainWindow == nullptr) return;
  const int r = int(std::sqrt(double(squaredRadius < 0 ? 0 : squaredRadius)));
  const int left = centre.h - r - g_viewRect.left;
  const int top = centre.v - r - g_viewRect.top;
  const pf::Rect square{left, top, left + 2 * r, top + 2 * r};
  ValidatePortRect(g_mainWindow, &square);
}

void ScrollMapByKey(int key) {
  const bool circle = CircleShown();
  if (circle) ToggleCircle();
  int dh = 0;
  int dv = 0;
  switch (key) {
    case KEY_LEFT_ARROW:
      dh = -KEY_SCROLL_STEP_H;
      break;
    case KEY_RIGHT_ARROW:
      dh = KEY_SCROLL_STEP_H;
      break;
    case KEY_UP_ARROW:
      dv = -KEY_SCROLL_STEP_V;
      break;
    case KEY_DOWN_ARROW:
      dv = KEY_SCROLL_STEP_V;
      break;
    default:
      return;  // '*', '+', '/' and '=' only take the circle off
  }
  ScrollMapView(1, dh, dv);
  if (circle && g_mainWindow != nullptr) {
    InvalidateWindowRect(g_mainWindow, nullptr, 1);
    pf::UpdateWindow(g_mainWindow->window);
    ToggleCircle();
    ValidateRangeCircleSquare(Subsystems().rangeCircleCentre(), Subsystems().rangeCircleRadius());
  }
}

int HandlePlainKey(int character) {
  switch (character) {
    case KEY_LEFT_ARROW:
    case KEY_RIGHT_ARROW:
    case KEY_UP_ARROW:
    case KEY_DOWN_ARROW:
    case '*':
    case '+':
    case '/':
    case '=':
      ScrollMapByKey(character);
      RedrawMapWindow();
      return 1;
    case ' ':
      HandScroll();
      return 1;
    default:
      return 0;
  }
}

void HandScroll() {
  if (g_mainWindow == nullptr) return;
  ClickWaitHold hold;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // The program's hand picture: the map follows the hand.
  SetCursorShape(CURSOR_HAND);
  const std::uint32_t deadline = Network() ? TickCount() + kHandScrollNetTicks : 0;
  for (;;) {
    if (!WaitFor(EVENT_MOUSE_DOWN, EVENT_KEY_DOWN, deadline)) break;
    if (g_event.what == EVENT_KEY_DOWN) {
      if (g_event.message == ' ') break;
      continue;
    }
    const PackedPoint press = g_event.where;
    if (!WaitFor(EVENT_MOUSE_UP, EVENT_MOUSE_UP, deadline)) break;
    const PackedPoint release = g_event.where;
    if (press.h == release.h && press.v == release.v) break;
    const bool circle = CircleShown();
    if (circle) ToggleCircle();
    ScrollMapView(1, press.h - release.h, press.v - release.v);
    RedrawMapWindow();
    if (circle) ToggleCircle();
  }
  SetCursorShape(CURSOR_ARROW);
  SetCurrentPort(saved);
}
