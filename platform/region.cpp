#include "platform/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf {

namespace {

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// Index range [first, last) of the runs of row y in a sorted run list, starting at `from`.
std::size_t RowEnd(const std::vector<RegionSpan>& s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && s[i].y == s[from].y) ++i;
  return i;
}

// Appends to `out` the runs of one row where keep(inA, inB) holds.
template <typename Keep>
void CombineRow(int y, const RegionSpan* a, std::size_t na, const RegionSpan* b, std::size_t nb,
                Keep keep, std::vector<RegionSpan>& out) {
  std::size_t ia = 0, ib = 0;
  bool inA = false, inB = false;
  bool open = false;
  int start = 0;
  while (ia < na * 2 || ib < nb * 2) {
    // Next boundary: each run contributes its start (even index) and its end (odd index).
    int xa = ia < na * 2 ? (ia % 2 ? a[ia / 2].x1 : a[ia / 2].x0) : INT32_MAX;
    int xb = ib < nb * 2 ? (ib % 2 ? b[ib / 2].x1 : b[ib / 2].x0) : INT32_MAX;
    int x = std::min(xa, xb);
    if (xa == x) {
      inA = !(ia % 2);
      ++ia;
    }
    if (xb == x) {
      inB = !(ib % 2);
      ++ib;
    }
    bool k = keep(inA, inB);
    if (k && !open) {
      open = true;
      start = x;
    } else if (!k && open) {
      open = false;
      if (!out.empty() && out.back().y == y && out.back().x1 == start) {
        out.back().x1 = x;
      } else if (x > start) {
        out.push_back({y, start, x});
      }
    }
  }
}

template <typename Keep>
Region Combine(const Region& ra, const Region& rb, Keep keep) {
  const auto& a = ra.Spans();
  const auto& b = rb.Spans();
  std::vector<RegionSpan> out;
  out.reserve(a.size() + b.size());
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    int y = std::min(i < a.size() ? a[i].y : INT32_MAX, j < b.size() ? b[j].y : INT32_MAX);
    std::size_t ie = (i < a.size() && a[i].y == y) ? RowEnd(a, i) : i;
    std::size_t je = (j < b.size() && b[j].y == y) ? RowEnd(b, j) : j;
    CombineRow(y, a.data() + i, ie - i, b.data() + j, je - j, keep, out);
    i = ie;
    j = je;
  }
  return Region::FromSpans(std::move(out));
}

// A shape given as one run per row: row top + i covers left + inset(i) .. right - inset(i).
template <typename Inset>
Region FromInsets(const Rect& r, Inset inset) {
  std::vector<RegionSpan> spans;
  if (r.Empty()) return Region{};
  spans.reserve(r.Height());
  for (int i = 0; i < r.Height(); ++i) {
    int in = inset(i);
    spans.push_back({r.top + i, r.left + in, r.right - in});
  }
  return Region::FromSpans(std::move(spans));
}

}  // namespace

int EllipseRowInset(int width, int height, int row) {
  if (width <= 0 || height <= 0) return 0;
  double a = width / 2.0;
  double b = height / 2.0;
  double v = (row + 0.5 - b) / b;
  double dx = a * std::sqrt(std::max(0.0, 1.0 - v * v));
  // Column j lies inside when its centre j + 0.5 is within dx of the centre a.
  int inset = static_cast<int>(std::ceil(a - dx - 0.5));
  inset = std::max(inset, 0);
  return std::min(inset, (width - 1) / 2);  // every row keeps its middle pixel(s)
}

int RoundRectRowInset(int width, int height, int cornerWidth, int cornerHeight, int row) {
  int cw = std::clamp(cornerWidth, 0, width);
  int ch = std::clamp(cornerHeight, 0, height);
  if (cw < 2 || ch < 2) return 0;
  int top = ch / 2;          // rows of the upper corner quarters
  int bottom = ch - ch / 2;  // rows of the lower corner quarters
  if (row < top) return EllipseRowInset(cw, ch, row);
  if (row >= height - bottom) return EllipseRowInset(cw, ch, ch - (height - row));
  return 0;
}

Region Region::FromRect(const Rect& r) {
  return FromInsets(r, [](int) { return 0; });
}

Region Region::FromEllipse(const Rect& r) {
  int w = r.Width(), h = r.Height();
  return FromInsets(r, [w, h](int i) { return EllipseRowInset(w, h, i); });
}

Region Region::FromRoundRect(const Rect& r, int cornerWidth, int cornerHeight) {
  int w = r.Width(), h = r.Height();
  return FromInsets(r,
                    [=](int i) { return RoundRectRowInset(w, h, cornerWidth, cornerHeight, i); });
}

