#include "orders/ui/unit_action_menu.h"

UnitRecord* g_pendingOrdersUnit = nullptr;

// Not yet built
void UnitActionMenu(PortRecord*) {}
