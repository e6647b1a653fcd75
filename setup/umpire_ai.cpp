#include "setup/umpire_ai.h"

// Switched by the start screen's hidden area (Shift and Alt held).
int16_t g_umpireUsingAI = 0;
