// Scroll bars: a window's own bars and scroll-bar windows report line, page, thumb tracking,
// thumb release and the end of each press to their window or parent.
#include "platform/ui/scrollbar.h"

#include <gtest/gtest.h>

#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

// SetUp builds a parent window with a vertical bar as its child and leaves the log empty, so a
// test reads just the reports of its own presses. With range 0 to 1000 and page 100 the highest
// position is 901, and the track runs from y 16 to y 200 of the bar.
class ScrollBarTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    main_ = MakeWindow({100, 100, 600, 500});
    WindowSpec spec;
    spec.className = kScrollBarClass;
    spec.style = kStyleChild | kStyleVisible | kStyleVertical;
    spec.frame = {200, 0, 216, 216};  // 16 x 216: arrows 16, track 184
    spec.parent = main_;
    spec.id = 7;
    bar_ = CreateWindow(spec);
    // A fatal failure here makes gtest skip the test body, so no test runs with a null bar_.
    ASSERT_TRUE(bar_);
    SetScrollRange(bar_, kBarControl, 0, 1000);
    SetScrollPage(bar_, kBarControl, 100);
    Drain();
    Log().clear();
  }
  // The mouse script takes screen coordinates, while the tests count y from the top of the bar; x
  // 8 is the middle of its 16-pixel width.
  Point At(int y) { return ClientToScreen(bar_, {8, y}); }
  // (code, position) of the scroll messages the parent got, from the bar window.
  std::vector<std::pair<int, int>> Reports() {
    std::vector<std::pair<int, int>> out;
    for (const Logged& l : LoggedOf(kMsgVScroll)) {
      EXPECT_EQ(l.window, main_);
      // A bar window names itself in lParam, which tells the parent which bar spoke; a window's
      // own bar sends 0 there, as the last test checks.
      EXPECT_EQ(l.lParam, reinterpret_cast<LParam>(bar_));
      out.push_back({LowWord(l.wParam), SignedHigh(l.wParam)});
    }
    return out;
  }
  Window main_ = nullptr;
  Window bar_ = nullptr;
};

TEST_F(ScrollBarTest, PressesReportTheirPartAndEndOfScroll) {
  struct Case {
    const char* name;
    int y;
    int position;
    std::vector<std::pair<int, int>> expected;
  };
  // At position 500 the thumb starts about 92 pixels down the track (166 * 500 / 901), near y 108,
  // so y 30 is above it. At position 0 it covers 16 to 34, so y 190 is below it and y 25 is on it.
  const std::vector<Case> cases = {
      {"up arrow", 5, 500, {{kScrollLineUp, 0}, {kScrollEndScroll, 0}}},
      {"down arrow", 210, 500, {{kScrollLineDown, 0}, {kScrollEndScroll, 0}}},
      {"page above the thumb", 30, 500, {{kScrollPageUp, 0}, {kScrollEndScroll, 0}}},
      {"page below the thumb", 190, 0, {{kScrollPageDown, 0}, {kScrollEndScroll, 0}}},
      {"thumb press and release without moving",
       25,
       0,
       {{kScrollThumbPosition, 0}, {kScrollEndScroll, 0}}},
  };
  for (const Case& c : cases) {
    SetScrollPosition(bar_, kBarControl, c.position);
    const Point p = At(c.y);
    script().Click(p.x, p.y);
    // The click is queued above and delivered by Drain, so clearing between the two drops the
    // previous case's reports and keeps this one's.
    Log().clear();
    Drain();
    EXPECT_EQ(Reports(), c.expected) << c.name;
    EXPECT_EQ(GetScrollPosition(bar_, kBarControl), c.position) << c.name;  // the program moves it
  }
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsOnTheClock) {
  const Point p = At(5);
  SetScrollPosition(bar_, kBarControl, 500);
  script().MoveMouse(p.x, p.y);
  script().MouseDown();
  script().Wait(350 + 60 * 2 + 1);  // repeats at 350, 410 and 470 ms
  script().MouseUp();
  Drain();
  const auto r = Reports();
  // The press itself reports once and the three repeats once each, which with the end of scroll
  // makes five.
  ASSERT_EQ(r.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i].first, int(kScrollLineUp));
  EXPECT_EQ(r[4].first, int(kScrollEndScroll));
}

TEST_F(ScrollBarTest, ThumbDragTracksPositionsThenReportsRelease) {
  SetScrollPosition(bar_, kBarControl, 0);
  // Thumb: 184 * 100 / 1001 = 18 pixels at the top of the track (16 .. 34).
  const Point grab = At(20);
  script().MoveMouse(grab.x, grab.y);
  script().MouseDown();
  script().MoveMouse(grab.x, grab.y + 83);   // half of the 166-pixel travel
  script().MoveMouse(grab.x, grab.y + 500);  // beyond the end: clamped to 1000 - (100 - 1)
  script().MouseUp();
  Drain();
  const auto r = Reports();
  ASSERT_EQ(r.size(), 4u);
  // Half the travel is 901 * 83 / 166 = 450.5, reported rounded up.
  EXPECT_EQ(r[0], (std::pair<int, int>{kScrollThumbTrack, 451}));
  EXPECT_EQ(r[1], (std::pair<int, int>{kScrollThumbTrack, 901}));
  EXPECT_EQ(r[2], (std::pair<int, int>{kScrollThumbPosition, 901}));
  EXPECT_EQ(r[3], (std::pair<int, int>{kScrollEndScroll, 0}));
}

TEST_F(ScrollBarTest, PositionIsClampedToRangeLessPage) {
  SetScrollPosition(bar_, kBarControl, 5000);
  EXPECT_EQ(GetScrollPosition(bar_, kBarControl), 901);
  SetScrollPosition(bar_, kBarControl, -4);
  EXPECT_EQ(GetScrollPosition(bar_, kBarControl), 0);
  const ScrollInfo info = GetScrollInfo(bar_, kBarControl);
  EXPECT_EQ(info.maximum, 1000);
  EXPECT_EQ(info.page, 100);
}

TEST_F(ScrollBarTest, AWindowsOwnBarReportsToTheWindow) {
  Window w = MakeWindow({600, 100, 900, 400}, kStyleOverlapped | kStyleVisible | kStyleHScroll);
  SetScrollRange(w, kBarHorizontal, 0, 100);
  Drain();
  Log().clear();
  const Rect c = GetClientScreenRect(w);
  script().Click(c.right - 5, c.bottom + 8);  // right arrow of the bar under the client area
  Drain();
  const auto hs = LoggedOf(kMsgHScroll);
  ASSERT_EQ(hs.size(), 2u);
  // The right arrow shares its code with the down arrow, and wParam equals the bare code because
  // the position word is 0.
  EXPECT_EQ(hs[0], (Logged{w, kMsgHScroll, kScrollLineDown, 0}));
  EXPECT_EQ(LowWord(hs[1].wParam), int(kScrollEndScroll));
}

}  // namespace
}  // namespace pf::testing
