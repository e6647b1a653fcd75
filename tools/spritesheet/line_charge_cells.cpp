// The line-charge rocket for each of the eight directions: a dark body with a bright nose
// pointing the way it flies and a flame behind it, with its mask (black where it is drawn).
#include "line_charge_cells.h"

#include <cmath>

#include "canvas.h"

namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kBody = {64, 64, 64};
constexpr Rgb kNose = {204, 0, 0};
constexpr Rgb kFlame = {255, 153, 0};
constexpr Rgb kHeat = {255, 255, 0};
constexpr double kPi = 3.14159265358979323846;

void Rocket(Canvas& c, int top, int s) {
  const int left = kLineChargeRocketLeft;
  const int maskLeft = kLineChargeRocketMaskLeft;
  const int size = kLineChargeRocketSize;
  c.Fill(left, top, left + size, top + size, kBlack);
  c.Fill(maskLeft, top, maskLeft + size, top + size, kWhite);
  const double angle = s * kPi / 4.0;
  const double dx = std::sin(angle), dy = -std::cos(angle);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x - 9.5, py = y - 9.5;
      const double along = px * dx + py * dy;  // toward the nose
      const double across = std::fabs(px * dy - py * dx);
      Rgb colour;
      if (along >= 5.0 && along <= 8.5 && across <= 1.6 - (along - 5.0) * 0.4) {
        colour = kNose;
      } else if (along >= -4.0 && along < 5.0 && across <= 1.6) {
        colour = kBody;
      } else if (along >= -9.5 && along < -4.0 && across <= 0.8 + (-4.0 - along) * 0.35) {
        colour = along > -6.5 ? kHeat : kFlame;
      } else {
        continue;
      }
      c.Put(left + x, top + y, colour);
      c.Put(maskLeft + x, top + y, kBlack);
    }
  }
}

}  // namespace

void DrawLineChargeCells(Canvas& c) {
  for (int s = 0; s < 8; ++s) Rocket(c, kLineChargeRocketRowStep * s, s);
}
