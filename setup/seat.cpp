#include "setup/seat.h"

// Set by the start screen for the host of a teams game.
std::int16_t g_umpireSeat = 0;
