/*
 * Turns window messages into editor events, handles those sent to the main window, and keeps the
 * port rectangle, the visible part of the map and the scroll bars in step. MapToolNextEvent either
 * fills an EventRecord for the calling loop or dispatches the message to its window procedure. On
 * a size change the client area gives the port rectangle, the port less bars and strip gives
 * g_viewRect, and the bars are rebuilt from that. Each step reads the result of the one before, so
 * their order matters.
 */
#include "mapeditor/map_tool_window.h"

#include <algorithm>

#include "gamedata/game_globals.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_view.h"
#include "platform/ui/clock.h"
#include "platform/ui/cursor.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/screen_rect.h"

namespace maptool {

int g_frameTop = 0;
int g_frameLeft = 0;
int g_frameBottom = 0;

namespace {

constexpr int kWheelStep = 80;
constexpr int kLineStep = 20;

PackedPoint ToPacked(pf::Point p) {
  return {std::int16_t(p.y), std::int16_t(p.x)};
}

int Report(EventRecord* event, std::int16_t what, std::intptr_t message, std::int16_t mods) {
  event->what = what;
  event->message = message;
  event->modifiers = mods;
  return what;
}

int Dispatched(const pf::Message& m) {
  pf::DispatchMessage(m);
  return EVENT_NONE;
}

// Mouse events carry Ctrl, Shift and Alt as they are held.
std::int16_t MouseModifiers() {
  std::int16_t mods = 0;
  if (pf::ControlIsDown()) mods |= MODIFIER_CONTROL;
  if (pf::ShiftIsDown()) mods |= MODIFIER_SHIFT;
  if (pf::AltIsDown()) mods |= MODIFIER_OPTION;
  return mods;
}

// The null test matters because the bar handles are null while no bars exist; without it a message
// with no window would count as a bar's.
bool IsBar(pf::Window w) {
  return w && (w == g_horizontalScrollBar || w == g_verticalScrollBar);
}

// The function keys that give events: F1..F6, F8 and F9; the others go through translation.
int FunctionKeyCode(int vk) {
  if (vk < pf::kVkF1 || vk > pf::kVkF12) return 0;
  const int n = vk - pf::kVkF1 + 1;
  if (n == 7 || n >= 10) return 0;
  // F1 reads entry 0 and F8 entry 7; entry 6 belongs to F7 and is not read here.
  return FUNCTION_KEY_CODES[n - 1];
}

// Reports arrows, Ctrl with plus and some function keys at once, whatever the mask says. Character
// keys take a second trip: the translated message comes back through MapToolNextEvent as kMsgChar,
// where the mask is applied.
int TranslateKeyDown(int mask, EventRecord* event, const pf::Message& m) {
  const int vk = int(m.wParam);
  if ((vk == pf::kVkAdd || vk == pf::kVkOemPlus) && pf::ControlIsDown())
    return Report(event, EVENT_KEY_DOWN, '+', MODIFIER_CONTROL);
  switch (vk) {
    case pf::kVkLeft:
      return Report(event, EVENT_KEY_DOWN, KEY_LEFT_ARROW, 0);
    case pf::kVkUp:
      return Report(event, EVENT_KEY_DOWN, KEY_UP_ARROW, 0);
    case pf::kVkRight:
      return Report(event, EVENT_KEY_DOWN, KEY_RIGHT_ARROW, 0);
    case pf::kVkDown:
      return Report(event, EVENT_KEY_DOWN, KEY_DOWN_ARROW, 0);
    default:
      break;
  }
  if (int code = FunctionKeyCode(vk))
    return Report(event, EVENT_KEY_DOWN, std::intptr_t(code) << 8, 0);
  // Every other key-down is translated; its character, if any, follows as a character message.
  (void)mask;
  pf::TranslateMessage(m);
  return Dispatched(m);
}

// The main window's client rectangle in map units.
ShortRect ClientInMapUnits() {
  pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  return ToShortRect(pf::ToLogical(*g_mainWindow->dc, client));
}

// Moves the view back inside the map when its right or bottom edge lies beyond it.
bool PullViewInside() {
  // A map narrower or lower than the window leaves the view starting left of or above it.
  const int dh = std::max(0, g_viewRect.right - g_mapBounds.right);
  // With a view from 300 to 1100 on a map 1000 wide, dh is 100 and the view becomes 200 to 1000.
  const int dv = std::max(0, g_viewRect.bottom - g_mapBounds.bottom);
  if (dh == 0 && dv == 0) return false;
  MoveRect(&g_viewRect, -dh, -dv);
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // The port rectangle has to move with the view; otherwise the next MapToolUpdateViewRect would
  // copy the old one and undo the correction.
  SetPortOrigin(g_viewRect.left, g_viewRect.top);
  SetCurrentPort(saved);
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  return true;
}

// Clearing the handles keeps IsBar and the scroll code off destroyed windows. g_showScrollBars is
// left alone, so kMsgSize can still tell that bars are wanted and build new ones.
void DestroyBars() {
  if (g_verticalScrollBar) pf::DestroyWindow(g_verticalScrollBar);
  if (g_horizontalScrollBar) pf::DestroyWindow(g_horizontalScrollBar);
  g_verticalScrollBar = nullptr;
  g_horizontalScrollBar = nullptr;
}

// The grey box where the two bars meet.
void FillBarCorner() {
  pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  pf::Rect box = {client.right - MAP_SCROLL_BAR_SIZE,
                  client.bottom - MAP_STATUS_STRIP_HEIGHT - MAP_SCROLL_BAR_SIZE, client.right,
                  client.bottom - MAP_STATUS_STRIP_HEIGHT};
  pf::DrawContext dc = pf::GetWindowContext(g_mainWindow->window);
  dc.origin = {0, 0};
  pf::FillRect(dc, box, MapToolGrey(187));
}

// A scroll bar child over the map-unit rectangle, with its range and position.
pf::Window NewBar(bool vertical, const ShortRect& mapRect, int maximum, int position) {
  pf::WindowSpec spec;
  spec.className = pf::kScrollBarClass;
  spec.style = pf::kStyleChild | pf::kStyleVisible | (vertical ? pf::kStyleVertical : 0u);
  spec.parent = g_mainWindow->window;
  spec.frame = pf::ToDevice(*g_mainWindow->dc, ToPfRect(mapRect));
  pf::Window bar = pf::CreateWindow(spec);
  if (!bar) return nullptr;
  // Bar values are map coordinates: the range ends at the map's far edge, the page is the view's
  // length and the position is the view's left or top.
  pf::SetScrollRange(bar, pf::kBarControl, 0, maximum);
  pf::SetScrollPage(
      bar, pf::kBarControl,
      vertical ? g_viewRect.bottom - g_viewRect.top : g_viewRect.right - g_viewRect.left);
  pf::SetScrollPosition(bar, pf::kBarControl, position);
  return bar;
}

void ScrollFromBar(bool vertical, pf::WParam wParam) {
  const int code = int(wParam & 0xFFFF);
  const int page =
      vertical ? g_viewRect.bottom - g_viewRect.top : g_viewRect.right - g_viewRect.left;
  pf::Window bar = vertical ? g_verticalScrollBar : g_horizontalScrollBar;
  int delta = 0;
  switch (code) {
    case pf::kScrollLineUp:
      delta = -kLineStep;
      break;
    case pf::kScrollLineDown:
      delta = kLineStep;
      break;
    case pf::kScrollPageUp:
      delta = -page;
      break;
    case pf::kScrollPageDown:
      delta = page;
      break;
    case pf::kScrollThumbTrack:
      // The message gives the thumb's target, so the bar's present position is subtracted: a
      // target of 300 with the bar at 220 scrolls by 80. The bar must therefore follow each
      // scroll, hence the updateBars argument of 1 below.
      delta = pf::HighWord(wParam) - (bar ? pf::GetScrollPosition(bar, pf::kBarControl) : 0);
      break;
    default:
      return;
  }
  if (vertical) {
    MapToolScrollMapView(1, 0, delta);
  } else {
    MapToolScrollMapView(1, delta, 0);
  }
}

// The size limits while a map is loaded (frame sizes).
void MinMax(pf::MinMaxInfo* info) {
  // Without a map only fixed upper limits are set; the minimum size and the position stay as they
  // were supplied.
  if (!g_mapLoaded) {
    info->maxSize = {2000, 2000};
    info->maxTrackSize = {2000, 2000};
    return;
  }
  ShortRect max;
  MapToolMaxWindowRect(&max);
  info->minTrackSize = {370, 300};
  info->maxPosition = {0, 0};
  info->maxSize = {std::min<int>(max.right, g_screenRect.right),
                   std::min<int>(max.bottom, g_screenRect.bottom)};
  info->maxTrackSize = info->maxSize;
}

// Limits the rectangle in place while a border is dragged, holding the opposite edge still. If the
// left edge is dragged so that the window spans 100 to 900 and the largest width is 700, left
// becomes 200.
void Sizing(int edge, pf::Rect* r) {
  ShortRect max;
  MapToolMaxWindowRect(&max);
  auto clamp = [](int size, int low, int high) { return std::max(low, std::min(size, high)); };
  // The upper limit is raised to at least 500, so a small map cannot push it below the lower one.
  const int width = clamp(r->Width(), 500, std::max<int>(500, max.right));
  const int height = clamp(r->Height(), 200, std::max<int>(200, max.bottom));
  const bool left = edge == pf::kHitLeft || edge == pf::kHitTopLeft || edge == pf::kHitBottomLeft;
  const bool top = edge == pf::kHitTop || edge == pf::kHitTopLeft || edge == pf::kHitTopRight;
  if (left) {
    r->left = r->right - width;
  } else {
    r->right = r->left + width;
  }
  if (top) {
    r->top = r->bottom - height;
  } else {
    r->bottom = r->top + height;
  }
}

// WM_SIZE and WM_WINDOWPOSCHANGED share their first steps.
void TakeClientSize() {
  // The port comes first, since the view is taken from its rectangle.
  MapToolPortFromClient();
  if (!g_mapLoaded) {
    g_viewRect = g_mainWindow->portRect;
  } else {
    MapToolUpdateViewRect(nullptr);
  }
}

}  // namespace

int MapToolNextEvent(int mask, EventRecord* event, int, const Region* region) {
  event->what = EVENT_NONE;
  event->message = 0;
  event->when = 0;
  event->where = {};
  event->modifiers = 0;
  pf::Message m;
  if (!pf::PeekMessage(&m, true)) return EVENT_NONE;
  // Kept whole because a menu pick is reported below as a mouse down without details; its command
  // id is found only here.
  event->windowMessage = m;
  event->when = pf::Milliseconds();
  event->where = ToPacked(m.point);
  // Bar messages bypass the event mapping. Otherwise a press on a bar would be reported as a
  // click, and the bar itself would not receive it.
  if (IsBar(m.window)) return Dispatched(m);
  switch (m.kind) {
    case pf::kMsgKeyDown:
      return TranslateKeyDown(mask, event, m);
    case pf::kMsgChar: {
      // The message is already off the queue, so a key or click that the mask leaves out is lost,
      // not kept for a later call.
      if (!(mask & EVENT_MASK_KEY_DOWN)) return EVENT_NONE;
      const std::intptr_t c = std::intptr_t(m.wParam & 0xFF);
      // With Ctrl held a letter arrives as a code from 1 to 26; adding 96 gives the small letter,
      // so Ctrl+S, code 19, becomes 115, 's'.
      if (pf::ControlIsDown()) return Report(event, EVENT_KEY_DOWN, c + 96, MODIFIER_CONTROL);
      return Report(event, EVENT_KEY_DOWN, c, 0);
    }
    case pf::kMsgSysChar:
      if (m.wParam == 'L')
        return Report(event, EVENT_KEY_DOWN, 'L', MODIFIER_CONTROL | MODIFIER_OPTION);
      return Dispatched(m);
    case pf::kMsgPaint:
      // Reported without dispatch, so nothing is painted yet; the area stays invalid, and paint
      // messages keep coming, until the update is handled.
      return Report(event, EVENT_UPDATE, pf::GetWindowWord(m.window), 0);
    case pf::kMsgQuit:
      return EVENT_NONE;
    case pf::kMsgCommand:
      if (pf::HighWord(m.wParam) != 0) {
        pf::DefWindowProc(m.window, m.kind, m.wParam, m.lParam);
        return EVENT_NONE;
      }
      return Report(event, EVENT_MOUSE_DOWN, 0, 0);
    case pf::kMsgMouseMove: {
      // The cursor's present position is tested, not the one stored in the message.
      pf::Point cursor = pf::GetCursorPos();
      if (region && !region->Contains(cursor)) {
        event->where = ToPacked(cursor);
        return Report(event, EVENT_MOUSE_LEFT_REGION, MESSAGE_LEFT_REGION, 0);
      }
      return Dispatched(m);
    }
    case pf::kMsgLButtonDown:
    case pf::kMsgRButtonDown:
      if (!(mask & EVENT_MASK_MOUSE_DOWN)) return EVENT_NONE;
      event->where = ToPacked(pf::ClientToScreen(m.window, pf::PointOf(m.lParam)));
      return Report(event, EVENT_MOUSE_DOWN, 0, MouseModifiers());
    case pf::kMsgLButtonUp:
    case pf::kMsgRButtonUp:
      if (!(mask & EVENT_MASK_MOUSE_UP)) return EVENT_NONE;
      event->where = ToPacked(pf::ClientToScreen(m.window, pf::PointOf(m.lParam)));
      return Report(event, EVENT_MOUSE_UP, 0, MouseModifiers());
    case pf::kMsgMouseWheel:
      return Report(event, pf::SignedHigh(m.wParam) > 0 ? EVENT_WHEEL_UP : EVENT_WHEEL_DOWN,
                    pf::GetWindowWord(m.window), 0);
    default:
      return Dispatched(m);
  }
}

void MapToolPortFromClient() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  // The conversion uses the drawing origin, which must already be right. With an origin of (200,
  // 100), a client area of 800 by 600 gives a port from 200 to 1000 across and 100 to 700 down.
  g_mainWindow->portRect = ClientInMapUnits();
  g_mainWindow->bounds = g_mainWindow->portRect;
}

