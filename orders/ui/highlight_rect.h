// The frame the orders code puts round a highlighted unit or rectangle.
#pragma once

#include "toolbox/geometry.h"

struct PortRecord;

// Frames the rectangle and the rectangle shrunk by one pixel: red for kind 2, green for kind 3
// and any other kind.
void FrameHighlightRect(PortRecord* port, int kind, const ShortRect& rect);
