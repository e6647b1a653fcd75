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
