/*
 * Holds the range circle's state and draws it on the main window, clipped to the map view.
 */
#include "orders/ui/range_circle.h"

#include <cmath>

#include "shell/main_window.h"
#include "shell/map_window.h"
#include "toolbox/ui/ports.h"

std::int32_t g_rangeCircleRadius = 0;
PackedPoint g_rangeCircleCentre;

void DrawRangeCircle(PackedPoint centre, std::int32_t squaredRadius) {
  if (g_mainWindow == nullptr || g_mainWindow->dc == nullptr || squaredRadius <= 0) return;
  pf::DrawContext& dc = *g_mainWindow->dc;
  // This copy undoes the mix, pen and brush changes for later drawing.
  const pf::DrawContext saved = dc;
  dc.mix = pf::MixMode::kInvert;
  dc.pen = pf::Pen{};
  dc.brush = pf::Brush{pf::BrushStyle::kHollow, pf::kBlack};
  pf::SetClipRect(dc, pf::ToDevice(dc, ToPfRect(g_viewRect)));
  // The radius arrives squared: 10000 gives rings of 100 and 99, while 1 gives a single ring
  // because radius 0 is skipped.
  const int r = static_cast<int>(std::sqrt(static_cast<double>(squaredRadius)));
  // Two rings, one pixel apart, so the circle shows on light and dark terrain alike.
  for (int radius : {r, r - 1}) {
    if (radius <= 0) continue;
    pf::FrameEllipse(
        dc, pf::Rect{centre.h - radius, centre.v - radius, centre.h + radius, centre.v + radius});
  }
  dc = saved;
}
