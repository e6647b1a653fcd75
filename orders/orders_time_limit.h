// The orders time limit and its countdown box in the status bar.
#pragma once
#include <cstdint>

// The orders deadline in ticks; 0 when orders have no time limit.
extern std::uint32_t g_ordersTimeLimit;
// The orders-phase deadline in ticks, and whether it has passed (the countdown turns red).
extern std::uint32_t g_ordersDeadline;
extern std::int16_t g_ordersTimeExpired;
// Invalidates the countdown box when its seconds changed; with the flag redraws it at once.
void UpdateOrdersTimeLimitBox(int redrawNow);
