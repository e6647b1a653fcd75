// Where the salvo bursts lie on the sprite sheet: six 15 x 13 frames side by side, one pixel
// apart, of a shell exploding and of a smoke shell bursting, each on black so that it is ORed
// onto the map.
#pragma once

class Canvas;

constexpr int kSalvoBurstLeft = 560;
constexpr int kSalvoBurstTop = 40;
constexpr int kSalvoSmokeTop = 54;
constexpr int kSalvoBurstWidth = 15;
constexpr int kSalvoBurstHeight = 13;

void DrawSalvoCells(Canvas& canvas);
