#include "platform/ui/message.h"

#include <algorithm>

#include "platform/ui/clock.h"
#include "platform/ui/documents.h"
#include "platform/ui/keys.h"
#include "platform/ui/window_internal.h"

namespace pf {

bool IsKeyboardMessage(unsigned kind) {
  switch (kind) {
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgChar:
    case kMsgSysKeyDown:
    case kMsgSysKeyUp:
    case kMsgSysChar:
      return true;
    default:
      return false;
  }
}

bool IsInputMessage(unsigned kind) {
  if (IsKeyboardMessage(kind)) return true;
  switch (kind) {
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

// An opener that has ended leaves its descriptor readable until it is reaped, and that would end
// every wait for input at once: each wait reaps first.
void ReapOpeners() {
  if (OpenersRunning()) ReapEndedOpeners();
}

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
  ReapOpeners();
  if (AnythingPending()) return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().PumpInput(bound);
}

void IdleWait() {
  ReapOpeners();
  if (AnythingPending()) return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().IdleWait(bound);
}

bool TakeMessageLeavingKeys(Message* message) {
  WindowSystem& ws = Ws();
  for (;;) {
    const auto it = std::find_if(ws.queue.begin(), ws.queue.end(),
                                 [](const Message& m) { return !IsKeyboardMessage(m.kind); });
    if (it != ws.queue.end()) {
      *message = *it;
      ws.queue.erase(it);
      return true;
    }
    if (ws.raw.empty()) CurrentBackend().PumpInput(0);
    if (!ProcessOneRawInput()) break;
  }
  if (Window w = FindWindowToPaint()) {
    *message = Message{w, kMsgPaint, 0, 0, Milliseconds(), ws.cursor};
    return true;
  }
  ReapOpeners();
  PresentIfDue(false);
  return false;
}

void WaitLeavingKeys() {
  ReapOpeners();
  WindowSystem& ws = Ws();
  if (!ws.raw.empty() || FindWindowToPaint() ||
      std::any_of(ws.queue.begin(), ws.queue.end(),
                  [](const Message& m) { return !IsKeyboardMessage(m.kind); }))
    return;
  PresentIfDue(true);
  const int bound = TakeWaitBound();
  if (bound != 0) CurrentBackend().PumpInput(bound);
}

void PresentFrameIfDue() {
  PresentIfDue(false);
}

void WaitForInput() {
  ReapOpeners();
  WindowSystem& ws = Ws();
  if (!ws.raw.empty() || std::any_of(ws.queue.begin(), ws.queue.end(),
                                     [](const Message& m) { return IsInputMessage(m.kind); }))
    return;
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

namespace {

LoopIdleHook g_loopIdleHook = nullptr;
bool g_inLoopIdle = false;

bool IsLeftRelease(const Message& m) {
  return m.kind == kMsgLButtonUp || m.kind == kMsgNcLButtonUp;
}

// The input queued before the left button's release that a held loop does not keep: mouse moves,
// and while the button is (or was, up to its release) held any other input.
void DropHeldInput() {
  WindowSystem& ws = Ws();
  const auto release = std::find_if(ws.queue.begin(), ws.queue.end(), IsLeftRelease);
  const bool held = ws.leftDown || release != ws.queue.end();
  ws.queue.erase(std::remove_if(ws.queue.begin(), release,
                                [held](const Message& m) {
                                  const bool move =
                                      m.kind == kMsgMouseMove || m.kind == kMsgNcMouseMove;
                                  return IsInputMessage(m.kind) && (move || held);
                                }),
                 release);
}

bool Reached(std::uint32_t time) {
  return std::int32_t(Milliseconds() - time) >= 0;
}

// The first queued input message, taken out; raw input is turned into messages until one comes.
bool TakeQueuedInput(Message* message) {
  WindowSystem& ws = Ws();
  for (;;) {
    const auto it = std::find_if(ws.queue.begin(), ws.queue.end(),
                                 [](const Message& m) { return IsInputMessage(m.kind); });
    if (it != ws.queue.end()) {
      *message = *it;
      ws.queue.erase(it);
      return true;
    }
    if (!ProcessOneRawInput()) return false;
  }
}

}  // namespace

bool TakeInputMessage(Message* message) {
  ReapOpeners();
  if (Ws().raw.empty()) CurrentBackend().PumpInput(0);
  return TakeQueuedInput(message);
}

LoopIdleHook SetLoopIdleHook(LoopIdleHook hook) {
  const LoopIdleHook before = g_loopIdleHook;
  g_loopIdleHook = hook;
  return before;
}

bool LoopIdle() {
  if (!g_loopIdleHook || g_inLoopIdle) return false;
  g_inLoopIdle = true;
  struct Leave {
    ~Leave() { g_inLoopIdle = false; }
  } leave;
  return g_loopIdleHook();
}

bool TakeInputWhileHeld() {
  ReapOpeners();
  WindowSystem& ws = Ws();
  if (ws.raw.empty()) CurrentBackend().PumpInput(0);
  do {
    DropHeldInput();
  } while (ws.leftDown && ProcessOneRawInput());
  DropHeldInput();
  return ws.leftDown;
}

LoopInput NextLoopInput(Message* message, const std::uint32_t* until) {
  for (;;) {
    if (LoopIdle()) return LoopInput::kEnd;
    if (TakeQueuedInput(message)) return LoopInput::kMessage;
    PresentIfDue(true);
    if (until && Reached(*until)) return LoopInput::kTime;
    // The wait ends by the loop's own time and by any time the program asked for; data on a
    // connection may end it sooner, and the loop then only looks at the clock again.
    int bound = TakeWaitBound();
    ReapOpeners();
    if (until) {
      const int left = std::max(0, int(std::int32_t(*until - Milliseconds())));
      bound = bound < 0 ? left : std::min(bound, left);
    }
    // Asked with the wait itself (not a poll first), so that time passes as the loop asked.
    CurrentBackend().PumpInput(bound);
  }
}

}  // namespace pf
