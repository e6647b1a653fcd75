// Menu states: which menu items are available in each phase of the game.
#pragma once

// Greys the titles of the menu bar and redraws it; modal windows call it before they run.
void DisableMenuBar();
// Sets every menu item for the current state of the game; modal windows call it after they close.
void UpdateMenusForState();
