// A hot-seat side's private first orders serve what the orders phase serves: the Orders menu's
// support windows, the unit orders window, the wheel.
#include "setup/ui/start_sequences.h"

#include <gtest/gtest.h>

#include "orders/orders_loop_fixture.h"
#include "orders/ui/orders_windows.h"
#include "platform/ui/keys.h"
#include "shell/map_window.h"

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

}  // namespace
