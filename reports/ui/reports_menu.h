// The Reports menu and the windows other parts open from it.
#pragma once
// RunUnitDataBaseWindow, which the order-of-battle windows open on a unit type.
#include "reports/ui/unit_database_window.h"

// The Reports menu (item 1-based).
void HandleReportsMenu(int item);
// CloseOobWindows, which the shell calls for a key or a close box while they are open.
#include "reports/ui/oob_windows.h"
