// The rules behind the unit orders window: the order kinds' refusals and durations, which items
// the window shows by unit kind, titles, waypoint clicks, the engagement range control's steps
// and drags, unit and force engagement ranges, the queue's predicted end, the altitude control,
// and the route time estimate with the travel copy that drives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/movement.h"
#include "combat/terrain_sketch.h"
#include "gamedata/game_fixture.h"
#include "gamedata/order_queue.h"
#include "orders/artillery_status_row.h"
#include "orders/unit_orders.h"
#include "reports/unit_pin_text.h"
#include "setup/seat.h"
#include "toolbox/random.h"

namespace {

// Checks the orders code against units placed in a small fixture game, reading results from the
// unit record, return values or formatted text. Queue and Fill write entries straight into a
// unit's queue to set up a state, while calls such as AddUnitOrder and AddWaypointOrders are the
// behaviour being tested. The tests share globals such as the clock, the game mode and the umpire
// seat, so their values must be set before the call that reads them. RouteTimes, further down,
// builds on this fixture with drawn terrain and a fixed unit speed, so that travel times come out
// as round numbers.
class UnitOrders : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The engagement range test leaves this global at 1, and at 1 the refusal to change another
    // player's unit no longer applies, so each test starts from 0.
    g_umpireSeat = 0;
  }
  void TearDown() override {
    // The altitude and route tests draw a terrain grid; it is released here, before the base
    // fixture takes the game down.
    DisposeTerrainGrid();
    GameFixture::TearDown();
  }
  // The queue counts from 1: the count is raised first and then used as the index, so the first
  // entry lands in orders[1]. Nothing here checks MAX_ORDERS or sets nextActionTime, so the caller
  // must keep the count in range and set the due time itself. For a wait, v carries the seconds
  // instead of a coordinate.
  static void Queue(UnitRecord* u, int kind, int v = 0, int h = 0) {
    u->orderCount++;
    u->orders[u->orderCount] = OrderEntry{int16_t(v), int16_t(h), 0, uint8_t(kind), 0};
  }
  // Pauses serve as filler because they are neither moves nor posture changes; the tests that use
  // this look at the number of entries.
  static void Fill(UnitRecord* u, int count) {
    for (int i = 0; i < count; ++i) Queue(u, ORDER_PAUSE);
  }
};

TEST_F(UnitOrders, EveryKindHasItsDurationAndItsRefusals) {
  struct Case {
    int typeId;
    int kind;
    int parameter;
    bool taken;
    int seconds;  // from the clock, when taken
  } cases[] = {
      {1001, ORDER_WAIT, 45, true, 45},
      {1001, ORDER_FACE_DIRECTION, 103, true, 1},
      {1001, ORDER_TURN_LEFT, 0, true, 5},
      {1004, ORDER_TURN_RIGHT, 0, true, 1},
      {1001, ORDER_PAUSE, 0, true, 15},
      {1001, ORDER_UNLOAD, 0, true, 15},
      {1016, ORDER_LOAD, 0, true, 30},  // a helicopter lands first
      {1001, ORDER_POP_SMOKE, 0, true, 1},
      {1016, ORDER_POP_SMOKE, 0, false, 0},
      {1001, ORDER_POSTURE_MOVING, 0, true, 5},
      {1004, ORDER_POSTURE_MOVING, 0, true, 1},
      {1001, ORDER_HALT, 0, true, 15},
      {1004, ORDER_HALT, 0, true, 1},
      {1016, ORDER_HALT, 0, false, 0},
      {1016, ORDER_LAND, 0, true, 1},
      {1016, ORDER_DESCEND, 0, true, 1},
      {1016, ORDER_CLIMB, 0, true, 1},
      {1001, ORDER_CONTINUE_ROUTE, 0, true, 1},
      {1001, ORDER_COUNTERATTACK, 0, true, 1},
      {1001, ORDER_ROUTE_BRANCH, 0, true, 1},
      {1371, ORDER_BUILD_MINEFIELD, 240, true, 15},
      {1001, ORDER_BUILD_MINEFIELD, 240, false, 0},
      {1363, ORDER_DEPLOY_BRIDGE, 0, true, 120},
      {1363, ORDER_RECOVER_BRIDGE, 0, true, 120},
      {1001, ORDER_DEPLOY_BRIDGE, 0, false, 0},
      {1364, ORDER_LINE_CHARGE, 1, true, 15},
      {1001, ORDER_LINE_CHARGE, 1, false, 0},
      {1004, ORDER_BREACH_OBSTACLE, 1, true, 15},
      {1001, ORDER_BREACH_OBSTACLE, 1, false, 0},
      {1001, ORDER_DISARM_BOMB, 0, false, 0},
      {1001, ORDER_FACE + 3, 0, true, 1},
      {1001, 31, 0, true, 1},  // a kind without a meaning lasts a second
  };
  // A clock that is not zero tells a due time from a bare duration: a wait of 45 s must give 145,
  // not 45.
  g_gameClock = 100;
  for (const Case& c : cases) {
    // A fresh unit for each case makes the order the first in its queue, so its due time counts
    // from the clock and not from an earlier entry.
    UnitRecord* u = Place(FORCE_BLUE, c.typeId, 1);
    ASSERT_NE(u, nullptr);
    AddUnitOrder(u, c.kind, c.parameter, 40, 50);
    EXPECT_EQ(u->orderCount, c.taken ? 1 : 0) << "type " << c.typeId << " kind " << c.kind;
    if (c.taken) {
      EXPECT_EQ(u->nextActionTime, 100.0 + c.seconds) << "type " << c.typeId << " kind " << c.kind;
    }
  }
  // Disarming lasts 301 to 600 s.
  for (int i = 0; i < 50; ++i) {
    // The length is random, so the case is repeated on 50 new units and checked against its
    // bounds: with the clock at 100 the due time lies between 401 and 700.
    UnitRecord* eod = Place(FORCE_BLUE, 1507, 1);
    AddUnitOrder(eod, ORDER_DISARM_BOMB, 0, 40, 50);
    ASSERT_EQ(eod->orderCount, 1);
    EXPECT_GE(eod->nextActionTime, 100 + 301.0);
    EXPECT_LE(eod->nextActionTime, 100 + 600.0);
  }
}

