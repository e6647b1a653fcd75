#include "orders/orders_time_limit.h"

std::uint32_t g_ordersTimeLimit = 0;
std::uint32_t g_ordersDeadline = 0;
std::int16_t g_ordersTimeExpired = 0;

// Not yet built: the countdown box.
void UpdateOrdersTimeLimitBox(int) {}
