// An orders phase with a time limit rests between the seconds of its countdown: it asks the
// display to wait for input until the countdown shows its next second (in network games until
// the network's next look, a quarter second at most), never sleeps by the frame, shows each
// second as it comes, and still ends at its limit.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "orders/orders_loop_fixture.h"
#include "orders/orders_time_limit.h"
#include "orders/ui/orders_phase.h"
#include "platform/ui/backend.h"
#include "platform/ui/desktop.h"
#include "platform/ui/draw.h"
#include "platform/ui/headless.h"
#include "platform/ui/window.h"
#include "setup/ui/engineering_tools.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/los_tool.h"
#include "shell/map_interaction.h"
#include "shell/status_bar.h"
#include "toolbox/ui/events.h"

namespace {

// The countdown box of the status bar on the screen.
pf::Rect CountdownOnScreen() {
  const ShortRect strip = StatusStripRect();
  const pf::Point from = pf::ClientToScreen(
      g_mainWindow->window, pf::ToDevice(*g_mainWindow->dc, pf::Point{strip.left, strip.top}));
  return {from.x, from.y, from.x + 106, from.y + (strip.bottom - strip.top)};
}

std::vector<pf::Pixel> PixelsIn(const pf::Surface& image, const pf::Rect& r) {
  std::vector<pf::Pixel> out;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) out.push_back(image.InBounds(x, y) ? image.At(x, y) : 0);
  }
  return out;
}

// A display at which nobody does anything while the program rests: a wait that the program
// bounds passes on the virtual clock with nothing coming. It notes each rest (how long it may
// last, when it began, the ticks then left and the countdown the player sees meanwhile) and each
// sleep while a countdown runs (the phase's sound at its start plays before).
class IdleDisplay : public pf::Backend {
 public:
  struct Rest {
    int waitMs;
    std::uint32_t at;
    std::int32_t ticksLeft;
    bool othersInCombat;  // the time stood
    std::vector<pf::Pixel> countdown;
  };

  IdleDisplay() { pf::SetBackend(this); }
  ~IdleDisplay() override { pf::SetBackend(nullptr); }
  IdleDisplay(const IdleDisplay&) = delete;
  IdleDisplay& operator=(const IdleDisplay&) = delete;

  std::uint32_t Milliseconds() override { return script().Milliseconds(); }
  void Sleep(int ms) override {
    if (g_ordersPhaseRunning != 0 && g_ordersDeadline != 0) sleeps.push_back(ms);
    if (whileTimePasses) whileTimePasses();
    script().Sleep(ms);
  }
  bool PumpInput(int waitMs) override {
    if (waitMs <= 0 || !script().ScriptExhausted()) return script().PumpInput(waitMs);
    rests.push_back({waitMs, TickCount(), std::int32_t(g_ordersDeadline - TickCount()),
                     g_remoteCombatRunning != 0, PixelsIn(shown_, CountdownOnScreen())});
    if (whileTimePasses) whileTimePasses();
    script().Sleep(waitMs);
    return false;
  }
  bool IdleWait(int waitMs) override { return script().IdleWait(waitMs); }
  pf::Point DesktopSize() override { return script().DesktopSize(); }
  void Present(const pf::Surface& desktop, const pf::Rect&) override { shown_ = desktop; }
  bool WantsFrames() override { return true; }
  void SetCursor(const pf::CursorShape& cursor) override { script().SetCursor(cursor); }
  void ShowCursor(bool visible) override { script().ShowCursor(visible); }
  std::string ClipboardText() override { return script().ClipboardText(); }
  void SetClipboardText(std::string_view text) override { script().SetClipboardText(text); }
  void Beep() override { script().Beep(); }

  std::vector<Rest> rests;
  std::vector<int> sleeps;
  // Called as time passes in a rest or a sleep: what the player does meanwhile.
  std::function<void()> whileTimePasses;

 private:
  static pf::HeadlessBackend& script() { return pf::Headless(); }
  pf::Surface shown_;
};

class TimedOrdersRest : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    // The tests begin the phase themselves.
    BlueOrdersInSolitaire(false);
  }
  void TearDown() override {
    g_ordersTimeLimit = 0;
    g_timeLimitBeginsCombat = 0;
    g_ordersPhaseRunning = 0;
    g_combatRunning = 0;
    g_isClient = 0;
    g_remoteCombatRunning = 0;
    g_ownForce = 0;
    OrdersLoopTest::TearDown();
  }

  // Each rest showed the countdown of its time: the pixels on show were those the status bar
  // draws for the ticks then left.
  static void ExpectEachRestShowsItsSecond(const std::vector<IdleDisplay::Rest>& rests) {
    g_ordersPhaseRunning = 1;
    g_ordersTimeExpired = 0;
    for (std::size_t i = 0; i < rests.size(); ++i) {
      g_ordersDeadline = TickCount() + std::uint32_t(rests[i].ticksLeft);
      DrawStatusBar();
      EXPECT_TRUE(PixelsIn(pf::ComposeDesktop(), CountdownOnScreen()) == rests[i].countdown)
          << "rest " << i << " with " << rests[i].ticksLeft << " ticks left shows another time";
    }
    g_ordersPhaseRunning = 0;
  }
};

