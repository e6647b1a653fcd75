// The orders time limit and its countdown box in the status bar.
#pragma once
#include <cstdint>

// The orders deadline in ticks; 0 when orders have no time limit.
extern std::uint32_t g_ordersTimeLimit;
// Invalidates the countdown box when its seconds changed; with the flag redraws it at once.
void UpdateOrdersTimeLimitBox(int redrawNow);
