/*
 * Scrolls the map window and keeps its two scroll bars. g_viewRect is the visible part of the map
 * in map coordinates, and ScrollMapView moves it together with the port's origin, after limiting
 * the move to g_mapRect. ScrollMapToPoint and ScrollMapToShowRect work out a move, hand it to
 * ScrollMapView and then redraw. ShowMapScrollBars builds or removes the bars, measuring the view
 * again before it places them. Both it and ScrollMapView make the main window the current port
 * while they work and put the previous port back.
 */
#include "shell/map_scrolling.h"

#include <algorithm>

#include "gamedata/terrain_grid.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "toolbox/colors.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"

namespace {

constexpr int kScrollBarKind = 16;
constexpr int kPointMargin = 100;

// The handle may outlive its window, so the window is tested before it is destroyed. Clearing the
// handle lets DestroyMapScrollBars be called again at any time.
void DestroyBar(pf::Window* bar) {
  if (*bar != nullptr && pf::IsWindow(*bar)) pf::DestroyWindow(*bar);
  *bar = nullptr;
}

// The view's side past the map's same side, as a correction of the move.
int Clamp(int delta, int low, int high, int mapLow, int mapHigh) {
  // With a view of 900 to 1500 on a map of 0 to 2000, a move of 700 is cut to 500. The upper limit
  // is tested last, so for a view larger than the map the high sides are the ones aligned.
  if (low + delta < mapLow) delta = mapLow - low;
  if (high + delta > mapHigh) delta = mapHigh - high;
  return delta;
}

}  // namespace

pf::Window NewMapScrollBar(pf::Window parent, const ShortRect& rect, int visible, int page,
                           int minimum, int maximum, int kind) {
  if (kind != kScrollBarKind || parent == nullptr) return nullptr;
  pf::Rect device = ToPfRect(rect);
  // The rectangle is in map coordinates, which shift with the scrolled origin, while a child
  // window is placed in device coordinates.
  if (g_mainWindowDC != nullptr) device = pf::ToDevice(*g_mainWindowDC, device);
  pf::WindowSpec spec;
  spec.className = pf::kScrollBarClass;
  // The longer side sets the direction; a square rectangle gives a vertical bar.
  spec.style = pf::kStyleChild | (visible ? pf::kStyleVisible : 0u) |
               (device.Width() > device.Height() ? 0u : unsigned(pf::kStyleVertical));
  spec.frame = device;
  spec.parent = parent;
  spec.id = kind;
  pf::Window bar = pf::CreateWindow(spec);
  if (bar == nullptr) return nullptr;
  pf::SetScrollRange(bar, pf::kBarControl, minimum, maximum);
  pf::SetScrollPage(bar, pf::kBarControl, page);
  pf::SetScrollPosition(bar, pf::kBarControl, 0);
  pf::UpdateWindow(bar);
  return bar;
}

int GetScrollBarPosition(pf::Window bar) {
  if (bar == nullptr) return 0;
  return pf::GetScrollPosition(bar, pf::kBarControl);
}

void SetScrollBarPositionClamped(pf::Window bar, int position) {
  if (bar == nullptr) return;
  // The limits are read from the bar itself, so they follow the range that NewMapScrollBar gave
  // it.
  pf::ScrollInfo info = pf::GetScrollInfo(bar, pf::kBarControl);
  pf::SetScrollPosition(bar, pf::kBarControl, std::clamp(position, info.minimum, info.maximum));
}

void DestroyMapScrollBars() {
  DestroyBar(&g_verticalScrollBar);
  DestroyBar(&g_horizontalScrollBar);
}

void ShowMapScrollBars(int on) {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  if (on) {
    g_showScrollBars = 1;
    // The view is measured before the bars are placed, since they lie along its right and bottom
    // edges.
    UpdateVisibleMapRect(nullptr);
    const ShortRect& v = g_viewRect;
    DestroyMapScrollBars();
    ShortRect vertical{int16_t(v.top - 1), v.right, v.bottom, int16_t(v.right + SCROLL_BAR_SIZE)};
    // The range is the map's height and the page is the view's height, so the position set next is
    // simply the map coordinate of the view's top.
    g_verticalScrollBar = NewMapScrollBar(g_mainWindow->window, vertical, 1, v.bottom - v.top, 0,
                                          g_mapRect.bottom, kScrollBarKind);
    SetScrollBarPositionClamped(g_verticalScrollBar, v.top);
    ShortRect horizontal{v.bottom, int16_t(v.left - 1), int16_t(v.bottom + SCROLL_BAR_SIZE),
                         int16_t(v.right + SCROLL_BAR_SIZE)};
    g_horizontalScrollBar = NewMapScrollBar(g_mainWindow->window, horizontal, 1, v.right - v.left,
                                            0, g_mapRect.right, kScrollBarKind);
    SetScrollBarPositionClamped(g_horizontalScrollBar, v.left);
    ShortRect corner{int16_t(v.bottom + 1), int16_t(v.right + 1),
                     int16_t(v.bottom + SCROLL_BAR_SIZE + 1),
                     int16_t(v.right + SCROLL_BAR_SIZE + 1)};
    // The corner lies outside the view, so the clip is widened to the port for this fill and
    // narrowed to the view again further down.
    ClipRect(g_mainWindow->portRect);
    FillRectColor(corner, g_grayBB);
  } else {
    g_showScrollBars = 0;
    DestroyMapScrollBars();
    UpdateVisibleMapRect(nullptr);
    const int overRight = g_viewRect.right - g_mapRect.right;
    const int overBottom = g_viewRect.bottom - g_mapRect.bottom;
    if (overRight > 0 || overBottom > 0) {
      const int viewWidth = g_viewRect.right - g_viewRect.left;
      const int viewHeight = g_viewRect.bottom - g_viewRect.top;
      if (g_mapRect.right < viewWidth || g_mapRect.bottom < viewHeight) {
        SizeWindow(g_mainWindow, viewWidth, viewHeight + STATUS_STRIP_HEIGHT, 1);
      } else {
        // Moves the view back inside the map. Example: on a map 2000 wide, a view of 1016 to 2016
        // is 16 over, so the origin goes to 1000 and the view ends at 2000.
        SetPortOrigin(g_viewRect.left - std::max(0, overRight),
                      g_viewRect.top - std::max(0, overBottom));
      }
      UpdateVisibleMapRect(nullptr);
    }
    InvalidatePortRect(g_mainWindow, nullptr);
  }
  ClipRect(g_viewRect);
  CheckMenuItemFlag(g_mapMenu, 16, g_showScrollBars);
  SetCurrentPort(saved);
  // The view took the bars' strips: it is drawn again at once, the map in them.
  if (!on) RedrawMapWindow();
}

