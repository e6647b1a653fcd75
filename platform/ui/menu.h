// Menus: a menu bar of drop-down menus (shown in a window's frame) and pop-up menus, with
// items, separators, submenus, check marks, enabled / greyed / disabled states and a shortcut
// text after a tab ("Quit\tCtrl+Q"). '&' before a letter marks its mnemonic ("&File").
//
// Clicking the bar (or Alt+letter, or F10) sends the window kMsgSysCommand
// (kSysCommandMouseMenu / kSysCommandKeyMenu) first; its default handling tracks the drop-down.
// Choosing an enabled item posts kMsgCommand with the item's id (notification 0); greyed and
// disabled items post nothing. A greyed title opens no drop-down.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/ui/message.h"

namespace pf {

struct MenuHandle_;
using Menu = MenuHandle_*;

enum MenuFlags : unsigned {
  kMenuEnabled = 0,
  kMenuChecked = 1,
  kMenuGrayed = 2,    // shown grey, cannot be chosen
  kMenuDisabled = 4,  // cannot be chosen (shown as usual)
  kMenuSeparator = 8,
  kMenuPopup = 16,  // opens a submenu (state only)
  kMenuHighlighted = 32,
};

// A menu description: a bar (or pop-up) is a list of items; an item with items is a submenu.
struct MenuItemSpec {
  std::string text;
  int id = 0;
  unsigned flags = 0;  // kMenuChecked, kMenuGrayed, kMenuDisabled, kMenuSeparator
  std::vector<MenuItemSpec> items = {};
};

// Makes a menu (and its submenus) from a description.
Menu CreateMenu(const std::vector<MenuItemSpec>& items);
// Destroys a menu and its submenus (a window's menu is destroyed with the window).
void DestroyMenu(Menu menu);
bool IsMenu(Menu menu);

int GetMenuItemCount(Menu menu);  // -1 for a missing menu
// The command id at a position; -1 for a submenu or a missing item; 0 for a separator.
int GetMenuItemId(Menu menu, int position);
Menu GetSubMenu(Menu menu, int position);  // null when the item opens none

// Items are addressed by 0-based position or by command id (searched in submenus too).
enum class MenuBy { kPosition, kCommand };

// The item's MenuFlags, or -1 when there is no such item.
int GetMenuState(Menu menu, int item, MenuBy by);
// Sets kMenuEnabled, kMenuGrayed or kMenuDisabled; returns the previous state bits or -1.
int EnableMenuItem(Menu menu, int item, MenuBy by, unsigned state);
// Returns the previous check state (kMenuChecked or 0) or -1.
int CheckMenuItem(Menu menu, int item, MenuBy by, bool check);
// Replaces the text, keeping id, check mark and state.
bool SetMenuItemText(Menu menu, int item, MenuBy by, std::string_view text);
std::string GetMenuItemText(Menu menu, int item, MenuBy by);
// Shows a title of a window's menu bar highlighted (or not).
bool HiliteMenuItem(Window window, Menu menu, int item, MenuBy by, bool highlight);

// A window's menu bar. Setting one needs a top-level window made with hasMenu (the frame keeps
// its size, the client area gives the room). The old menu is not destroyed.
bool SetMenu(Window window, Menu menu);
Menu GetMenu(Window window);
// Shows changes of the bar (titles greyed, texts changed).
void DrawMenuBar(Window window);

// What lies under a screen point: a title of the window's bar (title true), or an item of a
// drop-down or pop-up menu open now; menu null when neither.
struct MenuHit {
  Menu menu = nullptr;
  int position = -1;
  bool title = false;
};
MenuHit MenuHitTest(Window window, Point screen);

// Shows a pop-up menu with its top-left at the screen point (moved to stay on the desktop) and
// tracks it; returns the chosen item's id, or 0 when nothing was chosen.
int TrackPopupMenu(Menu menu, Point screen, Window owner);

}  // namespace pf
