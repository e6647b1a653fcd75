/*
 * Stores menus behind handles, draws popups and the menu bar, and runs the modal loop in which the
 * user picks an item. Handles are looked up on use, so a stale or null one finds nothing.
 * TrackMenuBar and TrackPopupMenu fill in the one shared tracker and open the first popup;
 * RunTracking then reads input and changes the stack of open popups through Select, SwitchTitle
 * and CloseFrom. A scope object removes popups and capture when tracking ends. A choice from the
 * bar is posted as a command, while a pop-up returns its id.
 */
#include "platform/ui/menu.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/ui/compositor.h"
#include "platform/ui/keys.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 9;
constexpr int kPopupEdge = 3;
constexpr int kCheckArea = 22;
constexpr int kArrowArea = 20;
constexpr int kShortcutGap = 24;
constexpr const char* kMenuClass = "#menu";

// The text may hold '&' before the mnemonic letter and a tab before the shortcut. A non-null sub
// makes the item a submenu, which DestroyMenu destroys together with its parent.
struct MenuItemData {
  std::string text;
  int id = 0;
  unsigned flags = 0;
  Menu sub = nullptr;
};

struct MenuData {
  std::vector<MenuItemData> items;
};

// Adding or removing other menus does not move an entry, so a MenuData pointer holds until its own
// menu is destroyed.
std::map<std::uintptr_t, std::unique_ptr<MenuData>>& Menus() {
  static std::map<std::uintptr_t, std::unique_ptr<MenuData>> menus;
  return menus;
}
// Counts up even across ResetMenus, so the handle of a destroyed menu does not come back to life.
// Starting above zero keeps null from naming a menu.
std::uintptr_t g_nextMenu = 0x1000;

MenuData* FindMenu(Menu m) {
  auto it = Menus().find(reinterpret_cast<std::uintptr_t>(m));
  return it == Menus().end() ? nullptr : it->second.get();
}

// A position is looked up in this menu alone, an id in the submenus too. The returned pointer goes
// into the menu's item list and must not outlive the menu.
MenuItemData* Lookup(Menu m, int item, MenuBy by) {
  MenuData* d = FindMenu(m);
  if (!d) return nullptr;
  if (by == MenuBy::kPosition) {
    return item >= 0 && item < int(d->items.size()) ? &d->items[item] : nullptr;
  }
  // Items of this menu come before those of its submenus, so with a duplicate id the one at this
  // level wins. An item that opens a submenu is not found by its own id.
  for (MenuItemData& it : d->items) {
    if (!it.sub && !(it.flags & kMenuSeparator) && it.id == item) return &it;
  }
  for (MenuItemData& it : d->items) {
    if (it.sub) {
      if (MenuItemData* found = Lookup(it.sub, item, by)) return found;
    }
  }
  return nullptr;
}

// Greyed and disabled items can be highlighted but not chosen; separators can be neither.
bool Selectable(const MenuItemData& it) {
  return !(it.flags & kMenuSeparator);
}
bool Choosable(const MenuItemData& it) {
  return !(it.flags & (kMenuSeparator | kMenuGrayed | kMenuDisabled));
}

// Returns the lower-case letter after the first single '&', or 0 when there is none. "Save &&
// E&xit" gives 'x', since "&&" is skipped as a pair, and an '&' at the very end is ignored.
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
  }
  return 0;
}

// Layout of a drop-down or pop-up: item rectangles relative to its top-left.
struct PopupLayout {
  int width = 0;
  int height = 0;
  std::vector<Rect> items;
};

