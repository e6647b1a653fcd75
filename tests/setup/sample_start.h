// Scripting the headless program through the start screen: the set-up window's items, the open
// dialog, the deployment window and the follow-on window, by clicks where a player clicks.
#pragma once

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/units.h"
#include "orders/ui/deployment_window.h"
#include "platform/ui/draw.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "shell/map_scrolling.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace setuptest {

// The program-drawn dialog in front (the first visible one in z-order), or null.
inline PortRecord* FrontDialog() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
  }
  return nullptr;
}

// The texts of the dialog in front, its visible items' in item order, each followed by "|".
inline std::string ShownTexts() {
  std::string texts;
  PortRecord* d = FrontDialog();
  for (const DialogItem* i = d != nullptr ? d->firstItem : nullptr; i != nullptr; i = i->next)
    if (i->visible) texts += std::string(i->text) + "|";
  return texts;
}

// A row's description as a test name: its letters and digits.
inline std::string TestName(const char* what) {
  std::string name;
  for (const char* c = what; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

// A point of the window's contents (its logical coordinates) on the screen.
inline pf::Point OnScreen(PortRecord* port, int x, int y) {
  pf::Point device = port->dc != nullptr ? pf::ToDevice(*port->dc, pf::Point{x, y}) : pf::Point{x, y};
  return pf::ClientToScreen(port->window, device);
}

// The keys are held until the click has been taken in: key states are read when the program
// handles the click, not when the script delivers it.
inline void ClickAt(pf::Point p, const std::vector<int>& modifiers = {}) {
  pf::HeadlessBackend& s = pf::Headless();
  for (int m : modifiers) s.KeyDown(m);
  s.Click(p.x, p.y);
  if (modifiers.empty()) return;
  s.Call([] {});
  for (int m : modifiers) s.KeyUp(m);
}

using Next = std::function<void()>;

// Clicks the centre of the item of the dialog in front, once the script gets there; `next`
// scripts what follows the click.
inline void ScriptClickItem(int id, std::vector<int> modifiers = {}, Next next = {}) {
  pf::Headless().Call([id, modifiers, next] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr) << "no dialog for item " << id;
    DialogItem* item = FindDialogItem(d, id);
    ASSERT_NE(item, nullptr) << "no item " << id;
    const ShortRect& r = item->rect;
    ClickAt(OnScreen(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2), modifiers);
    if (next) next();
  });
}

// The map point in the main window, the map scrolled there first when it is off view.
inline pf::Point MapPointOnScreen(int h, int v) {
  ScrollMapToPoint(PackedPoint{std::int16_t(v), std::int16_t(h)});
  return OnScreen(g_mainWindow, h, v);
}

// In the deployment window: a rubber band round every waiting unit, a click on the map point,
// then the close box; `next` scripts what follows.
inline void ScriptDeployAllAt(int h, int v, Next next = {}) {
  pf::Headless().Call([h, v, next] {
    PortRecord* w = g_deploymentWindow;
    ASSERT_NE(w, nullptr) << "no deployment window";
    const ShortRect& r = w->portRect;
    pf::HeadlessBackend& s = pf::Headless();
    const pf::Point from = OnScreen(w, r.left + 3, r.top + 21);
    const pf::Point to = OnScreen(w, r.right - 3, r.bottom - 3);
    s.MoveMouse(from.x, from.y);
    s.MouseDown();
    s.MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
    s.MoveMouse(to.x, to.y);
    s.MouseUp();
    // A player's hand is slower than the script: each gesture is taken in before the next.
    s.Call([] {});
    ClickAt(MapPointOnScreen(h, v));
    s.Call([] {});
    ClickAt(OnScreen(w, 8, 8));
    if (next) next();
  });
}

// In the follow-on window: the entry point; `next` scripts what follows.
inline void ScriptEntryPoint(int h, int v, Next next = {}) {
  pf::Headless().Call([h, v, next] {
    ClickAt(MapPointOnScreen(h, v));
    if (next) next();
  });
}

// The set-up window's OK with its first choices (solitaire, a standard scenario), the sample
// picked in the open dialog, Blue's waiting units deployed in its area and the Reserve brought
// in at the west edge: the script of a player's first game.
inline void ScriptSampleSolitaireStart(const std::string& scenarioGamePath, Next next = {}) {
  pf::HeadlessBackend& s = pf::Headless();
  s.PressKey(pf::kVkReturn);
  s.TypeText(scenarioGamePath + "\n");
  ScriptDeployAllAt(250, 500, [next] { ScriptEntryPoint(20, 400, next); });
}

}  // namespace setuptest
