// Regions: arbitrary sets of pixels, used as clips, for hit tests and for filled shapes.
//
// A region is kept as horizontal runs of pixels, one row at a time, sorted by row then column,
// never overlapping or touching within a row. Shapes are converted to runs once, when the region
// is made, so filling a region and asking whether a point lies in it read the same runs and can
// never disagree.
//
// Polygon rule: pixel (x, y) belongs to a polygon when the centre of the pixel, (x + 0.5, y + 0.5),
// lies inside the polygon under the fill rule. A centre exactly on an edge belongs to the pixel
// run to the right of that edge (edges are half-open: closed on the left, open on the right).
// Because vertices are whole numbers and centres are half-way between rows, no centre ever lies on
// a horizontal edge or a vertex row, so the rule is exact; it is evaluated in integers.
#pragma once
#include <vector>

#include "platform/geometry.h"

namespace pf {

// Polygon fill rules, numbered as the game passes them.
enum class FillMode { kAlternate = 1, kWinding = 2 };

// What RegionBounds-style queries report about a region's shape.
enum RegionComplexity { kRegionEmpty = 1, kRegionSimple = 2, kRegionComplex = 3 };

// One run of pixels in row y: columns x0 .. x1 - 1.
struct RegionSpan {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const RegionSpan&, const RegionSpan&) = default;
};

class Region {
 public:
  Region() = default;  // empty

  // The pixels of a rectangle (right and bottom excluded); an empty rectangle gives an empty
  // region.
  static Region FromRect(const Rect& r);
  // The pixels a filled round rectangle covers: a rectangle whose corners are quarters of an
  // ellipse cornerWidth x cornerHeight (clamped to the rectangle). Same pixels as FillRoundRect.
  static Region FromRoundRect(const Rect& r, int cornerWidth, int cornerHeight);
  // The pixels a filled ellipse inscribed in the rectangle covers. Same pixels as a filled ellipse.
  static Region FromEllipse(const Rect& r);
  // A polygon of count points (closed automatically) under the fill rule; fewer than 3 points give
  // an empty region. See the pixel rule at the top of this file.
  static Region FromPolygon(const Point* points, int count, FillMode mode);
  // Built from runs in any order; overlapping or touching runs are merged.
  static Region FromSpans(std::vector<RegionSpan> spans);

  bool Empty() const { return spans_.empty(); }
  bool Contains(Point p) const;
  bool Contains(int x, int y) const { return Contains(Point{x, y}); }
  // Smallest rectangle holding every pixel; {0, 0, 0, 0} when empty.
  Rect Bounds() const;
  // kRegionEmpty, kRegionSimple when the region is exactly its bounding rectangle, else complex.
  RegionComplexity Complexity() const;

  void SetEmpty() { spans_.clear(); }
  void SetRect(const Rect& r) { *this = FromRect(r); }
  void Offset(int dx, int dy);

  // The runs, sorted by row then column; the runs of one row never touch.
  const std::vector<RegionSpan>& Spans() const { return spans_; }
  // Index of the first run of row y (or of the first later row), for walking one row's runs.
  std::size_t FirstSpanAtOrAfter(int y) const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<RegionSpan> spans_;
};

// Set operations; each gives a new region.
Region Union(const Region& a, const Region& b);
Region Intersect(const Region& a, const Region& b);
Region Subtract(const Region& a, const Region& b);  // pixels of a not in b
Region Xor(const Region& a, const Region& b);

// The border of a region: its pixels lying within `width` columns or `height` rows of a pixel
// outside it (the frame lies inside the region).
Region RegionBorder(const Region& r, int width, int height);

// Shape rows shared by regions and drawing: how many pixels row `row` (0 = top) of a filled ellipse
// (or round rectangle) of the given size leaves out at each side. Rows are symmetric left/right
// and top/bottom; every row keeps at least its middle pixel(s).
int EllipseRowInset(int width, int height, int row);
int RoundRectRowInset(int width, int height, int cornerWidth, int cornerHeight, int row);

}  // namespace pf
