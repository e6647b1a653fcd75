/*
 * Converts points between screen and window coordinates in place; without a port or window the
 * point stays unchanged.
 */
#include "toolbox/ui/port_geometry.h"

#include <cstdint>

#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

void GlobalToLocal(PackedPoint* p) {
  if (!g_currentPort || !g_currentPort->window) return;
  // Platform points are built x first from h, while PackedPoint takes v first, hence the swap on
  // the way back.
  pf::Point local = pf::ScreenToClient(g_currentPort->window, {p->h, p->v});
  // The main window shows the map scrolled: its local coordinates are logical.
  if (g_currentPort == g_mainWindow && g_mainWindowDC)
    local = pf::ToLogical(*g_mainWindowDC, local);
  *p = {std::int16_t(local.y), std::int16_t(local.x)};
}

void LocalToGlobal(PackedPoint* p) {
  if (g_currentPort) WindowToGlobal(g_currentPort->window, p);
}

void WindowToGlobal(pf::Window window, PackedPoint* p) {
  if (!window) return;
  pf::Point screen = pf::ClientToScreen(window, {p->h, p->v});
  *p = {std::int16_t(screen.y), std::int16_t(screen.x)};
}
