// Rectangles and points in 16-bit screen or map coordinates, regions, the mapping of points
// between rectangles and the map measures shared by combat, orders and the map code.
#pragma once
#include <cstdint>

#include "platform/region.h"

// Four signed 16-bit coordinates; right and bottom are exclusive.
struct ShortRect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
};

// A point kept as one 32-bit value: v in the low half, h in the high half (in memory v, then h).
struct PackedPoint {
  std::int16_t v = 0;
  std::int16_t h = 0;
};

// The point as its 32-bit value and back.
inline std::int32_t PointToLong(PackedPoint p) {
  return std::int32_t(std::uint32_t(std::uint16_t(p.h)) << 16 | std::uint16_t(p.v));
}
inline PackedPoint LongToPoint(std::int32_t value) {
  return {std::int16_t(std::uint16_t(std::uint32_t(value))),
          std::int16_t(std::uint16_t(std::uint32_t(value) >> 16))};
}

// Construction and tests.
void MakeRect(ShortRect* out, int left, int top, int right, int bottom);
void MakePoint(PackedPoint* out, int h, int v);
void RectFromPoints(PackedPoint a, PackedPoint b, ShortRect* out);
int PointInRect(PackedPoint p, const ShortRect& r);
int PointsEqual(PackedPoint a, PackedPoint b);
int RectsEqual(const ShortRect& a, const ShortRect& b);
int IsZeroRect(const ShortRect& r);
int AbsValue(int n);

// Rectangle arithmetic.
void MoveRect(ShortRect* r, int dh, int dv);
void GrowRect(ShortRect* r, int dh, int dv);
int RectUnion(ShortRect* out, const ShortRect& a, const ShortRect& b);
int RectIntersection(ShortRect* out, const ShortRect& a, const ShortRect& b);

// Regions; made by NewRectRgn or PolygonRegion and freed by DisposeRegion.
using Region = pf::Region;
enum {
  kRegionNull = pf::kRegionEmpty,
  kRegionSimple = pf::kRegionSimple,
  kRegionComplex = pf::kRegionComplex
};
Region* NewRectRgn(const ShortRect& r);
void RectRgn(Region* region, const ShortRect& r);
Region* PolygonRegion(const PackedPoint* points, int count, int fillMode);
int RegionBounds(const Region* region, ShortRect* out);
int PointInRegion(PackedPoint p, const Region* region);
void SetEmptyRegion(Region* region);
int IsRegionEmpty(const Region* region);
void DisposeRegion(Region* region);

// A point mapped from one rectangle to another, and a point clamped into a rectangle.
void MapPoint(PackedPoint* p, const ShortRect& from, const ShortRect& to);
// Note: the result carries h in the low half and v in the high half, the reverse of a
// PackedPoint; callers read it that way.
std::int32_t PinPoint(const ShortRect& r, PackedPoint p);

// Truncation of a double to an int that saturates instead of overflowing (NaN gives 0).
int TruncateToInt(double x);

// Map measures in map units and squared map units (metres: gamedata/map_scale.h).
// Inline: the combat phase measures millions of pairs a minute.
inline double SquaredDistance(PackedPoint a, PackedPoint b) {
  double dh = double(a.h) - double(b.h), dv = double(a.v) - double(b.v);
  return dh * dh + dv * dv;
}
int DistanceUnits(PackedPoint a, PackedPoint b);
int Bearing(PackedPoint from, PackedPoint to);
int DirectionSector(int moveKind, PackedPoint from, PackedPoint to);
