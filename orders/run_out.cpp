#include "orders/run_out.h"

std::int16_t g_runOutActive = 0;

// Not yet built
void StopGameRunOut(int) {}
