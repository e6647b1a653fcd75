// The headless backend: the default display backend, for tests and runs without a display.
// Input comes from a script (mouse moves, presses, keys, typed text, waits) on a virtual clock;
// the desktop can be saved as a PNG screenshot; beeps, cursors and the clipboard are kept in
// memory. When the program waits for input and the script is exhausted, the wait fails with a
// std::runtime_error naming the situation instead of hanging.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/backend.h"

namespace pf {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;

  // Script. Each call appends; input is handed to the window system when it asks for input.
  void MoveMouse(int x, int y);
  void MouseDown(MouseButton button = MouseButton::kLeft);
  void MouseUp(MouseButton button = MouseButton::kLeft);
  // Move, press and release.
  void Click(int x, int y, MouseButton button = MouseButton::kLeft);
  void Wheel(int distance);
  void KeyDown(int virtualKey, bool repeat = false);
  void KeyUp(int virtualKey);
  // Press and release; modifiers (kVkShift, kVkControl, kVkAlt) are held around it.
  void PressKey(int virtualKey, const std::vector<int>& modifiers = {});
  // The keys a US keyboard needs to type the text (Shift for capitals and shifted symbols;
  // '\n' is Return, '\t' Tab, '\b' Backspace). Characters without a key are skipped.
  void TypeText(std::string_view text);
  // Lets ms milliseconds of virtual time pass before the next scripted input.
  void Wait(int ms);
  void ResizeDesktop(int width, int height);
  void RequestClose();
  void ActivateApp(bool active);
  // Runs fn when the script gets there, after the window system has taken in all earlier
  // input (for looking at the desktop in the middle of a modal loop, e.g. a screenshot).
  void Call(std::function<void()> fn);
  // A Call that writes a screenshot; failures are reported through the thrown error.
  void ScreenshotStep(const std::string& path);
  bool ScriptExhausted() const { return script_.empty(); }
  // Drops the rest of the script and the input it handed over that the program has not taken.
  void ClearScript();

  // The desktop size before the window system first uses it (default 1024 x 768).
  void SetInitialDesktopSize(int width, int height) { size_ = {width, height}; }
  // How many polls in a row may find the script exhausted before the run is taken to hang.
  void SetIdlePollLimit(int polls) { idleLimit_ = polls; }

  // Results.
  int Beeps() const { return beeps_; }
  int Presents() const { return presents_; }
  const CursorShape& Cursor() const { return cursor_; }
  bool CursorVisible() const { return cursorVisible_; }
  // Composes the desktop and writes it as a PNG file; false with a message on failure.
  bool Screenshot(const std::string& path, std::string* error);

  // Resets clock, script (with its input not yet taken), results and clipboard (tests start
  // clean).
  void Reset();

  // Backend.
  std::uint32_t Milliseconds() override { return std::uint32_t(now_); }
  void Sleep(int ms) override;
  bool PumpInput(int waitMs) override;
  // The script sets the pace: an idle loop only polls it, and time passes only by Sleep and by
  // the script's own waits.
  bool IdleWait(int) override { return PumpInput(0); }
  Point DesktopSize() override { return size_; }
  void Present(const Surface&, const Rect&) override { ++presents_; }
  bool WantsFrames() override { return false; }
  void SetCursor(const CursorShape& cursor) override { cursor_ = cursor; }
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
  void Beep() override { ++beeps_; }

 private:
  struct Step {
    enum Kind {
      kMove,
      kButton,
      kWheel,
      kKey,
      kWait,
      kResize,
      kClose,
      kActivate,
      kCall
    } kind = kMove;
    int a = 0;
    int b = 0;
    bool flag = false;
    bool repeat = false;
    MouseButton button = MouseButton::kLeft;
    std::function<void()> call = {};
  };
  void Deliver(const Step& s);
  void PassTime(int ms);

  std::deque<Step> script_;
  std::uint64_t now_ = 0;
  Point size_{1024, 768};
  int idleLimit_ = 100000;
  int idlePolls_ = 0;
  int beeps_ = 0;
  int presents_ = 0;
  CursorShape cursor_;
  bool cursorVisible_ = true;
  std::string clipboard_;
};

// The default backend instance (installed when no other is).
HeadlessBackend& Headless();

}  // namespace pf
