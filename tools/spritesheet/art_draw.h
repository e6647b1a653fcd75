// Small drawing helpers over a Canvas for the map art.
#pragma once
#include <cmath>
#include <cstdlib>

#include "canvas.h"

namespace art {

inline void Line(Canvas& c, int x0, int y0, int x1, int y1, Rgb col) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    c.Put(x0, y0, col);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A filled disc of radius r (in pixels, may be fractional) round (cx, cy).
inline void Disc(Canvas& c, double cx, double cy, double r, Rgb col) {
  for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y) {
    for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) c.Put(x, y, col);
    }
  }
}

// An ellipse outline inside the rectangle (right and bottom excluded).
// Rows from clipBottom down are left out.
inline void Ellipse(Canvas& c, int left, int top, int right, int bottom, Rgb col,
                    int clipBottom = 1 << 30) {
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double d = dx * dx + dy * dy;
      double inner =
          ((std::abs(x + 0.5 - cx) + 1.0) / rx) * ((std::abs(x + 0.5 - cx) + 1.0) / rx) + dy * dy;
      double inner2 =
          dx * dx + ((std::abs(y + 0.5 - cy) + 1.0) / ry) * ((std::abs(y + 0.5 - cy) + 1.0) / ry);
      if (y < clipBottom && d <= 1.0 && (inner > 1.0 || inner2 > 1.0)) c.Put(x, y, col);
    }
  }
}

inline void FilledEllipse(Canvas& c, int left, int top, int right, int bottom, Rgb col) {
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) c.Put(x, y, col);
    }
  }
}

}  // namespace art
