// Force passwords asked of the player.
#pragma once

#include "gamedata/preferences.h"  // g_enteredPasswords

// 1 when the force has no password, when its entry already matches, or when the player typed
// it; 0 otherwise. Players in turn on one computer are asked every time; a replay asks each
// force once, when the replay begins, whatever was typed before it.
int AskForcePassword(int force, int redraw);
// A new replay begins: each protected force is asked again, once.
void ForgetReplayPasswords();
// 1 when AskForcePassword accepted forces 1..8 in turn; stops at the first refusal with 0.
int CheckAllForcePasswords(int redraw);
