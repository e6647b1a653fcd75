// Unit selection on the map: the selected units, their count and the current unit, and the
// selection by rectangle.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// How many units are selected.
extern int g_selectionCount;
// The last unit selected alone; null when several are selected.
extern UnitRecord* g_currentUnit;

// True when any unit is selected.
bool AnyUnitSelected();
// Deselects every unit of forces 1 to 8 (their frames invalidated); count 0, no current unit.
void DeselectAllUnits();
// Selects an unselected unit (with its full status line) or deselects a selected one.
void ToggleUnitSelection(UnitRecord* unit);
// Deselects the unit when it is selected.
void DeselectUnit(UnitRecord* unit);
// Invalidates the unit's frame where it is shown: the map for placed units, the deployment
// window for units awaiting set-up.
void InvalidateUnitSymbol(UnitRecord* unit);
// Selects the placed, visible units of the force whose position lies in the rectangle (map
// units); how many were selected. Nothing for a point rectangle or while orders are locked.
int SelectUnitsInRect(int force, const ShortRect& rect);
// The same for the force's units awaiting set-up (deployment window coordinates).
int SelectDeploymentUnitsInRect(int force, const ShortRect& rect);