TEST_F(UnitOrders, WindowItemsFollowTheUnitsKind) {
  UnitRecord* heli = Place(FORCE_BLUE, 1016, 2);
  EXPECT_TRUE(OrdersItemShown(heli, ORDERS_ITEM_LAND, 0));
  EXPECT_TRUE(OrdersItemShown(heli, ORDERS_ITEM_ALTITUDE, 0));
  EXPECT_FALSE(OrdersItemShown(heli, ORDERS_ITEM_HALT, 0));
  EXPECT_FALSE(OrdersItemShown(heli, ORDERS_ITEM_SMOKE, 0));
  // The same helicopter showed the landing and altitude items just above, so their absence now
  // comes from this flag and not from its type.
  heli->flags2 |= FLAGS2_IMMOBILIZED;
  for (int id : {ORDERS_ITEM_LAND, ORDERS_ITEM_DESCEND, ORDERS_ITEM_CLIMB, ORDERS_ITEM_ALTITUDE,
                 ORDERS_ITEM_DEMO, ORDERS_ITEM_GET_ORDERS, ORDERS_ITEM_ADD_ORDERS})
    EXPECT_FALSE(OrdersItemShown(heli, id, 0)) << id;

  UnitRecord* uav = Place(FORCE_BLUE, 1018, 1);
  for (int id : {ORDERS_ITEM_SOP, ORDERS_ITEM_SUPPLY, ORDERS_ITEM_JOIN, ORDERS_ITEM_GET_ORDERS,
                 ORDERS_ITEM_ADD_ORDERS})
    EXPECT_FALSE(OrdersItemShown(uav, id, 0)) << id;
  EXPECT_TRUE(OrdersItemShown(uav, ORDERS_ITEM_CLIMB, 0));

  UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
  EXPECT_FALSE(OrdersItemShown(tank, ORDERS_ITEM_SPLIT, 0)) << "one element";
  EXPECT_TRUE(OrdersItemShown(tank, ORDERS_ITEM_JOIN, 0));
  EXPECT_FALSE(OrdersItemShown(tank, ORDERS_ITEM_INDIRECT_FIRE, 0));
  UnitRecord* platoon = Place(FORCE_BLUE, 1001, 4);
  EXPECT_TRUE(OrdersItemShown(platoon, ORDERS_ITEM_SPLIT, 0));
  UnitRecord* howitzer = Place(FORCE_BLUE, 1009, 3);
  EXPECT_TRUE(OrdersItemShown(howitzer, ORDERS_ITEM_INDIRECT_FIRE, 0));

  UnitRecord* layer = Place(FORCE_BLUE, 1363, 1);
  layer->itemValue = 1;  // carrying its bridge
  EXPECT_TRUE(OrdersItemShown(layer, ORDERS_ITEM_DEPLOY_BRIDGE, 0));
  EXPECT_FALSE(OrdersItemShown(layer, ORDERS_ITEM_RECOVER_BRIDGE, 0));
  EXPECT_FALSE(OrdersItemShown(layer, ORDERS_ITEM_WORK_STATE, 0));
  // The queued entry alone swaps the items: itemValue is still 1, yet the deploy item goes and the
  // work state appears.
  Queue(layer, ORDER_DEPLOY_BRIDGE, 40, 40);
  EXPECT_FALSE(OrdersItemShown(layer, ORDERS_ITEM_DEPLOY_BRIDGE, 0));
  EXPECT_TRUE(OrdersItemShown(layer, ORDERS_ITEM_WORK_STATE, 0));
  EXPECT_STREQ(WorkStateText(layer), "Deploying Bridge.");
  layer->orderCount = 0;
  layer->itemValue = 0;  // its bridge is laid
  EXPECT_FALSE(OrdersItemShown(layer, ORDERS_ITEM_DEPLOY_BRIDGE, 0));
  EXPECT_TRUE(OrdersItemShown(layer, ORDERS_ITEM_RECOVER_BRIDGE, 0));

  UnitRecord* mines = Place(FORCE_BLUE, 1371, 1);
  // The count is read from the unit instead of being written into the test. It must be above zero,
  // or the loop below would queue nothing and the item could not be seen to disappear.
  const int load = MineLoadCount(mines);
  ASSERT_GT(load, 0);
  EXPECT_TRUE(OrdersItemShown(mines, ORDERS_ITEM_BUILD_MINEFIELD, 0));
  // One minefield entry is queued for each load, so the item goes when the queue has spoken for
  // the whole supply, although no mine has been laid yet.
  for (int i = 0; i < load; ++i) Queue(mines, ORDER_BUILD_MINEFIELD, 50, 50);
  EXPECT_FALSE(OrdersItemShown(mines, ORDERS_ITEM_BUILD_MINEFIELD, 0));

  UnitRecord* squad = Place(FORCE_BLUE, 1004, 1);
  EXPECT_TRUE(OrdersItemShown(squad, ORDERS_ITEM_BREACH, 0));
  Queue(squad, ORDER_BREACH_OBSTACLE, 50, 50);
  EXPECT_FALSE(OrdersItemShown(squad, ORDERS_ITEM_BREACH, 1)) << "hidden once ordered";
  squad->orderCount = 0;
  EXPECT_TRUE(OrdersItemShown(squad, ORDERS_ITEM_BREACH, 1)) << "back when the entry has gone";

  UnitRecord* eod = Place(FORCE_BLUE, 1507, 1);
  EXPECT_FALSE(OrdersItemShown(eod, ORDERS_ITEM_BREACH, 0));
  EXPECT_TRUE(OrdersItemShown(eod, ORDERS_ITEM_DISARM, 0));
  EXPECT_STREQ(WorkStateText(eod), "");
  // The move stands ahead of the disarm, so the text describes the approach. With an empty queue
  // the same unit gave an empty text.
  Queue(eod, ORDER_MOVE, 60, 60);
  Queue(eod, ORDER_DISARM_BOMB, 60, 60);
  EXPECT_STREQ(WorkStateText(eod), "Moving toward bomb.");
}

