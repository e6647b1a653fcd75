/*
 * Checks the packed points, rectangles, regions and map measurements with small cases worked out
 * by hand. Rectangles are half-open: left and top belong to them, right and bottom do not, and
 * many expected values depend on this. Points and rectangles are built by two short helpers that
 * take the horizontal value first. Distances in meters also depend on a global scale, which a
 * guard object restores when its test ends.
 */
#include "toolbox/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gamedata/map_scale.h"

namespace {

// The horizontal value comes first here and fills the high half in PointToLong, while PinPoint's
// result has the vertical value in the high half.
PackedPoint P(int h, int v) {
  PackedPoint p;
  MakePoint(&p, h, v);
  return p;
}

ShortRect R(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

// Sets the global scale for one scope. The destructor puts back the value found at construction,
// even if the test assigned others in between or returned early from a failed assertion.
class ScaleGuard {
 public:
  explicit ScaleGuard(int metersPerUnit) : saved_(g_metersPerUnit) {
    g_metersPerUnit = metersPerUnit;
  }
  ~ScaleGuard() { g_metersPerUnit = saved_; }

 private:
  int saved_;
};

TEST(Geometry, PointLayoutAndRectTests) {
  PackedPoint p = P(-2, 7);
  EXPECT_EQ(PointToLong(p), std::int32_t(0xFFFE0007u));
  std::int32_t raw;
  std::memcpy(&raw, &p, 4);  // in memory: v, then h
  EXPECT_EQ(raw, PointToLong(p));
  EXPECT_TRUE(PointsEqual(LongToPoint(PointToLong(p)), p));

  ShortRect r = R(20, 10, 60, 30);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(PointInRect(P(60, 20), r), 0);
  EXPECT_EQ(PointInRect(P(59, 29), r), 1);
  EXPECT_EQ(PointInRect(P(20, 10), r), 1);
  EXPECT_EQ(PointInRect(P(19, 10), r), 0);

  ShortRect from;
  // The corners may come in either order. The far edges are one past the larger values, 5 + 1 = 6
  // and 9 + 1 = 10, so both points lie inside.
  RectFromPoints(P(5, 9), P(2, 3), &from);
  EXPECT_TRUE(RectsEqual(from, R(2, 3, 6, 10)));
  EXPECT_TRUE(IsZeroRect(ShortRect{}));
  EXPECT_EQ(AbsValue(-5), 5);
}

TEST(Geometry, RectArithmetic) {
  ShortRect r = R(10, 10, 20, 20);
  MoveRect(&r, 5, -3);
  EXPECT_TRUE(RectsEqual(r, R(15, 7, 25, 17)));
  // A positive amount moves both opposite sides outwards and a negative one inwards: 15..25
  // becomes 13..27, and 7..17 becomes 8..16.
  GrowRect(&r, 2, -1);
  EXPECT_TRUE(RectsEqual(r, R(13, 8, 27, 16)));

  ShortRect out = R(1, 1, 2, 2);
  // The empty rectangle is ignored. Had its corner at 0, 0 counted, the union would start there
  // instead of at 10, 10.
  EXPECT_NE(RectUnion(&out, R(0, 0, 0, 0), R(10, 10, 20, 20)), 0);
  EXPECT_TRUE(RectsEqual(out, R(10, 10, 20, 20)));
  EXPECT_NE(RectUnion(&out, R(0, 0, 5, 5), R(10, 10, 20, 20)), 0);
  EXPECT_TRUE(RectsEqual(out, R(0, 0, 20, 20)));
  // One rectangle has no width and the other has its edges reversed. Both count as empty, so the
  // result is 0 and the old contents of out are zeroed.
  EXPECT_EQ(RectUnion(&out, R(5, 5, 5, 9), R(3, 3, 1, 1)), 0);
  EXPECT_TRUE(IsZeroRect(out));

  EXPECT_NE(RectIntersection(&out, R(0, 0, 15, 15), R(10, 5, 20, 20)), 0);
  EXPECT_TRUE(RectsEqual(out, R(10, 5, 15, 15)));
  EXPECT_EQ(RectIntersection(&out, R(0, 0, 10, 10), R(10, 0, 20, 10)), 0);  // touching only
  EXPECT_TRUE(IsZeroRect(out));
}

TEST(Geometry, Regions) {
  Region* rect = NewRectRgn(R(10, 20, 30, 40));
  ShortRect bounds;
  EXPECT_EQ(RegionBounds(rect, &bounds), kRegionSimple);
  EXPECT_TRUE(RectsEqual(bounds, R(10, 20, 30, 40)));
  EXPECT_EQ(PointInRegion(P(29, 39), rect), 1);
  EXPECT_EQ(PointInRegion(P(30, 39), rect), 0);
  // Reshapes the existing region, so there is still just one to dispose of.
  RectRgn(rect, R(0, 0, 4, 4));
  EXPECT_EQ(PointInRegion(P(3, 3), rect), 1);
  SetEmptyRegion(rect);
  EXPECT_EQ(IsRegionEmpty(rect), 1);
  EXPECT_EQ(IsRegionEmpty(nullptr), 1);
  DisposeRegion(rect);

  // 60 points: only the first 50 count. The first 50 trace a square 0..100; the rest would
  // stretch the shape far to the right.
  PackedPoint points[60];
  for (int i = 0; i < 60; ++i) points[i] = P(i < 50 ? 0 : 1000, 0);
  points[0] = P(0, 0);
  points[1] = P(100, 0);
  points[2] = P(100, 100);
  // Repeating the last corner fills the places up to 50 without changing the square.
  for (int i = 3; i < 50; ++i) points[i] = P(0, 100);
  Region* poly = PolygonRegion(points, 60, 2);
  EXPECT_EQ(RegionBounds(poly, &bounds), kRegionSimple);
  EXPECT_TRUE(RectsEqual(bounds, R(0, 0, 100, 100)));
  DisposeRegion(poly);
}

TEST(Geometry, MapPointAndPinPoint) {
  // The offset from the source corner is scaled by the ratio of the sizes, then rounded by adding
  // 0.5 and truncating. In the first case 50 * 200 / 100 gives 100 and 50 * 50 / 100 gives 25.
  struct Case {
    ShortRect from, to;
    int h, v, wantH, wantV;
  } cases[] = {
      {R(0, 0, 100, 100), R(0, 0, 200, 50), 50, 50, 100, 25},
      {R(10, 10, 20, 20), R(100, 100, 130, 130), 10, 10, 100, 100},  // left/top exactly
      {R(0, 0, 3, 3), R(0, 0, 10, 10), 1, 2, 3, 7},                  // 3.33 -> 3, 6.67 -> 7
      {R(5, 5, 5, 5), R(0, 0, 10, 10), 7, 6, 20, 10},                // zero width taken as 1
      {R(0, 0, 10, 10), R(0, 0, 10, 10), -3, 0, -2, 0},              // -3 + 0.5 truncates to -2
  };
  for (const Case& c : cases) {
    PackedPoint p = P(c.h, c.v);
    MapPoint(&p, c.from, c.to);
    EXPECT_EQ(p.h, c.wantH) << c.h;
    EXPECT_EQ(p.v, c.wantV) << c.v;
  }

  ShortRect r = R(10, 20, 30, 40);
  EXPECT_EQ(PinPoint(r, P(30, 25)), (25 << 16) | 29);  // h = right gives right - 1, low half
  EXPECT_EQ(PinPoint(r, P(0, 100)), (39 << 16) | 10);
  EXPECT_EQ(PinPoint(r, P(15, 0)), (20 << 16) | 15);
}

TEST(Geometry, Distances) {
  ScaleGuard scale(10);
  EXPECT_EQ(SquaredDistance(P(0, 0), P(3, 4)), 25.0);
  EXPECT_EQ(DistanceUnits(P(0, 0), P(3, 4)), 5);
  // The root of 2 is 1.41, cut to 1; SquaredToMeters below keeps the fraction.
  EXPECT_EQ(DistanceUnits(P(0, 0), P(1, 1)), 1);
  EXPECT_EQ(DistanceMeters(P(0, 0), P(3, 4)), 50);
  EXPECT_DOUBLE_EQ(SquaredToMeters(2.0), 14.142135623730951);
  // Each side is 65535 long, and its square alone, 4294836225, does not fit in a signed 32-bit
  // integer.
  EXPECT_EQ(SquaredDistance(P(-32768, -32768), P(32767, 32767)), 2.0 * 65535.0 * 65535.0);

  g_metersPerUnit = 30;
  EXPECT_EQ(MetersToSquaredUnits(100), 11);  // 3.33 squared; dividing in integers first gives 9
  g_metersPerUnit = 0;                       // a hostile scale never divides by zero
  EXPECT_EQ(MetersToSquaredUnits(100), 10000);
  g_metersPerUnit = 1;
  EXPECT_EQ(MetersToSquaredUnits(2000000000), 2147483647);  // saturates
}

TEST(Geometry, BearingFollowsItsFormula) {
  // Bearings run clockwise from straight up, with v growing downwards, and are cut to whole
  // degrees. The same point twice gives 0. For (200, 99) the offset is 100 right and 1 up, about
  // 89.4 degrees, so 89.
  struct Case {
    int h, v, want;
  } cases[] = {
      {100, 100, 0},   {100, 50, 0},   {150, 100, 90}, {100, 150, 180},
      {50, 100, 270},  {150, 50, 44},  // the diagonal lands a hair under 45 with the program's pi
      {150, 150, 135}, {50, 150, 224}, {50, 50, 315},  {101, 0, 0},  // tiny angles truncate to 0
      {200, 99, 89},   {99, 200, 180}, {0, 99, 270},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bearing(P(100, 100), P(c.h, c.v)), c.want) << c.h << ',' << c.v;
  // Bearings are kept by their points: after many others (negative places too), each case still
  // gets its own answer, not one kept for other points.
  for (int h = -150; h < 150; ++h)
    for (int v = -40; v < 40; ++v) Bearing(P(h, v), P(v, h));
  // The loops above asked for 24,000 other pairs of points in between.
  for (const Case& c : cases)
    EXPECT_EQ(Bearing(P(100, 100), P(c.h, c.v)), c.want) << c.h << ',' << c.v;
  // The same offset as (150, 50) from (100, 100), so the answer must match although the
  // coordinates are negative.
  EXPECT_EQ(Bearing(P(-100, -100), P(-50, -150)), 44);
}

TEST(Geometry, DirectionSector) {
  // Some point at exactly the given bearing from the origin.
  auto at = [](int degrees) {
    // The origin itself is skipped because it has no direction, though its bearing reads as 0.
    for (int h = -60; h <= 60; ++h)
      for (int v = -60; v <= 60; ++v)
        if (Bearing(P(0, 0), P(h, v)) == degrees && (h || v)) return P(h, v);
    ADD_FAILURE() << "no point at " << degrees;
    return P(0, 0);
  };
  // Sectors are 45 degrees wide and centred on multiples of 45, so 22 is still sector 0, 23 is
  // sector 1, and 338 wraps round to 0. Kinds 1 and 6 give the opposite sector from kind 5: 90
  // degrees is 2 for kind 5 and 6 for kind 6.
  struct Case {
    int moveKind, bearing, want;
  } cases[] = {
      {5, 22, 0},  {5, 23, 1}, {5, 337, 7}, {5, 338, 0}, {5, 0, 0},   {5, 90, 2},  {5, 180, 4},
      {5, 270, 6}, {6, 90, 6}, {6, 0, 4},   {1, 224, 1}, {5, 112, 2}, {5, 113, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectionSector(c.moveKind, P(0, 0), at(c.bearing)), c.want) << c.bearing;
}

}  // namespace
