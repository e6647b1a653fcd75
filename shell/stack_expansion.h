// The spread-out stack of units that the stack picker lays out round a crowded point.
#pragma once

// Set while the units of a stack are drawn spread out instead of at their positions.
extern int g_stackExpanded;

// When spread out: puts every unit's symbol back at its own position (invalidating the old and
// the new frames); redraws the map when asked.
void CollapseStackExpansion(int redraw);
