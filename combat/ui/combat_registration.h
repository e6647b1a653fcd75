// What the map window draws of combat, registered with the shell's window table at start-up.
#pragma once

void RegisterCombatWindows();
