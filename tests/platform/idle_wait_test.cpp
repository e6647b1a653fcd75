// Waiting for input without spinning: the time a loop asks to be woken at bounds a wait, an idle
// loop on the headless backend only polls its script, and watched descriptors report data.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ui/clock.h"
#include "platform/ui/headless.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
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

}  // namespace
}  // namespace pf::testing
