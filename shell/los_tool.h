// The line of sight tools: a rubber line from a unit or a picked point to the mouse, with the
// cursor telling clear, blocked or beyond visibility range, and the distance, elevation,
// terrain and grid reference of the end point on the message line.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

struct UnitRecord;

// Map units near a view edge that scroll the view while the line is drawn, and the step.
constexpr int EDGE_SCROLL_ZONE = 20;
constexpr int EDGE_SCROLL_STEP = 40;

// The tool from the unit's position and sight, modal until a click or a key.
void LosToolFromUnit(UnitRecord* unit);
// Line of Sight Check (thermal 0) and Thermal LOS Check (1): from the first selected own unit,
// or else from a point the player picks and drags from.
void LosToolFromPoint(int thermal);

// One reading of the line from start to end: the cursor (11776 clear, 11777 blocked, 11778
// clear but beyond rangeCap, squared map units) and the read-out text; 0 with the text
// untouched when the end point's cell is off the grid. An aircraft viewer (not null) is tested
// unit to unit against a target standing on the end cell.
int ReadLineOfSight(PackedPoint start, int elevation, int thermal, const UnitRecord* aircraft,
                    std::int32_t rangeCap, PackedPoint end, char* text);
// The same reading as the tool from the unit draws it, from its place and with its sight.
int ReadUnitLineOfSight(const UnitRecord* unit, PackedPoint end, char* text);
// The view scroll (dh, dv) for a mouse near a view edge, first match only; 0, 0 elsewhere.
void EdgeScrollStep(PackedPoint mouse, int* dh, int* dv);
