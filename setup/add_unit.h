// The rules of the umpire's Add Unit window: the type of the selected row, the quantity, the
// new unit and its placement, and counting it into the force.
#pragma once
#include "orders/unit_orders.h"  // LOGISTICS_PACKAGE_TYPE
#include "toolbox/geometry.h"

struct UnitRecord;

constexpr int LOGISTICS_PACKAGE_POINTS = 5000;
constexpr int ADD_MAX_QUANTITY = 15;

// The quantity field held within 1..15.
int ClampAddQuantity(int typed);
// The type id of the selected type index: 0 is the artillery registration marker (3); 0 for an
// index off the type table.
int AddUnitTypeId(int selectedIndex);
// The new unit, on the map at (0, 0), halted, visible, landed (a UAV at medium altitude), with
// the quantity as elements; inserted after the unit given or at the end of the force's list.
// Null when it cannot be made.
UnitRecord* CreateAddedUnit(int force, int typeId, int groupKey, int facing, int quantity,
                            UnitRecord* insertAfter);
// Before the placement rules: a unit put on water moves (true: its symbol must be chosen again);
// the registration marker waits for set-up.
bool PrepareAddedUnitAt(UnitRecord* unit, PackedPoint point);
// A placed unit is counted: the host's settings serial, and the tallies (made from nothing when
// there are none yet).
void CountAddedUnit(UnitRecord* unit);
