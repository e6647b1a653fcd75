/*
 * Draws on small surfaces and compares the painted pixels with expected pictures, point lists,
 * counts or bounds. The tests set pen, brush, mix, origin or clip on a DrawContext, call a drawing
 * function and then read the surface back through a few helpers. Those helpers treat white as
 * unpainted, so most tests start from a white surface and draw in another colour. Exact pixels are
 * pinned for small shapes, while larger ones are checked through properties such as symmetry,
 * closed outlines and undoing by inversion.
 */
#include "platform/ui/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pf::DrawContext;
using pf::Point;
using pf::Rect;
using pf::Surface;

// Drawing calls take ColorRef, with red in the low byte, whereas surfaces store Pixel, with blue
// there. That is why red reads back as 0xFF0000.
constexpr pf::ColorRef kRed = pf::MakeColorRef(255, 0, 0);
constexpr pf::ColorRef kBlue = pf::MakeColorRef(0, 0, 255);
constexpr pf::Pixel kWhitePx = 0xFFFFFF;

// The surface as text, one string per row: '.' white, '#' black, 'r' red, 'b' blue, '?' other.
std::vector<std::string> Picture(const Surface& s) {
  // Text rows let a failed comparison print both pictures. A colour outside the four known ones
  // becomes '?', so it cannot pass for an expected one.
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    for (int x = 0; x < s.width; ++x) {
      switch (s.At(x, y)) {
        case 0xFFFFFF:
          row += '.';
          break;
        case 0x000000:
          row += '#';
          break;
        case 0xFF0000:
          row += 'r';
          break;
        case 0x0000FF:
          row += 'b';
          break;
        default:
          row += '?';
          break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// The pixels of the surface that are not white.
std::vector<Point> Painted(const Surface& s) {
  // Scans row by row, so the points come out ordered by y and then x; comparisons with fixed lists
  // rely on that. Anything drawn in white is not reported.
  std::vector<Point> out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (s.At(x, y) != kWhitePx) out.push_back({x, y});
    }
  }
  return out;
}

// Smallest rectangle of the non-white pixels.
Rect PaintedBounds(const Surface& s) {
  // Grows an empty rectangle by one 1 x 1 rectangle per painted pixel. This relies on Union
  // ignoring an empty operand, since otherwise the bounds would always include (0, 0). With
  // nothing painted the result stays empty.
  Rect b;
  for (Point p : Painted(s)) b = pf::Union(b, Rect{p.x, p.y, p.x + 1, p.y + 1});
  return b;
}

// Whether `to` can be reached from `from` stepping left, right, up and down over white pixels.
bool ReachableThroughWhite(const Surface& s, Point from, Point to) {
  // Flood fill with an explicit stack. Neighbours are pushed unchecked and tested when popped,
  // which is where points off the surface, painted pixels and repeats are dropped. Marking visited
  // pixels is what makes the loop end.
  std::vector<bool> seen(s.pixels.size());
  std::vector<Point> todo{from};
  while (!todo.empty()) {
    Point p = todo.back();
    todo.pop_back();
    if (!s.InBounds(p.x, p.y) || s.At(p.x, p.y) != kWhitePx) continue;
    std::size_t i = std::size_t(p.y) * s.width + p.x;
    if (seen[i]) continue;
    seen[i] = true;
    if (p == to) return true;
    // No diagonal steps: an outline whose pixels touch only at their corners still counts as
    // closed.
    todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
  }
  return false;
}

TEST(DrawRect, FillEraseFrameInvertCoverExactlyTheirPixels) {
  // Right and bottom excluded: (left 20, top 10, right 60, bottom 30) is 40 x 20 pixels.
  const Rect r{20, 10, 60, 30};
  // The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* name;
    void (*draw)(DrawContext&, const Rect&);
    // For the frame, the two sides of 18 leave out the corners, already counted in the two rows of
    // 40: 116 pixels in all.
    int count;  // painted pixels
  } cases[] = {
      {"fill", [](DrawContext& dc, const Rect& r) { pf::FillRect(dc, r, kRed); }, 40 * 20},
      {"erase", [](DrawContext& dc, const Rect& r) { pf::EraseRect(dc, r); }, 40 * 20},
      {"invert", [](DrawContext& dc, const Rect& r) { pf::InvertRect(dc, r); }, 40 * 20},
      {"frame", [](DrawContext& dc, const Rect& r) { pf::FrameRect(dc, r, kRed); },
       2 * 40 + 2 * 18},
      {"brush", [](DrawContext& dc, const Rect& r) { pf::FillRectBrush(dc, r, dc.brush); },
       40 * 20},
  };
  for (const Case& c : cases) {
    Surface s(80, 40, kWhitePx);
    DrawContext dc(&s);
    // Erasing and brush filling take their colour from the context. It must not be white, or
    // Painted would miss the result.
    dc.backColor = kBlue;
    dc.brush = {pf::BrushStyle::kSolid, kBlue};
    dc.pen.width = 5;  // frames are one pixel whatever the pen
    c.draw(dc, r);
    // Count and bounds work together: 800 painted pixels inside a 40 x 20 rectangle leave no gap
    // and no stray pixel.
    EXPECT_EQ(int(Painted(s).size()), c.count) << c.name;
    EXPECT_EQ(PaintedBounds(s), r) << c.name;
  }
}