TEST_F(UnitOrders, Titles) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 4);
  char title[256];
  // The last argument decides whether the unit's own name is put in front in brackets: 1 shows it
  // when there is one, 0 leaves it out.
  FormatUnitTitle(tank, title, 1);
  EXPECT_STREQ(title, "M1A2 Tank (4)");
  std::snprintf(tank->itemName, sizeof tank->itemName, "Alpha");
  FormatUnitTitle(tank, title, 1);
  EXPECT_STREQ(title, "[Alpha] M1A2 Tank (4)");
  FormatUnitTitle(tank, title, 0);
  EXPECT_STREQ(title, "M1A2 Tank (4)");
  // Three kinds of damage are set together, and their marks take the place of the strength: "(4)"
  // becomes "(FdMdBd)". The value shifted by 2 fills bits 2 to 4 of flags3.
  tank->flags2 |= FLAGS2_WEAPONS_DAMAGED | FLAGS2_IMMOBILIZED;
  tank->flags3 |= 7 << 2;  // its installed item damaged
  FormatUnitTitle(tank, title, 0);
  EXPECT_STREQ(title, "M1A2 Tank (FdMdBd)");
  UnitRecord* team = Place(FORCE_BLUE, 1702, 2);
  // The formatter has to stop at the width of the field, since no terminator marks the end of the
  // name; reading on would pull the bytes behind it into the title.
  std::memcpy(team->itemName, "ABCDEFGHIJKLMNOP", 16);  // a full field without a zero
  FormatUnitTitle(team, title, 1);
  EXPECT_EQ(std::string(title), "[ABCDEFGHIJKLMNOP] Commando Light Anti-Armour Team");

  for (int type : {1401, 1417, 1432}) {
    UnitRecord* u = Place(FORCE_BLUE, type, 1);
    FormatUnitTitle(u, title, 0);
    EXPECT_NE(std::string(title).find(" w Pistol ("), std::string::npos) << title;
  }
  // Bombs and charges carry the name of their force at the end where other units show a strength.
  UnitRecord* bomb = Place(FORCE_RED, 1455, 1);
  FormatUnitTitle(bomb, title, 0);
  EXPECT_STREQ(title, "Bomb Portable - Red");
  UnitRecord* charge = Place(FORCE_BLUE, 1548, 1);
  FormatUnitTitle(charge, title, 0);
  EXPECT_STREQ(title, "Demolition Charge - Blue");
}

