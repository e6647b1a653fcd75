#include "platform/ui/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pf {

namespace {

constexpr Pixel kRgbMask = 0xFFFFFF;

// A transfer's source: a surface, its window origin and its back colour (for colour -> mono).
struct Source {
  const Surface* surface;
  Point origin;
  ColorRef backColor;
};

Source FromContext(const DrawContext& dc) {
  return {dc.surface, dc.origin, dc.backColor};
}
Source FromSurface(const Surface& s) {
  return {&s, {0, 0}, kWhite};
}

// How source pixels are converted before the raster operation.
struct Conversion {
  enum Kind { kNone, kToMono, kToColor } kind = kNone;
  Pixel back = 0;  // to mono: the source's back colour; to colour: the destination's back colour
  Pixel text = 0;  // to colour: the destination's text colour

  Pixel operator()(Pixel s) const {
    switch (kind) {
      case kNone:
        return s;
      case kToMono:
        return s == back ? kRgbMask : 0;
      case kToColor:
        return (s & kRgbMask) == 0 ? text : back;
    }
    return s;
  }
};

Conversion ConversionFor(const DrawContext& dst, const Source& src) {
  Conversion c;
  if (dst.surface->monochrome && !src.surface->monochrome) {
    c.kind = Conversion::kToMono;
    c.back = ToPixel(src.backColor);
  } else if (!dst.surface->monochrome && src.surface->monochrome) {
    c.kind = Conversion::kToColor;
    c.text = ToPixel(dst.textColor);
    c.back = ToPixel(dst.backColor);
  }
  return c;
}

bool UsesSource(RasterOp op) {
  return op != RasterOp::kInvertDest && op != RasterOp::kBlackness && op != RasterOp::kWhiteness;
}

// d[i] = op(s[i], d[i]) for n pixels; one plain loop per operation.
void CombineRun(Pixel* d, const Pixel* s, int n, RasterOp op) {
  switch (op) {
    case RasterOp::kCopy:
      std::memmove(d, s, std::size_t(n) * sizeof(Pixel));
      return;
    case RasterOp::kAnd:
      for (int i = 0; i < n; ++i) d[i] &= s[i];
      return;
    case RasterOp::kOr:
      for (int i = 0; i < n; ++i) d[i] |= s[i];
      return;
    case RasterOp::kXor:
      for (int i = 0; i < n; ++i) d[i] ^= s[i];
      return;
    case RasterOp::kInvertDest:
      for (int i = 0; i < n; ++i) d[i] ^= kRgbMask;
      return;
    case RasterOp::kNotSourceCopy:
      for (int i = 0; i < n; ++i) d[i] = ~s[i] & kRgbMask;
      return;
    case RasterOp::kNotSourceErase:
      for (int i = 0; i < n; ++i) d[i] = ~(s[i] | d[i]) & kRgbMask;
      return;
    case RasterOp::kSourceErase:
      for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i] & kRgbMask;
      return;
    case RasterOp::kMergePaint:
      for (int i = 0; i < n; ++i) d[i] = (~s[i] | d[i]) & kRgbMask;
      return;
    case RasterOp::kBlackness:
      std::fill(d, d + n, Pixel{0});
      return;
    case RasterOp::kWhiteness:
      std::fill(d, d + n, kRgbMask);
      return;
  }
}

// The device area of a transfer into `d` (a device rectangle) from source device point `sp`:
// cut to the destination's clip bounds and, when the source is read, to the source surface.
Rect TransferArea(const DrawContext& dst, const Rect& d, const Source& src, Point sp,
                  bool readsSource) {
  Rect area = Intersect(d, ClipBounds(dst));
  if (readsSource)
    area = Intersect(area, src.surface->Bounds().Offset(d.left - sp.x, d.top - sp.y));
  return area;
}

// Scratch rows for the transfers that need them (a conversion, a copy within one surface, a
// stretch): kept between calls, so that a transfer allocates only when it meets a longer row
// than any before.
template <typename T>
T* Scratch(std::vector<T>& kept, int n) {
  if (kept.size() < std::size_t(n)) kept.resize(std::size_t(n));
  return kept.data();
}
Pixel* PixelScratch(int n) {
  static thread_local std::vector<Pixel> kept;
  return Scratch(kept, n);
}

