/*
 * Turns raw mouse, key, resize, close and activation input into window messages and keeps the live
 * input state. The Inject functions only append to a raw queue; ProcessOneRawInput takes one entry
 * at a time, updates the cursor, buttons and keys, and then routes a message or acts on the
 * desktop. State therefore changes when an entry is processed, not when it is injected. Mouse
 * input goes to the capture window or the one under the cursor, while keys go to the focus window
 * or a fallback.
 */
#include "platform/ui/input.h"

#include "platform/ui/backend.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

WParam MouseKeysNow() {
  const WindowSystem& ws = Ws();
  WParam k = 0;
  if (ws.leftDown) k |= kMouseLeft;
  if (ws.rightDown) k |= kMouseRight;
  if (ws.keys[kVkShift]) k |= kMouseShift;
  if (ws.keys[kVkControl]) k |= kMouseControl;
  return k;
}

void Queue(Window w, unsigned kind, WParam wp, LParam lp) {
  // The message is stamped with the clock and cursor of this moment, so whoever reads it later
  // still gets the position that belongs to it.
  Ws().queue.push_back(Message{w, kind, wp, lp, Milliseconds(), Ws().cursor});
}

bool IsPlatformWindow(Window w) {
  WindowData* d = Find(w);
  // A class name starting with '#' marks the platform's own windows, such as the "#menu" popups.
  return d && d->cls->cls.name[0] == '#';
}

// A window that takes no input because it or a parent is disabled.
bool Blocked(Window w) {
  // Climbs through the parents and stops at the top-level window; its owner does not count.
  for (WindowData* d = Find(w); d; d = IsTopLevel(*d) ? nullptr : Find(d->parent)) {
    if (!d->enabled) return true;
  }
  return false;
}

// The enabled window owned by a blocked top-level window (its modal box), if any.
Window ModalOf(Window top) {
  for (Window w : Ws().topLevel) {
    WindowData* d = Find(w);
    if (d && d->owner == top && d->visible && d->enabled) return w;
  }
  return nullptr;
}

void RouteMouse(unsigned clientKind, unsigned ncKind) {
  WindowSystem& ws = Ws();
  const Point p = ws.cursor;
  // Capture comes before the disabled check and the hit test. The capture window gets client
  // messages even when the cursor is outside it, so the client coordinates can be negative or
  // beyond its size.
  if (ws.capture && Find(ws.capture)) {
    Queue(ws.capture, clientKind, MouseKeysNow(), LParamOf(ScreenToClient(ws.capture, p)));
    return;
  }
  Window target = WindowFromPoint(p);
  if (!target) return;
  const bool press = clientKind == kMsgLButtonDown || clientKind == kMsgRButtonDown;
  // Input to a blocked window is dropped. A press also brings its modal box forward and beeps,
  // while moves and releases pass silently.
  if (Blocked(target)) {
    if (press) {
      Window modal = ModalOf(GetTopLevel(target));
      if (modal) SetActiveWindow(modal);
      CurrentBackend().Beep();
    }
    return;
  }
  if (press) {
    Window top = GetTopLevel(target);
    // Platform windows are left out, so pressing on a menu popup does not take activation from the
    // program's window.
    if (top != GetActiveWindow() && !IsPlatformWindow(top)) SetActiveWindow(top);
    // Activation can have destroyed the target, so it is checked again before the hit test.
    if (!IsWindow(target)) return;
  }
  const int hit = HitTestWindow(target, p);
  if (hit == kHitClient) {
    Queue(target, clientKind, MouseKeysNow(), LParamOf(ScreenToClient(target, p)));
  } else {
    // Unlike client messages, these carry the hit code in wParam and desktop coordinates in
    // lParam.
    Queue(target, ncKind, WParam(hit), LParamOf(p));
  }
}

Window KeyTarget() {
  // Tries the focus window, then a visible main window, then the first visible top-level window
  // that is not the platform's own. Null means the key is dropped.
  Window w = GetFocus();
  if (w && IsWindow(w)) return w;
  if (Window m = GetMainWindow(); m && IsWindowVisible(m)) return m;
  for (Window t : Ws().topLevel) {
    if (IsWindowVisible(t) && !IsPlatformWindow(t)) return t;
  }
  return nullptr;
}

}  // namespace

void ResizeDesktop(int width, int height) {
  WindowSystem& ws = Ws();
  EnsureDesktop();
  const Rect old = ws.desktop.Bounds();
  if (width <= 0 || height <= 0 || (width == old.Width() && height == old.Height())) return;
  ws.desktop = Surface(width, height);
  if (!ws.overlay.pixels.empty()) ws.overlay = Surface(width, height);
  // Windows that filled the old desktop keep filling the new one, as maximised windows do.
  std::vector<Window> tops = ws.topLevel;
  // Walks a copy and looks each window up again, since moving one may change the list.
  for (Window w : tops) {
    WindowData* d = Find(w);
    if (!d) continue;
    const Rect f = d->frame;
    if (f.left <= old.left && f.top <= old.top && f.right >= old.right && f.bottom >= old.bottom) {
      // The overhang past the old desktop is kept: on 1024 x 768 a frame of 1032 x 776 becomes 808
      // x 608 when the desktop shrinks to 800 x 600.
      SetWindowPos(w, nullptr, f.left, f.top, width + (f.Width() - old.Width()),
                   height + (f.Height() - old.Height()), kPosNoZOrder | kPosNoActivate);
    }
  }
}

