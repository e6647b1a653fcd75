// Window messages and the program's one message queue.
//
// A message carries its window, its kind, two parameters, the time it was made (milliseconds)
// and the cursor's screen position at that time. Input becomes messages lazily: the window
// system turns one piece of raw input into messages only when the program asks for a message
// and nothing is posted, and paint messages are made only when the queue is otherwise empty.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

#include "platform/message_record.h"

namespace pf {

using LResult = std::intptr_t;

// Message kinds. Parameters, by kind:
//  kMsgCreate            -
//  kMsgDestroy           -                      (sent; then its children get theirs)
//  kMsgSize              wParam 0; lParam = client width | height << 16
//  kMsgMove              lParam = client top-left (parent client or screen) x | y << 16
//  kMsgActivate          wParam 1 active / 0 inactive; lParam = the other window
//  kMsgActivateApp       wParam 1 the program became active / 0 it lost the focus
//  kMsgPaint             -                      (made when the queue is empty)
//  kMsgEraseBackground   -                      return non-zero when erased
//  kMsgClose             -                      default: destroys the window
//  kMsgQuit              wParam exit code       (never dispatched)
//  kMsgGetMinMaxInfo     lParam = MinMaxInfo*   (sent before a window is sized)
//  kMsgWindowPosChanging lParam = WindowPos*    (may be changed by the procedure)
//  kMsgWindowPosChanged  lParam = WindowPos*
//  kMsgSizing            wParam edge (SizingEdge); lParam = Rect* frame in screen coordinates,
//                        may be changed by the procedure; return 1 when changed
//  kMsgKeyDown/Up, kMsgSysKeyDown/Up
//                        wParam virtual key; lParam KeyFlags bits
//  kMsgChar, kMsgSysChar wParam character (Windows-1252); lParam KeyFlags bits
//  kMsgCommand           wParam = id | notification code << 16 (0 for a menu choice);
//                        lParam = the control window or 0
//  kMsgSysCommand        wParam SysCommand; lParam = screen point x | y << 16, or the character
//                        for kSysCommandKeyMenu
//  kMsgHScroll, kMsgVScroll
//                        wParam = ScrollCode | position << 16 (thumb codes); lParam = the
//                        scroll-bar child window, or 0 for a window's own bar
//  mouse messages        wParam MouseKeys bits; lParam = client point x | y << 16 (signed 16)
//  kMsgMouseWheel        wParam = MouseKeys | distance << 16 (signed, 120 a notch);
//                        lParam = screen point
//  kMsgNc* mouse         wParam HitTest code; lParam = screen point
enum MessageKind : unsigned {
  kMsgNull = 0,
  kMsgCreate,
  kMsgDestroy,
  kMsgMove,
  kMsgSize,
  kMsgActivate,
  kMsgActivateApp,
  kMsgPaint,
  kMsgEraseBackground,
  kMsgClose,
  kMsgQuit,
  kMsgGetMinMaxInfo,
  kMsgWindowPosChanging,
  kMsgWindowPosChanged,
  kMsgSizing,
  kMsgKeyDown,
  kMsgKeyUp,
  kMsgChar,
  kMsgSysKeyDown,
  kMsgSysKeyUp,
  kMsgSysChar,
  kMsgCommand,
  kMsgSysCommand,
  kMsgHScroll,
  kMsgVScroll,
  kMsgMouseMove,
  kMsgLButtonDown,
  kMsgLButtonUp,
  kMsgRButtonDown,
  kMsgRButtonUp,
  kMsgMouseWheel,
  kMsgNcMouseMove,
  kMsgNcLButtonDown,
  kMsgNcLButtonUp,
  kMsgNcRButtonDown,
  kMsgNcRButtonUp,
  kMsgUser = 0x400,  // the program's own kinds start here
};

// lParam bits of key messages.
enum KeyFlags : LParam {
  kKeyRepeatCount = 1,             // always one
  kKeyAltDown = 1 << 29,           // Alt was held
  kKeyWasDown = 1 << 30,           // auto-repeat: the key was already down
  kKeyReleased = LParam(1) << 31,  // key-up messages
};

// wParam bits of mouse messages: buttons and keys held.
enum MouseKeys : WParam {
  kMouseLeft = 1,
  kMouseRight = 2,
  kMouseShift = 4,
  kMouseControl = 8,
};

enum SysCommand : WParam {
  kSysCommandClose = 0xF060,
  kSysCommandMouseMenu = 0xF090,  // a click on the menu bar, before the menu is tracked
  kSysCommandKeyMenu = 0xF100,    // Alt+letter or F10: keyboard menu; lParam the character
  kSysCommandMove = 0xF010,       // a press on the caption
  kSysCommandSize = 0xF000,       // a press on a sizing border; lParam the point
};

enum ScrollCode : WParam {
  kScrollLineUp = 0,  // line left for horizontal bars
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,  // the thumb was released at position
  kScrollThumbTrack = 5,     // the thumb is dragged to position
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEndScroll = 8,  // tracking of any part ended
};

// Parts of a window under a screen point (the wParam of non-client mouse messages). The sizing
// edges 1..8 are also the edge codes of kMsgSizing.
enum HitTest : int {
  kHitNowhere = 0,
  kHitLeft = 1,
  kHitRight = 2,
  kHitTop = 3,
  kHitTopLeft = 4,
  kHitTopRight = 5,
  kHitBottom = 6,
  kHitBottomLeft = 7,
  kHitBottomRight = 8,
  kHitClient = 10,
  kHitCaption = 11,
  kHitMenu = 12,
  kHitHScroll = 13,
  kHitVScroll = 14,
  kHitBorder = 15,   // a border that does not size
  kHitClose = 16,    // the close box of the caption
  kHitSizeBox = 17,  // the box where a window's two scroll bars meet
};
using SizingEdge = int;

struct MinMaxInfo {
  Point maxSize;       // frame size of a maximised window
  Point maxPosition;   // its top-left
  Point minTrackSize;  // smallest frame size while sizing
  Point maxTrackSize;  // largest frame size while sizing
};

// A window position change: the frame in parent-client (child) or screen (top-level)
// coordinates.
struct WindowPos {
  Window window = nullptr;
  Rect frame;
};

// Packing helpers for the two parameters.
constexpr LParam MakeLParam(int low, int high) {
  return LParam((std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16)));
}
constexpr WParam MakeWParam(int low, int high) {
  return WParam((std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16)));
}
constexpr int LowWord(std::uintptr_t v) {
  return int(v & 0xFFFF);
}
constexpr int HighWord(std::uintptr_t v) {
  return int((v >> 16) & 0xFFFF);
}
constexpr int SignedLow(std::uintptr_t v) {
  return int(std::int16_t(v & 0xFFFF));
}
constexpr int SignedHigh(std::uintptr_t v) {
  return int(std::int16_t((v >> 16) & 0xFFFF));
}
constexpr Point PointOf(LParam lp) {
  return {SignedLow(lp), SignedHigh(lp)};
}
constexpr LParam LParamOf(Point p) {
  return MakeLParam(p.x, p.y);
}

