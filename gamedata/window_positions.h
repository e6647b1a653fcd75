// Window positions kept in the preferences.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

// Height of the next report window; 0 opens it at its default height.
extern int16_t g_reportWindowHeight;
// Height of the next game status report; 0 opens it at its default height. Not saved.
extern int16_t g_statusWindowHeight;
// Heights of the Artillery Support and Air Support windows chosen by dragging; 0 opens each at
// its default height. Not saved.
extern int16_t g_artilleryWindowHeight;
extern int16_t g_airWindowHeight;

// Puts every shared window slot back to (v 50, h 25), the Order of Battle windows of forces
// 1..8 to their cascade, and the report height to its default.
void ResetWindowPositions();
// Puts every stored window position whose top-left would leave too little of the window on the
// screen (left, top, right, bottom) to grab and drag back to its default. Called when the
// preferences were read, since a damaged or foreign file may hold any values.
void KeepWindowPositionsOnScreen(const ShortRect& screen);
// Keeps the top-left of the Communications or replay window (one place for both).
void KeepFloatingWindowPos(PackedPoint topLeft);
// The position kept last.
PackedPoint FloatingWindowPos();
