// What each visible window shows, for the failure messages of the tests that wait for a window.
#pragma once

#include <string>

#include "platform/ui/window.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"

// Front first: each visible top-level window's title (its class when it has none) and, for a
// program dialog, the texts of its shown items.
inline std::string ShownWindows() {
  std::string out;
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w)) continue;
    const std::string title = pf::GetWindowText(w);
    out += "\n  [" + (title.empty() ? pf::GetWindowClassName(w) : title) + "]";
    if (pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    for (DialogItem* i = d != nullptr ? d->firstItem : nullptr; i != nullptr; i = i->next) {
      if (i->visible && i->text[0] != '\0') out += std::string(" \"") + i->text + "\"";
    }
  }
  return out.empty() ? " nothing" : out;
}
