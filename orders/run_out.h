// The game run-out: minutes played on after the orders phase without new orders.
#pragma once
#include <cstdint>

// Non-zero while a run-out plays (a main-loop flag, defined with the game globals).
extern std::int16_t g_runOutActive;

// Ends the run-out.
void StopGameRunOut(int mode);
