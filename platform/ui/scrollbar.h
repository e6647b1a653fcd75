// Scroll bars: a window's own bars (styles kStyleHScroll, kStyleVScroll) and scroll-bar child
// windows (class kScrollBarClass; kStyleVertical makes a vertical one). Both track the mouse
// themselves and report to the window (own bars) or to the parent (bar windows) with
// kMsgHScroll / kMsgVScroll: line and page codes while a press lasts (repeating while held),
// kScrollThumbTrack with the dragged position, kScrollThumbPosition where the thumb was
// released, and kScrollEndScroll when the press ends. The position moves only when the program
// sets it.
#pragma once
#include "platform/ui/message.h"

namespace pf {

// Which bar: a window's own horizontal or vertical bar, or the bar a scroll-bar window is.
enum ScrollBarWhich { kBarHorizontal = 0, kBarVertical = 1, kBarControl = 2 };

struct ScrollInfo {
  int minimum = 0;
  int maximum = 100;
  int page = 0;  // 0: no page size (the thumb is square)
  int position = 0;
  int trackPosition = 0;  // where the thumb is dragged to, while it is
};

// The position is kept within minimum .. maximum - (page - 1) (page 0 counts as 1).
void SetScrollRange(Window window, int bar, int minimum, int maximum);
void SetScrollPage(Window window, int bar, int page);
// Returns the previous position.
int SetScrollPosition(Window window, int bar, int position);
int GetScrollPosition(Window window, int bar);
ScrollInfo GetScrollInfo(Window window, int bar);

}  // namespace pf
