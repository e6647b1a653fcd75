// The main window's records and its z-order stand apart from its window procedure: the map
// editor sets and uses the same ones without linking the game's window.
#include "toolbox/ui/main_window_state.h"

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

PortRecord* g_mainWindow = nullptr;
DeviceContext g_mainWindowDC = nullptr;
pf::Window g_horizontalScrollBar = nullptr;
pf::Window g_verticalScrollBar = nullptr;

void ClearMainWindowTopmost() {
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::SetWindowPos(g_mainWindow->window, pf::kInsertNotTopmost, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  pf::DrawMenuBar(g_mainWindow->window);
}
