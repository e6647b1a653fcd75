// The computer opponent's turn: task codes, the searches, objective areas, route plans and their
// branches, group movement, withdrawal, mounting, merging and alternate positions.
#include <memory>
#include <string>
#include <vector>

#include "../combat/combat_fixture.h"
#include "../gamedata/scenario_module_builder.h"
#include "combat/combat_phase.h"
#include "combat/minefields.h"
#include "combat/unit_transport.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "opponent/alternate_positions.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_orders.h"
#include "opponent/opfor_tasks.h"
#include "opponent/task_routes.h"
#include "opponent/unit_routes.h"
#include "opponent/withdrawal.h"
#include "toolbox/random.h"

using namespace combat_test;
using scntest::Bytes;
using scntest::ModuleBuilder;
using scntest::Words;

namespace {

int g_draws = 0;
void CountDraw(int, int) {
  ++g_draws;
}

// A plan's words: kind, count, then each entry as two words (low half, high half).
Bytes Plan(int kind, const std::vector<std::pair<int, int>>& entries) {
  std::vector<int> w = {kind, int(entries.size())};
  for (const auto& [low, high] : entries) w.insert(w.end(), {low, high});
  return Words(w);
}
// A waypoint entry (vertical, horizontal).
std::pair<int, int> Wp(int h, int v) {
  return {v, h};
}
std::pair<int, int> Special(int kind) {
  return {(-kind) & 0xFFFF, 0xFFFF};
}
std::pair<int, int> Branch(int first, int second) {
  return {second, first};
}

class OpforTest : public CombatFixture {
 protected:
  // A minefield Red knows of, a strip from h 200 to 210 and v 50 to 150 that the routes east
  // along v 100 and 120 cross.
  static void RedKnowsAMinefieldAcrossTheRoutes() {
    MinefieldRecord* m = Append(g_minefields);
    m->active = 1;
    m->knownMask = ForceBit(FORCE_RED);
    m->markerRect = ShortRect{50, 200, 150, 210};
  }
  void SetUp() override {
    CombatFixture::SetUp();
    sketch::DrawTerrain(std::vector<std::string>(100, std::string(100, '.')));
    g_computerOpponent = 1;
    g_computerForce = FORCE_RED;
    g_randomDrawObserver = nullptr;
    g_draws = 0;
    g_unitTypes[SQUAD - 1000].personnelType = 1;
  }
  void TearDown() override {
    g_randomDrawObserver = nullptr;
    g_scenarioModule = nullptr;
    for (ForceRecord& f : g_forces) {
      while (f.groups != nullptr) {
        TaskGroup* next = f.groups->next;
        FreeRouteList(f.groups);
        delete f.groups;
        f.groups = next;
      }
    }
    g_computerOpponent = 0;
    CombatFixture::TearDown();
  }
  void Use(const ModuleBuilder& m) {
    module_ = m.Build();
    ASSERT_NE(module_, nullptr);
    g_scenarioModule = module_.get();
  }
  TaskGroup* Group(int type, int key = 1) {
    TaskGroup* g = Append(g_forces[FORCE_RED].groups);
    g->groupType = int16_t(type);
    g->groupKey = int16_t(key);
    return g;
  }
  UnitRecord* Red(TaskGroup* g, int type, int h, int v, int elements = 1) {
    UnitRecord* u = Unit(FORCE_RED, type, PackedPoint{int16_t(v), int16_t(h)}, elements);
    u->group = g;
    u->taskCode = g != nullptr ? uint8_t(g->groupType) : 0;
    return u;
  }
  UnitRecord* Blue(int type, int h, int v, bool spotted = true) {
    UnitRecord* u = Unit(FORCE_BLUE, type, PackedPoint{int16_t(v), int16_t(h)});
    if (spotted) u->flags1 |= FLAGS1_SPOTTED;
    return u;
  }
  void CountDraws() {
    g_draws = 0;
    g_randomDrawObserver = CountDraw;
  }
  std::unique_ptr<pf::PeModule> module_;
};

std::vector<int> Kinds(const UnitRecord* u) {
  std::vector<int> k;
  for (int i = 1; i <= u->orderCount; ++i) k.push_back(u->orders[i].kind);
  return k;
}

TEST_F(OpforTest, TransientCodesAreNotSaved) {
  TaskGroup* g = Group(TASK_ATTACK, 4);
  UnitRecord* u = Red(g, TANK, 100, 100);
  SetUnitTaskCode(u, 7);
  EXPECT_EQ(u->taskCode, 7);
  EXPECT_EQ(u->savedTaskCode, 1);
  RestoreUnitTask(u);
  EXPECT_EQ(u->taskCode, 1);
  EXPECT_EQ(u->savedTaskCode, 0);

  g->groupType = TASK_HOLD;
  u->taskCode = 17;
  SetUnitTaskCode(u, 7);
  EXPECT_EQ(u->savedTaskCode, 0);
  RestoreUnitTask(u);  // nothing saved: the group's type
  EXPECT_EQ(u->taskCode, TASK_HOLD);

  UnitRecord* lone = Red(nullptr, TANK, 50, 50);
  lone->taskCode = 16;
  RestoreUnitTask(lone);  // no group with its key: attack
  EXPECT_EQ(lone->taskCode, TASK_ATTACK);

  // Group types: 8 is lasting, 2 is not.
  g->groupType = TASK_HOLD_FIRE;
  SetTaskType(g, TASK_ALTERNATE_MOVE);
  EXPECT_EQ(g->taskValue, TASK_HOLD_FIRE);
  g->groupType = TASK_MOVE;
  g->taskValue = 0;
  SetTaskType(g, TASK_ASSAULT);
  EXPECT_EQ(g->taskValue, 0);
}

TEST_F(OpforTest, SearchHelpersBreakTiesAsTheGameDoes) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* a = Red(g, TANK, 100, 100);
  Red(g, TANK, 300, 100);
  UnitRecord* west = Blue(TANK, 50, 100);
  UnitRecord* east = Blue(TANK, 150, 100);
  // Both 50 away from a: the visible search takes the later, the spotted search the first.
  EXPECT_EQ(FindNearestVisibleEnemy(FORCE_BLUE, a, ENEMY_ANY, 0), east);
  PackedPoint p{};
  int64_t d = 0;
  EXPECT_EQ(FindNearestSpottedEnemy(FORCE_RED, FORCE_BLUE, 0, g, &p, &d), west);
  EXPECT_EQ(d, 2500);
  EXPECT_EQ(p.h, 100);
  // Kinds and limits.
  UnitRecord* squad = Blue(SQUAD, 100, 110);
  EXPECT_EQ(FindNearestVisibleEnemy(FORCE_BLUE, a, ENEMY_ANY, 0), squad);
  EXPECT_EQ(FindNearestVisibleEnemy(FORCE_BLUE, a, ENEMY_ANY, 100), squad);
  EXPECT_EQ(FindNearestVisibleEnemy(FORCE_BLUE, a, ENEMY_ANY, 99), nullptr);
  EXPECT_EQ(FindNearestVisibleEnemy(FORCE_BLUE, a, ENEMY_VEHICLE, 0), east);
  EXPECT_EQ(FindNearestSpottedEnemy(FORCE_RED, FORCE_BLUE, 1, g, &p, &d), west);
  // The lead is the westmost unit on the map.
  EXPECT_EQ(FindTaskLeadUnit(FORCE_RED, g), a);
  a->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  EXPECT_NE(FindTaskLeadUnit(FORCE_RED, g), a);
}