PopupLayout LayoutPopup(const MenuData& m) {
  PopupLayout l;
  int textW = 0, shortcutW = 0;
  for (const MenuItemData& it : m.items) {
    if (it.flags & kMenuSeparator) continue;
    // Without a tab this is npos, and the substr below then takes the whole text as the label.
    const std::size_t tab = it.text.find('\t');
    textW = std::max(textW, MnemonicTextWidth(it.text.substr(0, tab)));
    if (tab != std::string::npos)
      shortcutW = std::max(shortcutW, UiTextWidth(it.text.substr(tab + 1)));
  }
  // Labels and shortcuts form two columns, each as wide as its widest entry. A widest label of 60
  // and shortcut of 40 give 6 + 22 + 60 + 24 + 40 + 20 = 172.
  l.width =
      kPopupEdge * 2 + kCheckArea + textW + (shortcutW ? kShortcutGap + shortcutW : 0) + kArrowArea;
  l.width = std::max(l.width, 80);
  int y = kPopupEdge;
  for (const MenuItemData& it : m.items) {
    const int h = (it.flags & kMenuSeparator) ? kSeparatorHeight : kItemHeight;
    // Separators get a rectangle too, so an index here is also the item's index in the menu. An
    // item, a separator and an item lie at 3 to 23, 23 to 32 and 32 to 52.
    l.items.push_back({kPopupEdge, y, l.width - kPopupEdge, y + h});
    y += h;
  }
  l.height = y + kPopupEdge;
  return l;
}

std::vector<Rect> TitleRects(const WindowData& w) {
  std::vector<Rect> rects;
  MenuData* m = FindMenu(w.menu);
  const Rect bar = MenuBarRect(w);
  // Empty without a menu or a visible bar; otherwise there is one rectangle per item, so a title's
  // index is its position in the menu.
  if (!m || bar.Empty()) return rects;
  int x = bar.left + 2;
  for (const MenuItemData& it : m->items) {
    // The 14 pixels are 7 on either side of the text, and DrawMenuBarOf starts the text at that
    // same 7.
    const int width = MnemonicTextWidth(it.text) + 14;
    rects.push_back({x, bar.top + 1, x + width, bar.bottom - 1});
    x += width;
  }
  return rects;
}

// The open drop-downs or pop-ups while a menu is tracked.
struct OpenPopup {
  Menu menu = nullptr;
  Window window = nullptr;
  int selected = -1;
};

// State of the one menu being tracked. bar is null for a free pop-up, and title is the current
// position in the bar or -1. stack[0] is the outermost popup and each later entry the submenu of
// the one before. keyboard makes newly opened popups start with an item selected.
struct Tracker {
  bool active = false;
  Window owner = nullptr;
  Menu bar = nullptr;
  int title = -1;
  bool keyboard = false;
  std::vector<OpenPopup> stack;
};
Tracker g_track;

// Ends tracking however the loop is left (a failed headless wait throws through it).
// Mouse input goes to the owner while a menu is tracked, wherever the mouse is.
struct TrackingScope {
  TrackingScope() { SetCapture(g_track.owner); }
  ~TrackingScope() {
    // If another window has taken the capture in the meantime, it keeps it.
    if (GetCapture() == g_track.owner) ReleaseCapture();
    // The popups must go before the tracker is reset, because the stack is the record of which
    // windows to destroy.
    CloseFromLevel0();
    g_track = Tracker{};
  }
  static void CloseFromLevel0();
};

LResult MenuWindowProc(Window window, unsigned kind, WParam wParam, LParam lParam) {
  // Popups are not drawn through messages: RenderPopup writes straight into the window's surface.
  // Erasing is reported as done and painting only validates, so neither touches that picture.
  if (kind == kMsgEraseBackground) return 1;
  if (kind == kMsgPaint) {
    ValidateRect(window, nullptr);
    return 0;
  }
  return DefWindowProc(window, kind, wParam, lParam);
}

