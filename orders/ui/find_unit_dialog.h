// Orders > Find Unit: a unit of the ordering force by its id, scrolled to and opened.
#pragma once

struct UnitRecord;

// Asks for an id and makes the unit (or the vehicle that carries or tows it) the one whose
// orders window the orders loop opens next, with the map scrolled to it.
void FindUnitDialog();
// The unit of the force with the id that the orders window would open: the unit on the map, or
// the carrier or tower on the map that holds it. *message gets 0 (found on the map), 8030 (off
// the map), 8031 (no such id) or 8032 (in or on a vehicle).
UnitRecord* FindOrderableUnit(int force, long id, int* message);