TEST_F(OpforTest, CheckObjectiveArea) {
  TaskGroup* g = Group(TASK_MOVE);
  g->taskRect = ShortRect{400, 400, 600, 600};
  g->taskPoint = PackedPoint{500, 500};
  UnitRecord* in = Red(g, TANK, 450, 450);
  UnitRecord* carrier = Red(g, TRUCK, 100, 100);
  carrier->taskCode = TASK_CARRIER_UNLOADED;
  UnitRecord* out = Red(g, TANK, 100, 150);
  UnitRecord* enemy = Blue(TANK, 550, 550);
  // Inside and in contact: all but the unloaded carrier go at the enemy, no roll.
  CountDraws();
  EXPECT_EQ(CheckObjectiveArea(FORCE_RED, FORCE_BLUE, g), 1);
  EXPECT_EQ(g_draws, 0);
  EXPECT_EQ(Kinds(in).back(), ORDER_MOVE);
  EXPECT_EQ(in->orders[in->orderCount].h, enemy->position.h);
  EXPECT_EQ(out->orderCount, 1);
  EXPECT_EQ(carrier->orderCount, 0);
  // Inside, no contact: taken.
  enemy->state = UNIT_OFF_MAP;
  EXPECT_EQ(CheckObjectiveArea(FORCE_RED, FORCE_BLUE, g), 0);
  EXPECT_EQ(g_draws, 0);
  // Neither: one roll; busy while orders remain unless the roll ends it.
  in->position = PackedPoint{100, 100};
  g_draws = 0;
  const int16_t index = g_gameRandomIndex;
  const int r = CheckObjectiveArea(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g_draws, 1);
  g_gameRandomIndex = index;
  EXPECT_EQ(r, Random(100) < 10 ? 0 : 1);
}

