// The computer's engagement decision and manoeuvres: the decision table, the formation's rows and
// sideways slots, the wait for the slowest, the assault's base of fire and flanking approaches,
// fire positions, and the order of the random draws they make.
#include "opfor_fixture.h"
#include "opponent/opfor_tasks.h"
#include "opponent/unit_routes.h"

namespace {

using namespace opfor_test;

class OpforAttack : public OpforFixture {};

TEST_F(OpforAttack, DecisionTable) {
  constexpr int F = FORCE_RED, E = FORCE_BLUE;
  struct Case {
    int enemySight, enemyRange, ownSight, ownRange, expected;
  };
  const Case cases[] = {
      {6, 6, 4, 6, ENGAGE_REACT},     // the enemy sees with more, ranges equal
      {0, 9, 0, 1, ENGAGE_CARRY_ON},  // nobody sees: whatever the ranges
      {3, 1, 3, 9, ENGAGE_CARRY_ON},  // equal sight
      {5, 2, 1, 4, ENGAGE_CARRY_ON},  // the enemy sees more, the group reaches more
      {5, 0, 1, 0, ENGAGE_REACT},     // the enemy sees more, nobody in range
      {5, 6, 1, 2, ENGAGE_REACT},     // the enemy sees and reaches more
      {1, 6, 5, 2, ENGAGE_REACT},     // the group sees more, the enemy reaches more
      {1, 2, 5, 2, ENGAGE_CARRY_ON},  // the group sees more, ranges equal
      {1, 0, 5, 0, ENGAGE_CARRY_ON},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideEngagement(F, E, c.enemySight, c.enemyRange, c.ownSight, c.ownRange),
              c.expected)
        << c.enemySight << " " << c.enemyRange << " " << c.ownSight << " " << c.ownRange;
}

struct SectorCase {
  int sector;
  PackedPoint objective;  // from the lead at (500, 500)
  PackedPoint rowA, rowB, tankMinus, carrierMinus, supportMinus, tankPlus;
};

TEST_F(OpforAttack, FormationRowsAndSidewaysSlotsPerSector) {
  // Random(201) = 100 -> d = 20; mode roll 60 -> mode -1; Random(51) = 0 -> w = 7.
  const SectorCase cases[] = {
      {0, P(500, 300), P(500, 520), P(500, 535), P(507, 500), P(507, 520), P(507, 535),
       P(493, 500)},
      {2, P(700, 500), P(480, 500), P(465, 500), P(500, 507), P(480, 507), P(465, 507),
       P(500, 493)},
      {5, P(300, 700), P(520, 480), P(535, 465), P(493, 493), P(513, 473), P(528, 458),
       P(507, 507)},
  };
  for (const SectorCase& c : cases) {
    TaskGroup* g = Group(TASK_ATTACK, c.sector + 1);
    g->taskPoint = c.objective;
    ASSERT_EQ(DirectionSector(ORDER_MOVE, P(500, 500), c.objective), c.sector);
    UnitRecord* lead = Red(g, TANK, 500, 500);
    UnitRecord* tank = Red(g, TANK, 500, 500);
    UnitRecord* carrier = Red(g, TRUCK, 500, 500);
    carrier->classFlags |= CLASS_CARRIER;
    UnitRecord* support = Red(g, TRUCK, 500, 500);
    support->classFlags |= CLASS_SUPPORT_VEHICLE;
    UnitRecord* tank2 = Red(g, TANK, 500, 500);
    g_rankingCount = 0;
    for (UnitRecord* u : {lead, tank, carrier, support, tank2}) RankUnit(u);
    ScriptRandom({100, 60, 0});
    CountDraws();
    ShortRect footprint{};
    PlaceFormation(FORCE_RED, FORCE_BLUE, g, &footprint, 5);
    EXPECT_EQ(g_draws, 3);
    auto expectMove = [&](const UnitRecord* u, PackedPoint p, const char* what) {
      ASSERT_EQ(u->orderCount, 1) << what;
      EXPECT_EQ(u->orders[1].kind, ORDER_MOVE) << what;
      EXPECT_EQ(u->orders[1].h, p.h) << what << " sector " << c.sector;
      EXPECT_EQ(u->orders[1].v, p.v) << what << " sector " << c.sector;
      EXPECT_EQ(u->posture, POSTURE_MOVING);
    };
    expectMove(lead, P(500, 500), "lead");  // a tank lead holds its place
    expectMove(tank, c.tankMinus, "tank");
    expectMove(carrier, c.carrierMinus, "carrier");
    expectMove(support, c.supportMinus, "support");
    expectMove(tank2, c.tankPlus, "second tank");
    // The objective rectangle is the footprint centred on the objective point.
    EXPECT_EQ(g->taskRect.right - g->taskRect.left, footprint.right - footprint.left);
    EXPECT_EQ(g->taskRect.left, c.objective.h - (footprint.right - footprint.left) / 2);
    EXPECT_EQ(g->taskRect.top, c.objective.v - (footprint.bottom - footprint.top) / 2);
    for (UnitRecord* u : {lead, tank, carrier, support, tank2}) u->state = UNIT_OFF_MAP;
  }
}

TEST_F(OpforAttack, OneUnitFormationLeadsToItsRowAndDrawsNoWidth) {
  // The lead is a carrier: row A, with Random(201) = 0 -> 10 map units behind, facing east.
  TaskGroup* g = Group(TASK_ATTACK);
  g->taskPoint = P(800, 500);
  UnitRecord* lead = Red(g, TRUCK, 500, 500);
  lead->classFlags |= CLASS_CARRIER;
  g_rankingCount = 0;
  RankUnit(lead);
  ScriptRandom({0, 10});
  CountDraws();
  ShortRect footprint{};
  PlaceFormation(FORCE_RED, FORCE_BLUE, g, &footprint, 1);
  EXPECT_EQ(g_draws, 2);
  ASSERT_EQ(lead->orderCount, 1);
  EXPECT_EQ(lead->orders[1].h, 490);
  EXPECT_EQ(lead->orders[1].v, 500);
  EXPECT_EQ(footprint.left, 493);
  EXPECT_EQ(footprint.right, 508);
}

TEST_F(OpforAttack, WaitTargets) {
  struct Case {
    std::vector<int> times;
    int expected;
  };
  const Case cases[] = {{{100, 100, 400}, 200}, {{100, 110, 120}, 120}, {{0}, 0}, {{50}, 50}};
  for (const Case& c : cases)
    EXPECT_EQ(FormationWaitTarget(c.times.data(), int(c.times.size())), c.expected);
}

TEST_F(OpforAttack, RankingTakesTrackedAndWheeledUnitsNearestFirst) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* far = Red(g, TANK, 900, 500);
  UnitRecord* squad = Red(g, SQUAD, 510, 500);
  UnitRecord* mined = Red(g, TRUCK, 520, 500);
  mined->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  UnitRecord* unloaded = Red(g, TRUCK, 530, 500);
  unloaded->taskCode = TASK_CARRIER_UNLOADED;
  UnitRecord* near = Red(g, TRUCK, 600, 500);
  Red(nullptr, TANK, 500, 500);  // not of the group
  EXPECT_EQ(RankFormationUnits(FORCE_RED, g, P(500, 500)), 2);
  EXPECT_EQ(g_rankingTable[0], near);
  EXPECT_EQ(g_rankingTable[1], far);
  // Every unit of the group that may move takes the move code; the unloaded carrier keeps its.
  EXPECT_EQ(squad->taskCode, TASK_MOVE);
  EXPECT_EQ(mined->taskCode, TASK_MOVE);
  EXPECT_EQ(unloaded->taskCode, TASK_CARRIER_UNLOADED);
  EXPECT_EQ(far->mark1, 0);  // marks are scratch
}

