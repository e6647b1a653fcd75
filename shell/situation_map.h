// The Situation Map window: the whole map in small.
#pragma once
#include "toolbox/geometry.h"

struct PortRecord;

// The Situation Map window (window kind 401), or null.
extern PortRecord* g_situationMapWindow;
// Paints the window for its update event.
void PaintSituationMapWindow();
// Keeps the window's screen top-left for its next opening (saved with the preferences).
void KeepSituationMapPos(PackedPoint topLeft);