TEST_F(OpforTest, LateGameHold) {
  Use(ModuleBuilder()
          .Add("RTPT", 2, Plan(0, {Wp(900, 300), Wp(650, 300)}))
          .Add("RTPT", 3, Plan(2, {Wp(700, 300), Wp(600, 300)}))
          .Add("RTPT", 4, Plan(2, {Wp(660, 300)})));
  g_forces[FORCE_RED].missionType = 1;
  g_timeLimit = 90;
  TaskGroup* g = Group(TASK_ATTACK);
  AddTaskRoute(g, 2);
  AddTaskRoute(g, 4);  // the last route is never its own hold plan
  Red(g, TANK, 500, 300);
  Red(g, TANK, 1300, 300);
  Red(g, SQUAD, 5000, 300);  // personnel do not count
  g_elapsedMinutes = 59;     // 31 minutes left
  EXPECT_EQ(HoldLateTaskGroups(FORCE_RED), 0);
  EXPECT_EQ(g->groupType, TASK_ATTACK);
  g_elapsedMinutes = 60;  // 30 left: 900 x 10 / 300 = 30
  EXPECT_EQ(HoldLateTaskGroups(FORCE_RED), 1);
  EXPECT_EQ(g->groupType, TASK_HOLD);
  EXPECT_EQ(g->routeCode, 3);
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    EXPECT_EQ(u->taskCode, TASK_HOLD);
}

TEST_F(OpforTest, FlagRollOver) {
  TaskGroup* g = Group(TASK_HOLD);
  g->flags = 0x80 | 0x10 | 0x8 | 0x4 | 0x2 | 0x1;
  g->flags2 = 0x8000 | 0x2000 | 0x0800 | 0x10 | 0x4;
  RollOverGroupFlags(FORCE_RED);
  EXPECT_EQ(g->flags, 0x8 | 0x4);
  EXPECT_EQ(g->flags2, 0x0800 | 0x8 | 0x2);
}

TEST_F(OpforTest, PlansLoadInPiecesOfNineteen) {
  std::vector<std::pair<int, int>> w;
  for (int i = 0; i < 30; ++i) w.push_back(Wp(100 + 10 * i, 200));
  Use(ModuleBuilder().Add("RTPT", 9, Plan(0, w)));
  UnitRecord* u = Red(nullptr, TANK, 100, 200);
  u->posture = POSTURE_MOVING;
  LoadRouteIntoOrders(u, 0, 9);
  ASSERT_EQ(u->orderCount, 20);
  EXPECT_EQ(u->orders[19].kind, ORDER_MOVE);
  EXPECT_EQ(u->orders[20].kind, ORDER_CONTINUE_ROUTE);
  EXPECT_EQ(u->orders[20].h, 9);
  EXPECT_EQ(u->orders[20].v, 19);
  u->orders[1] = u->orders[20];
  ResumeUnitRoute(u);
  ASSERT_EQ(u->orderCount, 11);
  EXPECT_EQ(u->orders[1].h, 100 + 10 * 19);
  EXPECT_EQ(u->routePlanId, 9);
}

TEST_F(OpforTest, SpecialEntriesAndBranches) {
  Use(ModuleBuilder()
          .Add("RTPT", 1, Plan(0, {Wp(100, 100), Special(37), Wp(500, 800), Special(38),
                                   Branch(12, 0)}))
          .Add("RTPT", 12, Plan(0, {Wp(300, 300), Wp(400, 300)}))
          .Add("RTPT", 13, Plan(2, {Wp(300, 500), Wp(400, 500)})));
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* u = Red(g, TANK, 90, 100);
  u->posture = POSTURE_MOVING;
  LoadRouteIntoOrders(u, 0, 1);
  ASSERT_EQ(Kinds(u), (std::vector<int>{ORDER_MOVE, ORDER_COUNTERATTACK, ORDER_ROUTE_BRANCH}));
  EXPECT_EQ(u->orders[2].h, 500);
  EXPECT_EQ(u->orders[2].v, 800);
  EXPECT_EQ(u->orders[3].h, 12);
  EXPECT_EQ(u->orders[3].v, 0);
  // A single branch: plan 12 from its start, and the group now uses it.
  u->orders[1] = u->orders[3];
  u->orderCount = 1;
  ChooseNextRoute(u);
  EXPECT_EQ(Kinds(u), (std::vector<int>{ORDER_MOVE, ORDER_MOVE}));
  EXPECT_EQ(u->routePlanId, 12);
  EXPECT_EQ(GroupUsesRoute(g, 12), 1);
  // A hold unit between an ordinary and a hold plan always takes the hold plan, without a draw.
  u->taskCode = TASK_HOLD;
  u->orderCount = 1;
  u->orders[1] = OrderEntry{};
  u->orders[1].kind = ORDER_ROUTE_BRANCH;
  u->orders[1].h = 1;
  u->orders[1].v = 13;
  CountDraws();
  ChooseNextRoute(u);
  EXPECT_EQ(u->routePlanId, 13);
  EXPECT_EQ(g_draws, 0);
  // A unit outside the force's groups loses its orders.
  UnitRecord* lone = Red(nullptr, TANK, 90, 100);
  lone->orderCount = 1;
  lone->orders[1] = u->orders[1];
  lone->orders[1].kind = ORDER_ROUTE_BRANCH;
  ChooseNextRoute(lone);
  EXPECT_EQ(lone->orderCount, 0);
}

