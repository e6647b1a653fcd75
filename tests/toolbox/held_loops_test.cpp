// The toolbox's loops that follow a held mouse button (a list's thumb and arrows, a pressed
// button, an outline drag): a close request that comes while the button is held waits for after
// the loop, which ends at the release and rests meanwhile; in a network game a message that the
// program's own loop must serve ends the loop, and a press cut short is no click.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "gamedata/game_globals.h"
#include "network/net_message_types.h"
#include "network/transport.h"
#include "platform/ui/input.h"
#include "shell/dialog_utilities.h"
#include "tests/platform/loop_watchdog.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/window_drags.h"

namespace {

// A dialog at (100, 80) that stands for the main window too (the close request goes to it), with
// a list of thirty rows (its rows' area (13, 33)-(192, 173), the scroll bar at x 192..207) and a
// push button (id 11) that tracks its press.
class HeldLoopsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    d_ = Make(DIALOG_TITLED, 300, 220, "Held");
    ShortRect r[3] = {R(220, 180, 290, 200)};
    button_ = AddDialogItem(d_, 3, r, "Go", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 11, 0, 10);
    list_ = Add(d_, ITEM_LIST, R(10, 30, 210, 176), "", 202)->list;
    for (int i = 0; i < 30; ++i)
      SetListRow(("Row " + std::to_string(i)).c_str(), i, list_, nullptr, i, 0);
    SetListScrollRange(list_, 30);
    DrawMockDialog(d_, 0);
    pf::SetMainWindow(d_->window);
  }
  void TearDown() override {
    g_gameMode = 0;
    g_pendingMessageType = 0;
    DialogTest::TearDown();
  }
  // The mouse moved to the point and the move taken, so that the press comes next.
  void MouseAt(pf::Point p) {
    script().MoveMouse(p.x, p.y);
    pf::Message m;
    while (pf::PeekMessage(&m, true)) pf::DispatchMessage(m);
  }
  // The next message the program's loop would take, taken.
  static unsigned NextKind() {
    pf::Message m;
    return pf::PeekMessage(&m, true) ? m.kind : 0;
  }
  PortRecord* d_ = nullptr;
  DialogItem* button_ = nullptr;
  ScrollingList* list_ = nullptr;
};

TEST_F(HeldLoopsTest, ACloseRequestWhileAButtonIsHeldWaitsForTheRelease) {
  const struct Case {
    const char* loop;
    pf::Point press, release;  // dialog coordinates
    bool releaseStays;         // the loop leaves the release to the program's loop
  } cases[] = {
      {"list thumb", {199, 55}, {199, 120}, true},
      {"list arrow", {199, 165}, {199, 165}, true},
      {"pressed button", {250, 190}, {250, 190}, true},
      {"outline drag", {150, 10}, {180, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    pf::testing::RestProbe probe;
    const pf::Point press = Screen(d_, c.press.x, c.press.y);
    const pf::Point release = Screen(d_, c.release.x, c.release.y);
    const pf::Rect frame = pf::GetWindowRect(d_->window);
    MouseAt(press);
    pf::testing::HoldThroughACloseRequest(probe, release, 400);
    pf::testing::LoopWatchdog watchdog(c.loop);
    Hit h;
    if (c.release.y == 40) {
      DragMoveWindow(d_, {std::int16_t(press.y), std::int16_t(press.x)}, 0);
      EXPECT_EQ(pf::GetWindowRect(d_->window), frame.Offset(30, 30));
    } else {
      DialogEventStep(1, d_, &h.index, &h.id, nullptr, 0);
    }
    if (c.press.x == 250) {
      EXPECT_EQ(h, (Hit{1, 11})) << "released over the button";
    }
    EXPECT_EQ(NextKind(), unsigned(pf::kMsgClose)) << "the close request comes first";
    if (c.releaseStays) {
      EXPECT_EQ(NextKind(), unsigned(pf::kMsgLButtonUp));
    }
    EXPECT_FALSE(pf::LeftButtonIsDown());
    pf::MoveWindow(d_->window, frame, true);
  }
  EXPECT_GT(list_->firstVisible, 0) << "the thumb and the arrow scrolled";
}

// In a network game a message that the program's own loop must serve ends a held loop at once:
// a button pressed then is not clicked, and the message waits for the program's loop.
TEST_F(HeldLoopsTest, AMessageForTheProgramsLoopEndsAPressWithoutAClick) {
  g_gameMode = MODE_NETWORK;
  MouseAt(Screen(d_, 250, 190));
  script().MouseDown();
  script().Call([] { g_pendingMessageType = NET_MSG_FETCH_ORDERS; });
  script().Wait(1000);
  script().MouseUp();
  pf::testing::LoopWatchdog watchdog("pressed button");
  Hit h;
  DialogEventStep(1, d_, &h.index, &h.id, nullptr, 0);
  EXPECT_EQ(h, Hit{}) << "no click";
  EXPECT_EQ(g_pendingMessageType, NET_MSG_FETCH_ORDERS);
  EXPECT_TRUE(pf::LeftButtonIsDown()) << "it ended before the release";
  script().ClearScript();
}

}  // namespace
