/*
 * Measures, draws and tracks scroll bars, both those in a window's frame and those that are
 * windows themselves. LayoutOf turns a ScrollState into pixel offsets, and drawing, hit testing
 * and dragging all use it, so they agree on where the thumb is. TrackBar follows a press in its
 * own input loop and sends scroll messages, while the Set functions change the stored state. That
 * state lives in the window's data and is looked up again after messages, because a handler may
 * destroy the window.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/ui/clock.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

// Parts of a bar.
enum Part { kPartNone = 0, kPartArrowUp, kPartPageUp, kPartThumb, kPartPageDown, kPartArrowDown };

// The first repeat waits longer than the later ones, so a short click gives a single step.
constexpr int kFirstRepeatMs = 350;
constexpr int kRepeatMs = 60;

// With 0 to 99 and a page of 20 the last position is 80, where the page shows 80 to 99. A page
// larger than the range gives the minimum.
int MaxPosition(const ScrollState& s) {
  return std::max(s.minimum, s.maximum - std::max(s.page - 1, 0));
}

struct Layout {
  int length = 0;      // along the bar
  int thickness = 0;   // across
  int thumbStart = 0;  // offset along the bar
  int thumbSize = 0;   // 0: no thumb
};

// A vertical bar 16 wide and 232 high has arrows of 16 and a track of 200. With range 0 to 99,
// page 20 and position 40, the thumb is 200 * 20 / 100 = 40 long and starts at 16 + 160 * 40 / 80
// = 96. An empty range or a track under 8 pixels leaves thumbSize at 0.
Layout LayoutOf(const Rect& r, bool vertical, const ScrollState& s) {
  Layout l;
  l.length = vertical ? r.Height() : r.Width();
  l.thickness = vertical ? r.Width() : r.Height();
  // On a very short bar the two arrows shrink to half the length instead of overlapping.
  const int arrow = std::min(l.thickness, l.length / 2);
  const int track = l.length - 2 * arrow;
  const int range = s.maximum - s.minimum;
  if (range <= 0 || track < 8) return l;
  // The range includes both ends, hence the + 1. The product is taken in 64 bits because track
  // times page can exceed an int.
  int size = s.page > 0 ? int(std::int64_t(track) * s.page / (range + 1)) : l.thickness;
  size = std::clamp(size, 8, track);
  const int span = MaxPosition(s) - s.minimum;
  // During a drag the thumb follows the mouse, even though the position itself has not moved.
  const int pos = s.tracking ? s.trackPosition : s.position;
  const int offset = span > 0 ? int(std::int64_t(track - size) * (pos - s.minimum) / span) : 0;
  l.thumbStart = arrow + std::clamp(offset, 0, track - size);
  l.thumbSize = size;
  return l;
}

// The arrows are tested first, so they still work as parts when there is no thumb; the space
// between them is then no part at all.
int PartAt(const Rect& r, bool vertical, const ScrollState& s, Point p) {
  if (!r.Contains(p)) return kPartNone;
  const Layout l = LayoutOf(r, vertical, s);
  const int at = vertical ? p.y - r.top : p.x - r.left;
  const int arrow = std::min(l.thickness, l.length / 2);
  if (at < arrow) return kPartArrowUp;
  if (at >= l.length - arrow) return kPartArrowDown;
  if (l.thumbSize == 0) return kPartNone;
  if (at < l.thumbStart) return kPartPageUp;
  if (at >= l.thumbStart + l.thumbSize) return kPartPageDown;
  return kPartThumb;
}

Rect PartRect(const Rect& r, bool vertical, int from, int to) {
  return vertical ? Rect{r.left, r.top + from, r.right, r.top + to}
                  : Rect{r.left + from, r.top, r.left + to, r.bottom};
}

// Null when the window is gone, or when kBarControl is asked of a window of another class.
// *vertical is left unset then, so test the result before using it.
ScrollState* StateOf(Window window, int bar, bool* vertical) {
  WindowData* d = Find(window);
  if (!d) return nullptr;
  if (bar == kBarControl) {
    if (d->cls->cls.name != kScrollBarClass) return nullptr;
    *vertical = d->style & kStyleVertical;
    // A bar window keeps its state here whichever way it runs; the style alone tells the
    // direction.
    return &d->vscroll;
  }
  *vertical = bar == kBarVertical;
  return bar == kBarVertical ? &d->vscroll : &d->hscroll;
}

void RenderControl(Window window) {
  WindowData* d = Find(window);
  if (!d) return;
  DrawContext dc(&d->surface);
  // The bar is greyed when either it or its top-level window is disabled.
  DrawScrollBarAt(dc, d->surface.Bounds(), d->style & kStyleVertical, d->vscroll, d->pressedPart,
                  d->enabled && IsWindowEnabled(GetTopLevel(window)));
  d->update.SetEmpty();
  d->erasePending = false;
}

// A window's own bars are drawn with its frame at the next composition; a bar window draws
// itself into its surface now.
void Changed(Window window, int bar) {
  if (bar == kBarControl) RenderControl(window);
}

// Follows one press on a bar until the button is released. notify gets the scroll messages;
// barWindow is the scroll-bar window (0 in lParam for a window's own bar).
void TrackBar(Window window, int bar, Point start) {
  bool vertical = false;
  ScrollState* s = StateOf(window, bar, &vertical);
  if (!s) return;
  WindowData* d = Find(window);
  // Measured afresh during the press, since the program may move or resize the window in answer to
  // a step.
  auto screenRect = [&]() {
    WindowData* w = Find(window);
    if (!w) return Rect{};
    return bar == kBarControl ? ScreenClient(*w) : OwnScrollBarRect(*w, vertical);
  };
  Rect r = screenRect();
  const int part = PartAt(r, vertical, *s, start);
  if (part == kPartNone || s->maximum <= s->minimum) return;
  Window notify = bar == kBarControl ? d->parent : window;
  const LParam barParam = bar == kBarControl ? reinterpret_cast<LParam>(window) : 0;
  const unsigned kind = vertical ? kMsgVScroll : kMsgHScroll;
  const WParam code = part == kPartArrowUp     ? kScrollLineUp
                      : part == kPartArrowDown ? kScrollLineDown
                      : part == kPartPageUp    ? kScrollPageUp
                                               : kScrollPageDown;
  d->pressedPart = part;
  d->pressedVertical = vertical;
  const Layout startLayout = LayoutOf(r, vertical, *s);
  // How far into the thumb the mouse took hold. Keeping this distance stops the thumb from jumping
  // to the pointer at the first move.
  const int grab = (vertical ? start.y - r.top : start.x - r.left) - startLayout.thumbStart;
  if (part == kPartThumb) {
    s->tracking = true;
    // Starting from the current position means a press without movement sends no track message.
    s->trackPosition = s->position;
  }
  Changed(window, bar);
  SetCapture(window);
  // Each step is painted before the loop waits again: the window that follows the bar shows
  // every step of the hold, not only where it ended.
  auto step = [&](WParam what) {
    SendMessage(notify, kind, what, barParam);
    if (IsWindow(notify)) UpdateWindow(notify);
  };
  // Arrows and page areas act at once on the press, before any repeat.
  if (part != kPartThumb) step(code);
  Point mouse = start;
  // The repeats keep to the clock, whatever else wakes the loop meanwhile.
  std::uint32_t nextRepeat = Milliseconds() + kFirstRepeatMs;
  Message m;
  for (;;) {
    // Checked before and after the wait, as a step or the wait itself may run code that destroys
    // the window. s is fetched again for the same reason.
    if (!IsWindow(window) || !(s = StateOf(window, bar, &vertical))) return;
    // A thumb drag has no deadline: holding it still sends nothing.
    const LoopInput got = NextLoopInput(&m, part == kPartThumb ? nullptr : &nextRepeat);
    if (!IsWindow(window) || !(s = StateOf(window, bar, &vertical))) return;
    r = screenRect();
    if (got == LoopInput::kEnd) break;  // ends as at the release
    if (got == LoopInput::kTime) {      // held: repeat while the mouse stays on the part
      // Counted from now rather than from the missed time, so a late wake doesn't bring a burst of
      // repeats.
      nextRepeat = Milliseconds() + kRepeatMs;
      // Paging also pauses once the thumb arrives under the mouse, because the part there is no
      // longer the page area.
      if (PartAt(r, vertical, *s, mouse) == part) step(code);
      continue;
    }
    if (m.kind == kMsgMouseMove || m.kind == kMsgNcMouseMove) {
      mouse = m.point;
      if (part != kPartThumb) continue;
      const Layout l = LayoutOf(r, vertical, *s);
      const int arrow = std::min(l.thickness, l.length / 2);
      const int travel = l.length - 2 * arrow - l.thumbSize;
      const int at = (vertical ? mouse.y - r.top : mouse.x - r.left) - grab - arrow;
      const int span = MaxPosition(*s) - s->minimum;
      // Half the travel is added to round to the nearest position. With a travel of 160 and a span
      // of 80, pixel 81 gives (6480 + 80) / 160 = 41. The clamp below handles a mouse beyond
      // either end.
      int pos = travel > 0 ? s->minimum + int((std::int64_t(at) * span + travel / 2) / travel)
                           : s->minimum;
      pos = std::clamp(pos, s->minimum, MaxPosition(*s));
      if (pos != s->trackPosition) {
        s->trackPosition = pos;
        Changed(window, bar);
        // The upper half of the code word holds 16 bits, so position 70000 arrives as 4464.
        // GetScrollInfo gives the full number in trackPosition during the drag.
        step(kScrollThumbTrack | (WParam(std::uint16_t(pos)) << 16));
      }
    } else if (m.kind == kMsgLButtonUp || m.kind == kMsgNcLButtonUp) {
      break;
    }
  }
  // A handler may have given the capture to another window, which must keep it.
  if (GetCapture() == window) ReleaseCapture();
  if (part == kPartThumb && (s = StateOf(window, bar, &vertical))) {
    // Saved and tracking cleared before the message goes out, so a position set by its handler
    // shows at once. If the program sets none, the thumb returns to the old position.
    const int pos = s->trackPosition;
    s->tracking = false;
    SendMessage(notify, kind, kScrollThumbPosition | (WParam(std::uint16_t(pos)) << 16), barParam);
  }
  // Found again because the handler of the message above may have destroyed the window.
  if (WindowData* w = Find(window)) w->pressedPart = 0;
  if (IsWindow(window)) Changed(window, bar);
  SendMessage(notify, kind, kScrollEndScroll, barParam);
}

}  // namespace

void DrawScrollBarAt(DrawContext& dc, const Rect& r, bool vertical, const ScrollState& s,
                     int pressedPart, bool enabled) {
  FillRect(dc, r, MakeColorRef(232, 230, 226));
  const Layout l = LayoutOf(r, vertical, s);
  const int arrow = std::min(l.thickness, l.length / 2);
  const bool live = enabled && s.maximum > s.minimum;
  const ColorRef arrowColor = live ? kBlack : SysColor(kColorGrayText);
  const Rect a1 = PartRect(r, vertical, 0, arrow),
             a2 = PartRect(r, vertical, l.length - arrow, l.length);
  // Without a thumb thumbStart is 0, and there would be no page area to mark.
  if (pressedPart == kPartPageUp && l.thumbSize) {
    FillRect(dc, PartRect(r, vertical, arrow, l.thumbStart), kBlack);
  }
  if (pressedPart == kPartPageDown && l.thumbSize) {
    FillRect(dc, PartRect(r, vertical, l.thumbStart + l.thumbSize, l.length - arrow), kBlack);
  }
  for (int i = 0; i < 2; ++i) {
    const Rect a = i ? a2 : a1;
    FillRect(dc, a, SysColor(kColorButtonFace));
    const bool pressed = pressedPart == (i ? kPartArrowDown : kPartArrowUp);
    if (pressed)
      FrameRect(dc, a, SysColor(kColorButtonShadow));
    else
      DrawRaisedEdge(dc, a);
    const ArrowDirection dir = vertical ? (i ? ArrowDirection::kDown : ArrowDirection::kUp)
                                        : (i ? ArrowDirection::kRight : ArrowDirection::kLeft);
    // A pressed arrow moves one pixel down and right to look pushed in.
    DrawArrow(dc, pressed ? a.Offset(1, 1) : a, dir, arrowColor);
  }
  if (live && l.thumbSize) {
    const Rect t = PartRect(r, vertical, l.thumbStart, l.thumbStart + l.thumbSize);
    FillRect(dc, t, SysColor(kColorButtonFace));
    DrawRaisedEdge(dc, t);
  }
}

void TrackOwnScrollBar(Window window, bool vertical, Point screen) {
  TrackBar(window, vertical ? kBarVertical : kBarHorizontal, screen);
}

LResult ScrollBarWindowProc(Window window, unsigned kind, WParam wParam, LParam lParam) {
  switch (kind) {
    case kMsgCreate:
    case kMsgSize:
    case kMsgPaint:
      RenderControl(window);
      return 0;
    case kMsgEraseBackground:
      return 1;
    case kMsgLButtonDown:
      // TrackBar compares against screen rectangles, so the client point is converted. The call
      // returns when the press is over, not right away.
      TrackBar(window, kBarControl, ClientToScreen(window, PointOf(lParam)));
      return 0;
    default:
      return DefWindowProc(window, kind, wParam, lParam);
  }
}

// A maximum below the minimum is raised to it, which makes an empty range and a bar without a
// thumb. The position is pulled into the new range without telling the program.
void SetScrollRange(Window window, int bar, int minimum, int maximum) {
  bool v;
  ScrollState* s = StateOf(window, bar, &v);
  if (!s) return;
  s->minimum = minimum;
  s->maximum = std::max(minimum, maximum);
  s->position = std::clamp(s->position, s->minimum, MaxPosition(*s));
  Changed(window, bar);
}

// A larger page lowers the last position: in 0 to 99, position 95 becomes 80 when the page is set
// to 20.
void SetScrollPage(Window window, int bar, int page) {
  bool v;
  ScrollState* s = StateOf(window, bar, &v);
  if (!s) return;
  s->page = std::max(page, 0);
  s->position = std::clamp(s->position, s->minimum, MaxPosition(*s));
  Changed(window, bar);
}

// During a drag the new position is stored but the thumb stays with the mouse. The result is 0
// when there is no such bar.
int SetScrollPosition(Window window, int bar, int position) {
  bool v;
  ScrollState* s = StateOf(window, bar, &v);
  if (!s) return 0;
  const int old = s->position;
  s->position = std::clamp(position, s->minimum, MaxPosition(*s));
  Changed(window, bar);
  return old;
}

int GetScrollPosition(Window window, int bar) {
  bool v;
  ScrollState* s = StateOf(window, bar, &v);
  return s ? s->position : 0;
}

// Outside a drag trackPosition repeats the position, so a caller can read it at any time. A
// missing bar gives the defaults of ScrollInfo.
ScrollInfo GetScrollInfo(Window window, int bar) {
  bool v;
  ScrollState* s = StateOf(window, bar, &v);
  if (!s) return {};
  return {s->minimum, s->maximum, s->page, s->position,
          s->tracking ? s->trackPosition : s->position};
}

}  // namespace pf
