#include "opponent/opfor_orders.h"

// Not yet built
void RunOpforOrders() {}