void RenderPopup(const OpenPopup& p) {
  WindowData* w = Find(p.window);
  MenuData* m = FindMenu(p.menu);
  if (!w || !m) return;
  DrawContext dc(&w->surface);
  const Rect all = w->surface.Bounds();
  FillRect(dc, all, SysColor(kColorMenu));
  DrawRaisedEdge(dc, all);
  const PopupLayout l = LayoutPopup(*m);
  const Font* f = UiFont(false);
  const int th = f ? f->Metrics().height : 14;
  for (std::size_t i = 0; i < m->items.size() && i < l.items.size(); ++i) {
    const MenuItemData& it = m->items[i];
    const Rect r = l.items[i];
    if (it.flags & kMenuSeparator) {
      // A dark line over a light one looks like a groove: for a separator at 23 to 32 they lie at
      // 26 and 27.
      const int y = (r.top + r.bottom) / 2 - 1;
      FillRect(dc, {r.left + 1, y, r.right - 1, y + 1}, SysColor(kColorButtonShadow));
      FillRect(dc, {r.left + 1, y + 1, r.right - 1, y + 2}, SysColor(kColorButtonHighlight));
      continue;
    }
    const bool selected = int(i) == p.selected;
    const bool grey = it.flags & kMenuGrayed;
    if (selected) FillRect(dc, r, SysColor(kColorHighlight));
    ColorRef color = selected ? SysColor(kColorHighlightText) : SysColor(kColorMenuText);
    if (grey) color = SysColor(kColorGrayText);
    const int ty = r.top + (r.Height() - th) / 2;
    const std::size_t tab = it.text.find('\t');
    const std::string label = it.text.substr(0, tab);
    // Greyed text gets a light copy one pixel down and right, drawn first so that the grey text
    // lies over it. On the highlight bar the copy is left out.
    if (grey && !selected) {
      DrawMnemonicText(dc, r.left + kCheckArea + 1, ty + 1, label, SysColor(kColorButtonHighlight));
    }
    DrawMnemonicText(dc, r.left + kCheckArea, ty, label, color);
    if (tab != std::string::npos) {
      const std::string shortcut = it.text.substr(tab + 1);
      const int sx = r.right - kArrowArea - UiTextWidth(shortcut);
      if (grey && !selected)
        DrawUiText(dc, sx + 1, ty + 1, shortcut, SysColor(kColorButtonHighlight));
      DrawUiText(dc, sx, ty, shortcut, color);
    }
    if (it.flags & kMenuChecked) {
      // A tick in the check area.
      const int cx = r.left + 7, cy = r.top + r.Height() / 2;
      // Three columns step down and five step up, each one pixel wide and three high.
      for (int k = 0; k < 3; ++k) FillRect(dc, {cx + k, cy - 1 + k, cx + k + 1, cy + 2 + k}, color);
      for (int k = 0; k < 5; ++k)
        FillRect(dc, {cx + 3 + k, cy + 1 - k, cx + 4 + k, cy + 4 - k}, color);
    }
    if (it.sub) {
      DrawArrow(dc, {r.right - kArrowArea, r.top, r.right - 4, r.bottom}, ArrowDirection::kRight,
                color);
    }
  }
  // The surface is complete now, so no paint or erase needs to follow.
  w->update.SetEmpty();
  w->erasePending = false;
}

void CloseFrom(std::size_t level) {
  // Closes the deepest popup first and keeps the first level entries: CloseFrom(1) leaves the
  // outermost popup. An entry leaves the stack before its window is destroyed, so code run by the
  // destruction no longer finds it there.
  while (g_track.stack.size() > level) {
    Window w = g_track.stack.back().window;
    g_track.stack.pop_back();
    DestroyWindow(w);
  }
}

void TrackingScope::CloseFromLevel0() {
  CloseFrom(0);
}