// The posture entry needs three free places, not two. With 17 queued both entries go in and make
// 19; with 18 the move goes in alone, although two places are left; with 19 it takes the last one,
// and at 20 nothing is added.
TEST_F(UnitOrders, AMapClickPutsAPostureEntryBeforeTheMoveWhileThereIsRoom) {
  struct Case {
    int typeId;
    int queued;
    int posture;
    int added;
  } cases[] = {
      {1001, 0, POSTURE_HALTED, 2},  {1001, 17, POSTURE_HALTED, 2}, {1001, 18, POSTURE_HALTED, 1},
      {1001, 19, POSTURE_HALTED, 1}, {1001, 20, POSTURE_HALTED, 0}, {1001, 3, POSTURE_MOVING, 1},
      {1016, 0, POSTURE_HALTED, 1},  // an air unit gets the move alone
  };
  for (const Case& c : cases) {
    UnitRecord* u = Place(FORCE_BLUE, c.typeId, 1);
    u->posture = int16_t(c.posture);
    Fill(u, c.queued);
    EXPECT_EQ(AddWaypointOrders(u, PackedPoint{600, 600}, 0, 0), c.added)
        << c.typeId << " with " << c.queued;
    // The change of posture must come directly before the move, because the queue runs in order
    // and the unit has to be in its moving posture when it sets off.
    if (c.added == 2) {
      EXPECT_EQ(u->orders[u->orderCount - 1].kind, ORDER_POSTURE_MOVING);
    }
    if (c.added > 0) {
      EXPECT_EQ(u->orders[u->orderCount].kind, ORDER_MOVE);
    }
    EXPECT_LE(u->orderCount, MAX_ORDERS);
  }
  UnitRecord* u = Place(FORCE_BLUE, 1001, 1);
  // The third argument turns the move into a reverse move and the fourth is stored as its mode.
  // The result of 2 counts the posture entry too, which is why the move sits in orders[2].
  EXPECT_EQ(AddWaypointOrders(u, PackedPoint{600, 700}, 1, 3), 2);
  EXPECT_EQ(u->orders[2].kind, ORDER_MOVE_REVERSE);
  EXPECT_EQ(u->orders[2].mode, 3);
  EXPECT_EQ(LastMoveMode(u), 3);
  EXPECT_TRUE(PointsEqual(LastWaypoint(u), PackedPoint{600, 700}));
}

TEST_F(UnitOrders, DeleteLastAndClearAllSetTheDueTime) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 1);
  g_gameClock = 50;
  Fill(u, 2);
  // Set by hand because Fill leaves the due time alone; 80 differs from the clock's 50, so a reset
  // can be told from a value that was kept.
  u->nextActionTime = 80;
  DeleteLastOrder(u);
  EXPECT_EQ(u->orderCount, 1);
  // An entry is still queued, so its due time stands. Once the queue is empty the due time falls
  // back to the clock, which leaves the unit free at once.
  EXPECT_EQ(u->nextActionTime, 80);
  DeleteLastOrder(u);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->nextActionTime, 50);
  // Deleting from an empty queue must not take the count below zero, as the count is also the
  // index of the last entry.
  DeleteLastOrder(u);
  EXPECT_EQ(u->orderCount, 0);
  Fill(u, 5);
  u->nextActionTime = 99;
  ClearAllOrders(u);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->nextActionTime, 50);
}

