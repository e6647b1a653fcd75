/*
 * Defines the shared orders window state, starting with no window open.
 */
#include "orders/ui/orders_windows.h"

PortRecord* g_ordersWindow = nullptr;
PortRecord* g_supportWindow = nullptr;
UnitRecord* g_ordersWindowUnit = nullptr;
ShortRect g_ordersHighlightRect;
UnitRecord* g_artilleryWindowUnit = nullptr;