void OpenPopupAt(Menu menu, Point at, Window owner, int alignRightOf = -1) {
  MenuData* m = FindMenu(menu);
  if (!m) return;
  EnsureBuiltInClass(kMenuClass, &MenuWindowProc);
  const PopupLayout l = LayoutPopup(*m);
  const Rect desk = GetDesktopRect();
  Rect r{at.x, at.y, at.x + l.width, at.y + l.height};
  if (r.right > desk.right) {
    // A submenu that does not fit flips to the left of its parent; a popup without a parent slides
    // left until it fits. With a parent at 900 to 1000 on a desktop 1024 wide, a submenu 120 wide
    // would start at 997, so it is put at 783 to 903.
    const int dx = alignRightOf >= 0 ? (alignRightOf - l.width) - r.left : desk.right - r.right;
    r = r.Offset(dx, 0);
  }
  // Slides up to end at the desktop's bottom; a popup taller than the desktop starts at its top
  // instead.
  if (r.bottom > desk.bottom) r = r.Offset(0, std::max(desk.top, desk.bottom - l.height) - r.top);
  // Comes last, so a popup too wide for the desktop keeps its left edge in view.
  if (r.left < desk.left) r = r.Offset(desk.left - r.left, 0);
  WindowSpec spec;
  spec.className = kMenuClass;
  spec.style = kStylePopup | kStyleTopmost;
  spec.frame = r;
  spec.owner = owner;
  Window w = CreateWindow(spec);
  if (!w) return;
  ShowWindow(w, kShowNoActivate);
  g_track.stack.push_back({menu, w, -1});
  RenderPopup(g_track.stack.back());
}

// Selects item index of the popup at level; opens its submenu when it has one.
void Select(std::size_t level, int index, bool openSub) {
  if (level >= g_track.stack.size()) return;
  OpenPopup& p = g_track.stack[level];
  // Without this, each mouse move over an item whose submenu is open would close and reopen that
  // submenu.
  if (p.selected == index && (!openSub || g_track.stack.size() > level + 1)) return;
  CloseFrom(level + 1);
  OpenPopup& q = g_track.stack[level];
  q.selected = index;
  RenderPopup(q);
  MenuData* m = FindMenu(q.menu);
  if (!openSub || !m || index < 0 || index >= int(m->items.size())) return;
  const MenuItemData& it = m->items[index];
  if (!it.sub || (it.flags & (kMenuGrayed | kMenuDisabled))) return;
  const Rect pw = GetWindowRect(q.window);
  const Rect ir = LayoutPopup(*m).items[index];
  // The submenu overlaps its parent by 3 pixels, and taking off the edge puts its first item level
  // with the parent item. The call pushes onto the stack, which can move the entries, so q must
  // not be used after it.
  OpenPopupAt(it.sub, {pw.right - 3, pw.top + ir.top - kPopupEdge}, g_track.owner, pw.left + 3);
}

// The popup level and item under a screen point (deepest popup first).
bool ItemAt(Point p, std::size_t* level, int* index) {
  for (std::size_t i = g_track.stack.size(); i-- > 0;) {
    const Rect r = GetWindowRect(g_track.stack[i].window);
    if (!r.Contains(p)) continue;
    MenuData* m = FindMenu(g_track.stack[i].menu);
    if (!m) return false;
    const PopupLayout l = LayoutPopup(*m);
    *level = i;
    *index = -1;
    for (std::size_t k = 0; k < l.items.size(); ++k) {
      if (l.items[k].Offset(r.left, r.top).Contains(p) && Selectable(m->items[k])) *index = int(k);
    }
    // True with index -1 means the point is on a popup's edge or a separator, which callers treat
    // differently from a point outside the popups.
    return true;
  }
  return false;
}

int TitleAtPoint(Window window, Point p) {
  WindowData* w = Find(window);
  if (!w) return -1;
  const std::vector<Rect> rects = TitleRects(*w);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].Contains(p)) return int(i);
  }
  return -1;
}

int FirstSelectable(const MenuData& m, int from, int step) {
  const int n = int(m.items.size());
  for (int k = 0; k < n; ++k) {
    // Starts next to from and wraps, coming back to from last. The added n corrects the negative
    // remainder: with 5 items, stepping -1 from 0 gives -1, then 4. An empty menu skips the loop
    // and gives -1.
    const int i = ((from + step * (k + 1)) % n + n) % n;
    if (Selectable(m.items[i])) return i;
  }
  return -1;
}

