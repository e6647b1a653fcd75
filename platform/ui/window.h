// Windows: classes with a procedure, styles, parents and owners, z-order, visibility and
// activation, rectangles, window origin, update regions and painting, mouse capture.
//
// Top-level windows have their frame in screen (desktop) coordinates; a child's frame is in its
// parent's client coordinates. Each window keeps its client area in a backing surface of its
// own, so drawing into one window never disturbs another; the compositor (desktop.h) puts the
// desktop together from these surfaces, the frames, captions, menu bars and scroll bars.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/ui/draw.h"
#include "platform/geometry.h"
#include "platform/ui/message.h"
#include "platform/region.h"
#include "platform/ui/surface.h"

namespace pf {

using WindowProc = LResult (*)(Window window, unsigned kind, WParam wParam, LParam lParam);

// Class styles.
enum ClassStyle : unsigned {
  kClassNoClose = 1,       // overlapped windows of the class have no close box
  kClassOwnContext = 2,    // accepted for the program's classes; every window keeps its context
  kClassRedrawOnSize = 4,  // the whole client area is invalidated when the size changes
};

struct WindowClass {
  std::string name;
  WindowProc procedure = nullptr;
  unsigned style = 0;
  // Colour the default erase fills the client area with; kNoBackground leaves it as it is.
  ColorRef background = MakeColorRef(255, 255, 255);
  static constexpr ColorRef kNoBackground = 0xFFFFFFFFu;
};

// Registers a class; false when the name is taken or there is no procedure. Names compare
// case-insensitively. The window system registers kScrollBarClass itself.
bool RegisterWindowClass(const WindowClass& windowClass);
inline constexpr const char* kScrollBarClass = "SCROLLBAR";

// Window styles.
enum WindowStyle : unsigned {
  kStyleChild = 1u << 0,          // a child of its parent, clipped to the parent's client area
  kStylePopup = 1u << 1,          // a top-level window without caption (unless kStyleCaption)
  kStyleCaption = 1u << 2,        // caption bar with the window text (implies a border)
  kStyleBorder = 1u << 3,         // a one-pixel border
  kStyleThickFrame = 1u << 4,     // a sizing frame
  kStyleVScroll = 1u << 5,        // the window's own vertical scroll bar
  kStyleHScroll = 1u << 6,        // the window's own horizontal scroll bar
  kStyleVisible = 1u << 7,        // shown when made
  kStyleDisabled = 1u << 8,       // takes no input
  kStyleClipChildren = 1u << 9,   // accepted; children always lie over their parent
  kStyleClipSiblings = 1u << 10,  // accepted; siblings never draw into each other
  kStyleTopmost = 1u << 11,       // made in the topmost band
  kStyleVertical = 1u << 16,      // scroll-bar class: a vertical bar (else horizontal)
  // Common combinations.
  kStyleOverlapped = kStyleCaption | kStyleThickFrame,
  kStyleBorderedPopup = kStylePopup | kStyleBorder,
};

// How to make a window. frame: screen coordinates for top-level windows, the parent's client
// coordinates for children. parent: the parent of a child; owner: the owner of a top-level
// window (it stays above its owner). id: the control id of a child.
struct WindowSpec {
  std::string className;
  std::string text;
  unsigned style = 0;
  Rect frame;
  Window parent = nullptr;
  Window owner = nullptr;
  int id = 0;
  bool hasMenu = false;  // room for a menu bar (top-level windows; set the menu with SetMenu)
};

// Makes a window: sends kMsgCreate, then kMsgSize and kMsgMove with the first size; a visible
// style shows it (and activates a top-level window). Null when the class is unknown or the
// parent does not exist; a child needs a parent.
Window CreateWindow(const WindowSpec& spec);
// Destroys the window, its children and the windows it owns: each gets kMsgDestroy. Releases
// the capture and activation it holds. Nothing for a missing window.
void DestroyWindow(Window window);
bool IsWindow(Window window);

// Frame sizes: the frame rectangle of a window of this style whose client area is client, and
// back. hasMenu adds the menu bar (one row).
Rect FrameFromClient(const Rect& client, unsigned style, bool hasMenu);
Rect ClientFromFrame(const Rect& frame, unsigned style, bool hasMenu);

// Attributes.
std::intptr_t GetWindowWord(Window window);  // the one pointer-sized extra word
void SetWindowWord(Window window, std::intptr_t value);
unsigned GetWindowStyle(Window window);
std::string GetWindowClassName(Window window);
WindowProc GetWindowProcedure(Window window);
Window GetParent(Window window);
Window GetOwner(Window window);
int GetControlId(Window window);
Window GetTopLevel(Window window);  // the window itself for a top-level window
std::string GetWindowText(Window window);
void SetWindowText(Window window, std::string_view text);

// Z-order and visibility. Special insert-after values for SetWindowPos.
inline Window const kInsertTop = reinterpret_cast<Window>(std::intptr_t(0));
inline Window const kInsertBottom = reinterpret_cast<Window>(std::intptr_t(1));
inline Window const kInsertTopmost = reinterpret_cast<Window>(std::intptr_t(-1));
inline Window const kInsertNotTopmost = reinterpret_cast<Window>(std::intptr_t(-2));

enum PositionFlags : unsigned {
  kPosNoMove = 1,
  kPosNoSize = 2,
  kPosNoZOrder = 4,
  kPosNoActivate = 8,
  kPosNoRedraw = 16,  // the moved window is not invalidated
  kPosShow = 32,
  kPosHide = 64,
};

// The general position call: frame = (x, y, x + width, y + height) in the window's frame
// coordinates; insertAfter a sibling or one of the kInsert values (ignored with kPosNoZOrder;
// kInsertTop with no flags brings the window to the top of its band). Sends
// kMsgWindowPosChanging, then kMsgMove/kMsgSize as they apply, then kMsgWindowPosChanged.
bool SetWindowPos(Window window, Window insertAfter, int x, int y, int width, int height,
                  unsigned flags);
bool MoveWindow(Window window, const Rect& frame, bool repaint);
void BringWindowToTop(Window window);
bool IsTopmost(Window window);
// Called by every loop that runs a window modally (the toolbox's dialog step, the map editor's,
// the message box) before it waits: a modal window stays in front of every other window of the
// program, whatever band those are in. When any visible window but its own lies in front of it,
// it goes to the top of the topmost band, without being activated.
void KeepModalInFront(Window window);

enum ShowCommand { kShowHide, kShowNormal, kShowNoActivate };
// Returns whether the window was visible before.
bool ShowWindow(Window window, ShowCommand command);
bool IsWindowVisible(Window window);  // it and all its parents are shown
void EnableWindow(Window window, bool enable);
bool IsWindowEnabled(Window window);

// Top-level windows in z-order, front first (hidden ones included); children of a window in
// z-order, front first.
std::vector<Window> TopLevelWindows();
std::vector<Window> ChildWindows(Window parent);

// Activation: the active window is a top-level window; it and the windows it owns are drawn
// with active captions. Activating sends kMsgActivate (0) to the old and (1) to the new one and
// brings the new one to the top.
Window SetActiveWindow(Window window);
Window GetActiveWindow();
inline Window GetForegroundWindow() {
  return GetActiveWindow();
}
inline Window SetForegroundWindow(Window window) {
  return SetActiveWindow(window);
}
// Key messages go to the focus window: the active window unless a child of it was given the
// focus.
Window SetFocus(Window window);
Window GetFocus();

// The program's main window: gets the close request of the OS window. Defaults to the first
// top-level window made with a caption.
void SetMainWindow(Window window);
Window GetMainWindow();

// Rectangles.
Rect GetWindowRect(Window window);        // frame in screen coordinates
Rect GetClientRect(Window window);        // {0, 0, width, height}
Rect GetClientScreenRect(Window window);  // client area in screen coordinates
Point ClientToScreen(Window window, Point p);
Point ScreenToClient(Window window, Point p);
// The frame in the parent's client coordinates (children) or screen coordinates.
Rect GetWindowFrame(Window window);
Window WindowFromPoint(Point screen);            // the deepest visible window under the point
int HitTestWindow(Window window, Point screen);  // a HitTest code

// Window origin: the logical coordinate shown at the client area's top-left (a scrolled
// drawing context adds it to device coordinates). Drawing contexts of the window use it.
Point GetWindowOrigin(Window window);
void SetWindowOrigin(Window window, Point origin);

// The client backing surface of a window (client-sized, device coordinates). Drawing into it
// shows on the desktop with the next composition. Null for a missing window.
Surface* GetWindowSurface(Window window);

// A drawing context on the window's client surface with the window's origin, unclipped. The
// surface stays the same object for the window's life (its size follows the client area); a
// context kept by the program must follow later origin changes itself.
DrawContext GetWindowContext(Window window);

// Update regions (client device coordinates). A null rectangle means the whole client area.
// A window with a non-empty update region gets exactly one paint message when the queue is
// otherwise empty; invalidating again before it paints adds to the same region.
void InvalidateRect(Window window, const Rect* rect, bool erase);
void InvalidateRegion(Window window, const Region& region, bool erase);
void ValidateRect(Window window, const Rect* rect);
void ValidateRegion(Window window, const Region& region);
bool GetUpdateRect(Window window, Rect* rect);  // false when nothing is invalid
Region GetUpdateRegion(Window window);
// Sends kMsgPaint at once when the update region is not empty.
void UpdateWindow(Window window);

struct PaintInfo {
  Rect paint;          // bounds of the region to paint (client device coordinates)
  Region region;       // the region; drawing should be clipped to it
  bool erase = false;  // the background still needs erasing (the erase message returned 0)
};
// Starts painting: sends kMsgEraseBackground when the invalidation asked for it, takes the
// update region into info and validates the window. EndPaint finishes it.
void BeginPaint(Window window, PaintInfo* info);
void EndPaint(Window window, const PaintInfo& info);

// Mouse capture: every mouse message goes to the capturing window (client coordinates relative
// to it) until released.
Window SetCapture(Window window);
void ReleaseCapture();
Window GetCapture();

// The default handling of every message kind: close destroys, erase fills with the class
// background, paint validates, non-client presses track the caption, borders, menu bar and
// scroll bars, system characters open menus, system commands act.
LResult DefWindowProc(Window window, unsigned kind, WParam wParam, LParam lParam);

// Destroys every window and class the program registered and empties the queue and input
// state (tests start from a clean desktop); the desktop takes the backend's size again.
void ResetWindowSystem();

}  // namespace pf
