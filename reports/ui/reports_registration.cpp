/*
 * Enters the Reports menu handler and the calls for the order-of-battle and unit data base windows
 * in the shell's tables.
 */
#include "reports/ui/reports_registration.h"

#include "reports/ui/oob_windows.h"
#include "reports/ui/reports_menu.h"
#include "reports/ui/unit_database_window.h"
#include "shell/window_table.h"
#include "toolbox/ui/menus.h"

void RegisterReportsWindows() {
  RegisterMenu(MENU_REPORTS, HandleReportsMenu);

  SubsystemCalls& calls = Subsystems();
  // A lambda, so that the variable is read at each call and not once at registration.
  calls.oobWindowsOpen = [] { return g_oobWindowsOpen != 0; };
  calls.redrawOobWindow = RedrawOobWindow;
  calls.closeOobWindows = CloseOobWindows;
  calls.oobEntryAt = OobEntryAt;
  calls.runUnitDataBaseWindow = RunUnitDataBaseWindow;
}
