// What the platform shows of a window's menu bar: the titles it does not draw greyed (and so
// opens the menus of), as a player sees them.
#pragma once

#include <string>

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

// The titles that open, each after a blank; empty when the whole bar is greyed.
inline std::string EnabledMenuTitles(pf::Window window) {
  const pf::Menu bar = pf::GetMenu(window);
  std::string out;
  for (int i = 0; i < pf::GetMenuItemCount(bar); ++i) {
    const int state = pf::GetMenuState(bar, i, pf::MenuBy::kPosition);
    if (state >= 0 && (state & (pf::kMenuGrayed | pf::kMenuDisabled)) == 0)
      out += " " + pf::GetMenuItemText(bar, i, pf::MenuBy::kPosition);
  }
  return out;
}
