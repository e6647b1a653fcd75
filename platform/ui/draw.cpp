/*
 * Draws pixels, lines, rectangles, shapes and regions on a context's surface. Public calls take
 * logical coordinates unless their names or parameters say device; they subtract the origin, turn
 * the colour into a surface pixel and break the figure into row spans. Every paint here ends in
 * PaintSpanMix, which applies the clip and then copies or inverts. Lines, pen-and-brush shapes and
 * polygons follow dc.mix, while the fill, frame and invert calls for rectangles and regions fix
 * their own mode.
 */
#include "platform/ui/draw.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pf {

namespace {

// XOR with this flips the three colour bytes and leaves the top byte alone. It is also the white
// of monochrome surfaces.
constexpr Pixel kRgbMask = 0xFFFFFF;

// Writes rows without a bounds check of its own, relying on ForEachDeviceRun to hand back only
// runs inside the surface and clip. Inverting ignores p, and a pixel inverted twice returns to its
// old value, so callers must cover each pixel once per figure.
void PaintSpanMix(DrawContext& dc, int y, int x0, int x1, Pixel p, MixMode mix) {
  if (dc.surface == nullptr) return;
  ForEachDeviceRun(dc, y, x0, x1, [&](int a, int b) {
    Pixel* row = dc.surface->pixels.data() + std::size_t(y) * dc.surface->width;
    if (mix == MixMode::kInvert) {
      for (int x = a; x < b; ++x) row[x] ^= kRgbMask;
    } else {
      std::fill(row + a, row + b, p);
    }
  });
}

void PaintRegionMix(DrawContext& dc, const Region& device, Pixel p, MixMode mix) {
  for (const RegionSpan& s : device.Spans()) PaintSpanMix(dc, s.y, s.x0, s.x1, p, mix);
}

// Rows are limited to the surface here so a huge rectangle doesn't loop over rows that can't show;
// columns are left to the span clipping.
void FillDeviceRect(DrawContext& dc, const Rect& r, Pixel p, MixMode mix) {
  if (dc.surface == nullptr || r.Empty()) return;
  int top = std::max(r.top, 0);
  int bottom = std::min(r.bottom, dc.surface->height);
  for (int y = top; y < bottom; ++y) PaintSpanMix(dc, y, r.left, r.right, p, mix);
}

// Zero and negative widths count as a one-pixel pen.
int PenPixels(const Pen& pen) {
  return pen.width <= 1 ? 1 : pen.width;
}

// Pixels of a one-pixel Bresenham line between device points, the end pixel only when asked.
template <typename Plot>
void Bresenham(Point a, Point b, bool withEnd, Plot plot) {
  // err weighs the two directions, with dy held negative; one pass may step x, y or both. From
  // (0,0) to (3,1), err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
  int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  for (;;) {
    bool atEnd = x == b.x && y == b.y;
    // A line whose two ends coincide therefore paints nothing when the end is left out.
    if (atEnd && !withEnd) return;
    plot(x, y);
    if (atEnd) return;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// A convex set of pixels rows top .. top + runs.size() - 1, collected as one run per row (a wide
// line: pen dots along a line).
struct RowRuns {
  int top = 0;
  std::vector<std::pair<int, int>> runs;  // [x0, x1) per row, x0 >= x1 while the row is empty

  // last must not be below first. The {0, 0} start marks each row as empty.
  RowRuns(int first, int last) : top(first), runs(std::size_t(last - first + 1), {0, 0}) {}

  // Keeps the hull of the runs, so a gap between two of them would be filled; y must lie within
  // the rows given to the constructor.
  void Add(int y, int x0, int x1) {
    auto& r = runs[std::size_t(y - top)];
    if (r.first >= r.second) {
      r = {x0, x1};
    } else {
      r.first = std::min(r.first, x0);
      r.second = std::max(r.second, x1);
    }
  }
};

void DrawDeviceLine(DrawContext& dc, Point a, Point b, bool withEnd) {
  if (dc.surface == nullptr || dc.pen.style == PenStyle::kNull) return;
  Pixel p = SurfacePixel(dc, dc.pen.color);
  int w = PenPixels(dc.pen);
  if (w == 1) {
    // Consecutive pixels of one row are painted as one run.
    int runY = 0, runX0 = 0, runX1 = 0;
    bool have = false;
    Bresenham(a, b, withEnd, [&](int x, int y) {
      // The run can grow at either end because a line may go right or left.
      if (have && y == runY && (x == runX1 || x == runX0 - 1)) {
        runX0 = std::min(runX0, x);
        runX1 = std::max(runX1, x + 1);
        return;
      }
      if (have) PaintSpanMix(dc, runY, runX0, runX1, p, dc.mix);
      have = true;
      runY = y;
      runX0 = x;
      runX1 = x + 1;
    });
    // The last run has no following pixel to trigger its painting.
    if (have) PaintSpanMix(dc, runY, runX0, runX1, p, dc.mix);
    return;
  }
  // A round dot of diameter w on every pixel of the line, end included; the union is convex, so
  // it is one run per row and every pixel is painted once.
  int half = w / 2;
  std::vector<int> dot(w);  // the dot's row insets
  for (int i = 0; i < w; ++i) dot[i] = EllipseRowInset(w, w, i);
  // The dot's top row is y - half, so even widths reach one pixel further up and left. For a level
  // line at y 10, width 3 gives rows 9 to 11 and width 4 gives rows 8 to 11.
  RowRuns rows(std::min(a.y, b.y) - half, std::max(a.y, b.y) - half + w - 1);
  Bresenham(a, b, true, [&](int x, int y) {
    for (int i = 0; i < w; ++i) rows.Add(y - half + i, x - half + dot[i], x - half + w - dot[i]);
  });
  for (std::size_t i = 0; i < rows.runs.size(); ++i) {
    PaintSpanMix(dc, rows.top + int(i), rows.runs[i].first, rows.runs[i].second, p, dc.mix);
  }
}

// Outline and inside of a filled shape (device coordinates): the outline is the outer pen-width
// pixels; `inner` gives the shape inset by the pen width.
template <typename InnerShape>
void DrawShape(DrawContext& dc, const Region& shape, InnerShape inner, bool fillInside) {
  if (dc.surface == nullptr || shape.Empty()) return;
  bool pen = dc.pen.style != PenStyle::kNull;
  Region outline;
  if (pen) {
    int w = PenPixels(dc.pen);
    // Wider outlines are the shape minus its inset copy: a 10 by 10 rectangle with a 3-pixel pen
    // leaves a 4 by 4 inside and a band of 84 pixels.
    outline = w == 1 ? RegionBorder(shape, 1, 1) : Subtract(shape, inner(w));
  }
  if (fillInside && dc.brush.style == BrushStyle::kSolid) {
    // The outline is taken out of the fill so that, under the invert mix, no pixel is flipped by
    // both brush and pen. Without a pen the fill takes the whole shape.
    PaintRegionMix(dc, pen ? Subtract(shape, outline) : shape, SurfacePixel(dc, dc.brush.color),
                   dc.mix);
  }
  if (pen) PaintRegionMix(dc, outline, SurfacePixel(dc, dc.pen.color), dc.mix);
}

Rect Inset(const Rect& r, int d) {
  return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Offset works in place, so the caller's region is copied first.
Region DeviceRegion(const DrawContext& dc, const Region& logical) {
  Region r = logical;
  r.Offset(-dc.origin.x, -dc.origin.y);
  return r;
}

}  // namespace

// clipKind decides which clip field counts, so the old clipRect may stay behind unused.
void SetClipNone(DrawContext& dc) {
  dc.clipKind = ClipKind::kNone;
  dc.clipRegion.SetEmpty();
}

void SetClipRect(DrawContext& dc, const Rect& device) {
  dc.clipKind = ClipKind::kRect;
  dc.clipRect = device;
  dc.clipRegion.SetEmpty();
}

void SetClipRegion(DrawContext& dc, const Region& device) {
  dc.clipKind = ClipKind::kRegion;
  dc.clipRegion = device;
}

// For a region clip this is only the bounding box, which may hold pixels the clip excludes.
// Without a surface the result is empty.
Rect ClipBounds(const DrawContext& dc) {
  Rect s = dc.surface ? dc.surface->Bounds() : Rect{};
  switch (dc.clipKind) {
    case ClipKind::kNone:
      return s;
    case ClipKind::kRect:
      return Intersect(s, dc.clipRect);
    case ClipKind::kRegion:
      return Intersect(s, dc.clipRegion.Bounds());
  }
  return s;
}

// The origin is the logical point shown at device (0, 0): with origin (10, 20), logical (12, 25)
// lands on (2, 5).
Point ToDevice(const DrawContext& dc, Point logical) {
  return {logical.x - dc.origin.x, logical.y - dc.origin.y};
}
Rect ToDevice(const DrawContext& dc, const Rect& logical) {
  return logical.Offset(-dc.origin.x, -dc.origin.y);
}
Point ToLogical(const DrawContext& dc, Point device) {
  return {device.x + dc.origin.x, device.y + dc.origin.y};
}
Rect ToLogical(const DrawContext& dc, const Rect& device) {
  return device.Offset(dc.origin.x, dc.origin.y);
}

Pixel SurfacePixel(const DrawContext& dc, ColorRef c) {
  if (dc.surface != nullptr && dc.surface->monochrome) {
    // Monochrome surfaces hold only black and white, split at about half of the largest sum, 765.
    // Grey 128 adds up to 384 and turns white; pure red, at 255, turns black.
    return RedOf(c) + GreenOf(c) + BlueOf(c) >= 384 ? kRgbMask : 0;
  }
  return ToPixel(c);
}

// p must already suit the surface, so colours go through SurfacePixel first.
void PaintDeviceSpan(DrawContext& dc, int y, int x0, int x1, Pixel p) {
  PaintSpanMix(dc, y, x0, x1, p, dc.mix);
}

void PaintDeviceRegion(DrawContext& dc, const Region& device, Pixel p) {
  PaintRegionMix(dc, device, p, dc.mix);
}

// Copies whatever dc.mix says.
void SetPixelAt(DrawContext& dc, int x, int y, ColorRef c) {
  Point d = ToDevice(dc, Point{x, y});
  PaintSpanMix(dc, d.y, d.x, d.x + 1, SurfacePixel(dc, c), MixMode::kCopy);
}

// Returns 0xFFFFFFFF for a point off the surface or clipped away. The callback runs only if the
// one-pixel span survives the clip, which makes it the clip test.
ColorRef GetPixelAt(const DrawContext& dc, int x, int y) {
  Point d = ToDevice(dc, Point{x, y});
  if (dc.surface == nullptr || !dc.surface->InBounds(d.x, d.y)) return 0xFFFFFFFFu;
  bool inClip = false;
  ForEachDeviceRun(dc, d.y, d.x, d.x + 1, [&](int, int) { inClip = true; });
  return inClip ? FromPixel(dc.surface->At(d.x, d.y)) : 0xFFFFFFFFu;
}

void MoveTo(DrawContext& dc, int x, int y) {
  dc.penPos = {x, y};
}

// The pen position moves to the end even when that pixel is left out, so the next segment starts
// by painting it. Joined segments then paint each joint once, which matters when inverting.
void LineTo(DrawContext& dc, int x, int y, LineEnd end) {
  DrawLine(dc, dc.penPos, {x, y}, end);
  dc.penPos = {x, y};
}

void DrawLine(DrawContext& dc, Point from, Point to, LineEnd end) {
  DrawDeviceLine(dc, ToDevice(dc, from), ToDevice(dc, to), end == LineEnd::kInclude);
}

void FillRect(DrawContext& dc, const Rect& r, ColorRef c) {
  FillDeviceRect(dc, ToDevice(dc, r), SurfacePixel(dc, c), MixMode::kCopy);
}

// A brush that isn't solid paints nothing.
void FillRectBrush(DrawContext& dc, const Rect& r, const Brush& b) {
  if (b.style == BrushStyle::kSolid) FillRect(dc, r, b.color);
}

void EraseRect(DrawContext& dc, const Rect& r) {
  FillRect(dc, r, dc.backColor);
}

// The side columns skip the top and bottom rows, and the size checks stop a rectangle one pixel
// high or wide from painting the same line twice.
void FrameRect(DrawContext& dc, const Rect& r, ColorRef c) {
  if (r.Empty()) return;
  Rect d = ToDevice(dc, r);
  Pixel p = SurfacePixel(dc, c);
  FillDeviceRect(dc, {d.left, d.top, d.right, d.top + 1}, p, MixMode::kCopy);
  if (d.Height() > 1)
    FillDeviceRect(dc, {d.left, d.bottom - 1, d.right, d.bottom}, p, MixMode::kCopy);
  FillDeviceRect(dc, {d.left, d.top + 1, d.left + 1, d.bottom - 1}, p, MixMode::kCopy);
  if (d.Width() > 1) {
    FillDeviceRect(dc, {d.right - 1, d.top + 1, d.right, d.bottom - 1}, p, MixMode::kCopy);
  }
}

void FrameRectBrush(DrawContext& dc, const Rect& r, const Brush& b) {
  if (b.style == BrushStyle::kSolid) FrameRect(dc, r, b.color);
}

// Repeating the call with the same rectangle and clip restores the pixels.
void InvertRect(DrawContext& dc, const Rect& r) {
  FillDeviceRect(dc, ToDevice(dc, r), 0, MixMode::kInvert);
}

// The pen's band lies wholly inside r, whatever its width.
void DrawRectangle(DrawContext& dc, const Rect& r) {
  Rect d = ToDevice(dc, r);
  DrawShape(
      dc, Region::FromRect(d), [&](int w) { return Region::FromRect(Inset(d, w)); }, true);
}

void DrawEllipse(DrawContext& dc, const Rect& r) {
  Rect d = ToDevice(dc, r);
  DrawShape(
      dc, Region::FromEllipse(d), [&](int w) { return Region::FromEllipse(Inset(d, w)); }, true);
}

void FrameEllipse(DrawContext& dc, const Rect& r) {
  Rect d = ToDevice(dc, r);
  DrawShape(
      dc, Region::FromEllipse(d), [&](int w) { return Region::FromEllipse(Inset(d, w)); }, false);
}

void DrawRoundRect(DrawContext& dc, const Rect& r, int cornerWidth, int cornerHeight) {
  Rect d = ToDevice(dc, r);
  DrawShape(
      dc, Region::FromRoundRect(d, cornerWidth, cornerHeight),
      [&](int w) {
        // The corner loses w on both sides, so its size drops by 2 * w: 16 with a 3-pixel pen
        // becomes 10. This keeps the band even around the bend.
        return Region::FromRoundRect(Inset(d, w), cornerWidth - 2 * w, cornerHeight - 2 * w);
      },
      true);
}

// Outline only; the brush is ignored.
void FrameRoundRect(DrawContext& dc, const Rect& r, int cornerWidth, int cornerHeight) {
  Rect d = ToDevice(dc, r);
  DrawShape(
      dc, Region::FromRoundRect(d, cornerWidth, cornerHeight),
      [&](int w) {
        return Region::FromRoundRect(Inset(d, w), cornerWidth - 2 * w, cornerHeight - 2 * w);
      },
      false);
}

void FillRegion(DrawContext& dc, const Region& r, ColorRef c) {
  PaintRegionMix(dc, DeviceRegion(dc, r), SurfacePixel(dc, c), MixMode::kCopy);
}

// The border is taken before the shift to device coordinates, which moves it without changing its
// form.
void FrameRegion(DrawContext& dc, const Region& r, ColorRef c, int width, int height) {
  PaintRegionMix(dc, DeviceRegion(dc, RegionBorder(r, width, height)), SurfacePixel(dc, c),
                 MixMode::kCopy);
}

void InvertRegion(DrawContext& dc, const Region& r) {
  PaintRegionMix(dc, DeviceRegion(dc, r), 0, MixMode::kInvert);
}

// Unlike FillRegion this follows dc.mix, and the pen draws no outline.
void FillPolygon(DrawContext& dc, const Point* points, int count, FillMode mode, ColorRef c) {
  PaintRegionMix(dc, DeviceRegion(dc, Region::FromPolygon(points, count, mode)),
                 SurfacePixel(dc, c), dc.mix);
}

}  // namespace pf