TEST_F(OpforTest, BranchCycleThroughMinefieldsEnds) {
  // Plans 1 and 2 cross a known minefield and branch to each other.
  Use(ModuleBuilder()
          .Add("RTPT", 1, Plan(0, {Wp(100, 100), Wp(300, 100), Special(38), Branch(2, 0)}))
          .Add("RTPT", 2, Plan(0, {Wp(100, 120), Wp(300, 120), Special(38), Branch(1, 0)}))
          .Add("RTPT", 3, Plan(0, {Wp(100, 400), Wp(300, 400)})));
  RedKnowsAMinefieldAcrossTheRoutes();
  ASSERT_NE(HasKnownMinefieldAt(FORCE_RED, PackedPoint{100, 205}), 0);
  EXPECT_EQ(RouteCrossesKnownMinefield(1), 1);
  EXPECT_EQ(RouteCrossesKnownMinefield(3), 0);
  int32_t id = 1;
  EXPECT_EQ(AvoidMinefieldBranch(&id), 0);
  id = 3;
  EXPECT_EQ(AvoidMinefieldBranch(&id), 1);
}

// Only a branch order that ends a plan names branch plans, and a plan the scenario does not
// hold is no way round a minefield: a unit whose branch crosses one keeps a plan it can drive.
TEST_F(OpforTest, BranchesComeOnlyFromABranchOrderAndMissingPlansAreNoWay) {
  Use(ModuleBuilder()
          // Plans 5, 6 and 8 cross the minefield; 5 ends on a plain waypoint, 6 on a
          // counterattack, 8 branches to plan 99, which the scenario does not hold.
          .Add("RTPT", 5, Plan(0, {Wp(100, 100), Wp(300, 100), Wp(30, 40)}))
          .Add("RTPT", 6, Plan(0, {Wp(100, 100), Wp(300, 100), Special(37), Wp(30, 40)}))
          .Add("RTPT", 8, Plan(0, {Wp(100, 100), Wp(300, 100), Special(38), Branch(99, 0)}))
          .Add("RTPT", 9, Plan(0, {Wp(100, 100), Wp(300, 100), Special(38), Branch(7, 0)}))
          .Add("RTPT", 7, Plan(0, {Wp(100, 400), Wp(300, 400)})));
  RedKnowsAMinefieldAcrossTheRoutes();
  int32_t f = -5, s = -5;
  EXPECT_EQ(RouteEndBranches(5, &f, &s), 0);
  EXPECT_EQ(RouteEndBranches(6, &f, &s), 0);
  EXPECT_EQ(RouteEndBranches(99, &f, &s), 0);
  ASSERT_EQ(RouteEndBranches(9, &f, &s), 1);
  EXPECT_EQ(f, 7);
  EXPECT_EQ(s, 0);
  int32_t id = 99;
  EXPECT_EQ(AvoidMinefieldBranch(&id), 0);
  struct Case {
    int32_t branch;
    int32_t plan;  // the plan the unit drives after the branch
  };
  for (const Case& c : {Case{5, 5}, Case{6, 6}, Case{8, 8}, Case{9, 7}}) {
    SCOPED_TRACE(c.branch);
    TaskGroup* g = Group(TASK_ATTACK, 10 + c.branch);
    UnitRecord* u = Red(g, TANK, 90, 100);
    u->posture = POSTURE_MOVING;
    Order(u, ORDER_ROUTE_BRANCH, PackedPoint{0, int16_t(c.branch)});
    ChooseNextRoute(u);
    EXPECT_EQ(u->routePlanId, c.plan);
    EXPECT_GT(u->orderCount, 0);
    for (int notAPlan : {30, 40, 99}) EXPECT_EQ(GroupUsesRoute(g, notAPlan), 0) << notAPlan;
  }
}

TEST_F(OpforTest, NearestPlanWithinFourThousandMetres) {
  Use(ModuleBuilder()
          .Add("RTPT", 5, Plan(0, {Wp(500, 100), Wp(500, 500)}))
          .Add("RTPT", 6, Plan(0, {Wp(100, 900)})));
  PackedPoint q{1, 1};
  int k = -1;
  // 401 map units (4010 m) from plan 5's nearest point: no plan.
  EXPECT_EQ(NearestRoutePlan(PackedPoint{500, 901}, &q, &k, -1, 0), 0);
  EXPECT_EQ(q.h, 1);
  EXPECT_EQ(k, -1);
  EXPECT_EQ(NearestRoutePlan(PackedPoint{500, 899}, &q, &k, -1, 0), 5);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(NearestRoutePlan(PackedPoint{850, 150}, &q, &k, -1, 0), 6);
  EXPECT_EQ(NearestRoutePlan(PackedPoint{850, 150}, &q, &k, -1, 6), 0);
}

TEST_F(OpforTest, MostCommonRouteTies) {
  TaskGroup* g = Group(TASK_ATTACK);
  for (int id : {3, 5, 5, 3}) Red(g, TANK, 100, 100)->routePlanId = int16_t(id);
  EXPECT_EQ(MostCommonRoute(FORCE_RED, g), 5);
  Red(g, TANK, 100, 100)->routePlanId = 3;
  EXPECT_EQ(MostCommonRoute(FORCE_RED, g), 3);
}

