// The Network menu and the Communications window, registered with the shell's window table at
// start-up.
#pragma once

void RegisterNetworkWindows();
