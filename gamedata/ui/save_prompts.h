// The questions asked before a game is left: quit or new game, and save before quitting.
#pragma once

// AskSaveBeforeQuit's answers (SAVE_BEFORE_QUIT_...), which the shell's File menu reads too.
#include "shell/window_table.h"

// g_quitRequested holds this when the program must end: the save question then has no Cancel.
constexpr int QUIT_FORCED = 999;

// "Do you really want to quit? " (quit 1) or "...start a new game? ", with the unsaved-game note
// when it applies; 1 for Yes.
int ConfirmQuitOrNewGame(int quit);
// 1 Save, 2 Don't Save, 3 Cancel; 2 at once when nothing is unsaved or this is a joined
// computer of a team game.
int AskSaveBeforeQuit();
