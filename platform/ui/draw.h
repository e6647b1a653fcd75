// 2D drawing on a surface through a drawing context (pen, brush, colours, clip, window origin).
//
// Coordinates given to the drawing calls are logical: device = logical - origin. Every call
// clips to the context's clip (in device coordinates) and to the surface bounds.
//
// Pixel rules:
// - Rectangles cover left .. right - 1 and top .. bottom - 1.
// - A one-pixel line is a Bresenham line from its start pixel toward its end pixel; the end pixel
//   is left out unless LineEnd::kInclude is asked for. Wide pens (width 2 and more) draw the
//   line as a row of round pen dots of that diameter on every Bresenham pixel, end included.
// - Pen width 0 and 1 both mean one pixel. A null pen draws no outline.
// - Outlined shapes (rectangle, ellipse, round rectangle) lie inside their rectangle: a pen of
//   width w paints the outer w pixels of the shape, the brush fills what is inside them.
// - With MixMode::kInvert, every painted pixel is inverted instead of coloured (so drawing the same
//   thing twice restores the pixels); each pixel of one shape is inverted exactly once.
// - On a monochrome surface a colour paints white when r + g + b >= 384, else black.
#pragma once
#include <cstdint>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/region.h"
#include "platform/ui/surface.h"

namespace pf {

class Font;

constexpr ColorRef kBlack = 0x02000000u;
constexpr ColorRef kWhite = 0x02FFFFFFu;

enum class PenStyle { kSolid, kNull };
struct Pen {
  PenStyle style = PenStyle::kSolid;
  ColorRef color = kBlack;
  int width = 1;  // 0 and 1: one pixel
};

enum class BrushStyle { kSolid, kHollow };
struct Brush {
  BrushStyle style = BrushStyle::kSolid;
  ColorRef color = kWhite;
};

enum class BackgroundMode { kTransparent, kOpaque };
enum class TextAlign { kTopLeft, kLeftBaseline };
// kCopy paints the colour; kInvert inverts the destination pixels (colour ignored).
enum class MixMode { kCopy, kInvert };
enum class ClipKind { kNone, kRect, kRegion };
enum class LineEnd { kExclude, kInclude };

struct DrawContext {
  Surface* surface = nullptr;  // nothing is drawn without one
  Pen pen;
  Brush brush;
  ColorRef textColor = kBlack;
  ColorRef backColor = kWhite;
  BackgroundMode backgroundMode = BackgroundMode::kOpaque;
  TextAlign textAlign = TextAlign::kTopLeft;
  MixMode mix = MixMode::kCopy;
  // The clip, in device coordinates. kNone: the whole surface.
  ClipKind clipKind = ClipKind::kNone;
  Rect clipRect;
  Region clipRegion;
  Point origin;  // window origin: device = logical - origin
  Point penPos;  // logical
  const Font* font = nullptr;

