// Minefield avoidance: skirting a known field the shorter way round (to the exit point, however
// many corners), giving up when a way does not close, the computer's random crossing, noticing
// unknown fields, staying on marked cells.
#include "combat/minefield_avoidance.h"

#include "combat/known_minefields.h"
#include "combat/movement.h"
#include "gamedata/order_queue.h"
#include "mine_fixture.h"
#include "gamedata/game_globals.h"

using namespace combat_test;

namespace {

class Avoidance : public MineFixture {
 protected:
  void TearDown() override {
    g_computerOpponent = 0;
    g_computerForce = 0;
    MineFixture::TearDown();
  }
  // A unit at the point about to step one map unit north.
  UnitRecord* Heading(int typeId, PackedPoint at, int force = FORCE_BLUE) {
    UnitRecord* u = Unit(force, typeId, at);
    u->nextStepPoint = P(at.h, at.v - 1);
    return u;
  }
  static PackedPoint OrderPoint(const UnitRecord* u, int i) {
    return PackedPoint{u->orders[i].v, u->orders[i].h};
  }
};

const PackedPoint kCentre{50, 100};  // covers h 95..105, v 45..55

TEST_F(Avoidance, HumanUnitSkirtsAKnownFieldByCornerWaypointsToThePointPastIt) {
  Field(FORCE_RED, kCentre, g_forceBits[FORCE_BLUE]);
  UnitRecord* u = Heading(TANK, P(100, 57));
  Order(u, ORDER_MOVE, P(100, 10));
  ReactToKnownMinefield(u);
  ASSERT_GE(u->orderCount, 3);
  EXPECT_EQ(u->sop.word0 & SOP_CROSS_MINES_NORMAL_SPEED, 0);
  for (int i = 1; i <= u->orderCount; ++i) {
    EXPECT_EQ(u->orders[i].kind, ORDER_MOVE);
    EXPECT_EQ(HasKnownMinefieldAt(FORCE_BLUE, OrderPoint(u, i)), 0) << "waypoint " << i;
  }
  // The last waypoint is the first point past the field on the unit's line.
  EXPECT_EQ(OrderPoint(u, u->orderCount).h, 100);
  EXPECT_EQ(OrderPoint(u, u->orderCount).v, 44);
  EXPECT_EQ(u->position.v, 56);  // the last point before the field
}

TEST_F(Avoidance, TheShorterWayIsTaken) {
  // A field a little east of the unit's line: going round its west end is shorter.
  Field(FORCE_RED, P(103, 50), g_forceBits[FORCE_BLUE]);
  UnitRecord* u = Heading(TANK, P(100, 57));
  int dir = 0;
  PackedPoint exit{};
  const int left = TraceMinefieldEdge(u, &dir, 0, &exit, 0);
  u->position = P(100, 57);
  const int right = TraceMinefieldEdge(u, &dir, 0, &exit, 1);
  ASSERT_GT(left, right);  // side 0 keeps the field on the left: the long way east
  u->position = P(100, 57);
  PlanDetourAroundMinefield(u);
  ASSERT_GE(u->orderCount, 2);
  EXPECT_LT(u->orders[1].h, 98);  // the first corner lies west of the field
}

// A belt of fields laid as a staircase: the way round may have more outer corners than the
// queue holds. The detour keeps the corners that leave room for the exit point and always ends
// there, so the unit never stops at a corner short of the far side.
TEST_F(Avoidance, ADetourRoundAStaircaseOfFieldsEndsAtItsExitPoint) {
  sketch::DrawTerrain(std::vector<std::string>(20, std::string(90, '.')));
  for (int k = 0; k < 24; ++k) Field(FORCE_RED, P(100 + 8 * k, 20 + 6 * k), g_forceBits[FORCE_BLUE]);
  struct Case {
    int h;      // where the tank meets the belt, heading north
    int count;  // the queue the detour leaves
  } cases[] = {
      {150, 15},  // 14 corners on the short way, west about, and the exit point
      {170, 20},  // 20 corners or more each way round
      {200, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("meeting the belt at h " + std::to_string(c.h));
    int v = 190;
    while (!HasKnownMinefieldAt(FORCE_BLUE, P(c.h, v - 1))) --v;
    UnitRecord* u = Heading(TANK, P(c.h, v));
    Order(u, ORDER_MOVE, P(c.h, 5));
    PackedPoint exit{}, entry{};
    u->facing = 0;
    ASSERT_EQ(FindMinefieldCrossing(u, &exit, &entry), 1);
    ReactToKnownMinefield(u);
    ASSERT_EQ(u->orderCount, c.count);
    for (int i = 1; i <= u->orderCount; ++i) {
      EXPECT_EQ(u->orders[i].kind, ORDER_MOVE) << "entry " << i;
      EXPECT_EQ(HasKnownMinefieldAt(FORCE_BLUE, OrderPoint(u, i)), 0) << "entry " << i;
    }
    const PackedPoint last = OrderPoint(u, u->orderCount);
    EXPECT_TRUE(PointsEqual(last, exit)) << "the queue ends at (" << last.h << ", " << last.v
                                         << "), the exit point is (" << exit.h << ", " << exit.v
                                         << ")";
    u->state = UNIT_OFF_MAP;
  }
}

TEST_F(Avoidance, GivesUpWhenTheSecondWayDoesNotCloseAndCrossesFromThenOn) {
  // A belt of fields 660 map units long; the unit meets it near its east end, so the way round
  // the east end is short and the way round the west end needs more than a thousand steps.
  sketch::DrawTerrain(std::vector<std::string>(20, std::string(90, '.')));
  for (int h = 100; h <= 760; h += 11) Field(FORCE_RED, P(h, 50), g_forceBits[FORCE_BLUE]);
  UnitRecord* u = Heading(TANK, P(750, 57));
  Order(u, ORDER_MOVE, P(750, 10));
  int dir = 0;
  PackedPoint exit{};
  EXPECT_GT(TraceMinefieldEdge(u, &dir, 0, &exit, 0), 0);
  u->position = P(750, 57);
  EXPECT_EQ(TraceMinefieldEdge(u, &dir, 0, &exit, 1), TRACE_NOT_CLOSED);
  u->position = P(750, 57);
  Order(u, ORDER_MOVE, P(750, 10));
  ReactToKnownMinefield(u);
  EXPECT_NE(u->sop.word0 & SOP_CROSS_MINES_NORMAL_SPEED, 0);
  EXPECT_EQ(u->orderCount, 0);
}

TEST_F(Avoidance, NoFieldOnTheLineMeansNoDetour) {
  // The field lies off the unit's line of travel: the search ends at the map's edge.
  Field(FORCE_RED, P(300, 50), g_forceBits[FORCE_BLUE]);
  UnitRecord* u = Heading(TANK, P(100, 57));
  Order(u, ORDER_MOVE, P(100, 10));
  PlanDetourAroundMinefield(u);
  EXPECT_EQ(u->orderCount, 1);
  EXPECT_EQ(u->sop.word0 & SOP_CROSS_MINES_NORMAL_SPEED, 0);
  EXPECT_EQ(u->position.v, 57);
}

struct ComputerCase {
  int typeId;
  int draw;
  bool crosses;
};

class ComputerCrossing : public Avoidance, public testing::WithParamInterface<ComputerCase> {};

TEST_P(ComputerCrossing, DrawsInsteadOfSkirting) {
  const ComputerCase& c = GetParam();
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  Field(FORCE_BLUE, kCentre, g_forceBits[FORCE_RED]);
  UnitRecord* u = Heading(c.typeId, P(100, 56), FORCE_RED);
  Order(u, ORDER_MOVE, P(100, 10));
  ScriptRandom({c.draw});
  ReactToKnownMinefield(u);
  EXPECT_EQ((u->sop.word0 & SOP_CROSS_MINES_NORMAL_SPEED) != 0, c.crosses);
  EXPECT_EQ(u->orderCount, 1);  // no detour either way
  EXPECT_EQ(u->position.v, 56);
}

INSTANTIATE_TEST_SUITE_P(Draws, ComputerCrossing,
                         testing::Values(ComputerCase{SQUAD, 49, true},
                                         ComputerCase{SQUAD, 50, false},
                                         ComputerCase{TANK, 14, true},
                                         ComputerCase{TANK, 15, false}));

TEST_F(Avoidance, InsideAKnownFieldOnlyMarkedCellsAreWalked) {
  MinefieldRecord* m = Field(FORCE_RED, kCentre, g_forceBits[FORCE_BLUE]);
  m->cells[5][5][0] = uint8_t(g_forceBits[FORCE_BLUE]);  // (100, 50) is marked
  RebuildKnownMinefieldRegions();
  UnitRecord* onLane = Unit(FORCE_BLUE, TANK, P(100, 51));
  onLane->nextStepPoint = P(100, 50);
  Order(onLane, ORDER_MOVE, P(100, 10));
  ReactToKnownMinefield(onLane);
  EXPECT_EQ(onLane->orderCount, 1);
  EXPECT_EQ(onLane->nextStepPoint.v, 50);

  UnitRecord* offLane = Unit(FORCE_BLUE, TANK, P(100, 51));
  offLane->nextStepPoint = P(101, 50);
  Order(offLane, ORDER_MOVE, P(100, 10));
  ReactToKnownMinefield(offLane);
  EXPECT_EQ(offLane->orderCount, 0);
  EXPECT_EQ(offLane->nextStepPoint.v, 51);
  EXPECT_EQ(offLane->nextStepPoint.h, 100);
}

// The due step itself: a unit inside a known field keeps to the force's marked cells, and a
// step the reaction stops (the field known before, or noticed on this step) is not taken.
TEST_F(Avoidance, ADueStepInsideAFieldTakesOnlyTheMarkedCells) {
  struct Case {
    const char* what;
    bool known;
    PackedPoint step;
    bool taken;
  } cases[] = {
      {"known field, onto the marked cell", true, P(100, 50), true},
      {"known field, off the marked cells", true, P(101, 50), false},
      {"field noticed on the step, nothing marked", false, P(100, 50), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MinefieldRecord* m = Field(FORCE_RED, kCentre, c.known ? g_forceBits[FORCE_BLUE] : 0);
    for (auto& column : m->cells)
      for (auto& cell : column) cell[1] = 0;  // no strike blurs where the unit went
    if (c.known) m->cells[5][5][0] = uint8_t(g_forceBits[FORCE_BLUE]);  // (100, 50)
    RebuildKnownMinefieldRegions();
    UnitRecord* u = Unit(FORCE_BLUE, TANK, P(100, 51));
    Order(u, ORDER_MOVE, P(100, 10));
    u->nextStepPoint = c.step;
    ScriptRandom({0});  // an unknown field is noticed
    AdvanceUnit(u);
    const PackedPoint expected = c.taken ? c.step : P(100, 51);
    EXPECT_TRUE(PointsEqual(u->position, expected))
        << "at (" << u->position.h << ", " << u->position.v << ")";
    EXPECT_EQ(u->orderCount, c.taken ? 1 : 0);
    DeleteMinefield(&m);
    RebuildKnownMinefieldRegions();
  }
}

TEST_F(Avoidance, StandingProceduresToCrossLeaveTheUnitAlone) {
  Field(FORCE_RED, kCentre, g_forceBits[FORCE_BLUE]);
  for (bool breaching : {false, true}) {
    UnitRecord* u = Heading(TANK, P(100, 56));
    Order(u, ORDER_MOVE, P(100, 10));
    if (breaching)
      u->sop.word1 |= SOP_CROSS_MINES_BREACHING_SPEED;
    else
      u->sop.word0 |= SOP_CROSS_MINES_NORMAL_SPEED;
    ReactToKnownMinefield(u);
    EXPECT_EQ(u->orderCount, 1);
    EXPECT_EQ(u->position.v, 56);
  }
}

struct NoticeCase {
  const char* what;
  int typeId;
  uint16_t classFlags2;
  int draw;
  bool notices;
};

class Noticing : public Avoidance, public testing::WithParamInterface<NoticeCase> {};

TEST_P(Noticing, ChanceByKindOfUnit) {
  const NoticeCase& c = GetParam();
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* u = Heading(c.typeId, P(100, 56));
  u->classFlags2 = c.classFlags2;
  u->sop.word0 |= SOP_CROSS_MINES_NORMAL_SPEED;  // no detour after noticing
  ScriptRandom({c.draw});
  EnterUnknownMinefield(u);
  EXPECT_EQ((m->knownMask & g_forceBits[FORCE_BLUE]) != 0, c.notices) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, Noticing,
    testing::Values(NoticeCase{"foot engineers", SQUAD, CLASS2_CLEARS_MINES, 94, true},
                    NoticeCase{"foot engineers", SQUAD, CLASS2_CLEARS_MINES, 95, false},
                    NoticeCase{"foot", SQUAD, 0, 59, true}, NoticeCase{"foot", SQUAD, 0, 60, false},
                    NoticeCase{"vehicle", TANK, 0, 39, true},
                    NoticeCase{"vehicle", TANK, 0, 40, false}));

}  // namespace

