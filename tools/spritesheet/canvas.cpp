#include "canvas.h"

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
