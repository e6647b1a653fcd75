// The map marks of a unit's queued orders while its orders window is open: waypoint arrows,
// work-site markers and its direct-fire target reference point.
#pragma once

#include "toolbox/geometry.h"

struct PortRecord;
struct UnitRecord;

// Draws the markers of the unit's queued orders whose points are visible into the port.
void DrawUnitOrderPath(PortRecord* port, UnitRecord* unit);
// Draws the direct-fire TRP marker when the point is visible; in the main window the drawn
// rectangle is validated.
void DrawDirectFireTrpMarker(PortRecord* port, PackedPoint point);
// Invalidates the map markers of the unit's queued entries whose points are visible (only the
// last entry's with lastOnly); 0 when the queue is empty.
int InvalidateOrderMarkers(UnitRecord* unit, int lastOnly);
// The letter box of a bomb site: an erased 11 x 11 box framed, with the letter in 10-point bold.
void DrawBombSiteMarker(char letter, PackedPoint point);
// Invalidates the 15 x 15 direct-fire TRP marker on the map.
void InvalidateDirectFireTrpMarker(PackedPoint point);
