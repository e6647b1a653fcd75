// Force passwords asked of the player.
#pragma once

#include "gamedata/preferences.h"  // g_enteredPasswords

// 1 when the force has no password, when its entry already matches, or when the player typed
// it; 0 otherwise.
int AskForcePassword(int force, int redraw);
// 1 when AskForcePassword accepted forces 1..8 in turn; stops at the first refusal with 0.
int CheckAllForcePasswords(int redraw);
