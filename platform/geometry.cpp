/*
 * Combines rectangles whose right and bottom edges are exclusive, so ones that merely touch, such
 * as 0..10 and 10..20, have an empty overlap, returned as all zeros.
 */
#include "platform/geometry.h"

#include <algorithm>

namespace pf {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return r.Empty() ? Rect{} : r;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace pf
