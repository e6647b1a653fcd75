#include "shell/arrow_sprites.h"

#include <cstdint>

ShortRect g_arrowSpriteRects[9];
ShortRect g_arrowMaskRects[9];

void InitArrowSpriteRects() {
  // Two columns of four rows, direction i at row i / 2, column i % 2.
  for (int i = 0; i < 8; ++i) {
    int r = i / 2;
    int c = i % 2;
    g_arrowSpriteRects[i] = {std::int16_t(273 + 10 * r), std::int16_t(1 + 11 * c),
                             std::int16_t(283 + 10 * r), std::int16_t(11 + 11 * c)};
    g_arrowMaskRects[i] = {std::int16_t(104 + 10 * r), std::int16_t(38 + 10 * c),
                           std::int16_t(114 + 10 * r), std::int16_t(48 + 10 * c)};
  }
  g_arrowSpriteRects[8] = {306, 25, 313, 32};
  g_arrowMaskRects[8] = {137, 31, 144, 38};
}