// Switches the bar to title t: its drop-down opens unless the title is greyed or disabled.
void SwitchTitle(int t) {
  CloseFrom(0);
  // Set even when no drop-down opens, so a greyed title is still lit and Left and Right go on from
  // it.
  g_track.title = t;
  MenuItemData* it = Lookup(g_track.bar, t, MenuBy::kPosition);
  WindowData* w = Find(g_track.owner);
  if (!it || !w || !it->sub || (it->flags & (kMenuGrayed | kMenuDisabled))) return;
  const std::vector<Rect> rects = TitleRects(*w);
  const Rect bar = MenuBarRect(*w);
  OpenPopupAt(it->sub, {rects[t].left, bar.bottom}, g_track.owner);
  // When the keyboard leads, the first selectable item is lit at once. The stack is still empty if
  // the popup window could not be created.
  if (g_track.keyboard && !g_track.stack.empty()) {
    MenuData* m = FindMenu(it->sub);
    if (m) Select(0, FirstSelectable(*m, -1, 1), false);
  }
}

// The common tracking loop of drop-downs and pop-ups; returns the chosen id or 0.
int RunTracking() {
  int chosen = 0;
  bool done = false;
  const int titles = g_track.bar ? GetMenuItemCount(g_track.bar) : 0;
  Message m;
  while (!done) {
    // Handlers that run during tracking may destroy the owner or the bar's menu, so both are
    // checked before each input.
    if (!IsWindow(g_track.owner) || (g_track.bar && !IsMenu(g_track.bar))) break;
    // A free pop-up with no window left has nothing to track; a bar goes on without one, as under
    // a greyed title.
    if (g_track.stack.empty() && !g_track.bar) break;
    // A message the program must serve ends the menu as cancelled.
    if (NextLoopInput(&m) != LoopInput::kMessage) break;
    // Hit tests use the desktop position and not the window the message names, because capture
    // directs mouse input to the owner wherever the cursor is.
    const Point p = m.point;
    std::size_t level = 0;
    int index = -1;
    const bool onItem = ItemAt(p, &level, &index);
    const int title = g_track.bar ? TitleAtPoint(g_track.owner, p) : -1;
    // Acts on an item as a click or Return does: a submenu opens, a choosable item ends the loop
    // with its id, and a greyed or disabled item does nothing, so the menu stays open.
    auto choose = [&](std::size_t lv, int ix) {
      MenuData* md = FindMenu(g_track.stack[lv].menu);
      if (!md || ix < 0 || ix >= int(md->items.size())) return;
      const MenuItemData& it = md->items[ix];
      if (it.sub) {
        Select(lv, ix, true);
        if (g_track.keyboard && g_track.stack.size() > lv + 1) {
          MenuData* sd = FindMenu(g_track.stack[lv + 1].menu);
          if (sd) Select(lv + 1, FirstSelectable(*sd, -1, 1), false);
        }
        return;
      }
      if (Choosable(it)) {
        chosen = it.id;
        done = true;
      }
    };
    switch (m.kind) {
      case kMsgMouseMove:
      case kMsgNcMouseMove:
        // Moving off the items leaves the selection as it is. A title is switched to only when it
        // differs from the current one; otherwise each move along it would reopen its drop-down.
        if (onItem && index >= 0) {
          g_track.keyboard = false;
          Select(level, index, true);
        } else if (title >= 0 && title != g_track.title) {
          SwitchTitle(title);
        }
        break;
      case kMsgLButtonDown:
      case kMsgNcLButtonDown:
      case kMsgRButtonDown:
      case kMsgNcRButtonDown:
        // A press on an edge or separator is swallowed. One on the current title or outside closes
        // the menu, and one on another title switches to it.
        if (onItem) {
          if (index >= 0) Select(level, index, true);
        } else if (title >= 0) {
          if (title == g_track.title)
            done = true;
          else
            SwitchTitle(title);
        } else {
          done = true;
        }
        break;
      case kMsgLButtonUp:
      case kMsgNcLButtonUp:
      case kMsgRButtonUp:
      case kMsgNcRButtonUp:
        // Choosing happens on release, so both dragging to an item and clicking it work. A release
        // elsewhere is ignored, which lets the menu stay open after the click that opened it.
        if (onItem && index >= 0) choose(level, index);
        break;
      case kMsgKeyDown:
      case kMsgSysKeyDown: {
        g_track.keyboard = true;
        const int vk = int(m.wParam);
        // Keys act on the deepest popup; md is null when none is open.
        const std::size_t deep = g_track.stack.size();
        MenuData* md = deep ? FindMenu(g_track.stack[deep - 1].menu) : nullptr;
        if (vk == kVkEscape) {
          // Escape goes back one level at a time and cancels the menu from the outermost one.
          if (deep > 1)
            CloseFrom(deep - 1);
          else
            done = true;
        } else if (vk == kVkAlt || vk == kVkF10) {
          done = true;
        } else if ((vk == kVkUp || vk == kVkDown) && md) {
          Select(deep - 1,
                 FirstSelectable(*md, g_track.stack[deep - 1].selected, vk == kVkDown ? 1 : -1),
                 false);
        } else if (vk == kVkLeft) {
          // Closes a submenu, or moves to the previous title with wrapping: from title 0 of 4, (0
          // + 4 - 1) % 4 = 3.
          if (deep > 1)
            CloseFrom(deep - 1);
          else if (g_track.bar && titles > 0)
            SwitchTitle((g_track.title + titles - 1) % titles);
        } else if (vk == kVkRight) {
          const int sel = deep ? g_track.stack[deep - 1].selected : -1;
          // Right enters the selected submenu if it has one that is enabled, and otherwise moves
          // on to the next title.
          if (md && sel >= 0 && md->items[sel].sub && Choosable(md->items[sel]))
            choose(deep - 1, sel);
          else if (g_track.bar && titles > 0)
            SwitchTitle((g_track.title + 1) % titles);
        } else if (vk == kVkReturn && md) {
          choose(deep - 1, g_track.stack[deep - 1].selected);
        } else if (md) {
          // A letter chooses the item it is the mnemonic of.
          const int c = CharacterOfKey(vk, false, false, false);
          for (std::size_t i = 0; c > 0 && i < md->items.size(); ++i) {
            if (Selectable(md->items[i]) && MnemonicOf(md->items[i].text) == char(c)) {
              // Selected first, so a greyed item with this letter is lit although choose then does
              // nothing. The first match in item order wins.
              Select(deep - 1, int(i), false);
              choose(deep - 1, int(i));
              break;
            }
          }
        }
        break;
      }
      default:
        break;
    }
  }
  CloseFrom(0);
  return chosen;
}

}  // namespace