pf::LResult MapToolWindowProc(pf::Window window, unsigned kind, pf::WParam wParam,
                              pf::LParam lParam) {
  // False until g_mainWindow names this window, so earlier sizing messages do not touch the port.
  const bool ours = g_mainWindow && g_mainWindow->window == window;
  switch (kind) {
    case pf::kMsgDestroy:
      g_quitRequested = 1;
      break;
    case pf::kMsgSize:
      if (!ours) break;
      TakeClientSize();
      pf::InvalidateRect(window, nullptr, false);
      // The bars are rebuilt only after the view is corrected, because MapToolSetScrollBars
      // recomputes the view from the port rectangle, which PullViewInside may move.
      if (g_showScrollBars) DestroyBars();
      if (g_mapLoaded) {
        PullViewInside();
        if (g_showScrollBars) {
          MapToolSetScrollBars(1);
          FillBarCorner();
        }
      }
      break;
    case pf::kMsgPaint:
      // Asked for now (a held scroll bar paints each step): the map is painted as its update
      // event would paint it. A paint found by the event loop comes as an update event instead.
      if (ours) MapToolPaintMap();
      return 0;
    case pf::kMsgClose:
      // A close from the system is File > Quit, and is refused while Quit is greyed, except
      // during the wait for a map click, which keeps it for after the wait.
      if (!MapToolItemEnabled(g_fileMenu, 6)) {
        MapToolKeepCloseRequest();
        return 0;
      }
      // The high word of 106 is 0, so MapToolNextEvent reports this as a menu pick. Returning 0
      // keeps the default handling from destroying the window at once.
      pf::PostMessage(window, pf::kMsgCommand, pf::WParam(106), 0);
      return 0;
    case pf::kMsgEraseBackground:
      // Tells the system that the background is done, so it does not blank the window before a
      // paint and make it flicker.
      return 1;
    case pf::kMsgActivateApp:
      if (wParam && ours) MapToolPaintMap();
      break;
    case pf::kMsgGetMinMaxInfo:
      MinMax(reinterpret_cast<pf::MinMaxInfo*>(lParam));
      return 0;
    case pf::kMsgWindowPosChanged:
      if (!ours) break;
      TakeClientSize();
      if (g_showScrollBars) {
        for (pf::Window bar : {g_horizontalScrollBar, g_verticalScrollBar}) {
          if (!bar) continue;
          const bool vertical = bar == g_verticalScrollBar;
          pf::SetScrollPage(
              bar, pf::kBarControl,
              vertical ? g_viewRect.bottom - g_viewRect.top : g_viewRect.right - g_viewRect.left);
        }
      }
      // Breaks instead of returning because, in Win32, the default handling of this message is
      // what sends WM_SIZE.
      break;
    case pf::kMsgHScroll:
    case pf::kMsgVScroll:
      if (g_mapLoaded) ScrollFromBar(kind == pf::kMsgVScroll, wParam);
      return 0;
    case pf::kMsgMouseMove:
      pf::SetCursor(g_customCursor);
      return 0;
    case pf::kMsgSizing:
      if (!g_mapLoaded) break;
      Sizing(int(wParam), reinterpret_cast<pf::Rect*>(lParam));
      return 1;
    default:
      break;
  }
  return pf::DefWindowProc(window, kind, wParam, lParam);
}

