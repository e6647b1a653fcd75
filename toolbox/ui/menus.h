// Menus: the menu bar's handles, menu commands and keyboard shortcuts as (menu, item) results,
// the item operations, and the reader of the program's menu resources.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/pe_module.h"

using MenuHandle = pf::Menu;

// Menu numbers: English 201..208, French 301..308; Plotting Options 250 / 251.
constexpr int MENU_FILE = 201;
constexpr int MENU_COMBAT = 202;
constexpr int MENU_ORDERS = 203;
constexpr int MENU_MAP = 204;
constexpr int MENU_REPORTS = 205;
constexpr int MENU_NETWORK = 206;
constexpr int MENU_OPTIONS = 207;
constexpr int MENU_HELP = 208;
constexpr int MENU_PLOTTING = 250;
constexpr int MENU_PLOTTING_FRENCH = 251;
constexpr int MENU_FRENCH_OFFSET = 100;

// The menu bar resources, named as the resource script names them.
inline constexpr const char* MENU_RESOURCE_ENGLISH = "E_WKorvanMainMenu";
inline constexpr const char* MENU_RESOURCE_FRENCH = "F_WKorvanMainMenu";
// Position of the Plotting Options submenu in the Map menu (0-based).
constexpr int PLOTTING_MENU_POSITION = 20;

extern MenuHandle g_fileMenu;
extern MenuHandle g_combatMenu;
extern MenuHandle g_ordersMenu;
extern MenuHandle g_mapMenu;
extern MenuHandle g_plottingMenu;
extern MenuHandle g_reportsMenu;
extern MenuHandle g_networkMenu;
extern MenuHandle g_optionsMenu;
extern MenuHandle g_helpMenu;

// (menu number << 16) + item of the menu command in g_event, in the language of g_language.
std::int32_t DecodeMenuCommand();
// The menu result of a keyboard shortcut (English menu numbers), or 0 for none or a greyed or
// disabled item. Reads the live key state.
std::int32_t MenuKeyEquivalent(int character);

// Item operations; item is the 1-based position. Item 0 of EnableMenuItemAt and
// DisableMenuItemAt acts on the menu's title in the main window's bar.
void CheckMenuItemFlag(MenuHandle menu, int item, int flag);
void CheckMenuItemCode(MenuHandle menu, int item, std::int16_t code);
void EnableMenuItemAt(MenuHandle menu, int item);
void DisableMenuItemAt(MenuHandle menu, int item);
void RedrawMenuBar();
void SetMenuItemText(MenuHandle menu, int item, const char* text);

// Reads a menu resource (the classic layout: a header, then items with flags, ids and texts,
// popups holding their own lists). False with a message for anything malformed.
bool ParseMenuResource(const std::uint8_t* data, std::size_t size,
                       std::vector<pf::MenuItemSpec>* out, std::string* error);
// The menu bar of the module's menu resource, or null (error says why).
MenuHandle LoadMenuResource(const pf::PeModule* module, const char* name, std::string* error);
// The program's menu bar for the language (1 English, 2 French), or null.
MenuHandle LoadMenuBar(int language, std::string* error);
// Keeps the handles of the bar's menus in g_fileMenu .. g_helpMenu (and the Plotting Options
// submenu of Map); a null bar clears them.
void KeepMenuHandles(MenuHandle bar);
