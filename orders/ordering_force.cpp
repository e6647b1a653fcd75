#include "orders/ordering_force.h"

std::int16_t g_orderingForce = 99;