// Facings run clockwise in eighths from 0 to 7, so east is 2 and south is 4. The prediction walks
// the queue from the unit's present state, each entry starting where the one before it ended.
TEST_F(UnitOrders, PredictedFacingAndPostureAfterTheQueue) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 1, 500, 500);
  u->facing = 0;
  u->posture = POSTURE_HALTED;
  QueueEnd end = PredictQueueEndOf(u);
  EXPECT_EQ(end.facing, 0);
  EXPECT_EQ(end.posture, POSTURE_HALTED);
  Queue(u, ORDER_POSTURE_MOVING);
  Queue(u, ORDER_MOVE, 500, 600);  // east
  end = PredictQueueEndOf(u);
  EXPECT_EQ(end.facing, 2);
  EXPECT_EQ(end.posture, POSTURE_MOVING);
  Queue(u, ORDER_TURN_LEFT);
  Queue(u, ORDER_TURN_LEFT);
  Queue(u, ORDER_TURN_LEFT);
  Queue(u, ORDER_HALT);
  end = PredictQueueEndOf(u);
  // Three left turns from 2 go through 1 and 0 and wrap round to 7.
  EXPECT_EQ(end.facing, 7);
  EXPECT_EQ(end.posture, POSTURE_HALTED);
  Queue(u, ORDER_MOVE_REVERSE, 600, 600);  // south of the last waypoint, driven backwards
  Queue(u, ORDER_TURN_RIGHT);
  // The leg from (500, 600) to (600, 600) runs south, which is 4. Driven backwards it leaves the
  // unit facing the opposite way, 0, and the right turn makes that 1.
  EXPECT_EQ(PredictQueueEndOf(u).facing, 1);
}

