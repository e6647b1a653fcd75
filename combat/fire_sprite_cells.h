// Where the fire pictures lie on the sprite sheet: the sheet's generator draws them there and the
// map drawing copies them from there, so both read these places from this one header.
#pragma once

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
// Salvo bursts: six 15 x 13 frames side by side, one pixel apart, of a shell exploding and
// below them of a smoke shell bursting (below the line-charge rockets' column).
constexpr int kSalvoBurstLeft = 560;
constexpr int kSalvoBurstTop = 180;
constexpr int kSalvoSmokeTop = 194;
constexpr int kSalvoBurstWidth = 15;
constexpr int kSalvoBurstHeight = 13;
// Line-charge rockets: a 20 x 20 cell per direction sector s at (620, 21 s), its mask at
// (641, 21 s).
constexpr int kLineChargeRocketLeft = 620;
constexpr int kLineChargeRocketMaskLeft = 641;
constexpr int kLineChargeRocketRowStep = 21;
constexpr int kLineChargeRocketSize = 20;
