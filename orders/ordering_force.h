// The force whose orders this seat gives.
#pragma once
#include <cstdint>

// 1..8, or 99 (NO_FORCE) for none.
extern std::int16_t g_orderingForce;