Menu CreateMenu(const std::vector<MenuItemSpec>& items) {
  Menu handle = reinterpret_cast<Menu>(g_nextMenu++);
  auto d = std::make_unique<MenuData>();
  for (const MenuItemSpec& spec : items) {
    MenuItemData it;
    it.text = spec.text;
    it.id = spec.id;
    // Other flags are dropped: the popup bit is derived from sub in GetMenuState, and the
    // highlight is set through HiliteMenuItem.
    it.flags = spec.flags & (kMenuChecked | kMenuGrayed | kMenuDisabled | kMenuSeparator);
    // A nested list becomes a menu with a handle of its own; an item with an empty list stays a
    // plain one.
    if (!spec.items.empty()) it.sub = CreateMenu(spec.items);
    d->items.push_back(std::move(it));
  }
  Menus()[reinterpret_cast<std::uintptr_t>(handle)] = std::move(d);
  return handle;
}

void DestroyMenu(Menu menu) {
  MenuData* d = FindMenu(menu);
  if (!d) return;
  for (MenuItemData& it : d->items) {
    if (it.sub) DestroyMenu(it.sub);
  }
  // Windows still showing this menu lose it, so they are not left with a dead handle.
  for (auto& [k, w] : Ws().windows) {
    if (w->menu == menu) w->menu = nullptr;
  }
  // Comes last because d and its items live in the entry being erased.
  Menus().erase(reinterpret_cast<std::uintptr_t>(menu));
}

