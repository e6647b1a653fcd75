/*
 * Loads the menu bar from the program's resources and turns menu commands and shortcut keys into
 * one packed menu-and-item number. LoadMenuBar finds the resource, ParseMenuResource reads it into
 * item specs, and a menu is created from them. KeepMenuHandles must then store the handles,
 * because shortcuts and the greying of whole menus look them up through kBarMenus. Items count
 * from 1 in this interface but from 0 in the platform calls, hence the item - 1 throughout.
 */
#include "toolbox/ui/menus.h"

#include "gamedata/preferences.h"
#include "platform/cp1252.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/resources.h"

MenuHandle g_fileMenu = nullptr;
MenuHandle g_combatMenu = nullptr;
MenuHandle g_ordersMenu = nullptr;
MenuHandle g_mapMenu = nullptr;
// Not on the bar: KeepMenuHandles takes it from inside g_mapMenu.
MenuHandle g_plottingMenu = nullptr;
MenuHandle g_reportsMenu = nullptr;
MenuHandle g_networkMenu = nullptr;
MenuHandle g_optionsMenu = nullptr;
MenuHandle g_helpMenu = nullptr;

namespace {

// The menu goes in the high 16 bits and the item in the low 16: menu 201, item 4 gives 201 * 65536
// + 4 = 13172740.
std::int32_t MenuResult(int menu, int item) {
  return std::int32_t((std::uint32_t(menu) << 16) + std::uint32_t(item));
}

// The bar's menus in bar order (File is position 0).
MenuHandle* const kBarMenus[] = {&g_fileMenu,    &g_combatMenu,  &g_ordersMenu,  &g_mapMenu,
                                 &g_reportsMenu, &g_networkMenu, &g_optionsMenu, &g_helpMenu};

// Null is refused first, since it would otherwise match the first handle that has not been set.
int BarPosition(MenuHandle menu) {
  if (!menu) return -1;
  for (int i = 0; i < 8; ++i) {
    if (*kBarMenus[i] == menu) return i;
  }
  return -1;
}

MenuHandle MainMenuBar() {
  if (!g_mainWindow || !g_mainWindow->window) return nullptr;
  return pf::GetMenu(g_mainWindow->window);
}

// The menu is a MENU_ number and the item counts from 1, as in MenuResult.
struct Shortcut {
  char character;
  int menu;
  int item;
};

// Ctrl + character, neither Shift nor Alt held.
constexpr Shortcut kPlainShortcuts[] = {
    {'n', MENU_FILE, 2},     {'s', MENU_FILE, 4},     {'q', MENU_FILE, 14},
    {'b', MENU_COMBAT, 1},   {'1', MENU_ORDERS, 1},   {'2', MENU_ORDERS, 2},
    {'3', MENU_ORDERS, 3},   {'4', MENU_ORDERS, 4},   {'5', MENU_ORDERS, 5},
    {'6', MENU_ORDERS, 6},   {'7', MENU_ORDERS, 7},   {'8', MENU_ORDERS, 8},
    {'a', MENU_ORDERS, 10},  {'z', MENU_ORDERS, 11},  {'d', MENU_ORDERS, 17},
    {'c', MENU_ORDERS, 19},  {'v', MENU_ORDERS, 20},  {'e', MENU_ORDERS, 24},
    {'f', MENU_ORDERS, 25},  {'h', MENU_MAP, 9},      {'r', MENU_MAP, 11},
    {'t', MENU_MAP, 12},     {'l', MENU_MAP, 13},     {'m', MENU_MAP, 19},
    {'p', MENU_NETWORK, 6},  {'+', MENU_OPTIONS, 10}, {'=', MENU_OPTIONS, 10},
    {'x', MENU_OPTIONS, 19},
};
// With Shift held.
constexpr Shortcut kShiftShortcuts[] = {
    {'+', MENU_OPTIONS, 10}, {'u', MENU_ORDERS, 13}, {'l', MENU_ORDERS, 14},
    {'s', MENU_ORDERS, 15},  {'j', MENU_ORDERS, 16},
};
// With Alt held.
constexpr Shortcut kAltShortcuts[] = {{'L', MENU_MAP, 14}};

// Compares the character exactly, so 'L' and 'l' are different keys. Null when the table has no
// entry.
template <std::size_t N>
const Shortcut* Find(const Shortcut (&table)[N], int character) {
  for (const Shortcut& s : table) {
    if (s.character == character) return &s;
  }
  return nullptr;
}

// Menu resource layout: flags, then an id unless the item opens a popup, then the text.
constexpr unsigned kResGrayed = 0x1;
constexpr unsigned kResDisabled = 0x2;
constexpr unsigned kResChecked = 0x8;
constexpr unsigned kResPopup = 0x10;
// Set on the last item of each level; without it the reader would not know where a popup's items
// stop.
constexpr unsigned kResEnd = 0x80;
constexpr unsigned kResSeparator = 0x800;
constexpr int kMaxMenuDepth = 4;
// Counted over all levels together, so it limits the whole resource and not each popup.
constexpr std::size_t kMaxMenuItems = 4096;

// Reads the resource front to back in one pass. All levels share pos, which never goes past size.
struct MenuReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  std::size_t items = 0;
  std::string error;

