// Menu states: which menu items are available in each phase of the game, the menu bar's
// loading and the item texts kept current.
#pragma once

// Loads the menu bar in the chosen language, keeps its handles and restores its check marks.
void LoadMainMenu();
// Checks every menu item that shows a setting as the settings stand: the one place that sets
// them all (at start-up and after every load).
void CheckMenuMarks();
// Checks the Plotting menu's items for what the map plots (a replay or a switch of force may
// change it); never in a combat phase, which takes the plots off the map and their marks off.
void CheckPlottingMarks();
// Greys the titles of the menu bar and redraws it; modal windows call it before they run.
void DisableMenuBar();
// Sets every menu item for the current state of the game; modal windows call it after they close.
// While a window that holds the menus greyed is open, the bar stays greyed.
void UpdateMenusForState();

// Held by every modal window that greys the whole menu bar for as long as it is open (a dialog,
// a report, a data base window, a help text): a window opened from it and closed again (a file
// dialog, an alert, another dialog) or a change of state made in it then leaves the bar greyed
// instead of setting it for the game, and the main window's close request stays refused.
// Made, it greys the bar; at its end the menus are set for the state the game is in.
class MenusHeldGreyed {
 public:
  MenusHeldGreyed();
  ~MenusHeldGreyed();
  MenusHeldGreyed(const MenusHeldGreyed&) = delete;
  MenusHeldGreyed& operator=(const MenusHeldGreyed&) = delete;
};

// True when every title of the bar is greyed: a window that holds the menus is open (every
// state of the game itself leaves File on).
bool MenuBarGreyed();
// What a window that may open inside another one (an alert, a message, a list to choose from,
// a file dialog) does with the menus as it closes, told whether the whole bar was greyed as it
// opened: then the window it opened inside still holds the bar, which stays greyed until that
// one closes; otherwise the menus are set for the state the game is in.
void UpdateMenusAfterInnerWindow(bool barWasGreyed);

// The sets UpdateMenusForState chooses from; each ends by redrawing the bar.
void SetMenusPausedClient();
void SetMenusOrdersWindow();
void SetMenusDeploymentWindow();
void SetMenusRunOut();
void SetMenusReplay();
void SetMenusCombatPhase();
void SetMenusOrdersPhase();

// Every item of every menu (titles included; Help's About item stays as it is).
void EnableAllMenuItems();
void DisableAllMenuItems();
// The nine titles on (File, Combat unless play by mail waits for orders, Orders, Map, Network
// only in network games, Reports, Options, Help) or all off; the bar is redrawn.
void SetMenuBarEnabled(int on);
void DisableOrderGivingItems();
// Options item 5 reads "Change Combat Speed [" + g_combatDelay + "]".
void SetCombatSpeedMenuText();
// Checks the Orders item of the ordering force only.
void CheckOrderingForceItem();
