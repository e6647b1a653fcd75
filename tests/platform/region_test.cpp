/*
 * Treats regions as sets of pixels and checks that each way of asking about them gives the same
 * set. Shapes are built from polygons, rectangles, rounded rectangles and ellipses, then compared
 * pixel by pixel with what the drawing functions paint on a white surface. Set operations, borders
 * and clipping are checked against hand-worked counts or against regions combined another way.
 * Rectangles and spans are half-open throughout: the right and bottom edges do not belong to the
 * shape.
 */
#include "platform/region.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/draw.h"

namespace {

using pf::FillMode;
using pf::Point;
using pf::Rect;
using pf::Region;

// Surfaces start in this colour and shapes are drawn in another, so a pixel counts as painted when
// it differs from it.
constexpr pf::Pixel kWhitePx = 0xFFFFFF;

// A span adds x1 - x0 pixels and no height, so it must stand for a single row with x1 exclusive.
// Overlapping spans would be counted twice.
int PixelCount(const Region& r) {
  int n = 0;
  for (const pf::RegionSpan& s : r.Spans()) n += s.x1 - s.x0;
  return n;
}

// Objective areas are hit-tested with the point test and drawn filled, so both must agree on
// every pixel. One table of polygons drives both.
struct PolygonCase {
  const char* name;
  std::vector<Point> points;
  FillMode mode;
  // A negative value skips the count for shapes whose area is not worked out by hand; the spot
  // checks and the comparison with the fill still run.
  int pixels;                 // pixel count
  std::vector<Point> inside;  // spot checks
  std::vector<Point> outside;
};

std::vector<PolygonCase> PolygonCases() {
  // The points are joined by crossing edges, so the middle is wound twice: even for the alternate
  // rule, nonzero for the winding rule.
  const std::vector<Point> star{{20, 0}, {32, 36}, {1, 13}, {39, 13}, {8, 36}};
  // The same 10 x 7 outline is traced twice. The two crossings cancel under the alternate rule and
  // leave 0 pixels, while the winding rule keeps all 70.
  const std::vector<Point> twice{{2, 2}, {12, 2}, {12, 9}, {2, 9},
                                 {2, 2}, {12, 2}, {12, 9}, {2, 9}};
  // A pixel belongs to a polygon when its centre does. Row y of the triangle holds the x with x +
  // y + 1 < 8, which is 7 - y pixels, and 7 + 6 + ... + 1 = 28. An edge that runs out and back,
  // like the spike to (-3, 4), encloses no area and adds nothing to the 5 x 5 square.
  return {
      {"square",
       {{2, 2}, {10, 2}, {10, 8}, {2, 8}},
       FillMode::kAlternate,
       48,
       {{2, 2}, {9, 7}},
       {{10, 2}, {2, 8}, {1, 2}}},
      // Centres on the hypotenuse x + y + 1 = 8 lie on the right edge, which is open.
      {"triangle",
       {{0, 0}, {8, 0}, {0, 8}},
       FillMode::kAlternate,
       28,
       {{0, 0}, {6, 0}, {0, 6}, {3, 3}},
       {{7, 0}, {0, 7}, {4, 3}}},
      // Centres on the slanted left edge x = 1.5 - y' belong to the polygon (left edges closed).
      {"left edge through centres",
       {{2, 0}, {6, 0}, {6, 4}, {-2, 4}},
       FillMode::kAlternate,
       5 + 6 + 7 + 8,
       {{1, 0}, {0, 1}, {-1, 2}, {-2, 3}, {5, 3}},
       {{0, 0}, {-1, 1}, {6, 0}}},
      {"concave U",
       {{0, 0}, {4, 0}, {4, 6}, {8, 6}, {8, 0}, {12, 0}, {12, 10}, {0, 10}},
       FillMode::kWinding,
       12 * 10 - 4 * 6,
       {{1, 1}, {10, 1}, {6, 8}},
       {{5, 0}, {7, 5}}},
      {"star alternate", star, FillMode::kAlternate, -1, {{20, 4}, {4, 14}}, {{20, 20}}},
      {"star winding", star, FillMode::kWinding, -1, {{20, 4}, {4, 14}, {20, 20}}, {{1, 30}}},
      {"square twice alternate", twice, FillMode::kAlternate, 0, {}, {{5, 5}}},
      {"square twice winding", twice, FillMode::kWinding, 70, {{2, 2}, {11, 8}}, {{12, 2}}},
      {"bow tie",
       {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
       FillMode::kAlternate,
       -1,
       {{1, 4}, {8, 4}},
       {{4, 1}, {4, 8}}},
      {"collinear", {{0, 0}, {5, 5}, {10, 10}}, FillMode::kAlternate, 0, {}, {{5, 5}}},
      {"two points", {{0, 0}, {10, 10}}, FillMode::kWinding, 0, {}, {{5, 5}}},
      {"repeated points and spike",
       {{1, 1}, {1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 4}, {-3, 4}, {1, 4}},
       FillMode::kAlternate,
       25,
       {{1, 1}, {5, 5}},
       {{0, 4}, {-2, 4}, {6, 1}}},
      {"counter-clockwise, negative",
       {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}},
       FillMode::kWinding,
       100,
       {{-5, -5}, {4, 4}},
       {{5, 0}, {0, 5}}},
  };
}

TEST(RegionPolygon, PointTestMatchesFillOnEveryPixel) {
  for (const PolygonCase& c : PolygonCases()) {
    Region r = Region::FromPolygon(c.points.data(), int(c.points.size()), c.mode);
    if (c.pixels >= 0) {
      EXPECT_EQ(PixelCount(r), c.pixels) << c.name;
    }
    for (Point p : c.inside) EXPECT_TRUE(r.Contains(p)) << c.name << " " << p.x << "," << p.y;
    for (Point p : c.outside) EXPECT_FALSE(r.Contains(p)) << c.name << " " << p.x << "," << p.y;

    // Draw it filled on a surface whose logical area is (-8, -8) .. (48, 48).
    pf::Surface s(56, 56, kWhitePx);
    pf::DrawContext dc(&s);
    // Logical (x, y) lands on surface pixel (x + 8, y + 8), so the polygons with negative
    // coordinates are drawn whole: (-5, -5) goes to (3, 3). A new polygon must fit this window
    // too.
    dc.origin = {-8, -8};
    pf::FillPolygon(dc, c.points.data(), int(c.points.size()), c.mode, pf::MakeColorRef(0, 0, 0));
    int painted = 0;
    for (int y = -8; y < 48; ++y) {
      for (int x = -8; x < 48; ++x) {
        bool fill = s.At(x + 8, y + 8) != kWhitePx;
        painted += fill;
        // The first mismatch ends the whole test, so later polygons are not tried.
        ASSERT_EQ(fill, r.Contains(x, y)) << c.name << " " << x << "," << y;
      }
    }
    // The loop sees only the window. Equal totals also rule out region pixels beyond it, which
    // would raise the span count but not the painted one.
    EXPECT_EQ(painted, PixelCount(r)) << c.name;
  }
}

TEST(RegionPolygon, AlternateLeavesTheStarsMiddleOpenWindingFillsIt) {
  const Point star[] = {{20, 0}, {32, 36}, {1, 13}, {39, 13}, {8, 36}};
  Region alt = Region::FromPolygon(star, 5, FillMode::kAlternate);
  Region wind = Region::FromPolygon(star, 5, FillMode::kWinding);
  EXPECT_FALSE(alt.Contains(20, 20));
  EXPECT_TRUE(wind.Contains(20, 20));
  // The winding fill is the alternate fill plus the middle pentagon.
  EXPECT_TRUE(pf::Subtract(alt, wind).Empty());
  // An odd number of crossings cannot sum to zero, so the alternate fill lies within the winding
  // fill. That would hold for two equal regions as well; the strict count shows that the middle
  // was really added.
  EXPECT_GT(PixelCount(wind), PixelCount(alt));
}

// The two 10 x 10 squares share 5 x 5 pixels: the union has 100 + 100 - 25 = 175, the difference
// 75 and the exclusive or 150. Subtracting takes only a corner of the first square, so its bounds
// stay as they were.
TEST(RegionSetOps, CountsBoundsAndComplexity) {
  const Region a = Region::FromRect({0, 0, 10, 10});
  const Region b = Region::FromRect({5, 5, 15, 15});
  struct Case {
    const char* name;
    Region r;
    int pixels;
    Rect bounds;
    // Simple means that the pixels form one rectangle, however they were put together: two halves
    // that touch along x = 5 are simple, a square with a corner missing is complex.
    pf::RegionComplexity complexity;
  } cases[] = {
      {"union", pf::Union(a, b), 175, {0, 0, 15, 15}, pf::kRegionComplex},
      {"intersect", pf::Intersect(a, b), 25, {5, 5, 10, 10}, pf::kRegionSimple},
      {"subtract", pf::Subtract(a, b), 75, {0, 0, 10, 10}, pf::kRegionComplex},
      {"xor", pf::Xor(a, b), 150, {0, 0, 15, 15}, pf::kRegionComplex},
      {"touching union",
       pf::Union(Region::FromRect({0, 0, 5, 5}), Region::FromRect({5, 0, 10, 5})),
       50,
       {0, 0, 10, 5},
       pf::kRegionSimple},
      {"disjoint intersect",
       pf::Intersect(a, Region::FromRect({20, 20, 30, 30})),
       0,
       {},
       pf::kRegionEmpty},
      {"empty rect", Region::FromRect({5, 5, 5, 9}), 0, {}, pf::kRegionEmpty},
      {"subtract all", pf::Subtract(a, a), 0, {}, pf::kRegionEmpty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelCount(c.r), c.pixels) << c.name;
    EXPECT_EQ(c.r.Bounds(), c.bounds) << c.name;
    EXPECT_EQ(c.r.Complexity(), c.complexity) << c.name;
    EXPECT_EQ(c.r.Empty(), c.pixels == 0) << c.name;
  }
  // Equality must not depend on how a region was built, so the seam between the halves may leave
  // no trace that the comparison can see.
  EXPECT_EQ(pf::Union(Region::FromRect({0, 0, 5, 5}), Region::FromRect({5, 0, 10, 5})),
            Region::FromRect({0, 0, 10, 5}));
}

TEST(RegionBasics, PointTestOffsetAndEmpty) {
  Region r = Region::FromRect({10, 20, 60, 30});  // left 10, top 20, right 60, bottom 30
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(59, 29));
  EXPECT_FALSE(r.Contains(60, 25));
  EXPECT_FALSE(r.Contains(30, 30));
  // Moves the region in place, so the corner (10, 20) becomes (0, 25).
  r.Offset(-10, 5);
  EXPECT_EQ(r.Bounds(), (Rect{0, 25, 50, 35}));
  EXPECT_TRUE(r.Contains(0, 25));
  r.SetEmpty();
  EXPECT_TRUE(r.Empty());
  EXPECT_EQ(r.Complexity(), pf::kRegionEmpty);
  EXPECT_FALSE(r.Contains(0, 25));
  // An emptied region can be filled again; the old shape must not show in the count of 2 x 2
  // pixels.
  r.SetRect({1, 1, 3, 3});
  EXPECT_EQ(PixelCount(r), 4);
}

