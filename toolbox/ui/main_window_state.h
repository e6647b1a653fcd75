// The main window's records as the toolbox reads them: its port and device context, the map's
// scroll bars, and its place in the z-order. Each program makes its own main window and sets
// these; the toolbox's ports, menus, events and dialogs only read them.
#pragma once
#include "platform/ui/window.h"
#include "toolbox/ui/ports.h"

// The main window's port, or null before it is made.
extern PortRecord* g_mainWindow;
// Its device context: every logical/device conversion of the map uses it.
extern DeviceContext g_mainWindowDC;
// The map's scroll-bar windows while they are shown, else null.
extern pf::Window g_horizontalScrollBar;
extern pf::Window g_verticalScrollBar;

// Puts the main window in the non-topmost band without moving or sizing it, then redraws its
// menu bar.
void ClearMainWindowTopmost();
