// The status bar: the 36-pixel strip at the bottom of the main window with the clock box, the
// orders countdown, the network status icon and the two message lines.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

constexpr int STATUS_CLOCK_WIDTH = 73;
constexpr int STATUS_RIGHT_END_WIDTH = 18;
// Sprite-sheet cells of the strip.
inline constexpr ShortRect kClockBoxCell = {558, 0, 594, 73};
inline constexpr ShortRect kStatusRightEndCell = {558, 79, 594, 97};

// Times the message area flashes at the next drawing (then 0).
extern int16_t g_statusFlashCount;
// Where the network icon was drawn last.
extern ShortRect g_netIconRect;

// The strip: the main window's port rectangle from bottom - 36 to the bottom.
ShortRect StatusStripRect();
// Draws the whole strip into the main window (nothing without one).
void DrawStatusBar();
// "hh:mm" or "hh:mm:ss" of the game clock.
void FormatClockText(char* out, int withSeconds);
// The clock box's text in an orders phase with a time limit: the clock, a blank and the time
// left as minutes:seconds (never negative).
void FormatCountdownText(char* out, std::int32_t ticksLeft);
// The sprite-sheet cell of the network status icon of the kind.
void SmallIconSpriteRect(int kind, ShortRect* out);