bool IsMenu(Menu menu) {
  return FindMenu(menu) != nullptr;
}

int GetMenuItemCount(Menu menu) {
  MenuData* d = FindMenu(menu);
  return d ? int(d->items.size()) : -1;
}

int GetMenuItemId(Menu menu, int position) {
  MenuItemData* it = Lookup(menu, position, MenuBy::kPosition);
  // -1 stands for a bad position or a submenu, and 0 for a separator.
  if (!it || it->sub) return -1;
  return (it->flags & kMenuSeparator) ? 0 : it->id;
}

Menu GetSubMenu(Menu menu, int position) {
  MenuItemData* it = Lookup(menu, position, MenuBy::kPosition);
  return it ? it->sub : nullptr;
}

int GetMenuState(Menu menu, int item, MenuBy by) {
  MenuItemData* it = Lookup(menu, item, by);
  if (!it) return -1;
  return int(it->flags | (it->sub ? unsigned(kMenuPopup) : 0u));
}

int EnableMenuItem(Menu menu, int item, MenuBy by, unsigned state) {
  MenuItemData* it = Lookup(menu, item, by);
  if (!it) return -1;
  // The return value is the earlier greyed and disabled bits, so 0 means the item was enabled and
  // -1 that it was not found. A state of 0 enables it.
  const int old = int(it->flags & (kMenuGrayed | kMenuDisabled));
  it->flags = (it->flags & ~unsigned(kMenuGrayed | kMenuDisabled)) |
              (state & (kMenuGrayed | kMenuDisabled));
  return old;
}

int CheckMenuItem(Menu menu, int item, MenuBy by, bool check) {
  MenuItemData* it = Lookup(menu, item, by);
  if (!it) return -1;
  const int old = int(it->flags & kMenuChecked);
  it->flags = check ? (it->flags | kMenuChecked) : (it->flags & ~unsigned(kMenuChecked));
  return old;
}

bool SetMenuItemText(Menu menu, int item, MenuBy by, std::string_view text) {
  MenuItemData* it = Lookup(menu, item, by);
  if (!it) return false;
  it->text = std::string(text);
  return true;
}

std::string GetMenuItemText(Menu menu, int item, MenuBy by) {
  MenuItemData* it = Lookup(menu, item, by);
  return it ? it->text : std::string();
}

bool HiliteMenuItem(Window window, Menu menu, int item, MenuBy by, bool highlight) {
  MenuItemData* it = Lookup(menu, item, by);
  if (!it || !Find(window)) return false;
  it->flags =
      highlight ? (it->flags | kMenuHighlighted) : (it->flags & ~unsigned(kMenuHighlighted));
  return true;
}

bool SetMenu(Window window, Menu menu) {
  WindowData* w = Find(window);
  // Null is accepted and takes the menu off the window. The menu it had before is not destroyed.
  if (!w || !w->hasMenu || (menu && !IsMenu(menu))) return false;
  w->menu = menu;
  return true;
}

Menu GetMenu(Window window) {
  WindowData* w = Find(window);
  return w ? w->menu : nullptr;
}

void DrawMenuBar(Window window) {
  (void)window;  // every composition draws the bar from the menu as it is now
}

MenuHit MenuHitTest(Window window, Point screen) {
  MenuHit hit;
  WindowData* w = Find(window);
  if (!w) return hit;
  // Titles of the given window come first; items are looked for only during tracking, in whichever
  // popups are open.
  const int t = TitleAtPoint(window, screen);
  if (t >= 0) return {w->menu, t, true};
  std::size_t level = 0;
  int index = -1;
  if (g_track.active && ItemAt(screen, &level, &index) && index >= 0) {
    return {g_track.stack[level].menu, index, false};
  }
  return hit;
}

