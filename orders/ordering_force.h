// The force whose orders this seat gives.
#pragma once
#include <cstdint>

// 1..8, or 99 (NO_FORCE) for none.
extern std::int16_t g_orderingForce;

// Makes the new force (1..8, or 99 for none) the ordering force, asking its password first when
// askPassword is set; 0 when the password was refused.
int SelectOrderingForce(int oldForce, int newForce, int askPassword);