// The step changes at 500 m: from there an arrow goes up to 600 but down to 450. Steps that would
// cross the mark stop on it, as 480 going up and 550 going down both do. Uneven values land on a
// round one, so 412 gives 500 or 400.
TEST_F(UnitOrders, RangeArrowsStepBy50And100AndRoundUp) {
  struct Case {
    double from;
    int delta;
    double to;
  } cases[] = {
      {480, 100, 500},  {500, 100, 600},  {550, -100, 500}, {500, -100, 450},
      {412, 100, 500},  {412, -100, 400}, {650, -100, 550}, {0, -100, 0},
      {100, 1000, 1100}, {1100, -1000, 100}, {2900, 100, 3000}, {2990, 100, 3000},
      {2950, 100, 3000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepEngagementRange(c.from, c.delta, 3000, 1), c.to) << c.from << " " << c.delta;
  // Rounded up past a maximum that is no multiple of 50, the value is the maximum.
  EXPECT_EQ(StepEngagementRange(2810, 100, 2930, 1), 2930);
  // Without a step a typed value stays as typed, limited to 0..maximum.
  EXPECT_EQ(StepEngagementRange(412, 0, 3000, 0), 412);
  EXPECT_EQ(StepEngagementRange(-5, 0, 3000, 0), 0);
  EXPECT_EQ(StepEngagementRange(4000, 0, 3000, 0), 3000);
}

TEST_F(UnitOrders, TheDraggedThumbGivesHundredsOfMetres) {
  // The track is 77 pixels long for this maximum. The cases fit 50 m times (x - 18), rounded to
  // hundreds: 30 gives 600, and 57 gives 1950, shown as 2000. Near the left end the thumb snaps to
  // 0, so 20 is not 100. From 95 on the exact maximum is returned, even though 3850 is no multiple
  // of 100.
  const double m = 3850;  // 50 m a pixel
  struct Case {
    int x;
    double metres;
  } cases[] = {{10, 0},    {20, 0},    {21, 200},  {22, 200},  {30, 600},  {57, 2000},
               {94, 3800}, {95, 3850}, {96, 3850}, {99, 3850}, {130, 3850}};
  for (const Case& c : cases) EXPECT_EQ(DragEngagementRange(c.x, m), c.metres) << c.x;
}

TEST_F(UnitOrders, UnitAndForceEngagementRanges) {
  // Ten metres to a map unit. Ranges are set in metres but stored as squares of map units, so 1004
  // m becomes 100.4, is cut to 100 and is kept as 10000.
  SetMapScale(10, 10);
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
  tank->maxEngagementRange = 250.0 * 250.0;
  UnitRecord* target = Place(FORCE_RED, 1001, 1);
  tank->target = target;
  tank->priorityTarget = target;
  tank->flags2 |= FLAGS2_PRIORITY_TARGET;
  SetUnitEngagementRange(tank, 0, 1004);  // whole map units: 100
  EXPECT_EQ(tank->engagementRange, 100.0 * 100.0);
  SetUnitEngagementRange(tank, 0, 5000);
  EXPECT_EQ(tank->engagementRange, 250.0 * 250.0) << "never past the ceiling";
  // With the second argument at 1, a range of 0 is not taken as "hold fire": the unit stays at its
  // ceiling and keeps its target.
  SetUnitEngagementRange(tank, 1, 0);
  EXPECT_EQ(tank->engagementRange, 250.0 * 250.0);
  EXPECT_EQ(tank->target, target);
  // A real 0 also drops both targets and the priority flag; otherwise the unit would hold on to a
  // target it may no longer engage.
  SetUnitEngagementRange(tank, 0, 0);
  EXPECT_EQ(tank->engagementRange, 0);
  EXPECT_EQ(tank->target, nullptr);
  EXPECT_EQ(tank->priorityTarget, nullptr);
  EXPECT_EQ(tank->flags2 & FLAGS2_PRIORITY_TARGET, 0);

  // What it carries takes the same setting.
  UnitRecord* squad = Place(FORCE_BLUE, 1004, 1);
  squad->maxEngagementRange = 40.0 * 40.0;
  // Both sides of the link are set by hand, the passenger's pointer and the carrier's flag. The
  // squad's ceiling of 40 units lies above the 30 that 300 m comes to, so it is not what limits
  // the result.
  squad->carrier = tank;
  tank->carryState |= CARRY_CARRYING;
  SetUnitEngagementRange(tank, 0, 300);
  EXPECT_EQ(squad->engagementRange, 30.0 * 30.0);

  // Another player's unit in a network game is left alone, unless this is the umpire's seat.
  g_gameMode = MODE_NETWORK;
  g_ownPin = 7;
  tank->pin = 8;
  SetUnitEngagementRange(tank, 0, 100);
  // Still the 30 units from the 300 m set before; the refused call for 100 m would have given 10.
  EXPECT_EQ(tank->engagementRange, 30.0 * 30.0);
  g_umpireSeat = 1;
  SetUnitEngagementRange(tank, 0, 100);
  EXPECT_EQ(tank->engagementRange, 10.0 * 10.0);
  g_gameMode = 0;

  // "All" with 0 m: every unit of the force at 0 and without targets.
  tank->target = target;
  SetForceEngagementRange(FORCE_BLUE, 0);
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    EXPECT_EQ(u->engagementRange, 0);
    EXPECT_EQ(u->target, nullptr);
  }
  EXPECT_EQ(target->engagementRange == 0, false) << "other forces keep theirs";
}

TEST_F(UnitOrders, AltitudeControlAndTakeOffMark) {
  sketch::DrawTerrain({"....", "....", "....", "...."});
  UnitRecord* heli = Place(FORCE_BLUE, 1016, 1, 15, 15);
  heli->altitude = ALTITUDE_NOE;
  // Cleared first, so that a match with the unit's position later proves the take-off wrote it.
  heli->firingPosition = PackedPoint{};
  EXPECT_EQ(ChooseAltitude(heli, ALTITUDE_MEDIUM), ALTITUDE_MEDIUM);
  EXPECT_EQ(heli->altitude, ALTITUDE_MEDIUM);
  EXPECT_NE(heli->flags1 & FLAGS1_CONCEALED, 0) << "the take-off mark";
  EXPECT_TRUE(PointsEqual(heli->firingPosition, heli->position));
  Queue(heli, ORDER_MOVE, 30, 30);
  // The refusal does not leave the altitude as it was: the helicopter was at medium height and is
  // brought lower while its queued move stays in place.
  EXPECT_EQ(ChooseAltitude(heli, ALTITUDE_LANDED), -2) << "orders queued";
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE) << "a refused landing comes down to nap of the earth";
  heli->orderCount = 0;
  EXPECT_EQ(ChooseAltitude(heli, ALTITUDE_LANDED), ALTITUDE_LANDED);
  EXPECT_EQ(heli->altitude, ALTITUDE_LANDED);
  // A spotted unit keeps its mark.
  heli->flags1 = FLAGS1_SPOTTED;
  heli->position = PackedPoint{25, 25};
  MarkTakeOffPoint(heli);
  EXPECT_EQ(heli->flags1 & FLAGS1_CONCEALED, 0);
}