Region Region::FromPolygon(const Point* points, int count, FillMode mode) {
  if (points == nullptr || count < 3) return Region{};
  int minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  struct Crossing {
    std::int64_t x;  // first column whose centre lies at or right of the edge
    int dir;         // +1 edge going down, -1 going up
  };
  std::vector<Crossing> cross;
  std::vector<RegionSpan> spans;
  for (int y = minY; y < maxY; ++y) {
    cross.clear();
    for (int i = 0; i < count; ++i) {
      Point p = points[i];
      Point q = points[(i + 1) % count];
      if (p.y == q.y) continue;
      int dir = q.y > p.y ? 1 : -1;
      if (dir < 0) std::swap(p, q);
      // The row's centre line y + 0.5 meets edges with p.y <= y < q.y.
      if (y < p.y || y >= q.y) continue;
      std::int64_t dy = std::int64_t(q.y) - p.y;
      std::int64_t dx = std::int64_t(q.x) - p.x;
      // Crossing at xc = p.x + (y + 0.5 - p.y) * dx / dy; the first column j with
      // j + 0.5 >= xc is ceil(xc - 0.5) = ceil((2 p.x dy + (2y + 1 - 2 p.y) dx - dy) / (2 dy)).
      std::int64_t num =
          2 * std::int64_t(p.x) * dy + (2 * std::int64_t(y) + 1 - 2 * std::int64_t(p.y)) * dx - dy;
      cross.push_back({CeilDiv(num, 2 * dy), dir});
    }
    std::sort(cross.begin(), cross.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    // Column j is inside when the crossings at or left of it (x <= j) give an odd count
    // (alternate) or a non-zero winding sum (winding).
    int crossed = 0;
    int winding = 0;
    bool inside = false;
    std::int64_t start = 0;
    for (std::size_t k = 0; k < cross.size();) {
      std::int64_t x = cross[k].x;
      while (k < cross.size() && cross[k].x == x) {
        ++crossed;
        winding += cross[k].dir;
        ++k;
      }
      bool now = mode == FillMode::kWinding ? winding != 0 : (crossed % 2) != 0;
      if (now && !inside) {
        start = x;
      } else if (!now && inside && x > start) {
        spans.push_back({y, static_cast<int>(start), static_cast<int>(x)});
      }
      inside = now;
    }
  }
  return FromSpans(std::move(spans));
}

Region Region::FromSpans(std::vector<RegionSpan> spans) {
  std::erase_if(spans, [](const RegionSpan& s) { return s.x1 <= s.x0; });
  std::sort(spans.begin(), spans.end(), [](const RegionSpan& a, const RegionSpan& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  Region r;
  for (const RegionSpan& s : spans) {
    if (!r.spans_.empty() && r.spans_.back().y == s.y && s.x0 <= r.spans_.back().x1) {
      r.spans_.back().x1 = std::max(r.spans_.back().x1, s.x1);
    } else {
      r.spans_.push_back(s);
    }
  }
  return r;
}

std::size_t Region::FirstSpanAtOrAfter(int y) const {
  return std::lower_bound(spans_.begin(), spans_.end(), y,
                          [](const RegionSpan& s, int row) { return s.y < row; }) -
         spans_.begin();
}

bool Region::Contains(Point p) const {
  for (std::size_t i = FirstSpanAtOrAfter(p.y); i < spans_.size() && spans_[i].y == p.y; ++i) {
    if (p.x < spans_[i].x0) return false;
    if (p.x < spans_[i].x1) return true;
  }
  return false;
}

Rect Region::Bounds() const {
  if (spans_.empty()) return Rect{};
  Rect b{spans_.front().x0, spans_.front().y, spans_.front().x1, spans_.back().y + 1};
  for (const RegionSpan& s : spans_) {
    b.left = std::min(b.left, s.x0);
    b.right = std::max(b.right, s.x1);
  }
  return b;
}

RegionComplexity Region::Complexity() const {
  if (spans_.empty()) return kRegionEmpty;
  Rect b = Bounds();
  if (spans_.size() != static_cast<std::size_t>(b.Height())) return kRegionComplex;
  for (const RegionSpan& s : spans_) {
    if (s.x0 != b.left || s.x1 != b.right) return kRegionComplex;
  }
  return kRegionSimple;  // one full-width run on every row
}

void Region::Offset(int dx, int dy) {
  for (RegionSpan& s : spans_) {
    s.y += dy;
    s.x0 += dx;
    s.x1 += dx;
  }
}

Region Union(const Region& a, const Region& b) {
  return Combine(a, b, [](bool x, bool y) { return x || y; });
}
Region Intersect(const Region& a, const Region& b) {
  return Combine(a, b, [](bool x, bool y) { return x && y; });
}
Region Subtract(const Region& a, const Region& b) {
  return Combine(a, b, [](bool x, bool y) { return x && !y; });
}
Region Xor(const Region& a, const Region& b) {
  return Combine(a, b, [](bool x, bool y) { return x != y; });
}

Region RegionBorder(const Region& r, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The inside keeps the pixels whose neighbours `width` columns and `height` rows away are all
  // in the region; the border is the rest.
  Region inside = r;
  auto keepIfShiftedIn = [&](int dx, int dy) {
    Region moved = r;
    moved.Offset(dx, dy);
    inside = Intersect(inside, moved);
  };
  for (int k = 1; k <= width; ++k) {
    keepIfShiftedIn(k, 0);
    keepIfShiftedIn(-k, 0);
  }
  for (int k = 1; k <= height; ++k) {
    keepIfShiftedIn(0, k);
    keepIfShiftedIn(0, -k);
  }
  return Subtract(r, inside);
}

}  // namespace pf