// Runs a row transfer for every destination row of the area: rowFn(y, srcRow, buf) must leave the
// pixels to combine for columns area.left .. area.right - 1 in buf (or return a pointer to them).
template <typename Combine>
void ForEachAreaRow(DrawContext& dst, const Rect& area, Combine combine) {
  Surface& ds = *dst.surface;
  for (int y = area.top; y < area.bottom; ++y) {
    Pixel* drow = ds.pixels.data() + std::size_t(y) * ds.width;
    combine(y, drow);
  }
}

void BlitFrom(DrawContext& dst, const Rect& dstRect, const Source& src, Point srcPos, RasterOp op) {
  if (dst.surface == nullptr || src.surface == nullptr) return;
  Rect d = ToDevice(dst, dstRect);
  Point sp{srcPos.x - src.origin.x, srcPos.y - src.origin.y};
  bool reads = UsesSource(op);
  Rect area = TransferArea(dst, d, src, sp, reads);
  if (area.Empty()) return;
  Conversion conv = ConversionFor(dst, src);
  // A row is read straight from the source unless it must be converted, or read before being
  // written over (a transfer within one surface).
  bool direct = conv.kind == Conversion::kNone && src.surface != dst.surface;
  Pixel* buf = reads && !direct ? PixelScratch(area.Width()) : nullptr;
  ForEachAreaRow(dst, area, [&](int y, Pixel* drow) {
    const Pixel* s = nullptr;  // operations that do not read the source never look at it
    if (reads) {
      const Pixel* srow = src.surface->pixels.data() +
                          std::size_t(y - d.top + sp.y) * src.surface->width +
                          (area.left - d.left + sp.x);
      if (direct) {
        s = srow;
      } else {
        for (int i = 0; i < area.Width(); ++i) buf[i] = conv(srow[i]);
        s = buf;
      }
    }
    ForEachDeviceRun(dst, y, area.left, area.right, [&](int a, int b) {
      CombineRun(drow + a, s ? s + (a - area.left) : nullptr, b - a, op);
    });
  });
}

void KeyedBlitFrom(DrawContext& dst, const Rect& dstRect, const Source& src, Point srcPos,
                   ColorRef key) {
  if (dst.surface == nullptr || src.surface == nullptr) return;
  Rect d = ToDevice(dst, dstRect);
  Point sp{srcPos.x - src.origin.x, srcPos.y - src.origin.y};
  Rect area = TransferArea(dst, d, src, sp, true);
  if (area.Empty()) return;
  Conversion conv = ConversionFor(dst, src);
  Pixel keyPixel = ToPixel(key);
  bool sameSurface = src.surface == dst.surface;
  Pixel* buf = sameSurface ? PixelScratch(area.Width()) : nullptr;
  ForEachAreaRow(dst, area, [&](int y, Pixel* drow) {
    const Pixel* srow = src.surface->pixels.data() +
                        std::size_t(y - d.top + sp.y) * src.surface->width +
                        (area.left - d.left + sp.x);
    if (sameSurface) {  // read the row before writing over it
      std::copy(srow, srow + area.Width(), buf);
      srow = buf;
    }
    ForEachDeviceRun(dst, y, area.left, area.right, [&](int a, int b) {
      const Pixel* s = srow + (a - area.left);
      if (conv.kind == Conversion::kNone) {
        for (int x = a; x < b; ++x, ++s) {
          if (*s != keyPixel) drow[x] = *s;
        }
      } else {
        for (int x = a; x < b; ++x, ++s) {
          if (*s != keyPixel) drow[x] = conv(*s);
        }
      }
    });
  });
}

// Source columns (or rows) [first, last) that destination index i of n covers, out of a source
// extent of m starting at `start`. Nearest: the one source pixel under the destination pixel's
// centre. Smooth: every source pixel the destination pixel covers (at least one).
struct Cover {
  int first;
  int last;
};
Cover CoverOf(int i, int n, int start, int m, bool smooth) {
  if (!smooth) {
    int s = start + int((std::int64_t(2 * i + 1) * m) / (2 * std::int64_t(n)));
    return {s, s + 1};
  }
  int a = start + int((std::int64_t(i) * m) / n);
  int b = start + int((std::int64_t(i + 1) * m) / n);
  return {a, std::max(b, a + 1)};
}

