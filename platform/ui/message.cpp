#include "platform/ui/message.h"

#include "platform/ui/clock.h"
#include "platform/ui/documents.h"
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
  if (OpenersRunning()) ReapEndedOpeners();
  PresentIfDue(false);
  return false;
}

namespace {

bool g_wakeAsked = false;
std::uint32_t g_wakeAt = 0;

bool AnythingPending() {
  WindowSystem& ws = Ws();
  return !ws.queue.empty() || !ws.raw.empty() || FindWindowToPaint();
}

// How long the coming wait may last: -1 without limit, else the milliseconds to the earliest
// time asked with WakeAt (0 when it has come). Clears the time asked.
int TakeWaitBound() {
  if (!g_wakeAsked) return -1;
  g_wakeAsked = false;
  const auto left = std::int32_t(g_wakeAt - Milliseconds());
  return left <= 0 ? 0 : int(left);
}

}  // namespace

void WakeAt(std::uint32_t ms) {
  if (!g_wakeAsked || std::int32_t(ms - g_wakeAt) < 0) g_wakeAt = ms;
  g_wakeAsked = true;
}

void WaitMessage() {
  if (AnythingPending()) return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().PumpInput(bound);
}

void IdleWait() {
  if (AnythingPending()) return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().IdleWait(bound);
}

void PresentFrameIfDue() {
  PresentIfDue(false);
}

void WaitForInput() {
  WindowSystem& ws = Ws();
  if (!ws.queue.empty() || !ws.raw.empty()) return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().PumpInput(bound);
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

void DropPendingInput() {
  WindowSystem& ws = Ws();
  std::erase_if(ws.queue, [](const Message& m) { return IsInputMessage(m.kind); });
  ws.raw.clear();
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