TEST_F(OpforTest, StaggeredStartByTerrain) {
  sketch::DrawTerrain({"..........", ".12.......", ".........."});
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* a = Red(g, TANK, 5, 5);   // clear
  UnitRecord* b = Red(g, TANK, 15, 15); // class 1
  UnitRecord* c = Red(g, TANK, 25, 15); // class 2
  StaggerGroupStart(FORCE_RED, g);
  EXPECT_EQ(a->orders[1].v, 15);
  EXPECT_EQ(b->orders[1].v, 30);
  EXPECT_EQ(c->orders[1].v, 50);
  EXPECT_EQ(c->orders[1].kind, ORDER_WAIT);
}

TEST_F(OpforTest, WithdrawalEndsAtTheExitEdge) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* a = Red(g, TANK, 300, 100);
  UnitRecord* b = Red(g, TANK, 301, 100);
  CountDraws();
  StartTaskWithdrawal(FORCE_RED, g);
  EXPECT_EQ(g_draws, 8);  // per unit two offsets, each a signed draw of two entries
  EXPECT_NE(g->flags & GROUP_WITHDRAWING, 0);
  EXPECT_LE(std::abs(a->formationOffsetH), 100);
  g_forces[FORCE_RED].exitSide = 8;
  EXPECT_EQ(CheckTaskWithdrawal(FORCE_RED, g), 0);
  g_forces[FORCE_RED].exitSide = 6;
  EXPECT_EQ(CheckTaskWithdrawal(FORCE_RED, g), 1);
  EXPECT_EQ(a->flags2 & FLAGS2_FORMATION_OFFSET, 0);
  EXPECT_EQ(a->formationOffsetH, 0);
  EXPECT_NE(b->flags2 & FLAGS2_FORMATION_OFFSET, 0);
  b->position.h = 200;
  EXPECT_EQ(CheckTaskWithdrawal(FORCE_RED, g), 2);
  EXPECT_EQ(g->flags & GROUP_WITHDRAWING, 0);
}

TEST_F(OpforTest, RoomAndMerging) {
  UnitRecord* c = Red(nullptr, TRUCK, 100, 100);
  c->capacity = 10;
  c->load = 9;
  EXPECT_EQ(CarrierRoom(c), 2);
  UnitRecord* a = Red(nullptr, SQUAD, 100, 100, 2);
  UnitRecord* b = Red(nullptr, SQUAD, 110, 100, 2);
  a->personnel = 8;
  b->personnel = 8;
  b->ammunition[0] = 20;
  EXPECT_EQ(MergeDepletedInfantry(FORCE_RED), 1);
  EXPECT_EQ(a->elements, 3);
  EXPECT_EQ(b->elements, 1);
  EXPECT_EQ(a->personnel, 12);
  EXPECT_EQ(b->personnel, 4);
  EXPECT_EQ(a->ammunition[0], 10);
}

// Teams board whole where they fit and a team too large gives one element; the load counts
// each person aboard once, so a later team still finds the room that is left.
TEST_F(OpforTest, MountingCountsEachPassengerOnce) {
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* c = Red(g, TRUCK, 100, 100);
  c->capacity = 6;  // room 7
  UnitRecord* a = Red(nullptr, SQUAD, 105, 100, 2);
  a->personnel = 4;
  UnitRecord* b = Red(nullptr, SQUAD, 110, 100, 1);
  b->personnel = 3;
  MountInfantry(FORCE_RED, g, g_sqRange2000);
  // Both teams boarded (and were merged into one team of three elements).
  EXPECT_EQ(a->carrier, c);
  EXPECT_EQ(a->elements, 3);
  EXPECT_EQ(c->load, 7);
  int aboard = 0;
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    if (u->carrier == c && u->elements > 0) aboard += u->personnel;
  EXPECT_EQ(aboard, 7);
}

