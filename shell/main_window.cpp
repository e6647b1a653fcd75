#include "shell/main_window.h"

#include "platform/menu.h"
#include "platform/window.h"

// Not yet built: the main window itself comes with the shell; these start empty.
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
