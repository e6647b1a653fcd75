// The force whose orders this seat gives, and the switch from one force to another.
#pragma once
#include <cstdint>

// 1..8, or 99 (NO_FORCE) for none.
extern std::int16_t g_orderingForce;
// The force the orders loop makes the ordering force on its next pass.
extern std::int16_t g_requestedOrderingForce;

// Makes the new force (1..8, or 99 for none) the ordering force, asking its password first when
// askPassword is set; 0 when the new force already orders or its password was refused (the map
// then shows no force's units).
int SelectOrderingForce(int oldForce, int newForce, int askPassword);
// Switches to g_requestedOrderingForce with its password; a refusal leaves no force ordering.
void ApplyForceSwitchRequest();
// Message line 1 for the ordering force: its colour and "You may now issue or change orders."
// (in play by mail, once this side's orders went, the wait text); both lines cleared without one
// and once the game has ended.
// Line 2 then tells, once, which of the force's units the last combat phase stopped and why.
void ShowOrderingForceLine();
