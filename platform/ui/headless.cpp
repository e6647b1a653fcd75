/*
 * Records user actions as a queue of steps and plays them back when the window system pumps for
 * input, on a clock that moves by sleeps and scripted waits. The script calls append steps;
 * PumpInput takes them off the front, and Deliver turns each into an Inject call, which queues raw
 * input, or runs a stored function. Waits and calls act as barriers: input ahead of them is handed
 * to the caller first, so it is handled before time moves on or the function looks at the result.
 */
#include "platform/ui/headless.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/desktop.h"
#include "platform/ui/keys.h"
#include "platform/ui/png.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {
// Not owned. Null selects the headless backend in CurrentBackend, so SetBackend(nullptr) restores
// the default.
Backend* g_backend = nullptr;
}  // namespace

HeadlessBackend& Headless() {
  static HeadlessBackend headless;
  return headless;
}

void SetBackend(Backend* backend) {
  g_backend = backend;
}

Backend& CurrentBackend() {
  return g_backend ? *g_backend : Headless();
}

void HeadlessBackend::MoveMouse(int x, int y) {
  script_.push_back({Step::kMove, x, y});
}

void HeadlessBackend::MouseDown(MouseButton button) {
  Step s{Step::kButton};
  s.flag = true;
  s.button = button;
  script_.push_back(s);
}

void HeadlessBackend::MouseUp(MouseButton button) {
  Step s{Step::kButton};
  s.button = button;
  script_.push_back(s);
}

void HeadlessBackend::Click(int x, int y, MouseButton button) {
  MoveMouse(x, y);
  MouseDown(button);
  MouseUp(button);
}

void HeadlessBackend::Wheel(int distance) {
  script_.push_back({Step::kWheel, distance});
}

void HeadlessBackend::KeyDown(int vk, bool repeat) {
  Step s{Step::kKey, vk};
  s.flag = true;
  s.repeat = repeat;
  script_.push_back(s);
}

void HeadlessBackend::KeyUp(int vk) {
  script_.push_back({Step::kKey, vk});
}

void HeadlessBackend::PressKey(int vk, const std::vector<int>& modifiers) {
  for (int m : modifiers) KeyDown(m);
  KeyDown(vk);
  KeyUp(vk);
  // Released in reverse order: {kVkControl, kVkShift} gives Ctrl down, Shift down, the key, Shift
  // up, Ctrl up.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

void HeadlessBackend::TypeText(std::string_view text) {
  for (char ch : text) {
    // Through unsigned char, byte 0xFF becomes 255 and not -1, which CharacterOfKey returns for a
    // key without a character.
    const int c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      PressKey(kVkReturn);
      continue;
    }
    if (c == '\t') {
      PressKey(kVkTab);
      continue;
    }
    if (c == '\b') {
      PressKey(kVkBack);
      continue;
    }
    // Find the key (and Shift) that gives the character.
    bool found = false;
    // Searches CharacterOfKey backwards, unshifted before shifted. For 'A', key 65 first gives 'a'
    // (97), then 65 with Shift, so Shift+A is pressed.
    for (int vk = 1; vk < 256 && !found; ++vk) {
      if (vk >= kVkNumpad0 && vk <= kVkDivide) continue;  // prefer the main keyboard
      for (int shift = 0; shift < 2 && !found; ++shift) {
        if (CharacterOfKey(vk, shift, false, false) == c) {
          if (shift)
            PressKey(vk, {kVkShift});
          else
            PressKey(vk);
          found = true;
        }
      }
    }
  }
}

void HeadlessBackend::Wait(int ms) {
  // Zero and negative waits are dropped, so a queued wait starts with a positive time.
  if (ms > 0) script_.push_back({Step::kWait, ms});
}

void HeadlessBackend::ResizeDesktop(int width, int height) {
  script_.push_back({Step::kResize, width, height});
}

void HeadlessBackend::RequestClose() {
  script_.push_back({Step::kClose});
}

void HeadlessBackend::ActivateApp(bool active) {
  Step s{Step::kActivate};
  s.flag = active;
  script_.push_back(s);
}

void HeadlessBackend::Call(std::function<void()> fn) {
  Step s{Step::kCall};
  s.call = std::move(fn);
  script_.push_back(std::move(s));
}

