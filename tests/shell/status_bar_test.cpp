// The status bar's texts and pixels, the message lines, and the alerts with their geometry and
// time-outs on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/draw.h"
#include "shell/alerts.h"
#include "shell/message_lines.h"
#include "shell/status_bar.h"
#include "shell_fixture.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

TEST(StatusTexts, ClockAndCountdown) {
  struct Case {
    int hour, minute, second;
    int withSeconds;
    std::int32_t ticksLeft;  // -1: the clock alone
    const char* expected;
  } cases[] = {
      {7, 5, 30, 0, -1, "07:05"},
      {7, 5, 30, 1, -1, "07:05:30"},
      {0, 4, 45, 1, -1, "00:04:45"},
      {7, 5, 0, 0, (5 * 60 + 7) * 60, "07:05 5:07"},
      {7, 5, 0, 0, 59, "07:05 0:00"},
      {7, 5, 0, 0, -200, "07:05 0:00"},  // a passed deadline never shows a negative time
  };
  for (const Case& c : cases) {
    g_clockHour = int16_t(c.hour);
    g_clockMinute = int16_t(c.minute);
    g_clockSecond = int16_t(c.second);
    char text[64] = {};
    if (c.ticksLeft == -1) {
      FormatClockText(text, c.withSeconds);
    } else {
      FormatCountdownText(text, c.ticksLeft < -1 ? c.ticksLeft : c.ticksLeft);
    }
    EXPECT_STREQ(text, c.expected);
  }
  g_clockHour = g_clockMinute = g_clockSecond = 0;
}

TEST(StatusTexts, NetworkIconCells) {
  ShortRect r;
  SmallIconSpriteRect(1, &r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 319);
  SmallIconSpriteRect(7, &r);
  EXPECT_EQ(r.right, 25);
  EXPECT_EQ(r.bottom, 353);
}

class StatusBar : public ShellTest {
 protected:
  pf::ColorRef PixelAt(int x, int y) {
    pf::Surface* s = pf::GetWindowSurface(g_mainWindow->window);
    return pf::FromPixel(s->At(x, y)) & 0xFFFFFF;
  }
};

TEST_F(StatusBar, StripPixelsAndLines) {
  g_clockHour = 6;
  g_clockMinute = 0;
  SetMessageLines(1, 0, 0, 0, 0, "First line", "Second line");
  const ShortRect strip = StatusStripRect();
  const int top = strip.top, bottom = strip.bottom, right = strip.right;
  EXPECT_EQ(bottom - top, 36);
  // The bevel of the message area and its ground.
  EXPECT_EQ(PixelAt(200, top), g_grayBB & 0xFFFFFF);
  EXPECT_EQ(PixelAt(200, top + 1), g_gray77 & 0xFFFFFF);
  EXPECT_EQ(PixelAt(200, top + 2), g_dialogGreen & 0xFFFFFF);
  EXPECT_EQ(PixelAt(200, top + 3), g_gray33 & 0xFFFFFF);
  EXPECT_EQ(PixelAt(200, bottom - 4), g_grayDD & 0xFFFFFF);
  EXPECT_EQ(PixelAt(right - 100, top + 20), g_gray11 & 0xFFFFFF);
  // The first line is drawn in pale yellow from left + 78.
  bool yellow = false;
  for (int x = 78; x < 160 && !yellow; ++x) {
    for (int y = top + 4; y < top + 15 && !yellow; ++y)
      yellow = PixelAt(x, y) == (g_lightYellow & 0xFFFFFF);
  }
  EXPECT_TRUE(yellow);
  std::string error;
  ASSERT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/status_bar.png", &error))
      << error;
  ClearMessageLines();
  EXPECT_STREQ(g_messageLine1, "");
}

TEST_F(StatusBar, ExpiredCountdownIsRed) {
  g_ordersPhaseRunning = 1;
  g_ordersTimeLimit = 600;
  g_turn = 2;
  g_ordersDeadline = TickCount() + 60;
  g_ordersTimeExpired = 1;
  DrawStatusBar();
  const ShortRect strip = StatusStripRect();
  EXPECT_EQ(PixelAt(strip.left + 5, strip.top + 19), g_red & 0xFFFFFF);
  g_ordersTimeLimit = 0;
  g_ordersTimeExpired = 0;
  g_ordersPhaseRunning = 0;
}

// The dialog in front while an alert waits.
PortRecord* FrontDialog() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (pf::IsWindowVisible(w) && pf::GetWindowClassName(w) == kMockDialogClass) {
      return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
  }
  return nullptr;
}