// A carrier that meets an enemy sets its infantry down, and they pop smoke first when the
// carrier was fired on in the combat phase just played: the computer's turn follows that phase,
// so a fire of the phase before it does not count.
TEST_F(OpforTest, DismountedInfantryPopSmokeWhenTheirCarrierWasFiredOnInThePhaseJustPlayed) {
  struct Case {
    const char* what;
    bool firedOnInPhaseBefore, firedOnInPhaseJustPlayed;
    std::vector<int> squadOrders;
  };
  const Case cases[] = {
      {"not fired on", false, false, {ORDER_MOVE}},
      {"fired on in the phase just played", false, true, {ORDER_POP_SMOKE, ORDER_MOVE}},
      {"fired on only in the phase before", true, false, {ORDER_MOVE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskGroup* g = Group(TASK_MOVE);
    UnitRecord* truck = Red(g, TRUCK, 500, 500);
    UnitRecord* squad = Red(g, SQUAD, 500, 500);
    squad->smokeCharges = 3;
    ASSERT_EQ(LoadUnitIntoTransport(truck, squad, 0, 0), 0);
    ASSERT_NE(truck->carryState & CARRY_CARRYING, 0);
    UnitRecord* tank = Blue(TANK, 500, 480);  // 200 m away
    for (bool firedOn : {c.firedOnInPhaseBefore, c.firedOnInPhaseJustPlayed}) {
      ResetUnitsForCombatPhase(FORCE_RED);            // a combat phase begins
      if (firedOn) truck->flags3 |= FLAGS3_FIRED_ON;  // as a shot at it marks it
    }
    EXPECT_EQ(DismountNearEnemy(FORCE_RED, FORCE_BLUE), 1);
    EXPECT_EQ(squad->carrier, nullptr);
    EXPECT_EQ(Kinds(squad), c.squadOrders);
    for (UnitRecord* u : {truck, squad, tank}) u->state = UNIT_OFF_MAP;
  }
}

// The computer sets its passengers down only where the player's unload could: never on a bridge
// too weak for one of them (the passenger then stays aboard), by either way it dismounts.
TEST_F(OpforTest, TheComputersDismountsLeaveNoPassengerOnABridgeTooWeakForIt) {
  enum Way { kDismount, kAntiTankTeam };
  for (Way way : {kDismount, kAntiTankTeam}) {
    for (bool holds : {true, false}) {
      SCOPED_TRACE(std::string(way == kDismount ? "dismount" : "anti-tank team") +
                   (holds ? ", the bridge holds the squad" : ", the bridge is too weak"));
      TaskGroup* g = Group(TASK_MOVE);
      UnitRecord* truck = Red(g, TRUCK, 500, 500);
      UnitRecord* squad = Red(g, SQUAD, 500, 500);
      ASSERT_EQ(LoadUnitIntoTransport(truck, squad, 0, 0), 0);
      if (way == kAntiTankTeam) {
        truck->flags2 = uint16_t((truck->flags2 & ~FLAGS2_ATGM_FIELD) | FLAGS2_CARRIES_ATGM_TEAM);
        squad->classFlags |= CLASS_ATGM;
        squad->ammunition[0] = 2;
      }
      delete g_bridges;
      g_bridges = new BridgeRecord{};
      g_bridges->rect = ShortRect{490, 490, 510, 510};
      g_unitTypes[SQUAD - 1000].weightKg = 900;
      g_bridges->capacity = holds ? 900 : 899;
      UnitRecord* tank = Blue(TANK, 500, 480);  // 200 m away
      const int setDown = way == kDismount ? DismountNearEnemy(FORCE_RED, FORCE_BLUE)
                                           : UnloadCarriersNearEnemy(FORCE_RED, FORCE_BLUE);
      EXPECT_EQ(setDown, holds ? 1 : 0);
      EXPECT_EQ(squad->carrier == truck, !holds);
      for (UnitRecord* u : {truck, squad, tank}) u->state = UNIT_OFF_MAP;
    }
  }
}

TEST_F(OpforTest, AlternatePositionDelaysAndCarrierRotation) {
  std::vector<int> w = {0, 2};
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 15; ++k) w.push_back(100 * (e + 1) + k);
  w.push_back(0);
  w.push_back(0);
  Use(ModuleBuilder().Add("ALTP", 1000, Words(w)));
  struct Case {
    int metres;
    int delay;
  };
  for (const Case& c : {Case{2100, 60}, Case{2800, 60}, Case{7000, 240}}) {
    TaskGroup* g = Group(TASK_ALTERNATE_POSITIONS);
    g->taskValue1 = 1;
    UnitRecord* tank = Red(g, TANK, 100, 100);
    UnitRecord* enemy = Blue(TANK, 100 + c.metres / 10, 100);
    CountDraws();
    MoveToAlternatePosition(FORCE_RED, FORCE_BLUE, g);
    EXPECT_EQ(g_draws, 0);
    EXPECT_EQ(tank->orders[1].kind, ORDER_WAIT);
    EXPECT_EQ(tank->orders[1].v, c.delay) << c.metres;
    EXPECT_EQ(g->groupType, TASK_ALTERNATE_MOVE);
    enemy->state = UNIT_OFF_MAP;
    tank->state = UNIT_OFF_MAP;
  }
  // No spotted enemy: 120 + a draw.
  TaskGroup* g = Group(TASK_ALTERNATE_POSITIONS);
  g->taskValue1 = 1;
  std::vector<UnitRecord*> carriers;
  for (int i = 0; i < 4; ++i) {
    UnitRecord* u = Red(g, TRUCK, 100, 100);
    u->classFlags |= CLASS_CARRIER;
    carriers.push_back(u);
  }
  UnitRecord* squad = Red(g, SQUAD, 100, 100);
  CountDraws();
  MoveToAlternatePosition(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g_draws, 1);
  const int slots[4] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    UnitRecord* u = carriers[size_t(i)];
    ASSERT_EQ(Kinds(u), (std::vector<int>{ORDER_WAIT, ORDER_LOAD, ORDER_POSTURE_MOVING, ORDER_MOVE,
                                          ORDER_FACE_DIRECTION, ORDER_UNLOAD, ORDER_HALT}));
    EXPECT_GE(u->orders[1].v, 120);
    EXPECT_EQ(u->orders[4].h, 100 + 3 * slots[i]) << i;
    EXPECT_EQ(u->orders[5].v, 100 + 100 + 3 * slots[i] + 2) << i;
  }
  EXPECT_EQ(squad->orderCount, 0);
  // The phase's second and last entry clears the saved type: the group stays at 13.
  EXPECT_EQ(g->taskValue, TASK_ALTERNATE_POSITIONS);
  MoveToAlternatePosition(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g->taskValue, 0);
  g->groupType = TASK_ALTERNATE_POSITIONS;
  MoveToAlternatePosition(FORCE_RED, FORCE_BLUE, g);  // used up: nothing
  EXPECT_EQ(g->groupType, TASK_ALTERNATE_POSITIONS);
}