void ScrollMapView(int updateBars, int dh, int dv) {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  dh = Clamp(dh, g_viewRect.left, g_viewRect.right, g_mapRect.left, g_mapRect.right);
  dv = Clamp(dv, g_viewRect.top, g_viewRect.bottom, g_mapRect.top, g_mapRect.bottom);
  ClipRect(g_viewRect);
  // A move cut down to nothing leaves the bars alone and marks nothing for redrawing, but the port
  // still has to be put back.
  if (dh == 0 && dv == 0) {
    SetCurrentPort(saved);
    return;
  }
  // The old view's pending update is dropped before the origin moves; the whole port is marked
  // once the move is done.
  ValidRect(&g_viewRect);
  ShortRect moved = g_viewRect;
  MoveRect(&moved, dh, dv);
  SetPortOrigin(g_mainWindow->portRect.left + dh, g_mainWindow->portRect.top + dv);
  UpdateVisibleMapRect(&moved);
  ClipRect(g_viewRect);
  InvalidatePortRect(g_mainWindow, nullptr);
  if (g_showScrollBars && updateBars) {
    const int viewWidth = g_viewRect.right - g_viewRect.left;
    if (dh != 0 && g_horizontalScrollBar != nullptr) {
      // Between the edges the thumb moves by dh; at an edge it is set outright. On a map 2000 wide
      // with a view 600 wide, the position at the right edge is 1400.
      int position =
          g_viewRect.left < g_mapRect.right - viewWidth
              ? (g_viewRect.left > g_mapRect.left ? GetScrollBarPosition(g_horizontalScrollBar) + dh
                                                  : g_mapRect.left)
              : g_mapRect.right - viewWidth;
      SetScrollBarPositionClamped(g_horizontalScrollBar, position);
    }
    if (dv != 0 && g_verticalScrollBar != nullptr) {
      int position =
          g_viewRect.bottom < g_mapRect.bottom
              ? (g_viewRect.top > g_mapRect.top ? GetScrollBarPosition(g_verticalScrollBar) + dv
                                                : g_mapRect.top)
              : g_mapRect.bottom;
      SetScrollBarPositionClamped(g_verticalScrollBar, position);
    }
  }
  SetCurrentPort(saved);
}

void ScrollMapToPoint(PackedPoint point) {
  if (PointInRect(point, g_viewRect)) return;
  const std::int32_t pinned = PinPoint(g_viewRect, point);
  // PinPoint gives h in the low half and v in the high half.
  const int pinnedH = std::int16_t(pinned & 0xFFFF);
  // The 16-bit cast brings back the sign of a negative coordinate.
  const int pinnedV = std::int16_t((pinned >> 16) & 0xFFFF);
  int dh = point.h - pinnedH;
  int dv = point.v - pinnedV;
  // The margin is added only in a direction that has to move: a point 50 beyond the pinned one
  // scrolls by 150, while a difference of 0 stays 0.
  if (dh > 0) dh += kPointMargin;
  if (dh < 0) dh -= kPointMargin;
  if (dv > 0) dv += kPointMargin;
  if (dv < 0) dv -= kPointMargin;
  ScrollMapView(1, dh, dv);
  RedrawMapWindow();
}

void ScrollMapToShowRect(const ShortRect& rect) {
  int dh = 0, dv = 0;
  if (rect.left < g_viewRect.left) dh = rect.left - g_viewRect.left;
  // The right and bottom tests come second and win when the rectangle is larger than the view. No
  // margin is added: a view of 100 to 700 and a rectangle of 650 to 760 scroll by 60.
  if (rect.right > g_viewRect.right) dh = rect.right - g_viewRect.right;
  if (rect.top < g_viewRect.top) dv = rect.top - g_viewRect.top;
  if (rect.bottom > g_viewRect.bottom) dv = rect.bottom - g_viewRect.bottom;
  if (dh == 0 && dv == 0) return;
  ScrollMapView(1, dh, dv);
  RedrawMapWindow();
}
