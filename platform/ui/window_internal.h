// The window system's own records, shared by its files (window, message, input, menu,
// scroll bar, message box and compositor code); not for the program.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/message.h"
#include "platform/region.h"
#include "platform/ui/surface.h"
#include "platform/ui/window.h"

namespace pf {

struct MenuHandle_;
using Menu = MenuHandle_*;

// Range, page and position of one scroll bar (a window's own or a scroll-bar window's).
struct ScrollState {
  int minimum = 0;
  int maximum = 100;
  int page = 0;
  int position = 0;
  int trackPosition = 0;
  bool tracking = false;
};

struct ClassData {
  WindowClass cls;
  bool builtIn = false;
};

struct WindowData {
  Window handle = nullptr;
  const ClassData* cls = nullptr;
  WindowProc procedure = nullptr;
  unsigned style = 0;
  Window parent = nullptr;
  Window owner = nullptr;
  int id = 0;
  std::intptr_t word = 0;
  std::string text;
  Rect frame;  // parent-client (child) or screen coordinates
  bool hasMenu = false;
  Menu menu = nullptr;
  bool visible = false;
  bool enabled = true;
  bool topmost = false;
  bool destroying = false;
  bool everShown = false;
  std::uint64_t serial = 0;      // creation order
  std::vector<Window> children;  // front first
  Region update;
  bool erasePending = false;
  Point origin;
  Surface surface;
  ScrollState hscroll;
  ScrollState vscroll;
  int pressedPart = 0;  // scroll-bar part drawn pressed while tracked (0 none)
  bool pressedVertical = false;
};

// One piece of raw input, as injected by the backend.
struct RawInput {
  enum Kind { kMove, kButton, kWheel, kKey, kResize, kClose, kActivate } kind = kMove;
  Point point;
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  int value = 0;   // wheel distance, virtual key, width
  int value2 = 0;  // height
  bool repeat = false;
};

struct WindowSystem {
  std::vector<std::unique_ptr<ClassData>> classes;
  std::map<std::uintptr_t, std::unique_ptr<WindowData>> windows;
  std::uintptr_t nextHandle = 16;
  std::uint64_t nextSerial = 1;
  std::vector<Window> topLevel;  // front first

  std::deque<Message> queue;
  std::deque<RawInput> raw;

  Window active = nullptr;
  Window focus = nullptr;
  Window capture = nullptr;
  Window mainWindow = nullptr;
  bool appActive = true;

  Point cursor;
  std::array<bool, 256> keys{};
  bool leftDown = false;
  bool rightDown = false;

  Surface desktop;
  Surface overlay;  // XOR overlay of the screen-wide context
  Surface shown;    // the frame last sent to the backend
  bool desktopReady = false;
  std::uint32_t lastPresent = 0;
  bool presentedOnce = false;
  std::array<ColorRef, 16> sysColors{};
  bool sysColorsSet = false;
};

WindowSystem& Ws();
// Registers one of the window system's own classes (menus, message boxes) once; such windows
// paint themselves and get no paint messages.
void EnsureBuiltInClass(const char* name, WindowProc procedure);
WindowData* Find(Window window);
// Ensures the desktop exists with the backend's size (done lazily on first use).
void EnsureDesktop();
// Gives the desktop a new size (windows that filled it follow, as maximised windows do).
void ResizeDesktop(int width, int height);
// A new backend: the desktop takes its size.
void OnBackendChanged();

// Non-client geometry of a window (insets of the client area within the frame).
struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};
FrameInsets InsetsOf(unsigned style, bool hasMenu);
int BorderOf(unsigned style);  // frame width at each side
// Metrics of the drawn frame parts.
inline constexpr int kCaptionHeight = 20;
inline constexpr int kMenuBarHeight = 20;
inline constexpr int kThickFrame = 4;
inline constexpr int kScrollBarSize = 16;
// Screen rectangles of a window's parts.
Rect CaptionRect(const WindowData& w);  // empty without caption
Rect MenuBarRect(const WindowData& w);  // empty without menu
Rect CloseBoxRect(const WindowData& w);
Rect OwnScrollBarRect(const WindowData& w, bool vertical);  // screen, empty when absent
Rect ScreenFrame(const WindowData& w);
Rect ScreenClient(const WindowData& w);
bool IsTopLevel(const WindowData& w);
bool HasCloseBox(const WindowData& w);

// The caption of a window looks active.
bool CaptionActive(const WindowData& w);

// What ended a wait of NextLoopInput.
enum class LoopInput {
  kMessage,  // an input message was taken
  kTime,     // the clock reached the loop's own time
  kEnd,      // the program's idle work asks the loop to end (LoopIdle)
};
// The next input message (mouse, key, character, wheel) for the platform's own loops (menus,
// scroll bars, message boxes, drags), taken from wherever it stands in the queue, raw input being
// turned into messages as needed; other messages stay queued for the program. Every round first
// gives the program its idle work (LoopIdle). Rests until input, a watched descriptor, the time
// asked with WakeAt or `until` (a Milliseconds() time; null for none), never waking for a repeat
// the clock has not reached. Headless: fails when it would wait with the script exhausted.
LoopInput NextLoopInput(Message* message, const std::uint32_t* until = nullptr);
// Drops the input that was handed to the window system but not yet taken (raw input and queued
// mouse and key messages); posted messages of the program stay.
void DropPendingInput();
// Turns the oldest raw input into messages (maybe none); false when there was none.
bool ProcessOneRawInput();
// A visible window with a non-empty update region, front-most first; null when none.
Window FindWindowToPaint();

// Menu hooks used by window code (menu.cpp).
void TrackMenuBar(Window window, int titlePosition, bool byKeyboard);
int MenuTitleAt(Window window, Point screen);           // -1 when none
int MenuTitleByMnemonic(Window window, int character);  // -1 when none
void DestroyWindowMenu(Menu menu);
void ResetMenus();        // forgets every menu and any tracking state
void ResetCursorState();  // the arrow, shown (cursor.cpp)
void OnWindowDestroyedForMenus(Window window);

// Scroll-bar hooks (scrollbar.cpp).
void TrackOwnScrollBar(Window window, bool vertical, Point screen);
LResult ScrollBarWindowProc(Window window, unsigned kind, WParam wParam, LParam lParam);

// Drawing of the menu bar (menu.cpp) and of a scroll bar (scrollbar.cpp) in screen coordinates.
struct DrawContext;
void DrawMenuBarOf(DrawContext& dc, const WindowData& w);
void DrawScrollBarAt(DrawContext& dc, const Rect& r, bool vertical, const ScrollState& s,
                     int pressedPart, bool enabled);

// Desktop hooks.
void PresentIfDue(bool force);

}  // namespace pf
