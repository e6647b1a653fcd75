#include "orders/ui/replay_window.h"

PortRecord* g_replayWindow = nullptr;  // Not yet built: the window comes with the orders phase.