TEST_F(OpforAttack, FormationAttackDrawsTheMissionThenTheFormation) {
  ArtilleryRecord* battery = Battery();
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* lead = Red(g, TANK, 300, 500);
  UnitRecord* second = Red(g, TANK, 310, 500);
  UnitRecord* x = Blue(TANK, 600, 500);
  g_gameClock = 100;
  // Start time 5 + 44; d = (100 + 100) / 10 = 20; mode roll; w = 7.
  ScriptRandom({44, 100, 99, 0});
  CountDraws();
  ASSERT_EQ(FormationAttack(FORCE_RED, FORCE_BLUE, g, nullptr, x, nullptr), 1);
  EXPECT_EQ(g_draws, 4);
  EXPECT_EQ(battery->active, 1);
  EXPECT_EQ(battery->planSlot, -2);
  EXPECT_EQ(battery->nextSalvoTime, 149);
  EXPECT_EQ(battery->adjustLevel, 2);
  EXPECT_EQ(g->groupType, TASK_MOVE);
  EXPECT_EQ(g->taskValue, TASK_ATTACK);
  EXPECT_TRUE(PointsEqual(g->taskPoint, x->position));
  // The nearer unit leads and holds its place; then it faces, halts, waits for the other and
  // moves onto its place in the objective rectangle.
  EXPECT_EQ(Kinds(second), (std::vector<int>{ORDER_MOVE, ORDER_FACE_DIRECTION, ORDER_HALT,
                                              ORDER_WAIT, ORDER_POSTURE_MOVING, ORDER_MOVE}));
  EXPECT_EQ(second->orders[2].v, 100 + 2);  // facing east
  const int k = Kinds(lead).size() == 6 ? 6 : 5;
  EXPECT_EQ(lead->orders[1].kind, ORDER_MOVE);
  EXPECT_EQ(lead->orders[k].kind, ORDER_MOVE);
  EXPECT_NE(PointInRect(OrderPoint(lead, k), g->taskRect), 0);
  EXPECT_NE(PointInRect(OrderPoint(second, 6), g->taskRect), 0);
  EXPECT_EQ(second->taskCode, TASK_MOVE);

  // Without any unit to rank: nothing and no draw.
  TaskGroup* empty = Group(TASK_ATTACK, 2);
  Red(empty, SQUAD, 300, 700);
  CountDraws();
  EXPECT_EQ(FormationAttack(FORCE_RED, FORCE_BLUE, empty, nullptr, x, nullptr), 0);
  EXPECT_EQ(g_draws, 0);
}

