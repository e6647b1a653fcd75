#include "reports/ui/oob_windows.h"

int g_oobWindowsOpen = 0;

// Not yet built: the Order of Battle windows.
void RedrawOobWindow(PortRecord*, int) {}