TEST(RegionShapes, RoundRectAndEllipseRegionsAreTheFilledShapes) {
  const Rect box{2, 3, 33, 24};
  struct Case {
    Region region;
    // The lambdas capture nothing and so convert to a plain function pointer. The corner sizes
    // written in them must match those given to the region beside them.
    void (*draw)(pf::DrawContext&, const Rect&);
  } cases[] = {
      {Region::FromRoundRect(box, 12, 8),
       [](pf::DrawContext& dc, const Rect& r) { pf::DrawRoundRect(dc, r, 12, 8); }},
      {Region::FromEllipse(box),
       [](pf::DrawContext& dc, const Rect& r) { pf::DrawEllipse(dc, r); }},
      {Region::FromRoundRect(box, 0, 0),
       [](pf::DrawContext& dc, const Rect& r) { pf::DrawRectangle(dc, r); }},
  };
  for (const Case& c : cases) {
    pf::Surface s(40, 30, kWhitePx);
    pf::DrawContext dc(&s);
    // The solid brush makes the interior differ from the white background. Outline and interior
    // both count as painted, so together they must cover exactly the region.
    dc.brush = {pf::BrushStyle::kSolid, pf::MakeColorRef(0, 0, 0)};
    c.draw(dc, box);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        ASSERT_EQ(s.At(x, y) != kWhitePx, c.region.Contains(x, y)) << x << "," << y;
      }
    }
  }
  // Corners larger than the rectangle are cut to it: an ellipse.
  EXPECT_EQ(Region::FromRoundRect(box, 100, 100), Region::FromEllipse(box));
}