pf::LResult ScrollSubWindowProc(pf::Window window, unsigned kind, pf::WParam wParam,
                                pf::LParam lParam) {
  return pf::DefWindowProc(window, kind, wParam, lParam);
}

void MapToolUpdateViewRect(const ShortRect* rect) {
  if (rect) {
    g_viewRect = *rect;
    return;
  }
  if (!g_mainWindow) return;
  // A port of 800 by 600 gives a view of 784 by 566 with bars and 800 by 582 without.
  g_viewRect = g_mainWindow->portRect;
  if (g_showScrollBars) {
    g_viewRect.right = std::int16_t(g_viewRect.right - MAP_SCROLL_BAR_SIZE);
    g_viewRect.bottom = std::int16_t(g_viewRect.bottom - MAP_SCROLL_BAR_SIZE);
  }
  g_viewRect.bottom = std::int16_t(g_viewRect.bottom - MAP_STATUS_STRIP_HEIGHT);
}

void MapToolMaxWindowRect(ShortRect* out) {
  const int bars = g_showScrollBars ? MAP_SCROLL_BAR_SIZE : 0;
  out->top = 0;
  out->left = 0;
  // A map 1200 by 900 with frame sizes of 50, 8 and 8 and bars shown gives a height of 900 + 50 +
  // 8 + 18 + 16 = 992 and a width of 1200 + 16 + 16 = 1232. The right border is taken to be as
  // wide as the left.
  out->bottom = std::int16_t(g_mapBounds.bottom + g_frameTop + g_frameBottom +
                             MAP_STATUS_STRIP_HEIGHT + bars);
  out->right = std::int16_t(g_mapBounds.right + 2 * g_frameLeft + bars);
}