  // Keeps the first error, the one nearest the cause: text that runs off the end reports
  // "truncated", not the later "unterminated text". It returns false so that callers can return it
  // directly.
  bool Fail(const char* why) {
    if (error.empty())
      error = std::string("menu resource: ") + why + " at byte " + std::to_string(pos);
    return false;
  }
  bool Word(unsigned* out) {
    // The subtraction cannot wrap because pos never exceeds size. The low byte comes first, so 2C
    // 01 reads as 0x012C, or 300.
    if (size - pos < 2) return Fail("truncated");
    *out = unsigned(data[pos]) | unsigned(data[pos + 1]) << 8;
    pos += 2;
    return true;
  }
  // A terminated UTF-16 text, converted to Windows-1252.
  bool Text(std::string* out) {
    for (;;) {
      unsigned c = 0;
      if (!Word(&c)) return Fail("unterminated text");
      if (c == 0) return true;
      if (out->size() >= 255) return Fail("text too long");
      unsigned char b = '?';
      if (c >= 0xD800 && c < 0xE000) c = '?';
      pf::UnicodeToCp1252(char32_t(c), &b);
      out->push_back(char(b));
    }
  }
  // A popup's items follow right after its text, so the recursive call leaves pos at the next item
  // of this level. False at any depth stops the whole read.
  bool List(std::vector<pf::MenuItemSpec>* out, int depth) {
    if (depth > kMaxMenuDepth) return Fail("menus nested too deeply");
    for (;;) {
      unsigned flags = 0;
      if (!Word(&flags)) return false;
      if (++items > kMaxMenuItems) return Fail("too many items");
      pf::MenuItemSpec item;
      if (flags & kResGrayed) item.flags |= pf::kMenuGrayed;
      if (flags & kResDisabled) item.flags |= pf::kMenuDisabled;
      if (flags & kResChecked) item.flags |= pf::kMenuChecked;
      if (flags & kResPopup) {
        if (!Text(&item.text) || !List(&item.items, depth + 1)) return false;
        if (item.items.empty()) return Fail("empty popup");
      } else {
        unsigned id = 0;
        if (!Word(&id) || !Text(&item.text)) return false;
        item.id = int(id);
        // An item without id and text is a separator.
        if ((flags & kResSeparator) || (id == 0 && item.text.empty())) {
          // Reset completely, so a separator keeps no grayed or checked flag from the resource.
          item = {};
          item.flags = pf::kMenuSeparator;
        }
      }
      out->push_back(std::move(item));
      if (flags & kResEnd) return true;
    }
  }
};

}  // namespace

// A command id is menu * 100 + item. With g_language 1, id 204 gives menu 202, item 4; otherwise
// menu 502. Ids 251 to 259 are the plotting popup's items 1 to 9 and must be caught first, or 253
// would come out as item 53 of menu 202.
std::int32_t DecodeMenuCommand() {
  int id = pf::LowWord(g_event.windowMessage.wParam);
  bool french = g_language != 1;
  if (id >= 251 && id <= 259) {
    return MenuResult(french ? MENU_PLOTTING_FRENCH : MENU_PLOTTING, id - 250);
  }
  return MenuResult(id / 100 + (french ? 300 : 200), id % 100);
}

// Returns 0 when no shortcut fits or its item is missing or disabled. Shift is tested before Alt,
// so with both held only the Shift table is searched.
std::int32_t MenuKeyEquivalent(int character) {
  bool ctrl = pf::ControlIsDown();
  bool shift = pf::ShiftIsDown();
  const Shortcut* s = nullptr;
  if (character == 'd' && ctrl && shift) {
    // Same command as plain 'd'; only the Shift flag set below tells the two apart.
    static constexpr Shortcut kDuplicate{'d', MENU_ORDERS, 17};
    s = &kDuplicate;
    // The handler reads Shift from the event.
    g_event.modifiers |= MODIFIER_SHIFT;
  } else if (shift) {
    s = Find(kShiftShortcuts, character);
  } else if (pf::AltIsDown()) {
    s = Find(kAltShortcuts, character);
  } else {
    s = Find(kPlainShortcuts, character);
  }
  if (!s) return 0;
  // Works only while the MENU_ numbers run in the same order as kBarMenus.
  MenuHandle menu = *kBarMenus[s->menu - MENU_FILE];
  // Checked here so that a key cannot start a command whose item is grayed; a negative state means
  // there is no such item.
  int state = pf::GetMenuState(menu, s->item - 1, pf::MenuBy::kPosition);
  if (state < 0 || (state & (pf::kMenuGrayed | pf::kMenuDisabled))) return 0;
  if (MenuHandle bar = MainMenuBar()) {
    // Builds the command id that DecodeMenuCommand takes apart: menu 202, item 4 gives 204.
    pf::HiliteMenuItem(g_mainWindow->window, bar, (s->menu - 200) * 100 + s->item,
                       pf::MenuBy::kCommand, false);
  }
  return MenuResult(s->menu, s->item);
}

