#include "reports/ui/reports_menu.h"

#include "reports/ui/oob_windows.h"

// Not yet built
void HandleReportsMenu(int) {}

// Not yet built
void CloseOobWindows() {
  g_oobWindowsOpen = 0;
}