  DrawContext() = default;
  explicit DrawContext(Surface* s) : surface(s) {}
};

// Clip setters; rectangles and regions are in DEVICE coordinates.
void SetClipNone(DrawContext& dc);
void SetClipRect(DrawContext& dc, const Rect& device);
void SetClipRegion(DrawContext& dc, const Region& device);
// The clip as a device rectangle bounding it, cut to the surface (the surface when unclipped).
Rect ClipBounds(const DrawContext& dc);

// Logical <-> device conversions with the context's origin.
Point ToDevice(const DrawContext& dc, Point logical);
Rect ToDevice(const DrawContext& dc, const Rect& logical);
Point ToLogical(const DrawContext& dc, Point device);
Rect ToLogical(const DrawContext& dc, const Rect& device);

// The pixel a colour gives on the context's surface (black/white on a monochrome surface).
Pixel SurfacePixel(const DrawContext& dc, ColorRef c);

// For renderers (text glyphs, the compositor): paints device row y, columns x0 .. x1 - 1, with
// the pixel p (already a surface pixel; see SurfacePixel), honouring clip, surface bounds and mix.
void PaintDeviceSpan(DrawContext& dc, int y, int x0, int x1, Pixel p);
// The same for every run of a device-coordinate region.
void PaintDeviceRegion(DrawContext& dc, const Region& device, Pixel p);

// Calls run(a, b) for each part a .. b - 1 of device row y, columns x0 .. x1 - 1, that lies in the
// surface and the clip, left to right. For renderers that combine their own pixels.
template <typename Run>
void ForEachDeviceRun(const DrawContext& dc, int y, int x0, int x1, Run run) {
  if (dc.surface == nullptr || y < 0 || y >= dc.surface->height) return;
  if (x0 < 0) x0 = 0;
  if (x1 > dc.surface->width) x1 = dc.surface->width;
  if (x0 >= x1) return;
  switch (dc.clipKind) {
    case ClipKind::kNone:
      run(x0, x1);
      return;
    case ClipKind::kRect:
      if (y < dc.clipRect.top || y >= dc.clipRect.bottom) return;
      if (x0 < dc.clipRect.left) x0 = dc.clipRect.left;
      if (x1 > dc.clipRect.right) x1 = dc.clipRect.right;
      if (x0 < x1) run(x0, x1);
      return;
    case ClipKind::kRegion: {
      const auto& spans = dc.clipRegion.Spans();
      for (std::size_t i = dc.clipRegion.FirstSpanAtOrAfter(y); i < spans.size() && spans[i].y == y;
           ++i) {
        if (spans[i].x0 >= x1) break;
        int a = spans[i].x0 > x0 ? spans[i].x0 : x0;
        int b = spans[i].x1 < x1 ? spans[i].x1 : x1;
        if (a < b) run(a, b);
      }
      return;
    }
  }
}

// Single pixels (logical). GetPixelAt gives the colour (0x00bbggrr), or 0xFFFFFFFF outside the
// surface or the clip.
void SetPixelAt(DrawContext& dc, int x, int y, ColorRef c);
ColorRef GetPixelAt(const DrawContext& dc, int x, int y);

// Lines in the pen. LineTo draws from the pen position and moves the pen position to (x, y).
void MoveTo(DrawContext& dc, int x, int y);
void LineTo(DrawContext& dc, int x, int y, LineEnd end = LineEnd::kExclude);
void DrawLine(DrawContext& dc, Point from, Point to, LineEnd end = LineEnd::kExclude);

// Rectangles (logical). FillRect paints the colour, FillRectBrush the brush (hollow: nothing),
// EraseRect the back colour, FrameRect a one-pixel outline whatever the pen, InvertRect inverts.
// These ignore the mix mode except InvertRect, which always inverts.
void FillRect(DrawContext& dc, const Rect& r, ColorRef c);
void FillRectBrush(DrawContext& dc, const Rect& r, const Brush& b);
void EraseRect(DrawContext& dc, const Rect& r);
void FrameRect(DrawContext& dc, const Rect& r, ColorRef c);
void FrameRectBrush(DrawContext& dc, const Rect& r, const Brush& b);
void InvertRect(DrawContext& dc, const Rect& r);

// Shapes with outline in the pen and inside in the brush (see the rules above); the mix mode
// applies to both. The Frame* forms draw the outline only.
void DrawRectangle(DrawContext& dc, const Rect& r);
void DrawEllipse(DrawContext& dc, const Rect& r);
void FrameEllipse(DrawContext& dc, const Rect& r);
void DrawRoundRect(DrawContext& dc, const Rect& r, int cornerWidth, int cornerHeight);
void FrameRoundRect(DrawContext& dc, const Rect& r, int cornerWidth, int cornerHeight);

// Regions and polygons (logical coordinates). FillRegion paints the colour; FrameRegion paints
// the region's border, `width` columns and `height` rows thick, inside it; both ignore the mix
// mode, and InvertRegion inverts. FillPolygon fills through a polygon region, so it paints exactly
// the pixels Region::FromPolygon holds; it honours the mix mode.
void FillRegion(DrawContext& dc, const Region& r, ColorRef c);
void FrameRegion(DrawContext& dc, const Region& r, ColorRef c, int width, int height);
void InvertRegion(DrawContext& dc, const Region& r);
void FillPolygon(DrawContext& dc, const Point* points, int count, FillMode mode, ColorRef c);

}  // namespace pf