namespace {

void Push(const RawInput& r) {
  Ws().raw.push_back(r);
}

}  // namespace

bool ProcessOneRawInput() {
  WindowSystem& ws = Ws();
  // False means the queue was empty; an entry that led to no message still returns true.
  if (ws.raw.empty()) return false;
  const RawInput r = ws.raw.front();
  // Removed before it is handled, so code run by the handling finds the queue already past this
  // entry.
  ws.raw.pop_front();
  switch (r.kind) {
    case RawInput::kMove:
      ws.cursor = r.point;
      RouteMouse(kMsgMouseMove, kMsgNcMouseMove);
      break;
    case RawInput::kButton: {
      // The state is updated before routing, so a press carries its own button bit in wParam and a
      // release does not.
      const bool left = r.button == MouseButton::kLeft;
      (left ? ws.leftDown : ws.rightDown) = r.down;
      // Virtual-key codes 1 and 2 are the left and right mouse buttons, so KeyIsDown answers for
      // them too.
      ws.keys[left ? 1 : 2] = r.down;
      if (left)
        RouteMouse(r.down ? kMsgLButtonDown : kMsgLButtonUp,
                   r.down ? kMsgNcLButtonDown : kMsgNcLButtonUp);
      else
        RouteMouse(r.down ? kMsgRButtonDown : kMsgRButtonUp,
                   r.down ? kMsgNcRButtonDown : kMsgNcRButtonUp);
      break;
    }
    case RawInput::kWheel: {
      Window w = ws.capture && Find(ws.capture) ? ws.capture : KeyTarget();
      // The distance goes into the upper 16 bits in two's complement, above the button and
      // modifier bits: -120 is stored as 0xFF88.
      if (w)
        Queue(w, kMsgMouseWheel, MouseKeysNow() | (WParam(std::uint16_t(r.value)) << 16),
              LParamOf(ws.cursor));
      break;
    }
    case RawInput::kKey: {
      const int vk = r.value & 0xFF;
      const bool wasDown = ws.keys[vk];
      ws.keys[vk] = r.down;
      if (!r.down && !wasDown) break;  // a release we never saw pressed
      const bool alt = ws.keys[kVkAlt];
      // Alt+F gives system messages, Ctrl+Alt+F plain ones. Alt is also tested by its code because
      // on its own release the state already says it is up.
      const bool system = vk == kVkF10 || vk == kVkAlt || (alt && !ws.keys[kVkControl]);
      LParam flags = kKeyRepeatCount;
      if (alt) flags |= kKeyAltDown;
      // A press of a key that is already down counts as a repeat even if the backend did not mark
      // it as one.
      if (r.repeat || (r.down && wasDown)) flags |= kKeyWasDown;
      if (!r.down) flags |= kKeyReleased | kKeyWasDown;
      unsigned kind =
          system ? (r.down ? kMsgSysKeyDown : kMsgSysKeyUp) : (r.down ? kMsgKeyDown : kMsgKeyUp);
      if (Window w = KeyTarget()) Queue(w, kind, WParam(vk), flags);
      break;
    }
    case RawInput::kResize:
      ResizeDesktop(r.value, r.value2);
      break;
    case RawInput::kClose:
      if (Window m = GetMainWindow()) Queue(m, kMsgClose, 0, 0);
      break;
    case RawInput::kActivate: {
      if (ws.appActive == r.down) break;
      ws.appActive = r.down;
      if (!r.down) {
        ws.keys.fill(false);  // keys released elsewhere never come back to us
        ws.leftDown = ws.rightDown = false;
      }
      std::vector<Window> tops = ws.topLevel;
      for (Window w : tops) {
        // Sent at once, not queued. Handlers may destroy windows, hence the copied list and the
        // check.
        if (IsWindow(w) && !IsPlatformWindow(w)) SendMessage(w, kMsgActivateApp, r.down ? 1 : 0, 0);
      }
      break;
    }
  }
  return true;
}

void InjectMouseMove(Point desktop) {
  RawInput r;
  r.kind = RawInput::kMove;
  r.point = desktop;
  Push(r);
}

void InjectMouseButton(MouseButton button, bool down) {
  RawInput r;
  r.kind = RawInput::kButton;
  r.button = button;
  r.down = down;
  Push(r);
}

void InjectWheel(int distance) {
  RawInput r;
  r.kind = RawInput::kWheel;
  r.value = distance;
  Push(r);
}

void InjectKey(int virtualKey, bool down, bool repeat) {
  // Code 0 and codes above 255 stop here, so what is queued fits the key array.
  if (virtualKey <= 0 || virtualKey > 255) return;  // not a key the program can see
  RawInput r;
  r.kind = RawInput::kKey;
  r.value = virtualKey;
  r.down = down;
  r.repeat = repeat;
  Push(r);
}

void InjectDesktopResize(int width, int height) {
  RawInput r;
  r.kind = RawInput::kResize;
  r.value = width;
  r.value2 = height;
  Push(r);
}

void InjectCloseRequest() {
  RawInput r;
  r.kind = RawInput::kClose;
  Push(r);
}

void InjectAppActivate(bool active) {
  RawInput r;
  r.kind = RawInput::kActivate;
  // The down field doubles as the active flag for this kind.
  r.down = active;
  Push(r);
}

Point GetCursorPos() {
  return Ws().cursor;
}
bool LeftButtonIsDown() {
  return Ws().leftDown;
}
bool RightButtonIsDown() {
  return Ws().rightDown;
}

}  // namespace pf
