/*
 * Answers the messages of the window that shows the map and keeps its size, its scrolling and the
 * visible part of the map in step. The port rectangle is the client area in map coordinates;
 * g_viewRect is derived from it by taking off the scroll bars and the status strip, and the scroll
 * steps, the bars' pages and the clipping are then read from g_viewRect. So the port rectangle or
 * its origin has to be brought up to date first and the view after it. LayoutMainWindow measures
 * the frame borders that the size limits later add to the map's size.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/documents.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window.h"
#include "gamedata/game_globals.h"
#include "shell/alerts.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"

namespace {

constexpr int kQuitCommand = 114;  // File > Quit

// The right edge serves as the width, which holds as long as the map rectangle starts at 0; the
// same goes for the bottom edge and the height.
int MapWidth() {
  return g_mapRect.right;
}
int MapHeight() {
  return g_mapRect.bottom;
}
int BarExtra() {
  return g_showScrollBars ? SCROLL_BAR_SIZE : 0;
}

bool IsOurMainWindow(pf::Window window) {
  return g_mainWindow != nullptr && g_mainWindow->window == window;
}

// The client rectangle in logical (map) coordinates becomes the port rectangle.
void TakePortRect(pf::Window window) {
  // Messages can arrive before g_mainWindow is set or has its drawing context; they are passed
  // over here.
  if (!IsOurMainWindow(window) || g_mainWindow->dc == nullptr) return;
  pf::Rect logical = pf::ToLogical(*g_mainWindow->dc, pf::GetClientRect(window));
  g_mainWindow->portRect = ToShortRect(logical);
  g_mainWindow->bounds = g_mainWindow->portRect;
  // Without a map there is no status strip or bar to take off, so the view is the whole port.
  if (g_mapLoaded) {
    UpdateVisibleMapRect(nullptr);
  } else {
    g_viewRect = g_mainWindow->portRect;
  }
}

// Fits the view to the new size. The bars are destroyed first and made anew at the end, once the
// view is final; without a map they stay away.
void OnSize(pf::Window window) {
  if (!IsOurMainWindow(window)) return;
  TakePortRect(window);
  InvalidatePortRect(g_mainWindow, nullptr);
  if (g_showScrollBars) DestroyMapScrollBars();
  if (!g_mapLoaded) return;
  // A window enlarged near the map's end would show ground past its edge. With the map ending at
  // 2000 and a view grown to 1500..2100, the excess is 100, so the view moves back to 1400..2000
  // and 1400 becomes the port's left origin.
  const int overRight = std::max(0, g_viewRect.right - g_mapRect.right);
  const int overBottom = std::max(0, g_viewRect.bottom - g_mapRect.bottom);
  if (overRight > 0 || overBottom > 0) {
    ShortRect moved = g_viewRect;
    MoveRect(&moved, -overRight, -overBottom);
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    SetPortOrigin(moved.left, moved.top);
    // The view is read from the port rectangle, so it can only be recomputed after the origin has
    // been moved.
    UpdateVisibleMapRect(nullptr);
    InvalidatePortRect(g_mainWindow, &g_mainWindow->portRect);
    SetCurrentPort(saved);
  }
  if (g_showScrollBars) {
    ShowMapScrollBars(1);
    const ShortRect& port = g_mainWindow->portRect;
    // The square in the bottom right corner, where the two bars meet, is filled with grey. The
    // fields go top, left, bottom, right.
    ShortRect box{int16_t(port.bottom - SCROLL_BAR_SIZE), int16_t(port.right - SCROLL_BAR_SIZE),
                  port.bottom, port.right};
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    FillRectColor(box, g_grayBB);
    SetCurrentPort(saved);
  }
}

void OnPositionChanged(pf::Window window) {
  if (!IsOurMainWindow(window)) return;
  TakePortRect(window);
  // A bar's page is the view's length, so it changes with the window.
  if (g_showScrollBars) {
    if (g_horizontalScrollBar != nullptr) SetScrollPage(0);
    if (g_verticalScrollBar != nullptr) SetScrollPage(1);
  }
}

void OnMinMaxInfo(pf::MinMaxInfo* info) {
  if (info == nullptr) return;
  if (g_mapLoaded) {
    const pf::Rect screen = pf::GetDesktopRect();
    // The largest frame is the one that shows the whole map, or the desktop if that is smaller. A
    // map 800 wide with side borders of 4 allows 808, plus the scroll bar when shown.
    const int width = std::min(MapWidth() + 2 * g_windowSideBorder + BarExtra(), screen.Width());
    const int height = std::min(
        MapHeight() + g_windowTopBorder + g_windowBottomBorder + STATUS_STRIP_HEIGHT + BarExtra(),
        screen.Height());
    info->minTrackSize = {MIN_TRACK_WIDTH, MIN_TRACK_HEIGHT};
    info->maxPosition = {0, 0};
    info->maxSize = info->maxTrackSize = {width, height};
  } else {
    info->maxSize = info->maxTrackSize = {MAX_SIZE_WITHOUT_MAP, MAX_SIZE_WITHOUT_MAP};
  }
}

// Turns a scroll message into a distance in map units: 20 for a line and a full view for a page.
// Codes not listed, such as the end of a scroll, move nothing.
void OnScroll(bool horizontal, pf::WParam wParam, pf::Window bar) {
  const int page =
      horizontal ? g_viewRect.right - g_viewRect.left : g_viewRect.bottom - g_viewRect.top;
  int delta = 0;
  switch (pf::LowWord(wParam)) {
    case pf::kScrollLineUp:
      delta = -20;
      break;
    case pf::kScrollLineDown:
      delta = 20;
      break;
    case pf::kScrollPageUp:
      delta = -page;
      break;
    case pf::kScrollPageDown:
      delta = page;
      break;
    case pf::kScrollThumbTrack: {
      // A bar that is a control of its own is asked itself; without one the window's built-in bar
      // is asked, 0 for horizontal and 1 for vertical.
      const int which = bar != nullptr ? pf::kBarControl : (horizontal ? 0 : 1);
      pf::Window w = bar != nullptr ? bar : (g_mainWindow ? g_mainWindow->window : nullptr);
      // The message carries the thumb's new position, while the map scrolls by a difference: a
      // thumb at 340 with the bar still at 300 gives 40.
      delta = pf::HighWord(wParam) - pf::GetScrollPosition(w, which);
      break;
    }
    default:
      return;
  }
  if (horizontal) {
    ScrollMapView(1, delta, 0);
  } else {
    ScrollMapView(1, 0, delta);
  }
}

// A menu item under a click on the bar that cannot be chosen swallows the click.
bool MenuClickRefused(pf::Window window, pf::LParam lParam) {
  pf::MenuHit hit = pf::MenuHitTest(window, pf::PointOf(lParam));
  if (hit.menu == nullptr || hit.position < 0) return false;
  int state = pf::GetMenuState(hit.menu, hit.position, pf::MenuBy::kPosition);
  // A negative state is no set of flags; its bits could look like a greyed item, so it is ruled
  // out first.
  return state >= 0 && (state & (pf::kMenuGrayed | pf::kMenuDisabled)) != 0;
}

// Both the first title on the bar and the item itself must be enabled. They are found by position,
// so the 13 has to follow when items are added to or taken from the File menu above Quit.
bool QuitAvailable() {
  if (g_fileMenu == nullptr) return false;
  MenuHandle bar = g_mainWindow ? pf::GetMenu(g_mainWindow->window) : nullptr;
  const int title = bar ? pf::GetMenuState(bar, 0, pf::MenuBy::kPosition) : -1;
  const int quit = pf::GetMenuState(g_fileMenu, 13, pf::MenuBy::kPosition);
  const unsigned off = pf::kMenuGrayed | pf::kMenuDisabled;
  return title >= 0 && quit >= 0 && (title & off) == 0 && (quit & off) == 0;
}

// The viewer of a guide opened last ended with a failure.
constexpr unsigned kMsgGuideNotShown = pf::kMsgUser + 1;
// Kept because a failure may be reported later, by a message that is handled without a path. It
// names the last guide opened, even if an earlier one failed.
std::string g_guideOpened;

void TellGuideNotShown() {
  constexpr int kAlertSound = 13071;
  const std::string text =
      "No program could show the guide. It is the file " + pf::HostPath(g_guideOpened) + ".";
  // The bar is held greyed like under any alert; the hold puts back what it found, so that it
  // stays greyed when the alert comes while another window is open.
  ShowAlert(1, 0, 400, 150, kAlertSound, 0, 0, text.c_str());
}

}  // namespace

void OpenGuide(const std::string& gamePath) {
  g_guideOpened = gamePath;
  pf::Window notify = g_mainWindow != nullptr ? g_mainWindow->window : nullptr;
  // A failure known at once comes back as false; a later one arrives at the window as
  // kMsgGuideNotShown. Both end in the same alert.
  if (!pf::OpenDocument(gamePath, notify, kMsgGuideNotShown)) TellGuideNotShown();
}

// Cases that return have dealt with the message completely; those that break also get the default
// handling.
pf::LResult MainWindowProc(pf::Window window, unsigned kind, pf::WParam wParam, pf::LParam lParam) {
  switch (kind) {
    case kMsgGuideNotShown:
      TellGuideNotShown();
      return 0;
    case pf::kMsgDestroy:
      // Only a flag is set here; ending the program is left to the code that reads it.
      g_quitRequested = 1;
      break;
    case pf::kMsgSize:
      OnSize(window);
      break;
    case pf::kMsgWindowPosChanged:
      OnPositionChanged(window);
      break;
    case pf::kMsgActivate:
      if (wParam != 0 && g_mainWindow != nullptr) RedrawMenuBar();
      break;
    case pf::kMsgActivateApp:
      if (wParam != 0 && g_mainWindow != nullptr) RedrawMapWindow();
      break;
    case pf::kMsgPaint:
      // The flag is up just while the redraw runs on behalf of a paint message, so it must be
      // cleared again before returning.
      g_inPaintMessage = 1;
      RedrawMapWindow();
      g_inPaintMessage = 0;
      return 0;
    case pf::kMsgClose:
      // The window system's close button asks for File > Quit, so the save question is asked;
      // while Quit cannot be chosen (a modal window is open) the close is refused, except
      // while the player is asked for a click, which keeps it for after.
      if (QuitAvailable()) {
        // Posted rather than sent, so the command runs after this message has been finished.
        pf::PostMessage(window, pf::kMsgCommand, kQuitCommand, 0);
      } else {
        KeepCloseRequest(wParam);
      }
      return 0;
    case pf::kMsgEraseBackground:
      // Reports the background as erased, which avoids a flash before the map is painted over it.
      return 1;
    case pf::kMsgGetMinMaxInfo:
      OnMinMaxInfo(reinterpret_cast<pf::MinMaxInfo*>(lParam));
      return 0;
    case pf::kMsgSizing: {
      ShortRect limit;
      MaxWindowRect(&limit);
      // The frame is changed in place through the pointer in lParam, and the 1 returned says so.
      ClampSizingRect(int(wParam), reinterpret_cast<pf::Rect*>(lParam), limit);
      return 1;
    }
    case pf::kMsgHScroll:
      OnScroll(true, wParam, reinterpret_cast<pf::Window>(lParam));
      return 0;
    case pf::kMsgVScroll:
      OnScroll(false, wParam, reinterpret_cast<pf::Window>(lParam));
      return 0;
    case pf::kMsgSysCommand:
      if (wParam == pf::kSysCommandClose) return 0;
      if (wParam == pf::kSysCommandMouseMenu && MenuClickRefused(window, lParam)) return 0;
      break;
    case pf::kMsgSysKeyDown:
      // The default handling of F10 would activate the menu bar.
      if (wParam == pf::kVkF10) return 0;
      break;
    case pf::kMsgMouseMove:
      // The cursor is set again at each move while a special one is in use; a plain arrow that is
      // not owned is left to itself.
      if (g_customCursor.kind != pf::CursorKind::kArrow || g_customCursorOwned) {
        pf::SetCursor(g_customCursor);
      }
      return 0;
    default:
      break;
  }
  return pf::DefWindowProc(window, kind, wParam, lParam);
}

// A given rectangle is taken as it is, without any deduction. With null the view is worked out
// from the port rectangle, whose left and top it keeps.
void UpdateVisibleMapRect(const ShortRect* rect) {
  if (rect != nullptr) {
    g_viewRect = *rect;
    return;
  }
  if (g_mainWindow == nullptr) return;
  g_viewRect = g_mainWindow->portRect;
  if (g_showScrollBars) {
    g_viewRect.right = int16_t(g_viewRect.right - SCROLL_BAR_SIZE);
    g_viewRect.bottom = int16_t(g_viewRect.bottom - SCROLL_BAR_SIZE);
  }
  g_viewRect.bottom = int16_t(g_viewRect.bottom - STATUS_STRIP_HEIGHT);
}

void SetScrollPage(int bar) {
  pf::Window w = bar == 0 ? g_horizontalScrollBar : g_verticalScrollBar;
  if (w == nullptr) return;
  const int page =
      bar == 0 ? g_viewRect.right - g_viewRect.left : g_viewRect.bottom - g_viewRect.top;
  pf::SetScrollPage(w, pf::kBarControl, page);
  pf::InvalidateRect(w, nullptr, false);
}

// The same sums as in OnMinMaxInfo but without the desktop limit; a change to one belongs in the
// other too. The results must fit in 16 bits.
void MaxWindowRect(ShortRect* out) {
  *out = ShortRect{};
  out->right = int16_t(MapWidth() + 2 * g_windowSideBorder + BarExtra());
  out->bottom = int16_t(MapHeight() + g_windowTopBorder + g_windowBottomBorder +
                        STATUS_STRIP_HEIGHT + BarExtra());
}

// The edge being dragged gives way and the opposite one stays. With a largest width of 800, a
// frame of 100..1000 dragged by its left edge becomes 200..1000. A direction in which no edge
// moves is left alone.
void ClampSizingRect(int edge, pf::Rect* frame, const ShortRect& maxWindow) {
  if (frame == nullptr) return;
  const bool leftMoves =
      edge == pf::kHitLeft || edge == pf::kHitTopLeft || edge == pf::kHitBottomLeft;
  const bool rightMoves =
      edge == pf::kHitRight || edge == pf::kHitTopRight || edge == pf::kHitBottomRight;
  const bool topMoves = edge == pf::kHitTop || edge == pf::kHitTopLeft || edge == pf::kHitTopRight;
  const bool bottomMoves =
      edge == pf::kHitBottom || edge == pf::kHitBottomLeft || edge == pf::kHitBottomRight;
  auto setWidth = [&](int width) {
    if (leftMoves) frame->left = frame->right - width;
    if (rightMoves) frame->right = frame->left + width;
  };
  auto setHeight = [&](int height) {
    if (topMoves) frame->top = frame->bottom - height;
    if (bottomMoves) frame->bottom = frame->top + height;
  };
  if (frame->Width() < MIN_DRAG_WIDTH) setWidth(MIN_DRAG_WIDTH);
  if (frame->Height() < MIN_DRAG_HEIGHT) setHeight(MIN_DRAG_HEIGHT);
  const int maxWidth = maxWindow.right - maxWindow.left;
  const int maxHeight = maxWindow.bottom - maxWindow.top;
  // The upper limit comes after the lower one, so it wins when the map is smaller than the least
  // drag size.
  if (frame->Width() > maxWidth) setWidth(maxWidth);
  if (frame->Height() > maxHeight) setHeight(maxHeight);
}

// Sizes and places the window for the map in memory, starting from the map's top left corner, and
// blackens the map area until it is drawn.
void LayoutMainWindow() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  pf::Window w = g_mainWindow->window;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(0, 0);
  const pf::Rect frame = pf::GetWindowRect(w);
  const pf::Rect client = pf::GetClientScreenRect(w);
  // Measured from the real frame, as later limits depend on these values. The right border stays
  // local; MaxWindowRect and OnMinMaxInfo count the side border twice instead.
  g_windowTopBorder = std::abs(client.top - frame.top);
  g_windowSideBorder = std::abs(client.left - frame.left);
  const int rightBorder = std::abs(frame.right - client.right);
  g_windowBottomBorder = std::abs(frame.bottom - client.bottom);
  int width = MapWidth() + g_windowSideBorder + rightBorder;
  int height = MapHeight() + g_windowTopBorder + g_windowBottomBorder + STATUS_STRIP_HEIGHT;
  // The preference can only switch the bars on; bars already shown stay when it is off.
  if (g_prefs.showScrollBars) g_showScrollBars = 1;
  CheckMenuItemFlag(g_mapMenu, 16, g_showScrollBars);
  if (g_showScrollBars) {
    width += SCROLL_BAR_SIZE;
    height += SCROLL_BAR_SIZE;
  }
  const pf::Rect screen = pf::GetWorkArea();
  // The limit applies to the whole frame, and the borders come off afterwards: a map 3000 wide
  // with borders of 4 needs 3008, is held to a work area of 1920 and leaves a client width of
  // 1912.
  width = std::min(width, screen.Width());
  height = std::min(height, screen.Height());
  const int clientWidth = width - g_windowSideBorder - rightBorder;
  const int clientHeight = height - g_windowTopBorder - g_windowBottomBorder;
  SizeWindow(g_mainWindow, clientWidth, clientHeight, 1);
  // The frame's top-left goes to the work area's: wherever the window stood before, all of
  // it, status strip included, is then on the screen.
  MoveWindowTo(g_mainWindow, screen.left + g_windowSideBorder, screen.top + g_windowTopBorder, 0);
  UpdateVisibleMapRect(nullptr);
  if (g_showScrollBars) ShowMapScrollBars(1);
  InvalidatePortRect(g_mainWindow, nullptr);
  UpdateVisibleMapRect(nullptr);
  // The clipping keeps the black fill to the map area, although the rectangle filled is the whole
  // port with its strip and bars.
  ClipRect(g_viewRect);
  FillRectColor(g_mainWindow->portRect, g_black);
  SetCurrentPort(saved);
}

void RepaintMapArea() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  // Nothing is drawn here; the area is only marked, and the paint message that follows redraws the
  // map.
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
}

// InvalRect works on the current port, so the given window is made current for the call and the
// former port put back. A null window means the port that is current already.
void InvalidateUnitInPort(UnitRecord* unit, PortRecord* window) {
  if (unit == nullptr) return;
  PortRecord* saved = g_currentPort;
  if (window != nullptr && window != g_currentPort) SetCurrentPort(window);
  InvalRect(&unit->frameRect);
  if (g_currentPort != saved) SetCurrentPort(saved);
}
