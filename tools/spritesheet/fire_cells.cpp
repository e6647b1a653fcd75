// The fire pictures of the sprite sheet: the muzzle flash for each of the eight directions with
// its mask, and the six frames of the small and the large burst.
#include <cmath>

#include "canvas.h"
#include "fire_cells.h"

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kYellow = {255, 255, 0};
constexpr Rgb kOrange = {255, 153, 0};
constexpr Rgb kRed = {204, 0, 0};
constexpr Rgb kSmoke = {102, 102, 102};
constexpr Rgb kBlack = {0, 0, 0};
constexpr double kPi = 3.14159265358979323846;

// A flash cone pointing in direction s (0 north, clockwise) from the cell's centre.
void MuzzleFlash(Canvas& c, int left, int top, int maskLeft, int s) {
  c.Fill(left, top, left + kMuzzleFlashSize, top + kMuzzleFlashSize, kBlack);
  c.Fill(maskLeft, top, maskLeft + kMuzzleFlashSize, top + kMuzzleFlashSize, kWhite);
  const double angle = s * kPi / 4.0;
  const double dx = std::sin(angle), dy = -std::cos(angle);
  for (int y = 0; y < kMuzzleFlashSize; ++y) {
    for (int x = 0; x < kMuzzleFlashSize; ++x) {
      const double px = x - 9.5, py = y - 9.5;
      const double along = px * dx + py * dy;
      const double across = std::fabs(px * dy - py * dx);
      if (along < -1.0 || along > 9.5 || across > 1.0 + along * 0.45) continue;
      const Rgb colour = along < 3.0 ? kWhite : along < 6.5 ? kYellow : kOrange;
      c.Put(left + x, top + y, colour);
      c.Put(maskLeft + x, top + y, kBlack);
    }
  }
}

// Frame f of a burst: a ball that grows and turns from white heat to smoke.
void BurstFrame(Canvas& c, int left, int top, int w, int h, int f) {
  c.Fill(left, top, left + w, top + h, kBlack);
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double grow = (f + 1) / 6.0;
  const double rx = cx * grow, ry = cy * grow;
  static constexpr Rgb kCore[6] = {kWhite, kYellow, kYellow, kOrange, kRed, kSmoke};
  static constexpr Rgb kRim[6] = {kYellow, kOrange, kOrange, kRed, kSmoke, kSmoke};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double nx = (x - cx) / (rx + 0.5), ny = (y - cy) / (ry + 0.5);
      const double d = nx * nx + ny * ny;
      // A ragged edge: every third pixel on the rim stays dark.
      if (d > 1.0 || (d > 0.7 && (x * 7 + y * 3 + f) % 3 == 0)) continue;
      c.Put(left + x, top + y, d < 0.4 ? kCore[f] : kRim[f]);
    }
  }
}

}  // namespace

void DrawFireCells(Canvas& canvas) {
  for (int s = 0; s < 8; ++s)
    MuzzleFlash(canvas, kMuzzleFlashLeft, kMuzzleFlashRowStep * s, kMuzzleFlashMaskLeft, s);
  for (int f = 0; f < 6; ++f) {
    BurstFrame(canvas, kSmallBurstLeft + f * (kSmallBurstSize + 1), kSmallBurstTop, kSmallBurstSize,
               kSmallBurstSize, f);
    BurstFrame(canvas, kLargeBurstLeft + f * (kLargeBurstWidth + 1), kLargeBurstTop,
               kLargeBurstWidth, kLargeBurstHeight, f);
  }
}
