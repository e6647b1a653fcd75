// The salvo bursts of the sprite sheet: a shell throwing up fire and earth, and a smoke shell's
// white cloud spreading, each in six frames.
#include "salvo_cells.h"

#include <cmath>

#include "canvas.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kYellow = {255, 255, 0};
constexpr Rgb kOrange = {255, 153, 0};
constexpr Rgb kEarth = {153, 102, 51};
constexpr Rgb kDarkSmoke = {102, 102, 102};
constexpr Rgb kLightSmoke = {204, 204, 204};
constexpr Rgb kPaleSmoke = {238, 238, 238};

// A shell bursting: a hot core with splinters and earth flung out in rays, settling into
// dark smoke.
void ExplosionFrame(Canvas& c, int left, int top, int f) {
  c.Fill(left, top, left + kSalvoBurstWidth, top + kSalvoBurstHeight, kBlack);
  const double cx = 7.0, cy = 6.0;
  const double core = 1.2 + f * 0.7;
  const double reach = 2.5 + f * 1.0;
  static constexpr Rgb kCore[6] = {kWhite, kWhite, kYellow, kOrange, kEarth, kDarkSmoke};
  static constexpr Rgb kRay[6] = {kYellow, kOrange, kOrange, kEarth, kDarkSmoke, kDarkSmoke};
  for (int y = 0; y < kSalvoBurstHeight; ++y) {
    for (int x = 0; x < kSalvoBurstWidth; ++x) {
      const double dx = x - cx, dy = (y - cy) * 1.15;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r <= core) {
        c.Put(left + x, top + y, kCore[f]);
        continue;
      }
      // Eight rays: pixels close to a diagonal, vertical or horizontal line from the centre.
      const bool onRay = std::fabs(dx) < 0.6 || std::fabs(dy) < 0.6 ||
                         std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.8;
      if (onRay && r <= reach && (f < 4 || (x + y + f) % 2 == 0)) c.Put(left + x, top + y, kRay[f]);
    }
  }
}

// A smoke shell: a white puff that grows and thins.
void SmokeFrame(Canvas& c, int left, int top, int f) {
  c.Fill(left, top, left + kSalvoBurstWidth, top + kSalvoBurstHeight, kBlack);
  const double cx = 7.0, cy = 7.0;
  const double rx = 2.0 + f * 1.1, ry = 1.6 + f * 0.9;
  for (int y = 0; y < kSalvoBurstHeight; ++y) {
    for (int x = 0; x < kSalvoBurstWidth; ++x) {
      const double nx = (x - cx) / rx, ny = (y - cy) / ry;
      const double d = nx * nx + ny * ny;
      if (d > 1.0) continue;
      if (f >= 4 && (x + y * 2 + f) % 4 == 0) continue;  // thinning at the end
      c.Put(left + x, top + y, d < 0.35 ? kPaleSmoke : f < 2 ? kWhite : kLightSmoke);
    }
  }
}

}  // namespace

void DrawSalvoCells(Canvas& canvas) {
  for (int f = 0; f < 6; ++f) {
    const int left = kSalvoBurstLeft + f * (kSalvoBurstWidth + 1);
    ExplosionFrame(canvas, left, kSalvoBurstTop, f);
    SmokeFrame(canvas, left, kSalvoSmokeTop, f);
  }
}