TEST_F(OpforTest, CopiesLeaveTheUnitAlone) {
  UnitRecord* u = Red(nullptr, TANK, 100, 100);
  Order(u, ORDER_MOVE, PackedPoint{100, 200});
  u->nextActionTime = 0;
  const PackedPoint at = u->position;
  const int16_t clock = g_gameClock;
  const int t = TravelTime(u, PackedPoint{100, 150}, PackedPoint{100, 300});
  EXPECT_GT(t, 1);
  EXPECT_EQ(TakeArrivalFacing(u), 2);
  const PackedPoint p = PredictUnitPosition(u, g_gameClock + 20);
  EXPECT_GT(p.h, 100);
  EXPECT_LT(p.h, 200);
  EXPECT_TRUE(PointsEqual(u->position, at));
  EXPECT_EQ(u->orderCount, 1);
  EXPECT_EQ(g_gameClock, clock);
  EXPECT_EQ(g_forces[FORCE_RED].units, u);
  EXPECT_EQ(u->next, nullptr);
}

TEST_F(OpforTest, AttackGroupDrawsTheReactRollThenFollowsItsRoute) {
  Use(ModuleBuilder().Add("RTPT", 4, Plan(0, {Wp(100, 100), Wp(50, 100)})));
  TaskGroup* g = Group(TASK_ATTACK);
  UnitRecord* u = Red(g, TANK, 120, 100);
  u->routePlanId = 4;
  Blue(TANK, 200, 100);
  g->flags2 = GROUP2_ENEMY_SPOTTED;
  CountDraws();
  HandleAttackTask(FORCE_RED, FORCE_BLUE, g);
  // The 11 % roll, then (react) one more draw, or carry on along the plan.
  if (g_draws == 1) {
    EXPECT_EQ(u->routePlanId, 4);
    EXPECT_GT(u->orderCount, 0);
  } else {
    EXPECT_EQ(g_draws, 2);
  }
}

TEST_F(OpforTest, TurnRollsOverCombatMarksAndDropsEmptyGroups) {
  TaskGroup* g = Group(TASK_HOLD);
  Red(g, TANK, 100, 100);
  TaskGroup* empty = Group(TASK_ATTACK, 9);
  AddTaskRoute(empty, 7);
  (void)empty;
  g->flags2 = GROUP2_FIRED | GROUP2_UNDER_FIRE;
  g_forces[FORCE_RED].exitSide = -1;
  CountDraws();
  RunOpforOrders();
  EXPECT_EQ(g_forces[FORCE_RED].groups, g);
  EXPECT_EQ(g->next, nullptr);
  EXPECT_EQ(g->flags2, 0x8 | 0x2);
  // With no plan near, the hold group gathers where its lead stands (two signed draws) and
  // heads west; then the random smoke screen's roll.
  EXPECT_EQ(g_draws, 5);
  const UnitRecord* u = g_forces[FORCE_RED].units;
  ASSERT_GT(u->orderCount, 0);
  EXPECT_EQ(u->orders[u->orderCount].kind, ORDER_MOVE);
  EXPECT_LT(u->orders[u->orderCount].h, 10);
}

TEST_F(OpforTest, RunOutMinuteGetsTheReducedTurn) {
  TaskGroup* g = Group(TASK_MOVE);
  g->taskPoint = PackedPoint{100, 50};
  UnitRecord* u = Red(g, TANK, 400, 100);
  ArtilleryRecord* battery = Append(g_forces[FORCE_RED].artillery);
  battery->force = FORCE_RED;
  g->flags2 = GROUP2_FIRED_ON;
  g_forces[FORCE_RED].exitSide = 6;
  g->flags |= GROUP_WITHDRAWING;
  u->flags2 |= FLAGS2_FORMATION_OFFSET;
  u->position.h = 200;  // at the edge, but a run-out checks no withdrawals
  CountDraws();
  RunOpforRunOutOrders();
  EXPECT_NE(g->flags & GROUP_WITHDRAWING, 0);
  EXPECT_EQ(g->flags2, 0x10);
  // The move group, idle and away from any enemy, is done with its objective and regroups.
  EXPECT_EQ(g->taskPoint.h, 0);
  EXPECT_GT(u->orderCount, 0);
  EXPECT_GE(g_draws, 1);
  FreeRecordList(g_forces[FORCE_RED].artillery);
}

