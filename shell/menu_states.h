// Menu states: which menu items are available in each phase of the game, the menu bar's
// loading and the item texts kept current.
#pragma once
#include <cstdint>

// Loads the menu bar in the chosen language, keeps its handles and restores its check marks.
void LoadMainMenu();
// Checks every menu item that shows a setting as the settings stand: the one place that sets
// them all (at start-up and after every load).
void CheckMenuMarks();
// Checks the Plotting menu's items for what the map plots (a replay or a switch of force may
// change it); never in a combat phase, which takes the plots off the map and their marks off.
void CheckPlottingMarks();
// Greys the titles of the menu bar and redraws it. A window or command that takes input holds
// the bar greyed with MenusHeldGreyed below, which also puts it back.
void DisableMenuBar();
// Sets every menu item for the current state of the game (after a change of state). While
// anything holds the bar greyed, the bar stays greyed.
void UpdateMenusForState();

struct PortRecord;

// Held by every window that takes all input while it is open (inside every MenusHeldGreyed
// below, by every alert, whether or not it greys the bar, and by the file error box): the Game
// Replay window, which floats over every other window, is hidden for as long as it lives, so
// that it covers no part of the window and takes none of its clicks; at its end the replay
// window is shown again when it found it shown. So holds nest.
class ReplayWindowHidden {
 public:
  ReplayWindowHidden();
  ~ReplayWindowHidden();
  ReplayWindowHidden(const ReplayWindowHidden&) = delete;
  ReplayWindowHidden& operator=(const ReplayWindowHidden&) = delete;

 private:
  PortRecord* hidden_ = nullptr;
};

// Held by every window that takes input (a dialog, an alert, a report, a data base window, a
// help text, a file dialog) and by every command that greys the bar while the player points at
// the map: for as long as it lives the whole bar stays greyed, whatever else sets the menus for
// the state meanwhile, and the main window's close request stays refused (one made during a
// click wait is kept, see ClickWaitHold). Made, it notes how it found the bar and greys it; at
// its end it puts the bar back as it found it: greyed when it found it greyed (a window or
// command around it still holds it), otherwise set for the state the game is in then; the last
// hold to end makes a kept close request again. So holds nest. It hides the replay window as
// well (ReplayWindowHidden).
class MenusHeldGreyed {
 public:
  MenusHeldGreyed();
  ~MenusHeldGreyed();
  MenusHeldGreyed(const MenusHeldGreyed&) = delete;
  MenusHeldGreyed& operator=(const MenusHeldGreyed&) = delete;

 private:
  ReplayWindowHidden replayHidden_;
  bool foundGreyed_;
};

// Held by every loop that waits for the player's click or key, for its whole run: the picks of a
// unit or a point on the map, the map tools (the lines of sight, the rubber band, the hand, the
// stack and marker pickers), and the waits that any click or key ends (a unit's line in the
// combat phase, the route demo, a received sound). The bar is greyed as by MenusHeldGreyed, so
// that no menu item can be chosen meanwhile and taken for the click that ends the loop, whatever
// command runs it. A close request of the main window made meanwhile is kept (KeepCloseRequest)
// and made again once nothing holds the bar any more, so that the player is asked then, however
// many alerts or windows come between the loops of one command. Holds nest.
class ClickWaitHold {
 public:
  ClickWaitHold();
  ~ClickWaitHold();
  ClickWaitHold(const ClickWaitHold&) = delete;
  ClickWaitHold& operator=(const ClickWaitHold&) = delete;

 private:
  MenusHeldGreyed holdMenus_;
};
// The main window's close request while Quit cannot be chosen (wParam: the request's first
// parameter). Kept for later (true) while a ClickWaitHold lives, and when it is a kept request
// made again that a window or alert still holding the bar takes first: it is made again once the
// last hold ends. Otherwise refused (false), as while any window is open.
bool KeepCloseRequest(std::uintptr_t wParam);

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