TEST(RegionShapes, BorderAndFrameRegion) {
  // A 10 x 8 rectangle framed 2 columns wide and 1 row high keeps a 6 x 6 inside.
  Region r = Region::FromRect({0, 0, 10, 8});
  Region border = pf::RegionBorder(r, 2, 1);
  EXPECT_EQ(PixelCount(border), 80 - 36);
  EXPECT_TRUE(border.Contains(1, 4));
  EXPECT_FALSE(border.Contains(2, 4));
  EXPECT_TRUE(border.Contains(5, 0));
  EXPECT_FALSE(border.Contains(5, 1));

  // An L shape: the border follows the inner corner too.
  Region l = pf::Union(Region::FromRect({0, 0, 4, 10}), Region::FromRect({0, 6, 10, 10}));
  pf::Surface s(12, 12, kWhitePx);
  pf::DrawContext dc(&s);
  pf::FrameRegion(dc, l, pf::MakeColorRef(0, 0, 0), 1, 1);
  // The border computed as a region and the frame painted from the same shape must agree, with the
  // same thickness of one pixel both ways.
  Region lb = pf::RegionBorder(l, 1, 1);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(s.At(x, y) != kWhitePx, lb.Contains(x, y));
  }
  // The pixel above, (4, 5), lies outside the L, which makes this one border although it is far
  // from the bounding box's edges.
  EXPECT_TRUE(lb.Contains(4, 6));   // the inner corner's row
  EXPECT_FALSE(lb.Contains(2, 7));  // inside
}

TEST(RegionShapes, RegionAsClip) {
  pf::Surface s(20, 20, kWhitePx);
  pf::DrawContext dc(&s);
  const Point tri[] = {{0, 0}, {16, 0}, {0, 16}};
  Region clip = Region::FromPolygon(tri, 3, FillMode::kAlternate);
  pf::SetClipRegion(dc, clip);
  pf::FillRect(dc, {4, 4, 20, 20}, pf::MakeColorRef(0, 0, 0));
  // Painting through the clip must equal intersecting the two shapes. In column 4 the last painted
  // row is 10: the centre of (4, 11) lies on the hypotenuse, which is open.
  Region want = pf::Intersect(clip, Region::FromRect({4, 4, 20, 20}));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.At(x, y) != kWhitePx, want.Contains(x, y));
  }
}

}  // namespace