TEST(DrawRect, ColoursAndHollowBrush) {
  Surface s(4, 1, kWhitePx);
  DrawContext dc(&s);
  dc.backColor = kBlue;
  pf::FillRect(dc, {0, 0, 1, 1}, kRed);
  pf::EraseRect(dc, {1, 0, 2, 1});
  pf::InvertRect(dc, {2, 0, 3, 1});
  // The hollow style wins over the red given with it, so the last pixel stays white.
  pf::FillRectBrush(dc, {3, 0, 4, 1}, {pf::BrushStyle::kHollow, kRed});
  EXPECT_EQ(Picture(s), std::vector<std::string>{"rb#."});
  // The right edge is left of the left edge; the rectangle must count as empty and not be turned
  // round.
  pf::FillRect(dc, {5, 0, 3, 1}, kRed);  // empty: nothing
  EXPECT_EQ(Picture(s), std::vector<std::string>{"rb#."});
}

// The end pixel is left out whichever way the line runs: from (5,2) to (1,2) it is (1,2) that
// stays white. Exact halves step forward: from (0,0) to (1,4), x is 0.5 at y = 2 and becomes 1. A
// line of no length paints nothing, or its single pixel when the end is included.
TEST(DrawLine, BresenhamPixelsAndEndPixelRule) {
  struct Case {
    Point from, to;
    pf::LineEnd end;
    std::vector<Point> pixels;
  } cases[] = {
      {{1, 1}, {5, 1}, pf::LineEnd::kExclude, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{1, 1}, {5, 1}, pf::LineEnd::kInclude, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {{5, 2}, {1, 2}, pf::LineEnd::kExclude, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {{0, 0}, {3, 3}, pf::LineEnd::kExclude, {{0, 0}, {1, 1}, {2, 2}}},
      {{0, 0}, {1, 4}, pf::LineEnd::kExclude, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {{0, 0}, {4, 2}, pf::LineEnd::kInclude, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {{2, 2}, {2, 2}, pf::LineEnd::kExclude, {}},
      {{2, 2}, {2, 2}, pf::LineEnd::kInclude, {{2, 2}}},
  };
  for (const Case& c : cases) {
    Surface s(8, 6, kWhitePx);
    DrawContext dc(&s);
    pf::MoveTo(dc, c.from.x, c.from.y);
    pf::LineTo(dc, c.to.x, c.to.y, c.end);
    std::vector<Point> got = Painted(s);
    std::vector<Point> want = c.pixels;
    // The expected points are listed for reading, so they are sorted into the order in which
    // Painted returns them.
    std::sort(want.begin(), want.end(),
              [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(got, want) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    // The pen position moves to the end point even when that pixel was not drawn, which lets the
    // next line take over from there.
    EXPECT_EQ(dc.penPos, c.to);
  }
}

TEST(DrawLine, EditorLineIncludesEndAndPenWidthZeroIsOnePixel) {
  Surface s(30, 20, kWhitePx);
  DrawContext dc(&s);
  dc.pen = {pf::PenStyle::kSolid, kRed, 0};
  pf::MoveTo(dc, 10, 10);
  pf::LineTo(dc, 20, 10, pf::LineEnd::kInclude);
  EXPECT_EQ(PaintedBounds(s), (Rect{10, 10, 21, 11}));
  // x runs from 10 to 20 with both ends painted, hence 11 pixels and a right bound of 21.
  EXPECT_EQ(Painted(s).size(), 11u);
  EXPECT_EQ(s.At(20, 10), 0xFF0000u);
  EXPECT_EQ(dc.penPos, (Point{20, 10}));
}

TEST(DrawLine, WidePenIsRoundDotsAlongTheLine) {
  Surface s(16, 8, kWhitePx);
  DrawContext dc(&s);
  dc.pen.width = 3;
  pf::DrawLine(dc, {2, 3}, {10, 3});
  // Three rows, the end dot included.
  EXPECT_EQ(PaintedBounds(s), (Rect{1, 2, 12, 5}));
  // Dot centres run from x = 2 to 10 and reach one pixel further on either side, so columns 1 to
  // 11 are covered in three rows. The count equals the area of the bounds, so the band is solid.
  EXPECT_EQ(Painted(s).size(), 3u * 11u);

  Surface d(16, 16, kWhitePx);
  DrawContext dd(&d);
  dd.pen.width = 5;
  // Start and end coincide, yet a wide pen leaves one whole dot: 5 pixels across, centred on
  // (8,8), from 6 to 10.
  pf::DrawLine(dd, {8, 8}, {8, 8});
  EXPECT_EQ(PaintedBounds(d), (Rect{6, 6, 11, 11}));
  EXPECT_EQ(Picture(d)[6].substr(6, 5), ".###.");  // the dot is round
  EXPECT_EQ(Picture(d)[8].substr(6, 5), "#####");
  EXPECT_EQ(Picture(d)[10].substr(6, 5), ".###.");
}

TEST(DrawLine, NullPenDrawsNothing) {
  Surface s(8, 8, kWhitePx);
  DrawContext dc(&s);
  dc.pen.style = pf::PenStyle::kNull;
  pf::DrawLine(dc, {0, 0}, {7, 7}, pf::LineEnd::kInclude);
  pf::DrawEllipse(dc, {0, 0, 8, 8});  // the white brush only
  EXPECT_TRUE(Painted(s).empty());
}

// Ellipses and round rectangles lie inside their rectangle, touch all four sides and are
// symmetric; these small ones are pinned pixel for pixel.
TEST(DrawShape, EllipseAndRoundRectPixels) {
  Surface s(10, 8, kWhitePx);
  DrawContext dc(&s);
  // The brush is red and the pen keeps its default, so outline and inside can be told apart in the
  // picture.
  dc.brush = {pf::BrushStyle::kSolid, kRed};
  pf::DrawEllipse(dc, {0, 0, 10, 8});
  EXPECT_EQ(Picture(s), (std::vector<std::string>{
                            "...####...",
                            ".##rrrr##.",
                            "#rrrrrrrr#",
                            "#rrrrrrrr#",
                            "#rrrrrrrr#",
                            "#rrrrrrrr#",
                            ".##rrrr##.",
                            "...####...",
                        }));
  s.Fill(kWhitePx);
  // The context still holds the red brush, but a frame must not fill, so the inside stays white.
  // Corners of 6 x 4 remove just one pixel each at this size.
  pf::FrameRoundRect(dc, {0, 0, 10, 8}, 6, 4);
  EXPECT_EQ(Picture(s), (std::vector<std::string>{
                            ".########.",
                            "#........#",
                            "#........#",
                            "#........#",
                            "#........#",
                            "#........#",
                            "#........#",
                            ".########.",
                        }));
}

TEST(DrawShape, OutlinesStayInsideTheirRectangle) {
  // 37 x 23 pixels, both odd, so there is a true centre pixel: (3 + 39) / 2 = 21 and (4 + 26) / 2
  // = 15, the point probed below.
  const Rect r{3, 4, 40, 27};
  for (int width : {1, 2, 4}) {
    for (int shape = 0; shape < 3; ++shape) {
      Surface s(48, 32, kWhitePx);
      DrawContext dc(&s);
      dc.pen.width = width;
      if (shape == 0) pf::FrameEllipse(dc, r);
      if (shape == 1) pf::FrameRoundRect(dc, r, 12, 10);
      if (shape == 2) {
        // DrawRectangle fills as well as outlines; the hollow brush reduces it to a frame like the
        // other two shapes.
        dc.brush.style = pf::BrushStyle::kHollow;
        pf::DrawRectangle(dc, r);
      }
      EXPECT_EQ(PaintedBounds(s), r) << "shape " << shape << " width " << width;
      // Hollow, and closed: white pixels reachable from the corner never reach the centre.
      EXPECT_EQ(s.At(21, 15), kWhitePx);
      // The search starts outside the rectangle on white. A single gap in the outline would let it
      // reach the centre.
      EXPECT_FALSE(ReachableThroughWhite(s, {0, 0}, {21, 15}));
      // Left/right mirror symmetry.
      for (Point p : Painted(s)) {
        // The last column is right - 1, so x mirrors to 42 - x: column 3 pairs with 39. Rows
        // likewise mirror to 30 - y.
        EXPECT_NE(s.At(r.left + r.right - 1 - p.x, p.y), kWhitePx) << p.x << "," << p.y;
        EXPECT_NE(s.At(p.x, r.top + r.bottom - 1 - p.y), kWhitePx) << p.x << "," << p.y;
      }
    }
  }
}

TEST(DrawShape, FilledShapesPaintPenOutsideBrushInside) {
  Surface s(12, 10, kWhitePx);
  DrawContext dc(&s);
  // A pen of width 2 takes the outer two pixels on every side of the 10 x 8 rectangle, all of them
  // inside it, and leaves 6 x 4 for the brush.
  dc.pen = {pf::PenStyle::kSolid, kBlue, 2};
  dc.brush = {pf::BrushStyle::kSolid, kRed};
  pf::DrawRectangle(dc, {1, 1, 11, 9});
  std::vector<std::string> pic = Picture(s);
  EXPECT_EQ(pic[0], "............");
  EXPECT_EQ(pic[1], ".bbbbbbbbbb.");
  EXPECT_EQ(pic[2], ".bbbbbbbbbb.");
  EXPECT_EQ(pic[3], ".bbrrrrrrbb.");
  EXPECT_EQ(pic[7], ".bbbbbbbbbb.");
  EXPECT_EQ(pic[9], "............");
}

// Inverting draws each pixel once, so drawing twice gives back the picture; XOR outlines of a
// rectangle drawn as four lines corner to corner invert every outline pixel exactly once.
TEST(DrawMix, InvertTwiceRestoresPixels) {
  Surface base(40, 30);
  // A varied picture, so that a pixel left inverted or overwritten is noticed. The mask keeps the
  // top byte clear, as in ordinary pixels.
  for (int i = 0; i < int(base.pixels.size()); ++i)
    base.pixels[i] = pf::Pixel(i * 2654435761u) & 0xFFFFFF;
  Surface s = base;
  DrawContext dc(&s);
  dc.mix = pf::MixMode::kInvert;
  // Sets the pen width before each group, since the first pass ends with width 3 and the second
  // must draw exactly the same shapes.
  auto drawAll = [&] {
    dc.pen.width = 1;
    pf::DrawEllipse(dc, {2, 2, 30, 20});
    pf::FrameRoundRect(dc, {5, 5, 35, 28}, 8, 8);
    dc.pen.width = 3;
    pf::DrawLine(dc, {0, 29}, {39, 0});
    pf::DrawRectangle(dc, {10, 12, 22, 25});
    // A five-pointed star whose edges cross. With the alternate rule its middle, enclosed twice,
    // is left out.
    const Point star[] = {{20, 0}, {26, 29}, {4, 10}, {36, 10}, {14, 29}};
    pf::FillPolygon(dc, star, 5, pf::FillMode::kAlternate, kRed);
    pf::InvertRegion(dc, pf::Region::FromRoundRect({1, 1, 25, 25}, 9, 9));
  };
  drawAll();
  // Guards against a hollow pass: if nothing were drawn at all, the final comparison would hold
  // too.
  EXPECT_NE(s.pixels, base.pixels);
  drawAll();
  EXPECT_EQ(s.pixels, base.pixels);

  // The outline drag's rectangle: four lines, each without its end pixel.
  Surface f(20, 20, kWhitePx);
  DrawContext fc(&f);
  fc.mix = pf::MixMode::kInvert;
  const Rect r{3, 4, 15, 12};
  // LineTo leaves out the end pixel by default, so each corner belongs only to the line starting
  // there. Painting a corner twice would invert it back to white, and the count of 2 x 12 + 2 x 8
  // = 40 would fall short.
  pf::MoveTo(fc, r.left, r.top);
  pf::LineTo(fc, r.right, r.top);
  pf::LineTo(fc, r.right, r.bottom);
  pf::LineTo(fc, r.left, r.bottom);
  pf::LineTo(fc, r.left, r.top);
  EXPECT_EQ(Painted(f).size(), 2u * 12 + 2u * 8);
  for (Point p : Painted(f)) EXPECT_EQ(f.At(p.x, p.y), 0u);  // black: inverted once
}

TEST(DrawContextState, OriginAndClipAreApplied) {
  Surface s(20, 10, kWhitePx);
  DrawContext dc(&s);
  dc.origin = {100, 50};  // the window scrolled to (100, 50)
  // Coordinates passed to drawing calls are logical; the origin is subtracted to reach the
  // surface, so (102, 51) lands on (2, 1).
  pf::FillRect(dc, {102, 51, 105, 53}, kRed);
  EXPECT_EQ(PaintedBounds(s), (Rect{2, 1, 5, 3}));
  EXPECT_EQ(pf::ToDevice(dc, Rect{100, 50, 110, 60}), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(pf::ToLogical(dc, Point{1, 2}), (Point{101, 52}));
  // The mask drops the top byte of the ColorRef, which a pixel read back does not carry.
  EXPECT_EQ(pf::GetPixelAt(dc, 102, 51), pf::MakeColorRef(255, 0, 0) & 0xFFFFFF);

  s.Fill(kWhitePx);
  pf::SetClipRect(dc, {4, 2, 8, 20});  // device coordinates
  pf::FillRect(dc, {0, 0, 1000, 1000}, kRed);
  // The clip reaches down to 20 but the surface is only 10 high, so the smaller limit holds.
  EXPECT_EQ(PaintedBounds(s), (Rect{4, 2, 8, 10}));
  // Logical (100, 50) is device (0, 0), left of the clip. The result has its top byte set, so it
  // cannot be confused with white.
  EXPECT_EQ(pf::GetPixelAt(dc, 100, 50), 0xFFFFFFFFu);  // outside the clip

  s.Fill(kWhitePx);
  pf::SetClipRegion(
      dc, pf::Union(pf::Region::FromRect({0, 0, 2, 2}), pf::Region::FromRect({5, 5, 7, 6})));
  // The diagonal crosses both parts of the region. The second part covers only row 5, so (5, 5) is
  // painted and (6, 6) is not.
  pf::DrawLine(dc, {100, 50}, {110, 60}, pf::LineEnd::kInclude);
  EXPECT_EQ(Painted(s), (std::vector<Point>{{0, 0}, {1, 1}, {5, 5}}));
  pf::SetClipNone(dc);
  EXPECT_EQ(pf::ClipBounds(dc), s.Bounds());
}

TEST(DrawContextState, MonochromeSurfaceTakesBlackOrWhite) {
  Surface m(3, 1, 0);
  m.monochrome = true;
  DrawContext dc(&m);
  // Light grey turns white, while full red and the dim purple turn black: one channel at its
  // maximum is not enough for white.
  pf::SetPixelAt(dc, 0, 0, pf::MakeColorRef(200, 200, 200));
  pf::SetPixelAt(dc, 1, 0, pf::MakeColorRef(255, 0, 0));
  pf::SetPixelAt(dc, 2, 0, pf::MakeColorRef(122, 0, 122));
  EXPECT_EQ(m.pixels, (std::vector<pf::Pixel>{0xFFFFFF, 0, 0}));
}

TEST(DrawContextState, NoSurfaceDrawsNothing) {
  // A default context has no surface. Drawing must do nothing, and reading must give the same
  // value as a point outside the clip.
  DrawContext dc;
  pf::FillRect(dc, {0, 0, 10, 10}, kRed);
  pf::DrawEllipse(dc, {0, 0, 10, 10});
  pf::LineTo(dc, 5, 5);
  EXPECT_EQ(pf::GetPixelAt(dc, 0, 0), 0xFFFFFFFFu);
}

}  // namespace
