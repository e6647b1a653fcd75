// Dispatch of the events the phase loops hand over: mouse-downs, keys, updates and menu
// commands, the function keys, and the File and Combat menus.
#pragma once
#include <cstdint>

struct PortRecord;

// For the event in g_event.
void DispatchMouseDown();
void DispatchKeyDown();
void DispatchUpdate();
// Calls the handler of the menu result ((menu << 16) + 1-based item); others are ignored.
void DispatchMenuCommand(std::int32_t menuResult);
// F1..F12 by their key message.
void HandleFunctionKey(std::intptr_t keyMessage);
void HandleFileMenu(int item);
// Ends the program as File > Quit does once the player has chosen to quit: in a game under way
// the save question comes first, and its Cancel (or a save that fails) keeps the program going.
// 1 when the program is ending.
int QuitWithSaveQuestion();
void HandleCombatMenu(int item);
// 1 when the click lay in the 16 x 16 box at the main window's bottom-right corner.
int HandleGrowBoxClick();
// Drags the window by its title.
void HandleWindowDrag(PortRecord* window);
// A click in the force's order-of-battle window.
void ForceRosterClick(int force);
// The unit type of the tally a click at (x, y) of an order-of-battle window points at; 0 for
// none.
int RosterTypeAt(int force, int x, int y);