TEST_F(OpforAttack, AssaultHaltsAQuotaAndFlanksTheRest) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* a = Red(g, TANK, 300, 500, 3);
  UnitRecord* b = Red(g, TANK, 300, 520, 3);
  UnitRecord* c = Red(g, TANK, 300, 540, 3);
  UnitRecord* squad = Red(g, SQUAD, 300, 560);
  UnitRecord* x = Blue(TANK, 500, 520);
  // The side roll first (60: right), then no battery to start.
  ScriptRandom({60});
  CountDraws();
  EXPECT_EQ(AssaultEnemy(FORCE_RED, FORCE_BLUE, g, x), 1);
  EXPECT_EQ(g_draws, 1);
  EXPECT_EQ(g->groupType, TASK_ASSAULT);
  // 9 tank elements: a quota of 3, used up by the first tank.
  EXPECT_EQ(a->taskCode, TASK_HALTED_IN_CONTACT);
  EXPECT_EQ(Kinds(a), (std::vector<int>{ORDER_HALT}));
  EXPECT_EQ(squad->taskCode, TASK_HALTED_IN_CONTACT);
  for (UnitRecord* u : {b, c}) {
    EXPECT_EQ(u->taskCode, TASK_ASSAULT);
    ASSERT_EQ(Kinds(u), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE, ORDER_MOVE,
                                          ORDER_MOVE}));
    EXPECT_EQ(u->orders[4].h, 500);
    EXPECT_EQ(u->orders[4].v, 520);
  }
  // East of b's line of advance toward (500, 520) is south: right swings 1000 m south.
  EXPECT_EQ(b->orders[2].v, 620);
  EXPECT_EQ(b->orders[2].h, 300);
  EXPECT_EQ(g->taskRect.left, 480);
  EXPECT_EQ(g->taskRect.right, 520);
}

TEST_F(OpforAttack, FlankingPointsPerSector) {
  struct Case {
    PackedPoint objective;
    int right;
    PackedPoint e, f;
  };
  const Case cases[] = {
      {P(500, 300), 1, P(600, 500), P(600, 300)},  // north, 2000 m: k = 100, l = 200
      {P(500, 300), 0, P(400, 500), P(400, 300)},
      {P(700, 500), 1, P(500, 600), P(700, 600)},  // east
      {P(500, 700), 0, P(600, 500), P(600, 700)},  // south, left is east
      {P(300, 500), 1, P(500, 400), P(300, 400)},  // west
  };
  for (const Case& c : cases) {
    UnitRecord* u = Red(nullptr, TANK, 500, 500);
    Order(u, ORDER_MOVE, P(1, 1));
    FlankingApproach(u, c.objective, c.right);
    ASSERT_EQ(u->orderCount, 4);
    EXPECT_TRUE(PointsEqual(OrderPoint(u, 2), c.e)) << c.objective.h << "," << c.objective.v;
    EXPECT_TRUE(PointsEqual(OrderPoint(u, 3), c.f)) << c.objective.h << "," << c.objective.v;
    EXPECT_TRUE(PointsEqual(OrderPoint(u, 4), c.objective));
    EXPECT_EQ(u->taskCode, TASK_ASSAULT);
    u->state = UNIT_OFF_MAP;
  }
  // A smoke order at the head stays.
  UnitRecord* u = Red(nullptr, TANK, 500, 500);
  Order(u, ORDER_POP_SMOKE, P(0, 0));
  FlankingApproach(u, P(500, 300), 1);
  EXPECT_EQ(Kinds(u).front(), ORDER_POP_SMOKE);
  EXPECT_EQ(u->orderCount, 5);
}

