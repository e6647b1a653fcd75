// Taking a unit out of the game as if it had never been there: the item windows, resupply and
// the umpire's delete tools use it.
#pragma once

struct PortRecord;
struct UnitRecord;

// Removes the unit and, first, everything it carries or tows; the force's value and the unit
// tallies lose it. The window given (the main window or the deployment window) is redrawn.
void DeleteUnit(UnitRecord* unit, PortRecord* window);
// Deletes every unit of forces 1 to 8 carried or towed by the unit.
void DeleteCargoOf(UnitRecord* unit);
