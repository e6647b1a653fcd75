// This seat's role in the game, set by the start screen.
#pragma once
#include <cstdint>

// Non-zero when this seat acts as the umpire.
extern std::int16_t g_umpireSeat;
