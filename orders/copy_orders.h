// Copying a unit's order queue or SOP and giving it to other units of the same force.
#pragma once

struct UnitRecord;

// The buffer's header: the force the orders were copied from and how many there are.
int CopiedOrdersForce();
int CopiedOrdersCount();
// True for units that never take part in copy and paste: scenario markers and items.
bool ExcludedFromCopy(const UnitRecord* unit);
// Fills the order buffer from the unit's queue.
void CopyOrdersFromUnit(UnitRecord* unit);
// Copies the unit's SOP into the SOP clipboard.
void CopySopFromUnit(UnitRecord* unit);
// Gives the unit the copied orders through the checks of orders given by hand; appended behind
// its own with append set, else in their place. An empty buffer empties the queue. 1 when the
// unit took the paste, 0 when it was refused (marker, item, another force or another player).
int PasteCopiedOrders(UnitRecord* unit, int append);
