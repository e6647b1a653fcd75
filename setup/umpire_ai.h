// The umpire's use of the computer opponent.
#pragma once

#include <cstdint>

// Set while the umpire lets the computer play a force; its task groups are then kept.
extern int16_t g_umpireUsingAI;
