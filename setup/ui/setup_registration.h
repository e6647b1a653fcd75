// The Options and Help menus, the About box and what the map shows of the set-up, registered with
// the shell's window table at start-up.
#pragma once

void RegisterSetupWindows();
