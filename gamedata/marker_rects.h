// Where map markers stand. Until set-up ends a marker (unit types 0..LAST_MARKER_KIND) stands for
// a work or an area: its symbol rectangle is also its footprint, which the rules read (the
// entrenchment it becomes, the set-up area of the flag, the hit tests of entrenchment markers).
// So the engine sets a marker's rectangle itself, with or without a display.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Where a marker of the kind is drawn round a point: 11 x 11 for kinds 1, 2, 4, 5, 7, else 15 x 15.
void MarkerSymbolRect(int kind, PackedPoint point, ShortRect* rect);

// Places the unit's symbol at the map point: a marker's rectangles are set here, and every unit's
// symbol is then placed by the presenter.
void PlaceUnitSymbol(UnitRecord* unit, PackedPoint point);
