// Where the line-charge rocket pictures lie on the sprite sheet; the map drawing copies them.
#pragma once

class Canvas;

// A 20 x 20 rocket cell per direction sector s at (620, 21 s), its mask at (641, 21 s).
constexpr int kLineChargeRocketLeft = 620;
constexpr int kLineChargeRocketMaskLeft = 641;
constexpr int kLineChargeRocketRowStep = 21;
constexpr int kLineChargeRocketSize = 20;

void DrawLineChargeCells(Canvas& canvas);
