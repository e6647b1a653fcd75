#include "toolbox/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Whole degrees of an arctangent, with the program's own value of pi: the diagonal comes out
// just under 45 and truncates to 44, which the game's facings and replays rely on.
double Degrees(double x) {
  return std::atan(x) * 180.0 / 3.141592654;
}

bool EmptyRect(const ShortRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

std::int16_t S16(int n) {
  return std::int16_t(n);
}

}  // namespace

// Truncation of a double to an int that saturates instead of overflowing.
int TruncateToInt(double x) {
  if (!(x == x)) return 0;
  if (x >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (x <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(x);
}

void MakeRect(ShortRect* out, int left, int top, int right, int bottom) {
  out->left = S16(left);
  out->top = S16(top);
  out->right = S16(right);
  out->bottom = S16(bottom);
}

void MakePoint(PackedPoint* out, int h, int v) {
  out->h = S16(h);
  out->v = S16(v);
}

void RectFromPoints(PackedPoint a, PackedPoint b, ShortRect* out) {
  MakeRect(out, std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h) + 1,
           std::max(a.v, b.v) + 1);
}

int PointInRect(PackedPoint p, const ShortRect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

int PointsEqual(PackedPoint a, PackedPoint b) {
  return a.h == b.h && a.v == b.v;
}

int RectsEqual(const ShortRect& a, const ShortRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

int IsZeroRect(const ShortRect& r) {
  return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

int AbsValue(int n) {
  return n < 0 ? -n : n;
}

void MoveRect(ShortRect* r, int dh, int dv) {
  MakeRect(r, r->left + dh, r->top + dv, r->right + dh, r->bottom + dv);
}

void GrowRect(ShortRect* r, int dh, int dv) {
  MakeRect(r, r->left - dh, r->top - dv, r->right + dh, r->bottom + dv);
}

int RectUnion(ShortRect* out, const ShortRect& a, const ShortRect& b) {
  bool emptyA = EmptyRect(a), emptyB = EmptyRect(b);
  if (emptyA && emptyB) {
    *out = ShortRect{};
    return 0;
  }
  if (emptyA) {
    *out = b;
  } else if (emptyB) {
    *out = a;
  } else {
    MakeRect(out, std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom));
  }
  return 1;
}

int RectIntersection(ShortRect* out, const ShortRect& a, const ShortRect& b) {
  ShortRect r;
  MakeRect(&r, std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom));
  if (EmptyRect(r) || EmptyRect(a) || EmptyRect(b)) {
    *out = ShortRect{};
    return 0;
  }
  *out = r;
  return 1;
}

// Regions.

namespace {
pf::Rect ToRect(const ShortRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

Region* NewRectRgn(const ShortRect& r) {
  return new Region(Region::FromRect(ToRect(r)));
}

void RectRgn(Region* region, const ShortRect& r) {
  if (region) region->SetRect(ToRect(r));
}

Region* PolygonRegion(const PackedPoint* points, int count, int fillMode) {
  constexpr int kMaxPoints = 50;  // further points are ignored
  count = std::clamp(count, 0, kMaxPoints);
  pf::Point corners[kMaxPoints];
  for (int i = 0; i < count; ++i) corners[i] = {points[i].h, points[i].v};
  pf::FillMode mode = fillMode == 2 ? pf::FillMode::kWinding : pf::FillMode::kAlternate;
  return new Region(Region::FromPolygon(corners, count, mode));
}

int RegionBounds(const Region* region, ShortRect* out) {
  if (!region) {
    *out = ShortRect{};
    return kRegionNull;
  }
  pf::Rect b = region->Bounds();
  MakeRect(out, b.left, b.top, b.right, b.bottom);
  return region->Complexity();
}

int PointInRegion(PackedPoint p, const Region* region) {
  return region && region->Contains(p.h, p.v);
}

void SetEmptyRegion(Region* region) {
  if (region) region->SetEmpty();
}

int IsRegionEmpty(const Region* region) {
  return !region || region->Empty();
}

void DisposeRegion(Region* region) {
  delete region;
}

// Conversions.

namespace {

// One axis of MapPoint: ratio and product in single precision, the final half in double.
std::int16_t MapAxis(int x, int fromLow, int fromHigh, int toLow, int toHigh) {
  if (x == fromLow) return S16(toLow);
  int span = fromHigh - fromLow;
  if (span == 0) span = 1;
  float ratio = float(x - fromLow) / float(span);
  float product = float(toHigh - toLow) * ratio;
  return S16(toLow + TruncateToInt(double(product) + 0.5));
}

}  // namespace

void MapPoint(PackedPoint* p, const ShortRect& from, const ShortRect& to) {
  p->h = MapAxis(p->h, from.left, from.right, to.left, to.right);
  p->v = MapAxis(p->v, from.top, from.bottom, to.top, to.bottom);
}

std::int32_t PinPoint(const ShortRect& r, PackedPoint p) {
  int h = p.h < r.left ? r.left : p.h >= r.right ? r.right - 1 : p.h;
  int v = p.v < r.top ? r.top : p.v >= r.bottom ? r.bottom - 1 : p.v;
  return std::int32_t(std::uint32_t(std::uint16_t(v)) << 16 | std::uint16_t(h));
}

// Map measures.

int DistanceUnits(PackedPoint a, PackedPoint b) {
  return TruncateToInt(std::sqrt(SquaredDistance(a, b)));
}

int Bearing(PackedPoint from, PackedPoint to) {
  int fh = from.h, fv = from.v, th = to.h, tv = to.v;
  if (fh == th && fv == tv) return 0;
  if (fv == tv) return fh < th ? 90 : 270;
  if (fh == th) return fv < tv ? 180 : 0;
  // Combat asks for the same bearings over and over in a unit's turn (each weapon of each element
  // against each candidate, for the target's aspect and for its facing), and an arctangent is
  // slow: answers are kept by their two points. An empty entry stands for (0, 0) to (0, 0),
  // which never gets here.
  struct Kept {
    std::uint64_t points = 0;
    int bearing = 0;
  };
  static thread_local std::array<Kept, 4096> kept;
  const std::uint64_t points = std::uint64_t(std::uint16_t(fh)) |
                               std::uint64_t(std::uint16_t(fv)) << 16 |
                               std::uint64_t(std::uint16_t(th)) << 32 |
                               std::uint64_t(std::uint16_t(tv)) << 48;
  Kept& entry = kept[(points * 0x9E3779B97F4A7C15ull) >> 52];
  if (entry.points == points) return entry.bearing;
  double deg;
  if (fh < th && fv > tv) {
    deg = Degrees(double(th - fh) / double(fv - tv));
  } else if (fh < th) {
    deg = 180.0 - Degrees(double(th - fh) / double(tv - fv));
  } else if (fv < tv) {
    deg = 180.0 + Degrees(double(fh - th) / double(tv - fv));
  } else {
    deg = 360.0 - Degrees(double(fh - th) / double(fv - tv));
  }
  entry = Kept{points, int(deg)};
  return entry.bearing;
}

int DirectionSector(int moveKind, PackedPoint from, PackedPoint to) {
  constexpr int kOrderMove = 5;  // ORDER_MOVE: moving forward; other kinds move in reverse
  int b = Bearing(from, to);
  int sector = b >= 338 ? 0 : (b + 22) / 45;
  return moveKind == kOrderMove ? sector : (sector + 4) % 8;
}
