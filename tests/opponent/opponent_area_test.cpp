// The computer's area task: the outcome codes of a group's situation in the scenario's area, the
// run-out rule, spreading over the area and the bound on its random points.
#include "opfor_fixture.h"
#include "opponent/area_tasks.h"

namespace {

using namespace opfor_test;

// A 'POLY' resource: nine header words, the vertex count, then (v, h) vertices.
scntest::Bytes Poly(int count, const std::vector<std::pair<int, int>>& hv) {
  std::vector<int> w = {1, 0, 4006, 0, 0, 0, 0, 0, 0, count};
  for (const auto& [h, v] : hv) w.insert(w.end(), {v, h});
  return Words(w);
}

class OpforArea : public OpforFixture {
 protected:
  void SetUp() override {
    OpforFixture::SetUp();
    // Says 60 vertices, holds 4: the square (300, 300) - (600, 600).
    Use(ModuleBuilder().Add("POLY", 4006,
                            Poly(60, {{300, 300}, {600, 300}, {600, 600}, {300, 600}})));
  }
};

TEST_F(OpforArea, OutcomeCodes) {
  Region* area = LoadTaskArea();
  ASSERT_NE(area, nullptr);
  TaskGroup* g = Group(TASK_AREA);
  UnitRecord* own = Red(g, TANK, 450, 450);
  UnitRecord* x = Blue(TANK, 500, 500, false);
  CountDraws();
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_SEARCH);
  x->flags1 |= FLAGS1_SPOTTED;
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_ASSAULT_INSIDE);
  x->position = P(800, 800);
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_SETTLE);
  own->position = P(100, 100);
  x->position = P(500, 500);
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_ATTACK_INTO);
  EXPECT_EQ(g_draws, 0);
  // Outside with a clear area: the one roll, 5 % to the reaction point; never in a run-out.
  x->position = P(800, 800);
  ScriptRandom({4, 5});
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_TO_REACTION_POINT);
  EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_HOLD_OFF);
  g_runOutActive = 1;
  for (int k = 0; k < 20; ++k) {
    ScriptRandom({k});
    EXPECT_EQ(AreaOutcome(FORCE_RED, FORCE_BLUE, g, area), AREA_HOLD_OFF);
  }
  EXPECT_EQ(g_draws, 22);
  DisposeRegion(area);
}

TEST_F(OpforArea, UnseenEnemyInsideSpreadsTheGroup) {
  TaskGroup* g = Group(TASK_AREA);
  UnitRecord* a = Red(g, TANK, 450, 450);
  UnitRecord* b = Red(g, TRUCK, 350, 550);
  b->posture = POSTURE_MOVING;
  Blue(TANK, 500, 500, false);
  // a: h 300 + 250, then v 300 + 10; face 3. b: the corner (300, 300); face 7.
  ScriptRandom({250, 10, 3, 0, 0, 7});
  CountDraws();
  HandleAreaTask(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g_draws, 6);
  ASSERT_EQ(Kinds(a), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE, ORDER_FACE_DIRECTION,
                                        ORDER_HALT}));
  EXPECT_TRUE(PointsEqual(OrderPoint(a, 2), P(550, 310)));
  EXPECT_EQ(a->orders[3].v, 103);
  // Already moving: no posture order.
  ASSERT_EQ(Kinds(b), (std::vector<int>{ORDER_MOVE, ORDER_FACE_DIRECTION, ORDER_HALT}));
  EXPECT_TRUE(PointsEqual(OrderPoint(b, 1), P(300, 300)));
  EXPECT_EQ(b->orders[2].v, 107);
  EXPECT_EQ(g->groupType, TASK_AREA);
}

TEST_F(OpforArea, SettlingLeavesUnitsAlreadyPlaced) {
  TaskGroup* g = Group(TASK_AREA);
  UnitRecord* placed = Red(g, TANK, 450, 450);  // inside and halted
  UnitRecord* outside = Red(g, TANK, 100, 100);
  CountDraws();
  HandleAreaTask(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(placed->orderCount, 0);
  EXPECT_EQ(Kinds(outside).back(), ORDER_HALT);
  EXPECT_EQ(g_draws, 3);  // one point inside the square at the first try, and a facing
}

TEST_F(OpforArea, AreaWithoutSurfaceGivesUpAndKeepsOrders) {
  Use(ModuleBuilder().Add("POLY", 4006, Poly(2, {{300, 300}, {600, 600}})));
  Region* area = LoadTaskArea();
  ASSERT_NE(area, nullptr);
  TaskGroup* g = Group(TASK_AREA);
  UnitRecord* u = Red(g, TANK, 450, 450);
  Order(u, ORDER_MOVE, P(700, 700));
  CountDraws();
  SpreadInArea(FORCE_RED, g, area);
  EXPECT_EQ(g_draws, 2 * AREA_POINT_TRIES);
  EXPECT_EQ(Kinds(u), (std::vector<int>{ORDER_MOVE}));
  DisposeRegion(area);
  // No area resource: an area group does nothing.
  g_scenarioModule = nullptr;
  CountDraws();
  HandleAreaTask(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g_draws, 0);
}

TEST_F(OpforArea, SpottedEnemyInsideIsAttacked) {
  TaskGroup* g = Group(TASK_AREA);
  g->objective = P(900, 900);
  UnitRecord* tank = Red(g, TANK, 100, 450);
  Blue(TANK, 400, 450);
  // Outside, a spotted enemy inside: the formation roll (10: formation), d, mode.
  ScriptRandom({10, 0, 99});
  HandleAreaTask(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g->groupType, TASK_MOVE);
  EXPECT_EQ(g->taskValue, TASK_AREA);
  EXPECT_TRUE(PointsEqual(g->taskPoint, P(400, 450)));
  EXPECT_GT(tank->orderCount, 3);
}

}  // namespace
