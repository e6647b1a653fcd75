// What a click on an own unit asks of the orders phase: its orders window or its pop-up menu.
#pragma once

struct PortRecord;
struct UnitRecord;

// The unit whose orders window the orders-phase loop opens next, or null.
extern UnitRecord* g_pendingOrdersUnit;

// The pop-up menu of the unit under the mouse in the window (Ctrl-click or right click).
void UnitActionMenu(PortRecord* window);
