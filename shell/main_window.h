// The main window: its port and device context, its window procedure, the visible part of the
// map, the fitting of the window to the map and the screen, and its place in the z-order.
#pragma once

#include <string>

#include "platform/ui/message.h"
#include "shell/map_window.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

struct UnitRecord;

constexpr int SCROLL_BAR_SIZE = 16;
constexpr int STATUS_STRIP_HEIGHT = 36;
// Size limits of the main window in pixels.
constexpr int MIN_DRAG_WIDTH = 500;
constexpr int MIN_DRAG_HEIGHT = 200;
constexpr int MIN_TRACK_WIDTH = 370;
constexpr int MIN_TRACK_HEIGHT = 300;
constexpr int MAX_SIZE_WITHOUT_MAP = 2000;

// Frame sizes measured by LayoutMainWindow.
extern int g_windowTopBorder;
extern int g_windowSideBorder;
extern int g_windowBottomBorder;

pf::LResult MainWindowProc(pf::Window window, unsigned kind, pf::WParam wParam, pf::LParam lParam);

// Opens a user guide (a game path) in the desktop's viewer. When no viewer can be started or
// answers, the player is told so in an alert that names the guide's file, to open it otherwise.
void OpenGuide(const std::string& gamePath);

// With a rectangle g_viewRect becomes it; with null the port rectangle less the scroll bars
// (when shown) and the status strip.
void UpdateVisibleMapRect(const ShortRect* rect);
// Page size of the horizontal (0) or vertical (1) bar from g_viewRect.
void SetScrollPage(int bar);
// The largest window for the loaded map (not limited to the screen).
void MaxWindowRect(ShortRect* out);
// Fits the window to the map and the screen (after a game is loaded, and for Show Scroll Bars).
void LayoutMainWindow();
// Invalidates the whole map window without erasing.
void RepaintMapArea();
// Invalidates the unit's frame in the window (null: the current port).
void InvalidateUnitInPort(UnitRecord* unit, PortRecord* window);
// The sizing rule of a border drag: the proposed frame is widened or narrowed on the side that
// moves (edge codes 1..8) to stay within the smallest drag size and the largest window.
void ClampSizingRect(int edge, pf::Rect* frame, const ShortRect& maxWindow);
