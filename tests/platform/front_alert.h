// The message of the alert in front: what the tests that answer an alert read before they do.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/ports.h"

// The first static text of the front top-level window's dialog; empty when there is none.
inline std::string FrontAlertText() {
  const std::vector<pf::Window> windows = pf::TopLevelWindows();
  if (windows.empty()) return {};
  const auto* alert = reinterpret_cast<const PortRecord*>(pf::GetWindowWord(windows.front()));
  for (const DialogItem* item = alert != nullptr ? alert->firstItem : nullptr; item;
       item = item->next)
    if (item->kind == ITEM_STATIC_TEXT) return item->text;
  return {};
}
