// The Options menu and the Help menu.
#pragma once

// The Options menu (item 1-based).
void HandleOptionsMenu(int item);
// The Help menu: 1 and 2 the user guides, 3 the About box.
void OpenHelpItem(int item);
// File > About the Scenario: the mission notes window.
void ShowAboutScenarioWindow();
