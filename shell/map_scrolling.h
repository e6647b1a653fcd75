// Scrolling the map: the map's two scroll-bar windows, moving the view and bringing a point
// into view.
#pragma once
#include "platform/ui/message.h"
#include "toolbox/geometry.h"

// On: makes both bars along the view's right and bottom edges; off: removes them and keeps the
// view on the map. Map item 16 shows the state.
void ShowMapScrollBars(int on);
// Destroys both bar windows (their handles become null).
void DestroyMapScrollBars();
// Moves the view by (dh, dv) map units, never past the map's edges; with updateBars the bars
// follow.
void ScrollMapView(int updateBars, int dh, int dv);
// Brings a point outside the view about 100 map units inside the nearest edge.
void ScrollMapToPoint(PackedPoint point);
// Moves the view by as much as the map rectangle reaches past it, and redraws the map when it
// moved.
void ScrollMapToShowRect(const ShortRect& rect);
// A scroll-bar window (kind 16 only) over the map rectangle `rect` (map units), or null.
pf::Window NewMapScrollBar(pf::Window parent, const ShortRect& rect, int visible, int page,
                           int minimum, int maximum, int kind);
int GetScrollBarPosition(pf::Window bar);
void SetScrollBarPositionClamped(pf::Window bar, int position);
