// A 32-bit RGB pixel surface: the desktop, a window's backing store, an offscreen bitmap.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"

namespace pf {

struct Surface {
  int width = 0;
  int height = 0;
  // Set for 1-bit surfaces (masks): every pixel is then black (0) or white (0xFFFFFF).
  bool monochrome = false;
  std::vector<Pixel> pixels;  // row by row, top row first, width pixels a row

  Surface() = default;
  Surface(int w, int h, Pixel fill = 0)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(std::size_t(width) * height, fill) {}

  Rect Bounds() const { return {0, 0, width, height}; }
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  Pixel At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  void Fill(Pixel p) { pixels.assign(pixels.size(), p); }
};

}  // namespace pf
