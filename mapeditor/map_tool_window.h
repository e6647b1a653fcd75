// The map editor's main window: its event fetch, which turns window messages into events for
// every loop of the program, the window procedure, the sizing rules that tie the window to the
// map, the map scroll bars and scrolling.
#pragma once

#include <cstdint>

#include "platform/ui/message.h"
#include "toolbox/ui/events.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

namespace maptool {

// Height of the status strip along the bottom of the client area; thickness of a scroll bar.
constexpr int MAP_STATUS_STRIP_HEIGHT = 18;
constexpr int MAP_SCROLL_BAR_SIZE = 16;

// Frame sizes of the main window, measured when a map is fitted.
extern int g_frameTop;
extern int g_frameLeft;
extern int g_frameBottom;

// Removes one message without waiting and translates it into `event`; 0 when there was none
// or it was dispatched. region (screen coordinates) makes a mouse move outside it an event.
int MapToolNextEvent(int mask, EventRecord* event, int ignored, const Region* region);
pf::LResult MapToolWindowProc(pf::Window window, unsigned kind, pf::WParam wParam,
                              pf::LParam lParam);
pf::LResult ScrollSubWindowProc(pf::Window window, unsigned kind, pf::WParam wParam,
                                pf::LParam lParam);
// g_viewRect = rect, or without one the port rectangle less the bars and the status strip.
void MapToolUpdateViewRect(const ShortRect* rect);
// {0, 0, largest window height, largest window width} for the loaded map.
void MapToolMaxWindowRect(ShortRect* out);
void MapToolFitWindowToMap();
void MapToolSetScrollBars(int flag);
void MapToolShowScrollBars();
// Scrolls the view by (dh, dv) map units, kept inside the map: the view, the port rectangle and
// the drawing origin move together and the window is invalidated; the bars follow when asked.
void MapToolScrollMapView(int updateBars, int dh, int dv);
// Makes the main window (not shown) with its port; null when it cannot be made.
PortRecord* MapToolNewMainWindow(const char* title);
// Sets the port rectangle (and its copy) from the client area in map units.
void MapToolPortFromClient();

}  // namespace maptool
