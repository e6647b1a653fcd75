// The Reports menu and the windows other parts open from it.
#pragma once
// RunUnitDataBaseWindow, which the order-of-battle windows open on a unit type.
#include "reports/ui/unit_database_window.h"

// The Reports menu (item 1-based).
void HandleReportsMenu(int item);
// Closes every force's order-of-battle window and clears g_oobWindowsOpen.
void CloseOobWindows();