// Solitaire: five seconds, the combat phase begun at the limit without asking.
TEST_F(TimedOrdersRest, TheLoopRestsUntilTheNextSecondAndEndsAtTheLimit) {
  IdleDisplay display;
  g_ordersTimeLimit = 5;
  g_timeLimitBeginsCombat = 1;
  g_ordersDeadline = 0;
  RunOrdersPhase();
  EXPECT_EQ(g_combatRunning, 1);
  EXPECT_TRUE(display.sleeps.empty()) << display.sleeps.size() << " sleeps, the first of "
                                      << display.sleeps.front() << " ms";
  ASSERT_FALSE(display.rests.empty()) << "the loop never rested";
  // The limit began when the first rest had had its ticks.
  const std::uint32_t began =
      display.rests.front().at - (5 * 60 - std::uint32_t(display.rests.front().ticksLeft));
  EXPECT_GE(TickCount() - began, 5u * 60);
  EXPECT_LE(TickCount() - began, 5u * 60 + 2) << "the phase ran past its limit";
  // A rest for each second shown (the first ends as the limit's first tick goes), none longer
  // than its second, each ending with it.
  ASSERT_GE(display.rests.size(), 5u);
  EXPECT_LE(display.rests.size(), 8u);
  int fullSeconds = 0;
  for (const IdleDisplay::Rest& r : display.rests) {
    const int msToNextSecond = (r.ticksLeft % 60 + 1) * 1000 / 60 + 1;
    EXPECT_LE(r.waitMs, msToNextSecond) << r.ticksLeft << " ticks left";
    EXPECT_GE(r.waitMs, msToNextSecond - 17) << r.ticksLeft << " ticks left";
    fullSeconds += r.waitMs >= 990 ? 1 : 0;
  }
  EXPECT_GE(fullSeconds, 4);
  std::vector<int> seconds;
  for (const IdleDisplay::Rest& r : display.rests) {
    if (seconds.empty() || seconds.back() != r.ticksLeft / 60) seconds.push_back(r.ticksLeft / 60);
  }
  EXPECT_EQ(seconds, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  ExpectEachRestShowsItsSecond(display.rests);
}

// A network game rests as its dialogs do: the network's clocks are looked at every quarter
// second, and the countdown still changes with each second. While the other computers are still
// in combat the time does not run, and the loop rests as without a limit.
TEST_F(TimedOrdersRest, ANetworkGameLooksAtTheNetworkEveryQuarterSecond) {
  IdleDisplay display;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isClient = 1;
  g_remoteCombatRunning = 1;
  g_ordersTimeLimit = 60;
  g_ordersDeadline = 0;
  const std::uint32_t start = TickCount();
  // The others end their combat after a second and a half; the player begins combat after
  // three seconds.
  display.whileTimePasses = [start] {
    if (TickCount() - start >= 90) g_remoteCombatRunning = 0;
    if (TickCount() - start >= 180) g_ordersPhaseRunning = 0;
  };
  RunOrdersPhase();
  EXPECT_TRUE(display.sleeps.empty()) << display.sleeps.size() << " sleeps";
  ASSERT_GE(display.rests.size(), 12u);
  EXPECT_LE(display.rests.size(), 20u);
  std::vector<IdleDisplay::Rest> counting;
  for (const IdleDisplay::Rest& r : display.rests) {
    if (r.othersInCombat) {
      EXPECT_EQ(r.waitMs, 250) << "with the time standing, at tick " << r.at - start;
      continue;
    }
    EXPECT_LE(r.waitMs, 250);
    EXPECT_LE(r.waitMs, (r.ticksLeft % 60 + 1) * 1000 / 60 + 1) << r.ticksLeft << " ticks left";
    counting.push_back(r);
  }
  EXPECT_GE(counting.size(), 6u);
  ExpectEachRestShowsItsSecond(counting);
}

// Every loop a player may stay in during a timed phase (a unit or a point to pick, the line
// of sight, a drag, the hand, a stack, an alert or a menu to answer) shows the countdown too:
// with the mouse still it rests until the countdown's next second, and each rest shows the
// second it stands for. A case goes on three seconds in each of its steps: the player's actions
// come one at each three seconds (a press, a release, a click), the last one ending the loop.
TEST_F(TimedOrdersRest, EveryLoopAPlayerWaitsInRestsUntilTheCountdownsNextSecond) {
  UnitRecord* unit = g_forces[FORCE_BLUE].units;
  while (unit != nullptr && unit->state != UNIT_ON_MAP) unit = unit->next;
  ASSERT_NE(unit, nullptr);
  const pf::Point still = pf::ClientToScreen(
      g_mainWindow->window,
      pf::ToDevice(*g_mainWindow->dc, pf::Point{unit->position.h + 30, unit->position.v + 20}));
  using Action = std::function<void()>;
  const Action click = [still] { pf::Headless().Click(still.x, still.y); };
  const Action press = [] { pf::Headless().MouseDown(); };
  const Action release = [] { pf::Headless().MouseUp(); };
  const Action escape = [] { pf::Headless().PressKey(pf::kVkEscape); };
  // The press of a drag that the loop begins with, taken in before it starts.
  const auto pressed = [] {
    pf::Headless().MouseDown();
    pf::Message m;
    while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgLButtonDown) {
    }
  };
  const struct Case {
    const char* loop;
    std::function<void()> run;
    std::vector<Action> actions;
  } cases[] = {
      {"unit picker",
       [] {
         int cancelled = 0;
         PortRecord* window = nullptr;
         PickUnitByClick(nullptr, 0, &cancelled, 0, &window);
       },
       {click}},
      {"line of sight from a unit", [unit] { LosToolFromUnit(unit); }, {click}},
      {"map point pick",
       [] {
         PackedPoint point;
         PickMapPoint(&point, CURSOR_PICK);
       },
       {click}},
      {"map point pick with the cursor read-out",
       [] {
         g_cursorReadout = 1;
         PackedPoint point;
         PickMapPoint(&point, CURSOR_PICK);
         g_cursorReadout = 0;
       },
       {click}},
      {"line of sight from a point: the start, then the drag", [] { LosToolFromPoint(0); },
       {press, release}},
      {"hand scroll: the press, then the release", [] { HandScroll(); }, {press, release}},
      {"rubber band",
       [pressed, still] {
         pressed();
         ShortRect band;
         PackedPoint start;
         start.h = std::int16_t(still.x);
         start.v = std::int16_t(still.y);
         TrackRubberBand(&band, start, g_mainWindow);
       },
       {release}},
      {"stack picker",
       [still] {
         g_event.where.h = std::int16_t(still.x);
         g_event.where.v = std::int16_t(still.y);
         PickFromStack();
       },
       {click}},
      {"umpire tool point pick",
       [] {
         PackedPoint point;
         PortRecord* window = nullptr;
         PickToolPoint(&point, &window);
       },
       {click}},
      {"alert", [] { ShowAlert(1, 0, 0, 0, 0, 0, 0, "Alert"); }, {escape}},
      {"popup menu",
       [still] {
         g_event.where.h = std::int16_t(still.x);
         g_event.where.v = std::int16_t(still.y);
         const char texts[2][64] = {"One", "Two"};
         ShowPopupMenu(2, texts, 0);
       },
       {escape}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    IdleDisplay display;
    g_ordersPhaseRunning = 1;
    g_ordersTimeLimit = 60;
    g_ordersTimeExpired = 0;
    RestartOrdersDeadline();
    pf::Headless().MoveMouse(still.x, still.y);
    // Three seconds with the mouse still before each action.
    const std::uint32_t start = TickCount();
    std::size_t done = 0;
    display.whileTimePasses = [start, &c, &done] {
      if (done >= c.actions.size() || TickCount() - start < 180 * (done + 1)) return;
      c.actions[done++]();
    };
    try {
      c.run();
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << "the loop waited without a time: " << e.what();
      pf::Headless().ClearScript();
    }
    pf::Message m;  // what the loop left for the loop after it (a release)
    while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgPaint) {
    }
    EXPECT_EQ(done, c.actions.size()) << "the loop ended before the player's actions";
    const std::size_t seconds = 3 * c.actions.size();
    EXPECT_GE(display.rests.size(), seconds);
    EXPECT_LE(display.rests.size(), seconds + 3);
    // A rest for each second, none longer than its second, and the countdown on show changes
    // from one second to the next.
    for (std::size_t i = 0; i < display.rests.size(); ++i) {
      const IdleDisplay::Rest& r = display.rests[i];
      EXPECT_LE(r.waitMs, (r.ticksLeft % 60 + 1) * 1000 / 60 + 1) << r.ticksLeft << " ticks left";
      if (i == 0) continue;
      const IdleDisplay::Rest& before = display.rests[i - 1];
      EXPECT_EQ(before.ticksLeft / 60 - r.ticksLeft / 60, 1) << "a second passed without a rest";
      EXPECT_FALSE(before.countdown == r.countdown)
          << "the countdown stood at " << r.ticksLeft << " ticks left";
    }
    g_ordersPhaseRunning = 0;
  }
}

}  // namespace
