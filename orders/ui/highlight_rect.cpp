/*
 * Draws a double frame in one colour as two nested outlines, and nothing for a port without a
 * device context.
 */
#include "orders/ui/highlight_rect.h"

#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

void FrameHighlightRect(PortRecord* port, int kind, const ShortRect& rect) {
  if (!port || !port->dc) return;
  pf::Brush brush;
  brush.color = kind == 2 ? pf::MakeColorRef(255, 0, 0) : pf::MakeColorRef(0, 255, 0);
  FrameRectBrush(port->dc, rect, &brush);
  ShortRect inner = rect;
  // Negative amounts shrink: sides 10 and 30 become 11 and 29.
  GrowRect(&inner, -1, -1);
  FrameRectBrush(port->dc, inner, &brush);
}