TEST_F(OpforAttack, FirePositionsStopShortOfTheTarget) {
  struct Case {
    int targetType;
    PackedPoint target, expected;
  };
  const Case cases[] = {
      {SQUAD, P(500, 100), P(500, 150)},  // dismounted infantry: 500 m short, from the south
      {TANK, P(500, 100), P(500, 250)},   // anything else: 1500 m
      {TANK, P(900, 500), P(750, 500)},   // from the west
  };
  for (const Case& c : cases) {
    UnitRecord* heli = Red(nullptr, HELICOPTER, 500, 500);
    UnitRecord* x = Blue(c.targetType, c.target.h, c.target.v);
    MoveToFirePosition(heli, x, x->position);
    ASSERT_GE(heli->orderCount, 1);
    EXPECT_TRUE(PointsEqual(OrderPoint(heli, 1), c.expected))
        << OrderPoint(heli, 1).h << "," << OrderPoint(heli, 1).v;
    EXPECT_GE(heli->altitude, ALTITUDE_NOE);
    heli->state = UNIT_OFF_MAP;
    x->state = UNIT_OFF_MAP;
  }
}

// The sight from the fire position is judged at the elevation the helicopter has where it
// stands; only when that fails does it climb, and a helicopter that stays low keeps the sight
// elevation of its own place. The fire position (500, 250) lies on a wooded hill.
TEST_F(OpforAttack, AFirePositionIsJudgedAtTheHelicoptersOwnElevation) {
  struct Case {
    const char* what;
    bool woodBetween;
    int altitude, sightElevation;
  };
  const Case cases[] = {
      {"a clear view from the hill: it stays low with its own elevation", false, ALTITUDE_NOE, 0},
      {"a wood between the hill and the target: it climbs", true, ALTITUDE_MEDIUM, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows(100, std::string(100, '.'));
    rows[25][50] = 'w';
    if (c.woodBetween) rows[18][50] = 'W';
    sketch::DrawTerrain(rows);
    UnitRecord* heli = Red(nullptr, HELICOPTER, 500, 500);
    UnitRecord* x = Blue(TANK, 500, 100);
    MoveToFirePosition(heli, x, x->position);
    ASSERT_EQ(heli->orderCount, 1);
    EXPECT_TRUE(PointsEqual(OrderPoint(heli, 1), P(500, 250)));
    EXPECT_TRUE(PointsEqual(heli->position, P(500, 500)));
    EXPECT_EQ(heli->altitude, c.altitude);
    EXPECT_EQ(heli->sightElevation, c.sightElevation);
    heli->state = UNIT_OFF_MAP;
    x->state = UNIT_OFF_MAP;
  }
}

TEST_F(OpforAttack, CounterattackEntryThenOneTurnInFormation) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* u = Red(g, TANK, 300, 400);
  Order(u, ORDER_COUNTERATTACK, P(600, 400));
  StartCounterattackTask(u);
  EXPECT_EQ(g->groupType, TASK_COUNTERATTACK);
  EXPECT_EQ(g->taskValue, TASK_ATTACK);
  EXPECT_TRUE(PointsEqual(g->taskPoint, P(600, 400)));
  StartCounterattackTask(u);  // already counterattacking: nothing
  EXPECT_EQ(g->taskValue, TASK_ATTACK);
  u->orderCount = 0;
  HandleCounterattackTask(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g->groupType, TASK_ATTACK);
  ASSERT_GT(u->orderCount, 1);
  EXPECT_EQ(u->orders[u->orderCount].kind, ORDER_HALT);
  EXPECT_EQ(u->orders[u->orderCount - 1].h, 600);
  EXPECT_EQ(u->orders[u->orderCount - 1].v, 400);

  // Neither a reaction point nor an objective point: nothing, and the type stays.
  TaskGroup* lost = Group(TASK_COUNTERATTACK, 2);
  UnitRecord* w = Red(lost, TANK, 300, 600);
  CountDraws();
  HandleCounterattackTask(FORCE_RED, FORCE_BLUE, lost);
  EXPECT_EQ(lost->groupType, TASK_COUNTERATTACK);
  EXPECT_EQ(w->orderCount, 0);
  EXPECT_EQ(g_draws, 0);

  // The reaction point comes first; a group with nothing to rank only halts.
  TaskGroup* foot = Group(TASK_COUNTERATTACK, 3);
  foot->objective = P(700, 700);
  UnitRecord* squad = Red(foot, SQUAD, 300, 800);
  HandleCounterattackTask(FORCE_RED, FORCE_BLUE, foot);
  EXPECT_EQ(Kinds(squad), (std::vector<int>{ORDER_HALT}));
}

}  // namespace