TEST_F(StatusBar, AlertGeometryAndItsWaysToClose) {
  ShortRect ok{}, text{};
  int width = 0;
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    width = d->portRect.right - d->portRect.left;
    GetItemRect(d, 1, 0, &ok);
  });
  script().PressKey(pf::kVkEscape);  // Escape counts as OK
  g_gameMode = MODE_SOLITAIRE;
  ShowAlert(0, 0, 0, 0, 0, 0, 0, "Solitaire waits for the player.");
  EXPECT_GE(width, 240);  // the client area and the one-pixel border
  EXPECT_EQ(ok.left, 180);
  EXPECT_EQ(ok.top, 108);
  EXPECT_EQ(ok.right, 230);
  EXPECT_EQ(ok.bottom, 128);
  (void)text;

  // In a network game nobody needs to be there: it closes after 5 seconds.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  const std::uint32_t before = TickCount();
  ShowAlert(0, 0, 0, 0, 0, 0, 0, "Network games never wait for long.");
  EXPECT_GE(TickCount() - before, 300u);
  EXPECT_LT(TickCount() - before, 400u);
}

// A display that notes how long each rest of the program may last.
class WaitRecorder : public pf::testing::RestProbe {
 public:
  bool IdleWait(int waitMs) override {
    waits.push_back(waitMs);
    return RestProbe::IdleWait(waitMs);
  }
  std::vector<int> waits;
};

// An alert left open in a network game rests between its looks at the clock for a good part of
// a second, as the orders loop does, and still closes when its time is up.
TEST_F(StatusBar, ATimedAlertRestsBetweenItsLooksAtTheClock) {
  WaitRecorder display;
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  const std::uint32_t before = TickCount();
  ShowAlert(0, 0, 0, 0, 0, 0, 0, "Network games never wait for long.");
  EXPECT_GE(TickCount() - before, 300u);
  EXPECT_LT(TickCount() - before, 400u);
  ASSERT_FALSE(display.waits.empty());
  EXPECT_EQ(display.waits.front(), 250);  // five seconds away: the quarter second of a look
  EXPECT_LE(*std::max_element(display.waits.begin(), display.waits.end()), 250);
}

TEST_F(StatusBar, TwoButtonAlertTimesOutOnlyInNetworkGames) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  EXPECT_EQ(ShowTwoButtonAlert(10, 0, 0, 0, 270, 100, "Left alone", "One", "Two"), ALERT_TIMED_OUT);
  g_gameMode = MODE_HOT_SEAT;
  script().Wait(20000);
  script().PressKey(pf::kVkReturn);  // button 1 is the default
  const std::uint32_t before = TickCount();
  EXPECT_EQ(ShowTwoButtonAlert(10, 0, 0, 0, 270, 100, "Waits", "One", "Two"), 1);
  EXPECT_GE(TickCount() - before, 20000u * 60 / 1000 - 1);
}

TEST_F(StatusBar, MemoryAlertQuitRequestsTheQuit) {
  g_gameMode = MODE_SOLITAIRE;
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(MemoryErrorAlert(), 1);
  EXPECT_EQ(g_quitRequested, 1);
}

TEST_F(StatusBar, WaitEndsOnAKeyOrTheTicks) {
  g_gameMode = MODE_SOLITAIRE;
  const std::uint32_t before = TickCount();
  WaitForUserOrTimeout(120, 0);
  EXPECT_GE(TickCount() - before, 120u);
  script().PressKey('A');
  WaitForUserOrTimeout(0, 1);
  EXPECT_STREQ(g_messageLine1, "");
}

}  // namespace

namespace {

// Arrow and wheel pseudo-hits scroll a dialog's list by a page when one is given, else the
// arrows by one row and the wheel by three; Escape and control-clicks only answer.
TEST_F(StatusBar, DialogListsScrollByRowsOrPages) {
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 300, 300, "", nullptr);
  ASSERT_NE(dialog, nullptr);
  ShortRect rect{10, 10, 290, 280};
  ShortRect bounds{0, 0, 100, 1};
  ScrollingList* list = NewScrollingList(rect, &bounds, 0, 0, dialog, 0, 0, 0, 1);
  ASSERT_NE(list, nullptr);
  SetListScrollRange(list, 100);
  struct Case {
    int code, page, moved;
  } cases[] = {
      {HIT_WHEEL_DOWN, 12, 12}, {HIT_WHEEL_DOWN, 0, 3},  {HIT_DOWN_ARROW, 0, 1},
      {HIT_UP_ARROW, 0, -1},    {HIT_WHEEL_UP, 12, -12}, {HIT_DOWN_ARROW, 12, 12},
  };
  for (const Case& c : cases) {
    const int before = list->firstVisible;
    EXPECT_EQ(ScrollListForEvent(list, c.code, c.page), 0);
    EXPECT_EQ(list->firstVisible - before, c.moved) << c.code << " page " << c.page;
  }
  const int at = list->firstVisible;
  EXPECT_EQ(ScrollListForEvent(list, HIT_ESCAPE, 12), 2);
  EXPECT_EQ(ScrollListForEvent(list, HIT_CONTROL_CLICK, 12), 3);
  EXPECT_EQ(list->firstVisible, at);
  DisposeScrollingList(list);
  DisposeProgramWindow(dialog);
}

}  // namespace
