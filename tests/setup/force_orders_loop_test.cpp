// A hot-seat side's private first orders serve what the orders phase serves: the Orders menu's
// support windows, the unit orders window, the wheel. The loops that show the cursor read-out
// rest showing the point under the mouse.
#include "setup/ui/start_sequences.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orders/orders_loop_fixture.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/orders_windows.h"
#include "platform/ui/keys.h"
#include "setup/ui/on_map_setup.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "tests/platform/rest_probe.h"
#include "tests/setup/sample_start.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/ports.h"

namespace {

class ForceOrdersLoop : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_HOT_SEAT;
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = FORCE_BLUE;
    g_ordersPhaseRunning = 1;
  }
  void TearDown() override {
    g_supportWindowRequest = 0;
    g_ordersPhaseRunning = 0;
    OrdersLoopTest::TearDown();
  }
};

TEST_F(ForceOrdersLoop, ServesSupportWindowRequestsUntilTheForceIsChosenAgain) {
  pf::HeadlessBackend& s = script();
  // A request waiting when the loop starts is served before the first event: the Artillery
  // Support window is open at the first step of the script, and Escape closes it.
  g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
  int seen = -1;
  bool artilleryOpen = false, airOpen = false;
  s.Call([&] {
    seen = g_supportWindowRequest;
    artilleryOpen = g_supportWindow != nullptr;
  });
  s.PressKey(pf::kVkEscape);
  s.PressKey('Z', {pf::kVkControl});  // Orders > Air Support
  s.Call([&] { airOpen = g_supportWindow != nullptr; });
  s.PressKey(pf::kVkEscape);
  s.PressKey('1', {pf::kVkControl});  // the force's own Orders item again ends its orders
  RunForceOrdersLoop(FORCE_BLUE);
  EXPECT_EQ(g_requestedOrderingForce, NO_FORCE);
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(artilleryOpen);
  EXPECT_TRUE(airOpen) << "the air request was not served";
  EXPECT_EQ(g_supportWindowRequest, 0);
  EXPECT_TRUE(s.ScriptExhausted());
}

TEST_F(ForceOrdersLoop, TheWheelScrollsTheMapEightyUnits) {
  pf::HeadlessBackend& s = script();
  const ShortRect view = g_viewRect;
  const pf::Point at =
      pf::ClientToScreen(g_mainWindow->window, {(view.right - view.left) / 2, 100});
  s.MoveMouse(at.x, at.y);
  s.Wheel(-120);  // toward the user
  s.Wait(20);
  s.Call([] { g_requestedOrderingForce = NO_FORCE; });
  RunForceOrdersLoop(FORCE_BLUE);
  EXPECT_EQ(g_viewRect.top, view.top + 80);
}

class CursorReadoutLoops : public OrdersLoopTest {
 protected:
  void TearDown() override {
    if (g_deploymentWindow != nullptr) DisposeProgramWindow(g_deploymentWindow);
    g_deploymentWindow = nullptr;
    g_cursorReadout = 0;
    g_ordersPhaseRunning = 0;
    g_quitRequested = 0;
    OrdersLoopTest::TearDown();
  }
  // The read-out's text for a map point.
  static std::string ReadoutOf(PackedPoint p) {
    ShowPointReadout(p);
    const std::string text = g_messageLine1;
    ClearMessageLines();
    return text;
  }
};

// With the cursor read-out on, a loop that shows it rests showing the point the mouse moved to,
// not the one before the move.
TEST_F(CursorReadoutLoops, EachLoopRestsShowingThePointUnderTheMouse) {
  g_gameMode = MODE_HOT_SEAT;
  g_orderingForce = FORCE_BLUE;
  g_requestedOrderingForce = FORCE_BLUE;
  g_cursorReadout = 1;
  const struct Case {
    const char* loop;
    std::function<void()> end;  // scripts what ends the loop
    std::function<void()> run;
  } cases[] = {
      {"deployment", [] { pf::Headless().Call([] { g_quitRequested = 1; }); },
       [] {
         RunOnMapSetup(FORCE_BLUE);
         g_quitRequested = 0;
       }},
      {"force orders",
       [] { pf::Headless().Call([] { g_requestedOrderingForce = NO_FORCE; }); },
       [] {
         g_ordersPhaseRunning = 1;
         RunForceOrdersLoop(FORCE_BLUE);
         g_requestedOrderingForce = FORCE_BLUE;
       }},
      {"map point pick", [] { pf::Headless().PressKey(pf::kVkEscape); },
       [] {
         PackedPoint picked;
         PickMapPoint(&picked, CURSOR_LOS_CLEAR);
       }},
  };
  const ShortRect view = g_viewRect;
  const PackedPoint a{std::int16_t(view.top + 150), std::int16_t(view.left + 200)};
  const PackedPoint b{std::int16_t(view.top + 350), std::int16_t(view.left + 450)};
  const std::string textA = ReadoutOf(a), textB = ReadoutOf(b);
  ASSERT_NE(textA, textB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    pf::testing::RestProbe probe;
    pf::HeadlessBackend& s = script();
    const pf::Point at = setuptest::OnScreen(g_mainWindow, a.h, a.v);
    const pf::Point to = setuptest::OnScreen(g_mainWindow, b.h, b.v);
    // The loop rests at a; the move to b comes while it rests.
    s.MoveMouse(at.x, at.y);
    s.Call([&probe] { probe.Hold(); });
    s.MoveMouse(to.x, to.y);
    s.Call([&probe] { probe.Hold(); });
    std::string shown;
    bool rested = false;
    s.Call([&] {
      rested = probe.Rested();
      shown = g_messageLine1;

    });
    c.end();
    s.MoveMouse(to.x, to.y);  // wakes a loop that rests before it looks at what ended it
    c.run();
    EXPECT_TRUE(rested);
    EXPECT_EQ(shown, textB) << "the loop rests showing the point before the move";
    s.ClearScript();
  }
}

// In the deployment window Delete, Backspace and Escape drop the selection; Delete gives no
// character, and no key that gives one (the period, once taken for Delete's code) drops it.
TEST_F(CursorReadoutLoops, DeleteBackspaceAndEscapeDropTheDeploymentSelection) {
  g_gameMode = MODE_HOT_SEAT;
  g_orderingForce = FORCE_BLUE;
  g_requestedOrderingForce = FORCE_BLUE;
  UnitRecord* unit = g_forces[FORCE_BLUE].units;
  ASSERT_NE(unit, nullptr);
  const struct Case {
    const char* key;
    int vk;
    bool drops;
  } cases[] = {
      {"Delete", pf::kVkDelete, true},       {"Backspace", pf::kVkBack, true},
      {"Escape", pf::kVkEscape, true},       {"the period", pf::kVkOemPeriod, false},
      {"End", pf::kVkEnd, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    pf::HeadlessBackend& s = script();
    bool selectedAfter = false;
    s.Call([unit] {
      unit->flags1 |= FLAGS1_SELECTED;
      g_selectionCount = 1;
    });
    s.PressKey(c.vk);
    s.Call([&] {
      selectedAfter = AnyUnitSelected();
      g_quitRequested = 1;
    });
    s.MoveMouse(300, 300);  // wakes the loop, which rests before it looks at the request
    RunOnMapSetup(FORCE_BLUE);
    g_quitRequested = 0;
    EXPECT_EQ(selectedAfter, !c.drops);
    unit->flags1 &= static_cast<std::uint16_t>(~FLAGS1_SELECTED);
    g_selectionCount = 0;
    s.ClearScript();
  }
}

}  // namespace