void HeadlessBackend::ScreenshotStep(const std::string& path) {
  // The function keeps its own copy of path because it runs later, from PumpInput, and a failure
  // is thrown out of that call.
  Call([this, path] {
    std::string error;
    if (!Screenshot(path, &error)) throw std::runtime_error("headless screenshot: " + error);
  });
}

bool HeadlessBackend::Screenshot(const std::string& path, std::string* error) {
  return WritePng(ComposeDesktop(), path, error);
}

void HeadlessBackend::ClearScript() {
  script_.clear();
  // Input the script already handed over belongs to it too: left queued, it would reach the
  // next test's windows.
  DropPendingInput();
}

void HeadlessBackend::Reset() {
  // The desktop size and the idle poll limit are settings, not results, and survive a reset.
  ClearScript();
  now_ = 0;
  idlePolls_ = 0;
  beeps_ = 0;
  presents_ = 0;
  cursor_ = CursorShape{};
  cursorVisible_ = true;
  clipboard_.clear();
}

void HeadlessBackend::Deliver(const Step& s) {
  switch (s.kind) {
    case Step::kMove:
      InjectMouseMove({s.a, s.b});
      break;
    case Step::kButton:
      InjectMouseButton(s.button, s.flag);
      break;
    case Step::kWheel:
      InjectWheel(s.a);
      break;
    case Step::kKey:
      InjectKey(s.a, s.flag, s.repeat);
      break;
    case Step::kResize:
      InjectDesktopResize(s.a, s.b);
      break;
    case Step::kClose:
      InjectCloseRequest();
      break;
    case Step::kActivate:
      InjectAppActivate(s.flag);
      break;
    case Step::kWait:
      break;
    case Step::kCall:
      if (s.call) s.call();
      break;
  }
}

// Time passing also uses up a scripted wait at the front of the script.
void HeadlessBackend::PassTime(int ms) {
  now_ += std::uint64_t(ms);
  if (!script_.empty() && script_.front().kind == Step::kWait) {
    Step& w = script_.front();
    // Sleeping 20 ms against a 50 ms wait leaves 30. Sleeping 80 removes the wait, and the extra
    // 30 ms are not taken from a later one.
    w.a -= std::min(w.a, ms);
    if (w.a == 0) script_.pop_front();
  }
}

void HeadlessBackend::Sleep(int ms) {
  if (ms > 0) PassTime(ms);
}

bool HeadlessBackend::PumpInput(int waitMs) {
  bool any = false;
  while (!script_.empty()) {
    Step& s = script_.front();
    if (s.kind == Step::kCall) {
      if (any) break;  // the input before it is taken in first
      // Taken off the script before it runs, because the function may append steps or clear the
      // script while it is executing.
      const Step step = std::move(s);
      script_.pop_front();
      Deliver(step);
      idlePolls_ = 0;
      return true;
    }
    if (s.kind == Step::kWait) {
      if (any) break;  // the input before the wait is handled first
      // With waitMs 10 and a scripted wait of 25, the clock moves 10 and 15 remain. A wait that
      // fits, or one met by a poll with waitMs 0, is used up whole and the loop goes on to the
      // step after it.
      if (waitMs > 0 && s.a > waitMs) {
        now_ += std::uint64_t(waitMs);
        s.a -= waitMs;
        return false;  // the wait the program asked for passed with nothing
      }
      now_ += std::uint64_t(s.a);
      script_.pop_front();
      continue;
    }
    const Step step = s;
    script_.pop_front();
    Deliver(step);
    any = true;
  }
  if (any) {
    idlePolls_ = 0;
    return true;
  }
  // Reached only with the script empty and nothing delivered. A nonzero waitMs fails at once;
  // polls with 0 are counted, so a limit of 100000 throws on the 100001st in a row.
  if (waitMs != 0) {
    throw std::runtime_error(
        "headless: the program waits for input but the input script is exhausted");
  }
  if (++idlePolls_ > idleLimit_) {
    idlePolls_ = 0;
    throw std::runtime_error(
        "headless: the program keeps polling for input but the input script is exhausted");
  }
  return false;
}

}  // namespace pf
