#include "network/ui/comms_window.h"

PortRecord* g_commsWindow = nullptr;  // Not yet built: the window comes with network play.
