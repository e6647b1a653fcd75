#include "shell/map_window.h"

#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "toolbox/colors.h"
#include "toolbox/port_drawing.h"

ShortRect g_viewRect;
std::int16_t g_mapLoaded = 0;
int g_mapBlanked = 1;
int g_inPaintMessage = 0;
int g_viewTerrain = 0;
int g_gridOption = 0;
int g_plotWrecks = 1;
int g_frameOwnUnits = 0;

// Not yet built
// Meanwhile the main window's update is answered with a black map area and the status bar, so that
// it is not asked again.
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
void RefreshPlayerView() {}
