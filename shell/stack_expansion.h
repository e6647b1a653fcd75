// The spread-out stack of units that the stack picker lays out round a crowded point.
#pragma once

// Set while the units of a stack are drawn spread out instead of at their positions.
extern int g_stackExpanded;

// When spread out: puts every unit's symbol back at its own position (invalidating the old and
// the new frames); redraws the map when asked.
void CollapseStackExpansion(int redraw);

struct UnitRecord;
struct ShortRect;

// Room between symbols in the box, and the box's margin before the first symbol.
constexpr int STACK_GAP = 6;
constexpr int STACK_BOX_MARGIN = 10;

// The box for n symbols of the current size from the top-left, moved back inside the visible
// map (the right and bottom shifts win); the number of columns in *columns.
void LayoutStackExpansion(int count, int top, int left, ShortRect* box, int* columns);
// Puts the symbol of the unit at its slot (0-based, row by row) in box coordinates.
void PlaceInStackExpansion(UnitRecord* unit, int slot, int columns);
