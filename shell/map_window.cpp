#include "shell/map_window.h"

#include "shell/main_window.h"

// Not yet built: map rendering. Answers the main window's update so that it is not asked again.
void RedrawMapWindow() {
  if (!g_mainWindow) return;
  BeginUpdate(g_mainWindow);
  EndUpdate(g_mainWindow);
}

// Not yet built
void RenderMapOffscreen() {}

// Not yet built
void DrawMapOverlays() {}
