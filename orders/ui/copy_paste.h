// Copy and paste of orders and SOPs: the commands of the Orders menu, the unit action menu and
// the unit orders window.
#pragma once

struct UnitRecord;

constexpr int COPY_ORDERS = 1;
constexpr int COPY_SOP = 2;

// Gives the unit the copied orders (appended while Alt is held) and shows the change.
void PasteOrdersToUnit(UnitRecord* unit);
// Get Orders (append 0) and Add Orders (append 1): the player picks the unit whose orders the
// given unit takes.
void GetOrdersFromClickedUnit(UnitRecord* unit, int append);
// The same for the unit of the open orders window.
void GetOrdersForOrdersWindowUnit();
