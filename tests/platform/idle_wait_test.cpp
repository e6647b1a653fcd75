// Waiting for input without spinning: the time a loop asks to be woken at bounds a wait, an idle
// loop on the headless backend only polls its script, and watched descriptors report data.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ui/clock.h"
#include "platform/ui/draw.h"
#include "platform/ui/headless.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"
#include "platform/wait_sources.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

class IdleWaitTest : public DesktopTest {
 protected:
  // A shown, active and painted window takes the keys.
  void SetUp() override {
    DesktopTest::SetUp();
    Window w = MakeWindow({10, 10, 200, 200});
    SetActiveWindow(w);
    ValidateRect(w, nullptr);
  }
};

TEST_F(IdleWaitTest, AWaitEndsAtTheTimeAskedAndTheEarliestTimeCounts) {
  script().Wait(1000);
  script().PressKey('A');
  const std::uint32_t start = Milliseconds();
  WakeAt(start + 300);
  WakeAt(start + 100);  // the earlier one counts
  WakeAt(start + 200);
  WaitMessage();
  EXPECT_EQ(Milliseconds() - start, 100u);  // the key is still 900 ms away
  // The time asked was used up by that wait: the next one waits for the input itself.
  WaitMessage();
  EXPECT_EQ(Milliseconds() - start, 1000u);
  Message m;
  EXPECT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgKeyDown));
  // A time already past does not wait at all.
  WakeAt(Milliseconds() - 5);
  script().Wait(50);
  WaitMessage();
  EXPECT_EQ(Milliseconds() - start, 1000u);
  script().ClearScript();
}

TEST_F(IdleWaitTest, IdleLoopsOnTheHeadlessBackendOnlyPollTheScript) {
  const std::uint32_t start = Milliseconds();
  // Nothing scripted: an idle wait returns at once (a real display would wait here).
  IdleWait();
  EXPECT_EQ(Milliseconds(), start);
  script().PressKey('B');
  IdleWait();
  Message m;
  EXPECT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgKeyDown));
  EXPECT_EQ(Milliseconds(), start);
  script().ClearScript();
}

// A backend that shows frames, as a real display does, and counts them.
class FramedBackend : public HeadlessBackend {
 public:
  bool WantsFrames() override { return true; }
};

// Every wait composes the desktop, but sends the backend only a frame that differs from the
// one on screen: idle waits with nothing changed present nothing, whichever wait it is.
TEST_F(IdleWaitTest, AWaitWithNothingChangedPresentsNothing) {
  FramedBackend framed;
  SetBackend(&framed);
  Window w = MakeWindow({300, 300, 400, 400});
  ValidateRect(w, nullptr);
  Message m;
  const auto idle = [&](int kind) {
    switch (kind) {
      case 0:
        IdleWait();
        break;
      case 1:
        framed.Wait(50);
        WakeAt(Milliseconds() + 5);
        WaitMessage();
        framed.ClearScript();
        break;
      default: {
        const std::uint32_t now = Milliseconds();
        EXPECT_EQ(NextLoopInput(&m, &now), LoopInput::kTime);
        break;
      }
    }
  };
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    idle(kind);
    const int first = framed.Presents();
    for (int i = 0; i < 5; ++i) idle(kind);
    EXPECT_EQ(framed.Presents(), first) << "nothing changed";
    // A drawing on a window surface outside any paint is shown by the next wait.
    {
      DrawContext dc = GetWindowContext(w);
      FillRect(dc, {5, 5, 15, 15}, kind == 1 ? 0x0000FF : 0x00FF00);
    }
    idle(kind);
    EXPECT_EQ(framed.Presents(), first + 1);
    idle(kind);
    EXPECT_EQ(framed.Presents(), first + 1);
    // So is a window moved.
    MoveWindow(w, {320 + kind * 10, 300, 420 + kind * 10, 400}, false);
    while (PeekMessage(&m, true)) DispatchMessage(m);
    idle(kind);
    EXPECT_EQ(framed.Presents(), first + 2);
  }
  DestroyWindow(w);
  SetBackend(nullptr);
}

TEST(WaitSources, WatchedDescriptorsReportDataOnce) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_FALSE(WatchedDescriptorReady(0));  // none watched
  WatchDescriptor(fds[0]);
  WatchDescriptor(fds[0]);
  EXPECT_EQ(WatchedDescriptors().size(), 1u);
  EXPECT_FALSE(WatchedDescriptorReady(0));
  EXPECT_FALSE(WatchedDescriptorReady(20));  // waits its time, nothing comes
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(WatchedDescriptorReady(-1));
  UnwatchDescriptor(fds[0]);
  EXPECT_TRUE(WatchedDescriptors().empty());
  EXPECT_FALSE(WatchedDescriptorReady(0));
  ::close(fds[0]);
  ::close(fds[1]);
}

// One wait on the watched descriptors and another: it tells which one ended it.
TEST(WaitSources, AWaitOnTheWatchedAndAnotherTellsWhichEndedIt) {
  int watched[2], other[2];
  ASSERT_EQ(::pipe(watched), 0);
  ASSERT_EQ(::pipe(other), 0);
  WatchDescriptor(watched[0]);
  EXPECT_EQ(WaitOnWatchedAnd(other[0], 20), WaitEnd::kTimeOut);
  ASSERT_EQ(::write(other[1], "x", 1), 1);
  EXPECT_EQ(WaitOnWatchedAnd(other[0], -1), WaitEnd::kOther);
  ASSERT_EQ(::write(watched[1], "x", 1), 1);
  EXPECT_EQ(WaitOnWatchedAnd(other[0], -1), WaitEnd::kWatched);  // the watched one counts first
  UnwatchDescriptor(watched[0]);
  EXPECT_EQ(WaitOnWatchedAnd(other[0], -1), WaitEnd::kOther);
  for (int fd : {watched[0], watched[1], other[0], other[1]}) ::close(fd);
}

}  // namespace
}  // namespace pf::testing