int TrackPopupMenu(Menu menu, Point screen, Window owner) {
  // Tracking does not nest, since there is one tracker. The 0 returned here is also what a
  // cancelled menu gives, so an item with id 0 cannot be told from it.
  if (g_track.active || !IsMenu(menu) || !IsWindow(owner)) return 0;
  g_track = Tracker{};
  g_track.active = true;
  g_track.owner = owner;
  // Must come after the owner is set, because its constructor captures the mouse for that window.
  TrackingScope scope;
  OpenPopupAt(menu, screen, owner);
  return RunTracking();
}

// Window-system hooks.

int MenuTitleAt(Window window, Point screen) {
  return TitleAtPoint(window, screen);
}

int MenuTitleByMnemonic(Window window, int character) {
  WindowData* w = Find(window);
  MenuData* m = w ? FindMenu(w->menu) : nullptr;
  if (!m) return -1;
  const char c = char(std::tolower(character & 0xFF));
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    // Greyed titles are found as well; TrackMenuBar is what turns them away.
    if (MnemonicOf(m->items[i].text) == c) return int(i);
  }
  return -1;
}

void TrackMenuBar(Window window, int titlePosition, bool byKeyboard) {
  WindowData* w = Find(window);
  if (g_track.active || !w || !IsMenu(w->menu)) return;
  MenuItemData* it = Lookup(w->menu, titlePosition, MenuBy::kPosition);
  if (!it || (it->flags & (kMenuGrayed | kMenuDisabled))) return;
  g_track = Tracker{};
  g_track.active = true;
  g_track.owner = window;
  g_track.bar = w->menu;
  g_track.keyboard = byKeyboard;
  int chosen = 0;
  {
    // This block ends before the command is posted, so the popups, the capture and the tracker are
    // already cleared by then.
    TrackingScope scope;
    SwitchTitle(titlePosition);
    chosen = RunTracking();
  }
  // The owner may have been destroyed while the menu was open, and 0 means nothing was chosen.
  if (chosen && IsWindow(window)) PostMessage(window, kMsgCommand, MakeWParam(chosen, 0), 0);
}

void DestroyWindowMenu(Menu menu) {
  DestroyMenu(menu);
}

void ResetMenus() {
  g_track = Tracker{};
  Menus().clear();
}

void OnWindowDestroyedForMenus(Window window) {
  for (OpenPopup& p : g_track.stack) {
    // The level stays on the stack with a null window, so level indexes held by the tracking loop
    // remain valid.
    if (p.window == window) p.window = nullptr;
  }
}

void DrawMenuBarOf(DrawContext& dc, const WindowData& w) {
  const Rect bar = MenuBarRect(w);
  FillRect(dc, bar, SysColor(kColorMenu));
  MenuData* m = FindMenu(w.menu);
  if (!m) return;
  const std::vector<Rect> rects = TitleRects(w);
  const Font* f = UiFont(false);
  const int th = f ? f->Metrics().height : 14;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MenuItemData& it = m->items[i];
    const bool open = g_track.active && g_track.owner == w.handle && g_track.title == int(i);
    // Lit either because this title is the one being tracked or because HiliteMenuItem has marked
    // it.
    const bool lit = open || (it.flags & kMenuHighlighted);
    if (lit) FillRect(dc, rects[i], SysColor(kColorHighlight));
    const bool grey = it.flags & kMenuGrayed;
    ColorRef color = lit ? SysColor(kColorHighlightText) : SysColor(kColorMenuText);
    if (grey) color = SysColor(kColorGrayText);
    const int x = rects[i].left + 7, y = rects[i].top + (rects[i].Height() - th) / 2;
    if (grey && !lit) DrawMnemonicText(dc, x + 1, y + 1, it.text, SysColor(kColorButtonHighlight));
    DrawMnemonicText(dc, x, y, it.text, color);
  }
}

}  // namespace pf