TEST_F(UnitOrders, ArtilleryStatusRowsOfTheOrdersWindow) {
  ArtilleryRecord offMap{};
  offMap.icmRounds = 4;
  offMap.heRounds = 20;
  offMap.smokeRounds = 6;
  offMap.pin = 9;
  char row[256];
  FormatArtilleryStatusRow(0, &offMap, row);
  EXPECT_STREQ(row, "Idle. ICM x 4, HE x 20, Smoke x 6");
  g_gameClock = 100;
  // 150 seconds remain, and whole minutes are shown rounded down, hence 2.
  offMap.planLockUntil = 250;
  FormatArtilleryStatusRow(1, &offMap, row);
  EXPECT_STREQ(row, "       Reloading. Up in 2 min.. ICM x 4, HE x 20, Smoke x 6");
  // The lock is lifted before the mission is set, so that the row reports the mission and not the
  // reload.
  offMap.planLockUntil = 0;
  offMap.active = 1;
  offMap.missionCode = ARTY_HE + ARTY_ADJUST_OFFSET;
  offMap.adjustLevel = 2;
  offMap.nextSalvoTime = 160;  // exactly a minute: shown in seconds
  offMap.umpireMark = 1;
  g_gameMode = MODE_NETWORK;
  FormatArtilleryStatusRow(0, &offMap, row);
  EXPECT_STREQ(row, "+Adjusting [2] [60 sec]. ICM x 4, HE x 20, Smoke x 6, PIN 9");
  offMap.missionCode = ARTY_HE;
  offMap.nextSalvoTime = 250;
  FormatArtilleryStatusRow(0, &offMap, row);
  EXPECT_STREQ(row, "+Firing [2] [2 min]. ICM x 4, HE x 20, Smoke x 6, PIN 9");
  // Back out of network mode, so the on-map rows below are expected without a PIN.
  g_gameMode = 0;

  UnitRecord* mortar = Place(FORCE_BLUE, 1008, 4);
  ArtilleryRecord onMap{};
  onMap.unit = mortar;
  onMap.weaponData[10 - 3] = 2;  // rounds per tube
  // Salvos are the rounds divided by what one salvo uses: 80 / (4 tubes * 2 rounds) = 10.
  mortar->ammunition[0] = 80;
  std::snprintf(mortar->itemName, sizeof mortar->itemName, "Heavy");
  FormatArtilleryStatusRow(0, &onMap, row);
  EXPECT_STREQ(row, "Idle. Salvos x 10");
  FormatArtilleryStatusRow(1, &onMap, row);
  EXPECT_STREQ(row, "       Idle. Salvos x 10, Heavy");
  mortar->state = UNIT_OFF_MAP;
  mortar->carryState = CARRY_CARRIED;
  FormatArtilleryStatusRow(0, &onMap, row);
  EXPECT_STREQ(row, "Unavailable - is being transported. Salvos x 10");
  // The PIN of a unit that came from another player.
  mortar->pin = 5;
  mortar->originPin = 3;
  // The function appends, so the buffer must start as an empty string. The origin PIN is written
  // ahead of the present one.
  char pin[64] = {};
  AppendUnitPin(pin, mortar);
  EXPECT_STREQ(pin, "PIN 3-5");
}

