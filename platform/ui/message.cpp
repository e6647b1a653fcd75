#include "platform/ui/message.h"

#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/window_internal.h"

namespace pf {

bool IsInputMessage(unsigned kind) {
  switch (kind) {
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgChar:
    case kMsgSysKeyDown:
    case kMsgSysKeyUp:
    case kMsgSysChar:
    case kMsgMouseMove:
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgMouseWheel:
    case kMsgNcMouseMove:
    case kMsgNcLButtonDown:
    case kMsgNcLButtonUp:
    case kMsgNcRButtonDown:
    case kMsgNcRButtonUp:
      return true;
    default:
      return false;
  }
}

bool PostMessage(Window window, unsigned kind, WParam wParam, LParam lParam) {
  if (window && !IsWindow(window)) return false;
  Ws().queue.push_back(Message{window, kind, wParam, lParam, Milliseconds(), Ws().cursor});
  return true;
}

LResult SendMessage(Window window, unsigned kind, WParam wParam, LParam lParam) {
  WindowData* d = Find(window);
  if (!d || !d->procedure) return 0;
  return d->procedure(window, kind, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Ws().queue.push_back(
      Message{nullptr, kMsgQuit, WParam(exitCode), 0, Milliseconds(), Ws().cursor});
}

bool PeekMessage(Message* message, bool remove) {
  WindowSystem& ws = Ws();
  for (;;) {
    if (!ws.queue.empty()) {
      *message = ws.queue.front();
      if (remove) ws.queue.pop_front();
      return true;
    }
    if (ws.raw.empty()) CurrentBackend().PumpInput(0);
    if (!ProcessOneRawInput()) break;
  }
  if (Window w = FindWindowToPaint()) {
    *message = Message{w, kMsgPaint, 0, 0, Milliseconds(), ws.cursor};
    return true;
  }
  PresentIfDue(false);
  return false;
}

void WaitMessage() {
  WindowSystem& ws = Ws();
  if (!ws.queue.empty() || !ws.raw.empty() || FindWindowToPaint()) return;
  PresentIfDue(true);
  CurrentBackend().PumpInput(-1);
}

bool GetMessage(Message* message) {
  for (;;) {
    if (PeekMessage(message, true)) return message->kind != kMsgQuit;
    WaitMessage();
  }
}

LResult DispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return SendMessage(message.window, message.kind, message.wParam, message.lParam);
}

bool TranslateMessage(const Message& m) {
  if (m.kind != kMsgKeyDown && m.kind != kMsgSysKeyDown) return false;
  const bool system = m.kind == kMsgSysKeyDown;
  if (m.wParam == kVkF10 || m.wParam == kVkAlt) return true;
  const int ch = CharacterOfKey(int(m.wParam), ShiftIsDown(), ControlIsDown(), AltIsDown());
  if (ch >= 0) PostMessage(m.window, system ? kMsgSysChar : kMsgChar, WParam(ch), m.lParam);
  return true;
}

void ClearMessageQueue() {
  Ws().queue.clear();
  Ws().raw.clear();
}

bool NextInputMessage(Message* message, int waitMs) {
  WindowSystem& ws = Ws();
  for (;;) {
    for (auto it = ws.queue.begin(); it != ws.queue.end(); ++it) {
      if (IsInputMessage(it->kind)) {
        *message = *it;
        ws.queue.erase(it);
        return true;
      }
    }
    if (ProcessOneRawInput()) continue;
    PresentIfDue(true);
    // Ask the backend with the wait itself (not a poll first), so that time passes as the
    // caller asked: a poll may not stand for a wait of any length.
    if (!CurrentBackend().PumpInput(waitMs) && waitMs >= 0 && ws.raw.empty()) return false;
  }
}

}  // namespace pf