void MapToolFitWindowToMap() {
  if (!g_mainWindow) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  pf::Window w = g_mainWindow->window;
  pf::SetWindowOrigin(w, {0, 0});
  g_mainWindow->dc->origin = {0, 0};
  const pf::Rect frame = pf::GetWindowRect(w);
  const pf::Rect client = pf::GetClientScreenRect(w);
  // Measured before the resize, because the size limits asked for during it are built from these
  // values.
  g_frameTop = client.top - frame.top;
  g_frameLeft = client.left - frame.left;
  g_frameBottom = frame.bottom - client.bottom;
  const int frameRight = frame.right - client.right;
  const int width = std::min<int>(
      g_mapBounds.right + g_frameLeft + frameRight + MAP_SCROLL_BAR_SIZE, g_screenRect.right);
  const int height = std::min<int>(g_mapBounds.bottom + g_frameTop + g_frameBottom +
                                       MAP_STATUS_STRIP_HEIGHT + MAP_SCROLL_BAR_SIZE,
                                   g_screenRect.bottom);
  // SizeWindow is given the client size, so the frame is subtracted, while MoveWindow gets the
  // whole window. Room for the bars is included whether or not they are shown.
  SizeWindow(g_mainWindow, width - g_frameLeft - frameRight, height - g_frameTop - g_frameBottom,
             1);
  pf::MoveWindow(w, {0, 0, width, height}, true);
  pf::BringWindowToTop(w);
  pf::InvalidateRect(w, nullptr, false);
  MapToolPortFromClient();
  MapToolUpdateViewRect(nullptr);
  pf::FillRect(*g_mainWindow->dc, ToPfRect(g_mainWindow->portRect), MapToolGrey(192));
  SetCurrentPort(saved);
}

