// A display for tests of modal and tracking loops: it shows frames as a real display does and
// tells whether a loop rests. Scripting goes on through pf::Headless(), which it stands in front
// of. After Hold(), the script's next steps are given only to a wait of the program (a wait for
// input, an idle wait or a sleep): a loop that only polls gets nothing for `patience` polls and
// is then taken to spin. At the wait that ends the hold the frame on show is kept: what the
// player sees while the loop rests. With WakeOnWatchedData, a wait ends within a millisecond while
// a watched descriptor holds data, as a real display's wait does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ui/backend.h"
#include "platform/ui/headless.h"
#include "platform/ui/surface.h"
#include "platform/wait_sources.h"

namespace pf::testing {

class RestProbe : public Backend {
 public:
  RestProbe() { SetBackend(this); }
  ~RestProbe() override { SetBackend(nullptr); }
  RestProbe(const RestProbe&) = delete;
  RestProbe& operator=(const RestProbe&) = delete;

  // From now on the script waits for the program to rest.
  void Hold(int patience = 2000) {
    holding_ = true;
    rested_ = false;
    polls_ = 0;
    patience_ = patience;
    presentsAtHold_ = presents_;
  }
  bool Holding() const { return holding_; }
  // Whether the last hold ended at a wait (else the loop kept polling).
  bool Rested() const { return rested_; }
  // The frame on show when the last hold ended, and the frames sent from the hold until then.
  const Surface& FrameAtRest() const { return frameAtRest_; }
  int FramesUntilRest() const { return framesUntilRest_; }
  int Presents() const { return presents_; }
  const Surface& Shown() const { return shown_; }
  void WakeOnWatchedData(bool on) { wakeOnData_ = on; }
  // How many waits data on a watched descriptor ended, and how many waits there were in all.
  int DataWakes() const { return dataWakes_; }
  int Waits() const { return waits_; }

  std::uint32_t Milliseconds() override { return script().Milliseconds(); }
  void Sleep(int ms) override {
    EndHold(true);
    script().Sleep(ms);
  }
  bool PumpInput(int waitMs) override {
    if (holding_) {
      if (waitMs == 0 && ++polls_ < patience_) return false;
      EndHold(waitMs != 0);
    }
    return script().PumpInput(waitMs != 0 && WokenByData() ? 1 : waitMs);
  }
  bool IdleWait(int waitMs) override {
    EndHold(true);
    return WokenByData() ? script().PumpInput(1) : script().IdleWait(waitMs);
  }
  Point DesktopSize() override { return script().DesktopSize(); }
  void Present(const Surface& desktop, const Rect&) override {
    ++presents_;
    shown_ = desktop;
  }
  bool WantsFrames() override { return true; }
  void SetCursor(const CursorShape& cursor) override { script().SetCursor(cursor); }
  void ShowCursor(bool visible) override { script().ShowCursor(visible); }
  std::string ClipboardText() override { return script().ClipboardText(); }
  void SetClipboardText(std::string_view text) override { script().SetClipboardText(text); }
  void Beep() override { script().Beep(); }

 private:
  static HeadlessBackend& script() { return Headless(); }
  // A wait that data end at once lasts a millisecond at most.
  bool WokenByData() {
    ++waits_;
    if (!wakeOnData_ || !WatchedDescriptorReady(0)) return false;
    ++dataWakes_;
    return true;
  }
  void EndHold(bool rested) {
    if (!holding_) return;
    holding_ = false;
    rested_ = rested;
    frameAtRest_ = shown_;
    framesUntilRest_ = presents_ - presentsAtHold_;
  }

  bool holding_ = false;
  bool rested_ = false;
  int polls_ = 0;
  int patience_ = 0;
  int presents_ = 0;
  int presentsAtHold_ = 0;
  bool wakeOnData_ = false;
  int dataWakes_ = 0;
  int waits_ = 0;
  int framesUntilRest_ = 0;
  Surface shown_;
  Surface frameAtRest_;
};

// Scripts a press of the left button where the mouse is, a close request while it is held, a look
// that the loop following the button rests meanwhile, and the release at `release`.
inline void HoldThroughACloseRequest(RestProbe& probe, Point release, int heldMs = 300) {
  HeadlessBackend& script = Headless();
  script.MouseDown();
  script.Wait(50);
  script.RequestClose();
  script.Call([&probe] { probe.Hold(); });
  script.Call([&probe] { EXPECT_TRUE(probe.Rested()) << "the loop spins"; });
  script.Wait(heldMs);
  script.MoveMouse(release.x, release.y);
  script.MouseUp();
}

}  // namespace pf::testing
