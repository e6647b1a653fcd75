// Integer points and rectangles of the platform layer (device or logical pixels).
#pragma once

namespace pf {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as everywhere in the program.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rectangles; an empty result is {0, 0, 0, 0}.
Rect Intersect(const Rect& a, const Rect& b);

// The smallest rectangle holding both; empty rectangles are ignored.
Rect Union(const Rect& a, const Rect& b);

}  // namespace pf
