// The orders windows, the Orders menu and the orders plots on the map, registered with the
// shell's window table at start-up.
#pragma once

void RegisterOrdersWindows();
