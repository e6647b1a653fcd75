// The Reports menu and the windows other parts open from it.
#pragma once

// The Reports menu (item 1-based).
void HandleReportsMenu(int item);
// Closes every force's order-of-battle window and clears g_oobWindowsOpen.
void CloseOobWindows();
// The Unit Data Base window on a unit type; -999 when the order-of-battle windows must close.
int RunUnitDataBaseWindow(int typeId);
