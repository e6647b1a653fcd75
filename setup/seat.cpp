#include "setup/seat.h"

// Not yet built: the start screen sets the seat's role.
std::int16_t g_umpireSeat = 0;
