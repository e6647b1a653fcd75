// What the display installs in the layers below it before anything runs: the presenter and host
// the rules talk to, the toolbox's routes back into the game's windows, and each subsystem's
// windows, menus and map plots in the shell's window table.
#pragma once

// Called by WinMain first thing, and by the test programs before their tests; installing twice
// is harmless.
void InstallProgramDisplay();
