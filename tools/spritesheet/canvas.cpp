#include "canvas.h"

#include <cstdio>

#include "../le_out.h"

uint8_t Canvas::Index(Rgb c) const {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette_.size(); ++i) {
    long dr = long(palette_[i].r) - c.r, dg = long(palette_[i].g) - c.g,
         db = long(palette_[i].b) - c.b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return uint8_t(best);
}

void Canvas::PutIndex(int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = index;
}

Rgb Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  return palette_[pixels_[size_t(y) * size_t(width_) + size_t(x)]];
}

void Canvas::Fill(int left, int top, int right, int bottom, Rgb c) {
  uint8_t index = Index(c);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) PutIndex(x, y, index);
  }
}

void Canvas::Frame(int left, int top, int right, int bottom, Rgb c) {
  Fill(left, top, right, top + 1, c);
  Fill(left, bottom - 1, right, bottom, c);
  Fill(left, top, left + 1, bottom, c);
  Fill(right - 1, top, right, bottom, c);
}

void Canvas::CopyDimmed(int left, int top, int right, int bottom, int dy, Rgb ground) {
  const uint8_t groundIndex = Index(ground);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint8_t index = pixels_[size_t(y) * size_t(width_) + size_t(x)];
      if (index == groundIndex) {
        PutIndex(x, y + dy, index);
        continue;
      }
      Rgb c = palette_[index];
      int luma = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
      // Pale and low in contrast, so that a dimmed picture reads as unavailable.
      auto grey = uint8_t(150 + luma * 70 / 255);
      Put(x, y + dy, {grey, grey, grey});
    }
  }
}

bool WriteBitmap(const std::string& path, const Canvas& c, int bits) {
  const int colours = bits == 1 ? 2 : 256;
  const int stride = bits == 1 ? ((c.width() + 31) / 32) * 4 : (c.width() + 3) & ~3;
  const uint32_t offset = 14 + 40 + uint32_t(colours) * 4;
  const uint32_t image = uint32_t(stride) * uint32_t(c.height());
  std::vector<uint8_t> o = {'B', 'M'};
  Put32(o, offset + image);
  Put32(o, 0);
  Put32(o, offset);
  Put32(o, 40);
  Put32(o, uint32_t(c.width()));
  Put32(o, uint32_t(c.height()));
  Put16(o, 1);
  Put16(o, uint16_t(bits));
  Put32(o, 0);
  Put32(o, image);
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, uint32_t(colours));
  Put32(o, 0);
  for (int i = 0; i < colours; ++i) {
    Rgb p = c.palette()[size_t(i)];
    o.push_back(p.b);
    o.push_back(p.g);
    o.push_back(p.r);
    o.push_back(0);
  }
  for (int y = c.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> row(size_t(stride), 0);
    for (int x = 0; x < c.width(); ++x) {
      uint8_t index = c.pixels()[size_t(y) * size_t(c.width()) + size_t(x)];
      if (bits == 1) {
        if (index) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      } else {
        row[size_t(x)] = index;
      }
    }
    o.insert(o.end(), row.begin(), row.end());
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
  return std::fclose(f) == 0 && ok;
}
