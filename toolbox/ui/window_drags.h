// Outline drags: moving and resizing a window by dragging an inverted outline on the screen.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

// Draws the rectangle's outline (its four corners joined) inverting the pixels, so a second
// call on the same rectangle erases it; the context's mix mode is restored.
void XorFrameRect(DeviceContext dc, const ShortRect& r);
void XorFrameRect(DeviceContext dc, const pf::Rect& r);
// Drags the window's outline until the left button is released, then moves the window there.
void DragMoveWindow(PortRecord* port, PackedPoint start, int ignored);
// A dialog's step reported a title drag (HIT_TITLE_DRAG): the window is dragged to where the
// player lets go and drawn again there; true. False, doing nothing, for any other hit.
bool ServeDialogTitleDrag(PortRecord* dialog, int hit);
// Drags the window's bottom edge; returns (height << 16) + width of the outline, each clamped
// to limits (top minimum height, left minimum width, bottom maximum height, right maximum
// width), or 0 when the size did not change. The caller applies the size.
std::int32_t DragResizeWindow(PortRecord* port, PackedPoint start, const ShortRect& limits);
// Lets the user drag the window's bottom edge from the current event's point, the height kept
// between minHeight and the screen's height and the width fixed; *newHeight is the new height,
// or 0 when it did not change.
void DragWindowHeight(PortRecord* port, int minHeight, int* newHeight);

struct DialogItem;
// The grow box of a window whose height the player drags: the sprite sheet's grip picture in
// `box`. Pictures are made disabled and a tracked press reports only on release; the grow box
// takes the press and reports it at once, so that DragWindowHeight follows the held button.
DialogItem* AddGrowBox(PortRecord* port, const ShortRect& box, int id);