// A move group that took its objective regroups on the plan nearest its lead, even one it used
// before and is not its last, and every unit, on the map or not, is back on the group's task.
TEST_F(OpforTest, MoveGroupAtItsObjectiveRegroupsOnTheNearestPlan) {
  Use(ModuleBuilder()
          .Add("RTPT", 1, Plan(0, {Wp(100, 120), Wp(100, 200), Wp(100, 300), Wp(100, 400)}))
          .Add("RTPT", 2, Plan(0, {Wp(900, 900), Wp(900, 950), Wp(900, 960), Wp(900, 990)})));
  TaskGroup* g = Group(TASK_ATTACK);
  AddTaskRoute(g, 1);
  AddTaskRoute(g, 2);
  UnitRecord* lead = Red(g, TANK, 100, 190);
  UnitRecord* carrier = Red(g, TRUCK, 110, 190);
  carrier->capacity = 10;
  UnitRecord* rider = Red(g, SQUAD, 110, 190);
  rider->personnel = 3;
  ASSERT_EQ(LoadUnitIntoTransport(carrier, rider, 1, 0), 0);
  UnitRecord* waiting = Red(g, TANK, 0, 0);
  waiting->state = UNIT_OFF_MAP;
  waiting->savedTaskCode = TASK_HOLD;
  // The group's formation turned it to a move on the objective round the lead.
  SetTaskType(g, TASK_MOVE);
  for (UnitRecord* u : {lead, carrier}) SetUnitTaskCode(u, TASK_MOVE);
  g->taskPoint = lead->position;
  SetObjectiveSquare(g, lead->position, 200);
  DispatchTaskGroup(FORCE_RED, FORCE_BLUE, g);
  EXPECT_EQ(g->groupType, TASK_ATTACK);
  EXPECT_EQ(g->taskPoint.h, 0);
  for (const UnitRecord* u : {lead, carrier}) {
    EXPECT_EQ(u->taskCode, TASK_ATTACK);
    EXPECT_EQ(u->routePlanId, 1);
    ASSERT_GT(u->orderCount, 0);
    // Plan 1 from its waypoint nearest the lead (index 1) to its end.
    EXPECT_EQ(u->orders[u->orderCount].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[u->orderCount].h, 100);
    EXPECT_EQ(u->orders[u->orderCount].v, 400);
    EXPECT_EQ(u->orders[u->orderCount - 2].v, 200);
  }
  EXPECT_EQ(rider->taskCode, TASK_ATTACK);
  EXPECT_EQ(waiting->taskCode, TASK_HOLD);
  int32_t last = 0;
  ASSERT_TRUE(GroupLastRoute(g, &last));
  EXPECT_EQ(last, 2);
}

// A force with no units left and a run-out minute end the computer's own support missions and
// leave those the umpire set, batteries and air strikes alike.
TEST_F(OpforTest, SupportMissionsTheUmpireSetOutliveTheCancel) {
  for (const bool runOut : {false, true}) {
    SCOPED_TRACE(runOut ? "run-out minute" : "no units left");
    ArtilleryRecord* ownBattery = Append(g_forces[FORCE_RED].artillery);
    ArtilleryRecord* umpireBattery = Append(g_forces[FORCE_RED].artillery);
    AirSortieRecord* ownStrike = Append(g_forces[FORCE_RED].airSorties);
    AirSortieRecord* umpireStrike = Append(g_forces[FORCE_RED].airSorties);
    for (ArtilleryRecord* a : {ownBattery, umpireBattery}) {
      a->force = FORCE_RED;
      a->active = 1;
    }
    for (AirSortieRecord* s : {ownStrike, umpireStrike}) {
      s->force = FORCE_RED;
      s->active = 1;
      s->alertState = AIR_ON_AIR_ALERT;
      s->arrivalTime = int16_t(g_gameClock + 120);
    }
    umpireBattery->umpireMark = 1;
    umpireStrike->computerMark = 1;
    if (runOut)
      RunOpforRunOutOrders();
    else
      RunOpforOrders();
    EXPECT_EQ(ownBattery->active, 0);
    EXPECT_EQ(ownStrike->active, 0);
    EXPECT_NE(umpireBattery->active, 0);
    EXPECT_NE(umpireStrike->active, 0);
    EXPECT_EQ(umpireStrike->computerMark, 1);
    EXPECT_EQ(umpireStrike->arrivalTime, g_gameClock + 120);
    FreeRecordList(g_forces[FORCE_RED].artillery);
    FreeRecordList(g_forces[FORCE_RED].airSorties);
  }
}

}  // namespace
