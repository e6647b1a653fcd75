// A player's drag of a window by its title, scripted: a press at a point of the title band, the
// mouse moved halfway and then the whole way, and the release.
#pragma once

#include "platform/ui/headless.h"
#include "platform/ui/window.h"

inline void ScriptTitleDrag(pf::HeadlessBackend& s, pf::Window w, pf::Point inTitle, int dx,
                            int dy) {
  const pf::Point from = pf::ClientToScreen(w, inTitle);
  s.MoveMouse(from.x, from.y);
  s.MouseDown();
  s.MoveMouse(from.x + dx / 2, from.y + dy / 2);
  s.MoveMouse(from.x + dx, from.y + dy);
  s.MouseUp();
}