void MapToolSetScrollBars(int) {
  if (!g_mainWindow) return;
  // Set before the view is computed, so that MapToolUpdateViewRect leaves room for the bars.
  g_showScrollBars = 1;
  MapToolUpdateViewRect(nullptr);
  const ShortRect& v = g_viewRect;
  DestroyBars();
  ShortRect r;
  // The bars overlap their neighbours by one unit. For a view of 784 by 566 at the origin, the
  // vertical bar spans 784 to 800 across and -1 to 567 down.
  MakeRect(&r, v.right, v.top - 1, v.right + MAP_SCROLL_BAR_SIZE, v.bottom + 1);
  g_verticalScrollBar = NewBar(true, r, g_mapBounds.bottom, v.top);
  MakeRect(&r, v.left - 1, v.bottom, v.right + 1, v.bottom + MAP_SCROLL_BAR_SIZE);
  g_horizontalScrollBar = NewBar(false, r, g_mapBounds.right, v.left);
  pf::FillRect(
      *g_mainWindow->dc,
      {v.right + 1, v.bottom + 1, v.right + MAP_SCROLL_BAR_SIZE, v.bottom + MAP_SCROLL_BAR_SIZE},
      MapToolGrey(187));
}

void MapToolShowScrollBars() {
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  if (!g_showScrollBars) MapToolSetScrollBars(1);
  SetCurrentPort(saved);
}

