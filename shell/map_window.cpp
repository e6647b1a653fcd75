#include "shell/map_window.h"

#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "toolbox/colors.h"
#include "toolbox/port_drawing.h"

// Not yet built
// Meanwhile the main window's update is answered with a black map area and the status bar, so that it is not asked again.
void RedrawMapWindow() {
  if (!g_mainWindow) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  BeginUpdate(g_mainWindow);
  ClipRect(g_viewRect);
  FillRectColor(g_viewRect, g_black);
  EndUpdate(g_mainWindow);
  DrawStatusBar();
  SetCurrentPort(saved);
}

// Not yet built
void RenderMapOffscreen() {}

// Not yet built
void DrawMapOverlays() {}

// Not yet built
void RefreshPlayerView() {}