void CheckMenuItemFlag(MenuHandle menu, int item, int flag) {
  pf::CheckMenuItem(menu, item - 1, pf::MenuBy::kPosition, flag != 0);
}

void CheckMenuItemCode(MenuHandle menu, int item, std::int16_t code) {
  CheckMenuItemFlag(menu, item, code);
}

namespace {

void SetItemState(MenuHandle menu, int item, unsigned state) {
  // Item 0 stands for the whole menu, which is enabled or grayed by its place on the bar. A menu
  // that is not on the bar, or a missing bar, is passed over.
  if (item != 0) {
    pf::EnableMenuItem(menu, item - 1, pf::MenuBy::kPosition, state);
    return;
  }
  int position = BarPosition(menu);
  MenuHandle bar = MainMenuBar();
  if (position >= 0 && bar) pf::EnableMenuItem(bar, position, pf::MenuBy::kPosition, state);
}

}  // namespace

void EnableMenuItemAt(MenuHandle menu, int item) {
  SetItemState(menu, item, pf::kMenuEnabled);
}

void DisableMenuItemAt(MenuHandle menu, int item) {
  SetItemState(menu, item, pf::kMenuGrayed);
}

void RedrawMenuBar() {
  if (g_mainWindow && g_mainWindow->window) pf::DrawMenuBar(g_mainWindow->window);
}

void SetMenuItemText(MenuHandle menu, int item, const char* text) {
  // Item 0 is treated as the first item, and null text as empty.
  pf::SetMenuItemText(menu, item > 0 ? item - 1 : 0, pf::MenuBy::kPosition, text ? text : "");
}

// The list is emptied at the start and again on failure, so a caller never gets half a menu.
bool ParseMenuResource(const std::uint8_t* data, std::size_t size,
                       std::vector<pf::MenuItemSpec>* out, std::string* error) {
  out->clear();
  MenuReader reader{data, size, 0, 0, {}};
  unsigned version = 0, headerSize = 0;
  // Stops at null data before reading a byte; the reader then has no error of its own, so the
  // message is supplied below.
  bool ok = data && reader.Word(&version) && reader.Word(&headerSize);
  if (ok && (version != 0 || headerSize != 0)) ok = reader.Fail("not a classic menu");
  if (ok) ok = reader.List(out, 0);
  if (!ok) {
    if (error) *error = data ? reader.error : "menu resource: no data";
    out->clear();
  }
  return ok;
}

namespace {
constexpr int kMenuResourceType = 4;  // the resource type number of menus
}  // namespace

// Null means failure, with the reason in error if the caller passed one. A null module is reported
// like a missing resource.
MenuHandle LoadMenuResource(const pf::PeModule* module, const char* name, std::string* error) {
  pf::ResourceData data =
      module ? module->FindNamed(pf::ResourceType(kMenuResourceType), name) : pf::ResourceData{};
  if (!data) {
    if (error) *error = std::string("menu resource ") + name + " not found";
    return nullptr;
  }
  std::vector<pf::MenuItemSpec> items;
  if (!ParseMenuResource(data.data, data.size, &items, error)) return nullptr;
  return pf::CreateMenu(items);
}

MenuHandle LoadMenuBar(int language, std::string* error) {
  return LoadMenuResource(g_programModule,
                          language == 1 ? MENU_RESOURCE_ENGLISH : MENU_RESOURCE_FRENCH, error);
}

// The loop relies on the resource having its menus in kBarMenus order. A null bar clears all the
// handles.
void KeepMenuHandles(MenuHandle bar) {
  for (int i = 0; i < 8; ++i) *kBarMenus[i] = bar ? pf::GetSubMenu(bar, i) : nullptr;
  // Has to follow the loop, which sets the g_mapMenu used here.
  g_plottingMenu = g_mapMenu ? pf::GetSubMenu(g_mapMenu, PLOTTING_MENU_POSITION) : nullptr;
}