void StretchFrom(DrawContext& dst, const Rect& dstRect, const Source& src, const Rect& srcRect,
                 RasterOp op, StretchMode mode) {
  if (dst.surface == nullptr || src.surface == nullptr || dstRect.Empty() || srcRect.Empty())
    return;
  Rect d = ToDevice(dst, dstRect);
  Rect s = srcRect.Offset(-src.origin.x, -src.origin.y);
  bool smooth = mode == StretchMode::kSmooth && (s.Width() > d.Width() || s.Height() > d.Height());
  bool reads = UsesSource(op);
  Rect area = Intersect(d, ClipBounds(dst));
  if (area.Empty()) return;
  Surface copy;  // a stretch within one surface reads a copy of it
  if (src.surface == dst.surface) copy = *src.surface;
  const Surface& ss = src.surface == dst.surface ? copy : *src.surface;
  // Column covers, cut to the source surface; columns that read nothing are left alone.
  static thread_local std::vector<Cover> keptCovers;
  Cover* cols = Scratch(keptCovers, area.Width());
  for (int x = area.left; x < area.right; ++x) {
    Cover c = CoverOf(x - d.left, d.Width(), s.left, s.Width(), smooth);
    cols[x - area.left] = {std::max(c.first, 0), std::min(c.last, ss.width)};
  }
  Conversion conv = ConversionFor(dst, src);
  Pixel* buf = PixelScratch(area.Width());
  ForEachAreaRow(dst, area, [&](int y, Pixel* drow) {
    Cover rc = CoverOf(y - d.top, d.Height(), s.top, s.Height(), smooth);
    rc = {std::max(rc.first, 0), std::min(rc.last, ss.height)};
    if (reads && rc.first >= rc.last) return;
    for (int i = 0; i < area.Width() && reads; ++i) {
      const Cover& cc = cols[i];
      if (cc.first >= cc.last) continue;
      if (!smooth) {
        buf[i] = conv(ss.pixels[std::size_t(rc.first) * ss.width + cc.first]);
        continue;
      }
      std::uint32_t r = 0, g = 0, b = 0;
      for (int sy = rc.first; sy < rc.last; ++sy) {
        const Pixel* p = ss.pixels.data() + std::size_t(sy) * ss.width;
        for (int sx = cc.first; sx < cc.last; ++sx) {
          r += (p[sx] >> 16) & 0xFF;
          g += (p[sx] >> 8) & 0xFF;
          b += p[sx] & 0xFF;
        }
      }
      std::uint32_t n = std::uint32_t(rc.last - rc.first) * std::uint32_t(cc.last - cc.first);
      buf[i] = conv(((r + n / 2) / n << 16) | ((g + n / 2) / n << 8) | ((b + n / 2) / n));
    }
    ForEachDeviceRun(dst, y, area.left, area.right, [&](int a, int b) {
      // Columns whose cover misses the source keep their pixels.
      int run = a;
      while (run < b) {
        while (run < b && reads && cols[run - area.left].first >= cols[run - area.left].last) ++run;
        int end = run;
        while (end < b && (!reads || cols[end - area.left].first < cols[end - area.left].last)) {
          ++end;
        }
        if (end > run) CombineRun(drow + run, buf + (run - area.left), end - run, op);
        run = end;
      }
    });
  });
}

}  // namespace

void Blit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, Point srcPos,
          RasterOp op) {
  BlitFrom(dst, dstRect, FromContext(src), srcPos, op);
}

void Blit(DrawContext& dst, const Rect& dstRect, const Surface& src, Point srcPos, RasterOp op) {
  BlitFrom(dst, dstRect, FromSurface(src), srcPos, op);
}

void KeyedBlit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, Point srcPos,
               ColorRef key) {
  KeyedBlitFrom(dst, dstRect, FromContext(src), srcPos, key);
}

void KeyedBlit(DrawContext& dst, const Rect& dstRect, const Surface& src, Point srcPos,
               ColorRef key) {
  KeyedBlitFrom(dst, dstRect, FromSurface(src), srcPos, key);
}

void StretchBlit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, const Rect& srcRect,
                 RasterOp op, StretchMode mode) {
  StretchFrom(dst, dstRect, FromContext(src), srcRect, op, mode);
}

void StretchBlit(DrawContext& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect,
                 RasterOp op, StretchMode mode) {
  StretchFrom(dst, dstRect, FromSurface(src), srcRect, op, mode);
}

Surface MakeMask(const Surface& src, const Rect& area, ColorRef background) {
  Surface m(area.Width(), area.Height(), kRgbMask);
  m.monochrome = true;
  Pixel back = ToPixel(background);
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      int sx = area.left + x, sy = area.top + y;
      if (src.InBounds(sx, sy) && src.At(sx, sy) != back) m.At(x, y) = 0;
    }
  }
  return m;
}

}  // namespace pf
