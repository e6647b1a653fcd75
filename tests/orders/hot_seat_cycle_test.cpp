// A hot-seat game of the sample played through the real orders loop: each side picks its force
// from the Orders menu and types its password (a wrong one leaves no force ordering), gives its
// orders, hands over, and Begin Combat Phase runs the minute; then a second cycle.
#include <filesystem>

#include "tools/combatrun/combat_dump.h"
#include "combat/golden_file.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "orders/orders_loop_fixture.h"
#include "platform/ui/keys.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/ui/menus.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTank = 1001;

class HotSeatCycle : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_HOT_SEAT;
    g_umpireTools = 0;
    ASSERT_TRUE(SetForcePassword(g_forces[FORCE_BLUE].password, "alpha"));
    ASSERT_TRUE(SetForcePassword(g_forces[FORCE_RED].password, "bravo"));
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = NO_FORCE;
    g_requestedOrderingForce = NO_FORCE;
    g_turn = 0;
  }

  void CtrlKey(int key) { script().PressKey(key, {pf::kVkControl}); }
  // The 280 x 81 password prompt and the 354 x 108 question after a wrong one, centred on the
  // 1024 x 768 screen.
  void EnterPassword(const char* text) {
    script().TypeText(text);
    script().Click(373 + 245, 344 + 61);
  }
  void AnswerWrongPassword(bool tryAgain) {
    script().Click(336 + (tryAgain ? 319 : 259), 331 + 88);
  }
  void Then(const std::function<void()>& step) { script().Call(step); }

  UnitRecord* tank_ = nullptr;
  UnitRecord* red_ = nullptr;
};

TEST_F(HotSeatCycle, TwoPlayersGiveOrdersInTurnAndTheMinutesRun) {
  tank_ = FirstUnit(FORCE_BLUE, kTank);
  red_ = FirstUnit(FORCE_RED, 0);
  ASSERT_NE(tank_, nullptr);
  ASSERT_NE(red_, nullptr);
  const PackedPoint tankStart = tank_->position;
  const int clockStart = g_gameClock;
  const int redFacing = red_->facing;

  // Blue with a wrong password, not tried again: nobody orders.
  CtrlKey('1');
  EnterPassword("wrong");
  AnswerWrongPassword(false);
  Then([] {
    EXPECT_EQ(g_orderingForce, NO_FORCE);
    EXPECT_STREQ(g_messageLine1, "");
  });
  // Then the right one.
  CtrlKey('1');
  EnterPassword("alpha");
  Then([this] {
    EXPECT_EQ(g_orderingForce, FORCE_BLUE);
    EXPECT_STREQ(g_messageLine1, "Blue - You may now issue or change orders.");
    // The side at the screen sees its own units, and only them.
    EXPECT_NE(tank_->flags2 & FLAGS2_VISIBLE, 0);
    EXPECT_EQ(red_->flags2 & FLAGS2_VISIBLE, 0);
    // While Blue orders, the other forces and Begin Combat Phase wait.
    EXPECT_TRUE(Greyed(g_ordersMenu, 2));
    EXPECT_TRUE(Greyed(g_combatMenu, 1));
    EXPECT_FALSE(Greyed(g_ordersMenu, 1));
  });
  // The orders window: a click on the tank opens it, two clicks on the map plot the moving
  // posture and two legs east, W closes it. The window stands aside, above the route's end, so
  // the clicks reach the map.
  g_prefs.dialogWindowPos = {400, 600};
  for (const PackedPoint p :
       {tankStart, PackedPoint{tankStart.v, std::int16_t(tankStart.h + 150)},
        PackedPoint{std::int16_t(tankStart.v + 60), std::int16_t(tankStart.h + 300)}}) {
    const pf::Point s =
        pf::ClientToScreen(g_mainWindow->window, {p.h - g_viewRect.left, p.v - g_viewRect.top});
    if (!PointsEqual(p, tankStart)) script().Wait(200);  // no double click
    script().Click(s.x, s.y);
  }
  script().TypeText("w");
  Then([this] { EXPECT_EQ(tank_->orderCount, 3); });
  CtrlKey('2');  // greyed while Blue orders: nothing happens
  Then([] { EXPECT_EQ(g_orderingForce, FORCE_BLUE); });
  CtrlKey('1');  // Blue is done: nobody orders
  Then([this] {
    EXPECT_EQ(g_orderingForce, NO_FORCE);
    EXPECT_STREQ(g_messageLine1, "");
    EXPECT_FALSE(Greyed(g_combatMenu, 1));
    EXPECT_EQ(tank_->flags2 & FLAGS2_VISIBLE, 0);
  });
  CtrlKey('2');
  EnterPassword("bravo");
  Then([this] {
    EXPECT_EQ(g_orderingForce, FORCE_RED);
    EXPECT_NE(red_->flags2 & FLAGS2_VISIBLE, 0);
    EXPECT_EQ(tank_->flags2 & FLAGS2_VISIBLE, 0);
    AddUnitOrder(red_, ORDER_TURN_LEFT, 0, 0, 0);
  });
  CtrlKey('2');
  Then([] { EXPECT_EQ(g_orderingForce, NO_FORCE); });
  CtrlKey('B');              // Begin Combat Phase
  script().Click(668, 557);  // OK in the Preferences dialog of the first turn
  RunMainLoopPass();
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(g_gameClock, clockStart + 60);
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_NE(red_->facing, redFacing);

  // The next phase begins with no force and empty lines; the tank is under way.
  Then([this, tankStart] {
    EXPECT_EQ(g_ordersPhaseRunning, 1);
    EXPECT_EQ(g_orderingForce, NO_FORCE);
    EXPECT_STREQ(g_messageLine1, "");
    EXPECT_STREQ(g_messageLine2, "");
    EXPECT_GT(tank_->position.h, tankStart.h);
    EXPECT_GT(tank_->orderCount, 0);
  });
  // Blue looks at its force again (its password is asked again), then hands over.
  CtrlKey('1');
  EnterPassword("alpha");
  Then([] {
    EXPECT_EQ(g_orderingForce, FORCE_BLUE);
    Shot("hotseat-turn1.png");
  });
  CtrlKey('1');
  CtrlKey('B');
  RunMainLoopPass();
  EXPECT_EQ(g_turn, 2);
  EXPECT_EQ(g_gameClock, clockStart + 120);
  golden_file::ExpectGoldenFile(
      fs::path(KORVAN_SOURCE_DIR) / "tests/orders/golden/hotseat_turn2.txt",
      combat_dump::DumpCombatState(), "the hot-seat game after two minutes");
}

}  // namespace
