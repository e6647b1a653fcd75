// Where the fire pictures lie on the sprite sheet; the map drawing copies them from there.
#pragma once

class Canvas;

// Muzzle flashes: a 20 x 20 cell per direction sector s at (136, 21 s), its mask at (84, 21 s).
constexpr int kMuzzleFlashLeft = 136;
constexpr int kMuzzleFlashMaskLeft = 84;
constexpr int kMuzzleFlashRowStep = 21;
constexpr int kMuzzleFlashSize = 20;
// Bursts: six frames side by side, one pixel apart.
constexpr int kSmallBurstLeft = 400;
constexpr int kSmallBurstTop = 500;
constexpr int kSmallBurstSize = 15;
constexpr int kLargeBurstLeft = 400;
constexpr int kLargeBurstTop = 520;
constexpr int kLargeBurstWidth = 28;
constexpr int kLargeBurstHeight = 26;

void DrawFireCells(Canvas& canvas);
