// The Reports menu and the forces' order-of-battle windows, registered with the shell's window
// table at start-up.
#pragma once

void RegisterReportsWindows();
