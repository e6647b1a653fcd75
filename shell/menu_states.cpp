#include "shell/menu_states.h"

#include "platform/menu.h"
#include "shell/main_window.h"

namespace {

void SetTitlesState(unsigned state) {
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::Menu bar = pf::GetMenu(g_mainWindow->window);
  int count = pf::GetMenuItemCount(bar);
  for (int i = 0; i < count; ++i) pf::EnableMenuItem(bar, i, pf::MenuBy::kPosition, state);
  pf::DrawMenuBar(g_mainWindow->window);
}

}  // namespace

void DisableMenuBar() {
  SetTitlesState(pf::kMenuGrayed);
}

// Not yet built: the per-phase menu states; until then the titles are made available again.
void UpdateMenusForState() {
  SetTitlesState(pf::kMenuEnabled);
}