// Adds a message at the end of the queue (time and point are filled in now). Posting to a
// window that does not exist is refused (false).
bool PostMessage(Window window, unsigned kind, WParam wParam, LParam lParam);
// Calls the window's procedure at once and returns its result (0 for a missing window).
LResult SendMessage(Window window, unsigned kind, WParam wParam, LParam lParam);
// Posts kMsgQuit (window null) with the exit code.
void PostQuitMessage(int exitCode);

// Takes the next message without waiting: the first posted message; else the next raw input
// turned into messages; else a paint message for a window with a non-empty update region.
// False when there is none. With remove false the message stays (a paint message always
// stays until the window is validated).
bool PeekMessage(Message* message, bool remove);
// Waits for the next message and removes it; false for kMsgQuit.
bool GetMessage(Message* message);
// Waits until a message is available (headless: fails the test when the script is exhausted),
// a watched descriptor has data (platform/wait_sources.h) or the time asked with WakeAt comes.
void WaitMessage();
// The next wait for input ends by `ms` (a Milliseconds() time) at the latest: the program has
// something due then (a time-out, a clock to redraw, a sound's end). The earliest time asked
// since the last wait counts; the wait clears it.
void WakeAt(std::uint32_t ms);
// Called by a loop that found nothing to do: on a real display it waits like WaitMessage, so
// that an idle modal loop does not spin; the headless backend only polls its script (its clock
// stands still), so a test's loop keeps its scripted pace. Returns at once when a message or a
// repaint is pending.
void IdleWait();
// For a loop that leaves a paint pending while it runs (it draws straight into a window and has
// the window painted when it ends, or it polls the mouse while a button is held): PeekMessage
// hands that paint out before it would show a frame or wait, so such a loop calls these.
// PresentFrameIfDue shows the desktop as drawn so far when a frame is due and it changed;
// WaitForInput does that and then waits as WaitMessage does (input, a watched descriptor, the
// time asked with WakeAt), a pending paint not counting as something to do, nor a queued message
// that is not input (a loop that follows a held button leaves those for after it).
void PresentFrameIfDue();
void WaitForInput();
// For a loop that takes no keys (they stay queued, in order, for the loop after it): as
// PeekMessage removing, but keyboard messages are passed over; and a wait as WaitMessage's that
// queued keyboard messages do not end.
bool TakeMessageLeavingKeys(Message* message);
void WaitLeavingKeys();
// The loops a player waits in (menus, scroll bars, drags, message boxes, and the toolbox's and the
// program's own) give the program its idle work at every round through the one hook it installs:
// the hook keeps the program's network moving, and answers true when something waits that the
// program's own loop must serve, so that the loop ends itself (a menu as cancelled, a drag as
// released). Without a hook there is no such work. Returns the hook installed before.
using LoopIdleHook = bool (*)();
LoopIdleHook SetLoopIdleHook(LoopIdleHook hook);
// One round of that work: true when the running loop must end. A loop run from inside the hook
// (an alert it shows) does not run it again.
bool LoopIdle();
// For a loop that follows the left button while it is held, once a round: takes in the input that
// came meanwhile, up to the button's release, from wherever it stands in the queue, so that the
// release is seen behind any message that is not input. Mouse moves are dropped once taken in
// (the cursor's position tells where they went), and so is any other input while the button is
// held, as a drag drops it; messages that are not input stay queued in their order for after the
// loop, and so does the release. True while the left button is held.
bool TakeInputWhileHeld();
// For a loop that follows a drag by its messages: takes the next input message from wherever it
// stands in the queue, raw input behind messages that are not input being turned into messages
// too; those stay queued in their order for after the loop. False when no input has come.
bool TakeInputMessage(Message* message);
// Calls the procedure of the message's window; 0 for a message without a window.
LResult DispatchMessage(const Message& message);
// Queues the character message of a key-down (kMsgChar, or kMsgSysChar for a system key)
// when the key gives one. Returns true for every key-down and system key-down (translated),
// false for anything else.
bool TranslateMessage(const Message& message);

// Mouse, key, character and wheel messages.
bool IsInputMessage(unsigned kind);
// Key and character messages (the system's included).
bool IsKeyboardMessage(unsigned kind);

// Drops every message and all pending raw input (tests start clean).
void ClearMessageQueue();

}  // namespace pf