class RouteTimes : public UnitOrders {
 protected:
  void SetUp() override {
    UnitOrders::SetUp();
    // A road along row 1, no-go ground from column 20 of row 3.
    sketch::DrawTerrain({std::string(40, '.'), std::string(40, '='), std::string(40, '.'),
                         std::string(20, '.') + std::string(20, 'A')},
                        1, 10);
    // Place takes the column before the row, the reverse of PackedPoint, so this is the west end
    // of the road: the point {1, 0}.
    unit_ = Place(FORCE_BLUE, 1004, 1, 0, 1);
    // The type record is shared by units of the type, so a changed speed would reach other tests.
    // TearDown puts the saved value back.
    type_ = const_cast<UnitTypeRecord*>(UnitTypeOf(1004));
    savedSpeed_ = type_->speed;
    type_->speed = 1.0f;  // 10 s a map unit on the road
  }
  void TearDown() override {
    type_->speed = savedSpeed_;
    UnitOrders::TearDown();
  }
  // One label comes back for each move in the queue. Waits and other delays get none of their own
  // but push back the times after them.
  static std::vector<std::string> Labels(const UnitRecord* u) {
    std::vector<std::string> out;
    for (const WaypointTime& t : EstimateWaypointTimes(u)) {
      char text[16];
      FormatWaypointTime(t.seconds, text);
      out.push_back(text);
    }
    return out;
  }
  UnitRecord* unit_ = nullptr;
  UnitTypeRecord* type_ = nullptr;
  float savedSpeed_ = 0;
};

TEST_F(RouteTimes, LegsCountASecondEachAndDelaysTheirLength) {
  Queue(unit_, ORDER_MOVE, 1, 6);
  Queue(unit_, ORDER_WAIT, 30);
  Queue(unit_, ORDER_MOVE, 1, 12);
  const UnitRecord before = *unit_;
  // Six units of road at 10 s make 60, plus 1 for the leg, so the first waypoint is at 61 s. The
  // wait adds 30 and the second leg another 61, giving 152 s, or 2:32.
  EXPECT_EQ(Labels(unit_), (std::vector<std::string>{"1:01", "2:32"}));
  EXPECT_EQ(std::memcmp(&before, unit_, sizeof before), 0) << "the unit is not changed";
  EXPECT_EQ(SimulateLegTime(unit_, PackedPoint{1, 0}, PackedPoint{1, 6}), 61);
  // A leg that ends where it starts still costs its one second.
  EXPECT_EQ(SimulateLegTime(unit_, PackedPoint{1, 6}, PackedPoint{1, 6}), 1);
}

TEST_F(RouteTimes, AnImpassableLegMakesItAndTheRestUnknown) {
  Queue(unit_, ORDER_MOVE, 1, 6);
  Queue(unit_, ORDER_MOVE, 3, 30);  // into the no-go ground
  Queue(unit_, ORDER_MOVE, 1, 10);
  // The third waypoint lies on the road again, but its time is unknown because it builds on a leg
  // that has none.
  EXPECT_EQ(Labels(unit_), (std::vector<std::string>{"1:01", "?", "?"}));
  // A disarm's length is drawn when the work starts: the estimate draws nothing.
  unit_->orderCount = 0;
  const std::int32_t seed = 4242;
  SeedGameRandom(seed);
  // The first draw after seeding is noted and the generator is seeded again. If the estimate used
  // up a number, the draw at the end would differ.
  const int expected = Random(1000);
  SeedGameRandom(seed);
  Queue(unit_, ORDER_DISARM_BOMB, 1, 6);
  Queue(unit_, ORDER_MOVE, 1, 6);
  EXPECT_EQ(Labels(unit_), (std::vector<std::string>{"?"}));
  EXPECT_EQ(Random(1000), expected);
}

TEST_F(RouteTimes, TheTravelCopyStopsAtArrivalRefusalAndTheCap) {
  UnitRecord copy = *unit_;
  EXPECT_EQ(DriveTravelCopy(&copy, PackedPoint{1, 5}), TRAVEL_ARRIVED);
  EXPECT_TRUE(PointsEqual(copy.position, PackedPoint{1, 5}));
  // Five units at 10 s, without the extra second: SimulateLegTime adds that on top of what the
  // drive reports.
  EXPECT_EQ(copy.nextActionTime, 50.0);
  // Driving changes the copy's position and due time, so each case starts from a new copy of the
  // placed unit.
  copy = *unit_;
  EXPECT_EQ(DriveTravelCopy(&copy, PackedPoint{3, 30}), TRAVEL_REFUSED);
  // On a map 20 wide and 4 high a leg not reached within 24 steps counts as not reached.
  g_mapRect = ShortRect{0, 0, 4, 20};
  copy = *unit_;
  EXPECT_EQ(DriveTravelCopy(&copy, PackedPoint{1, 39}), TRAVEL_CAPPED);
  // A leg without a known time is reported as -1, which cannot be confused with a real one, since
  // even an empty leg takes 1.
  EXPECT_EQ(SimulateLegTime(unit_, PackedPoint{1, 0}, PackedPoint{1, 39}), -1);
}

}  // namespace
