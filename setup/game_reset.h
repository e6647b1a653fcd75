// The new-game reset: the whole game state back to what it is before any scenario is loaded.
#pragma once

// Frees every list, the terrain grid and its file, the scenario module and the map surface,
// and puts every game global back to its start value; keeps the tables, the preferences, the
// main window, the menus and g_gameMode. Safe to call twice. Returns 0.
int ResetGame();
// Frees every per-game list node by node and empties every head.
void FreeGameLists();
