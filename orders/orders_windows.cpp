/*
 * Defines the two shared window pointers, both null at the start.
 */
#include "orders/orders_windows.h"

PortRecord* g_ordersWindow = nullptr;
PortRecord* g_supportWindow = nullptr;
