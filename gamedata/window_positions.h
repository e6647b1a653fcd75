// Window positions kept in the preferences.
#pragma once
#include "toolbox/geometry.h"

// Keeps the top-left of the Communications or replay window (one place for both).
void KeepFloatingWindowPos(PackedPoint topLeft);
// The position kept last.
PackedPoint FloatingWindowPos();
