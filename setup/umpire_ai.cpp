#include "setup/umpire_ai.h"

// Not yet built: the umpire tools switch this on and off.
int16_t g_umpireUsingAI = 0;
