// The orders time limit and its countdown box in the status bar.
#pragma once
#include <cstdint>

constexpr std::uint32_t MAX_ORDERS_TIME_LIMIT_S = 600;

// The time allowed for giving orders in seconds (0: no limit, at most MAX_ORDERS_TIME_LIMIT_S).
extern std::uint32_t g_ordersTimeLimit;
// The orders-phase deadline in ticks (1/60 s), and whether it has passed (the countdown turns
// red).
extern std::uint32_t g_ordersDeadline;
extern std::int16_t g_ordersTimeExpired;
// Teams games: at the deadline the combat phase begins without asking.
extern std::int16_t g_timeLimitBeginsCombat;

// The deadline restarts a whole limit from now.
void RestartOrdersDeadline();
// The orders loop's test of the limit on each pass: 1 when the time has just run out (then
// g_ordersTimeExpired is set and the countdown box redrawn in its run-out colours). While other computers of a network game are still in combat or
// a situation update waits, the time does not run: the deadline moves on instead.
int OrdersDeadlinePassed();
// Ticks until the countdown shows its next second, or the limit runs out after its last one:
// when a loop must look at the limit again. 0 while no countdown runs (no limit, turn 0, no
// orders phase) or its time stands (other computers still in combat, a situation update due).
std::uint32_t TicksToNextCountdownChange();
// The same for a loop inside the orders phase, which leaves a limit run out to the phase's own
// loop: the countdown's next second, and once the limit has run out nothing more (0).
std::uint32_t TicksToCountdownsNextSecond();
// Invalidates the countdown box when its seconds or its run-out colour changed; with the flag
// redraws it at once.
// Nothing outside the orders phase, at turn 0, or while other computers are still in combat.
void UpdateOrdersTimeLimitBox(int redrawNow);
