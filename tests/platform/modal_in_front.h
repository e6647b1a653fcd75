// Modal windows opened while a window of the topmost band floats over the screen (as the game's
// set-up window does): the window opened must come up in front of it, show its button as it
// draws it, and take a click there.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/desktop.h"
#include "platform/ui/headless.h"
#include "platform/ui/window.h"
#include "tests/platform/shown_windows.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/ports.h"

namespace modal_test {

// One modal window: how it is opened (its answer), where its button lies on the screen, the
// answer a click there gives, and a key that ends it otherwise.
struct ModalRow {
  const char* what;
  std::function<int()> open;
  std::function<pf::Rect(pf::Window)> button;
  int answer;
  int otherKey;
};

// A program dialog's first item that is the one, on the screen.
inline pf::Rect DialogItemOnScreen(pf::Window w,
                                   const std::function<bool(const DialogItem&)>& isIt) {
  auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
  for (DialogItem* i = d != nullptr ? d->firstItem : nullptr; i != nullptr; i = i->next) {
    if (!isIt(*i)) continue;
    const pf::Point tl = pf::ClientToScreen(w, {i->rect.left, i->rect.top});
    return {tl.x, tl.y, tl.x + i->rect.right - i->rect.left, tl.y + i->rect.bottom - i->rect.top};
  }
  return {};
}
inline pf::Rect DialogItemOnScreen(pf::Window w, std::int32_t id) {
  return DialogItemOnScreen(w, [id](const DialogItem& i) { return i.id == id; });
}

// How many pixels of the desktop in the rectangle (on the screen, inside the window's client
// area) are not the window's own: what covers it there.
inline int CoveredPixels(pf::Window w, const pf::Rect& onScreen) {
  const pf::Surface& desktop = pf::ComposeDesktop();
  const pf::Surface* own = pf::GetWindowSurface(w);
  const pf::Point origin = pf::ClientToScreen(w, {0, 0});
  int covered = 0;
  for (int y = onScreen.top; y < onScreen.bottom; ++y)
    for (int x = onScreen.left; x < onScreen.right; ++x)
      covered += desktop.At(x, y) != own->At(x - origin.x, y - origin.y);
  return covered;
}

// Puts the window in the topmost band and shows it without activating it.
inline void FloatOnTop(pf::Window w) {
  pf::SetWindowPos(w, pf::kInsertTopmost, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  pf::ShowWindow(w, pf::kShowNoActivate);
}

// Opens the row's window with `floating` up (and `under`, the window the modal one belongs to,
// behind): once it shows, the desktop's pixels over its button must be its own, and a click on
// the button must answer it.
inline void ExpectInFrontAndAnswered(const ModalRow& row, pf::Window floating, pf::Window under) {
  SCOPED_TRACE(row.what);
  pf::HeadlessBackend& script = pf::Headless();
  int covered = -1;
  bool answeredByTheClick = true;
  std::string shown;
  script.Wait(50);
  script.Call([&] {
    shown = ShownWindows();
    pf::Window modal = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (pf::IsWindowVisible(w) && w != floating && w != under) {
        modal = w;
        break;
      }
    }
    ASSERT_NE(modal, nullptr);
    const pf::Rect button = row.button(modal);
    ASSERT_FALSE(button.Empty());
    ASSERT_EQ(pf::Intersect(pf::GetWindowRect(floating), button), button)
        << "the floating window lies where the button is";
    covered = CoveredPixels(modal, button);
    script.Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // Reached only when the window still waits after the click.
    script.Call([&] {
      answeredByTheClick = false;
      script.PressKey(row.otherKey);
    });
  });
  const int answer = row.open();
  script.ClearScript();
  EXPECT_EQ(covered, 0) << "pixels of the button not the window's own; shown:" << shown;
  EXPECT_TRUE(answeredByTheClick) << "shown:" << shown;
  EXPECT_EQ(answer, row.answer);
  EXPECT_TRUE(pf::IsWindowVisible(floating)) << "the floating window stays";
}

}  // namespace modal_test