void MapToolScrollMapView(int updateBars, int dh, int dv) {
  if (!g_mainWindow || !g_mapLoaded) return;
  // Kept inside the map: the view never starts left of or above 0, nor ends beyond the map; a
  // view as wide or as high as the map does not move along that axis.
  auto clamp = [](int d, int low, int high) {
    return high < low ? 0 : std::max(low, std::min(d, high));
  };
  // For a view from 100 to 900 on a map 1000 wide, a dh of 250 becomes 100 and one of -250 becomes
  // -100. When the map is narrower than the view, the upper limit falls below the lower one and
  // the result is 0.
  dh = clamp(dh, -g_viewRect.left, g_mapBounds.right - g_viewRect.right);
  dv = clamp(dv, -g_viewRect.top, g_mapBounds.bottom - g_viewRect.bottom);
  if (dh == 0 && dv == 0) return;
  MoveRect(&g_viewRect, dh, dv);
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(g_mainWindow->portRect.left + dh, g_mainWindow->portRect.top + dv);
  SetCurrentPort(saved);
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  if (updateBars) {
    if (g_horizontalScrollBar)
      pf::SetScrollPosition(g_horizontalScrollBar, pf::kBarControl, g_viewRect.left);
    if (g_verticalScrollBar)
      pf::SetScrollPosition(g_verticalScrollBar, pf::kBarControl, g_viewRect.top);
  }
}

PortRecord* MapToolNewMainWindow(const char* title) {
  // The system's default place and size for a new window: near the top-left, most of the screen.
  const int width = std::max(400, std::min(800, g_screenRect.right - 80));
  // On a screen of 1024 by 768 the client area is 800 by 560; on 640 by 480 it is 560 by 360.
  const int height = std::max(300, std::min(560, g_screenRect.bottom - 120));
  ShortRect client;
  MakeRect(&client, 40, 60, 40 + width, 60 + height);
  return NewProgramWindow(kMainWindowClass, nullptr, client, title, 0, STYLE_ID_OVERLAPPED,
                          pf::kInsertNotTopmost);
}

}  // namespace maptool
