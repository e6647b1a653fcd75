#include "orders/ordering_force.h"

std::int16_t g_orderingForce = 99;

// Not yet built
int SelectOrderingForce(int, int newForce, int) {
  g_orderingForce = static_cast<std::int16_t>(newForce);
  return 1;
}
