// What a click on an own unit asks of the orders phase: its orders window or its pop-up menu.
#pragma once

#include <cstdint>

struct PortRecord;
struct UnitRecord;

// The unit whose orders window the orders-phase loop opens next, or null.
extern UnitRecord* g_pendingOrdersUnit;
// A unit about to be freed: neither its orders window nor its battery's window is asked for.
void ForgetOrdersRequestFor(const UnitRecord* unit);
// The PIN Copy PIN remembered; 0 again once another force gives orders.
extern std::int16_t g_copiedPin;

// Entries of the unit action menu (their positions, separators counted).
enum : int {
  UNIT_MENU_INFO = 1,
  UNIT_MENU_UNLOAD = 3,
  UNIT_MENU_LOAD = 4,
  UNIT_MENU_SPLIT = 5,
  UNIT_MENU_JOIN = 6,
  UNIT_MENU_COPY_ORDERS = 8,
  UNIT_MENU_PASTE_ORDERS = 9,
  UNIT_MENU_GET_ORDERS = 10,
  UNIT_MENU_ADD_ORDERS = 11,
  UNIT_MENU_COPY_SOP = 12,
  UNIT_MENU_PASTE_SOP = 13,
  UNIT_MENU_SET_PIN = 15,
  UNIT_MENU_COPY_PIN = 16,
  UNIT_MENU_PASTE_PIN = 17,
  UNIT_MENU_ENTRIES = 17,
};

// The greyed entries of the menu (bit n for entry n) for the unit under the cursor (or null)
// and the selection; fromDeployment for the deployment window.
std::uint32_t UnitMenuGreyed(const UnitRecord* unit, bool anySelected, bool fromDeployment);
// The pop-up menu of the unit under the mouse in the window (Ctrl-click or right click).
void UnitActionMenu(PortRecord* window);
// The first selected unit of the force that is not a marker, or null.
UnitRecord* FirstSelectedUnit(int force);
// The PIN dialog for each selected unit of the ordering force.
void SetPinOfSelectedUnits();
