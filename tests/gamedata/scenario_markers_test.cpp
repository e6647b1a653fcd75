// Marker conversion when set-up ends, and the route plans of the computer's task groups.
#include <algorithm>
#include <cmath>

#include "combat/minefields.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/map_hit_tests.h"
#include "gamedata/marker_rects.h"
#include "gamedata/order_queue.h"
#include "gamedata/unit_life.h"
#include "scenario_fixture.h"
#include "toolbox/random.h"

using scntest::ModuleBuilder;
using scntest::Words;

namespace {

class MarkerTest : public ScenarioFixture {
 protected:
  UnitRecord* Marker(int kind, int h, int v, int state = UNIT_ON_MAP) {
    UnitRecord* u = Place(FORCE_RED, kind, 1, h, v, state);
    u->flags2 |= FLAGS2_VISIBLE;
    u->symbolRect = ShortRect{static_cast<int16_t>(v - 6), static_cast<int16_t>(h - 6),
                              static_cast<int16_t>(v + 6), static_cast<int16_t>(h + 6)};
    return u;
  }
  static bool Removed(const UnitRecord* u) { return u->position.h == -999; }
};

TEST_F(MarkerTest, MarkersBecomeTheirPlayObjects) {
  UnitRecord* mines = Marker(MINE_KIND_SURFACE, 700, 400);
  UnitRecord* unplacedMines = Marker(MINE_KIND_BURIED, 800, 400, UNIT_OFF_MAP);
  UnitRecord* minesAtZero = Marker(MINE_KIND_SCATTERABLE, 0, 400);
  UnitRecord* firstFlag = Marker(MARKER_FLAG, 100, 100);
  UnitRecord* flag = Marker(MARKER_FLAG, 1200, 300);
  UnitRecord* trench = Marker(MARKER_ENTRENCHMENT, 900, 500);
  UnitRecord* unplacedTrench = Marker(MARKER_ENTRENCHMENT, 0, 0, UNIT_OFF_MAP);
  UnitRecord* trp = Marker(MARKER_TRP, 950, 760);
  trp->pin = 4;
  UnitRecord* tank = Place(FORCE_RED, 1038, 3, 1000, 500);
  auto* fixed = new RestrictedArea{};
  fixed->centre = PackedPoint{5, 5};
  auto* open = new RestrictedArea{};
  g_restrictedAreas = fixed;
  fixed->next = open;
  g_markersToConvert = 1;
  g_entrenchmentMarkersExist = 1;

  ConvertMarkerUnits(FORCE_RED);

  ASSERT_NE(g_minefields, nullptr);
  EXPECT_EQ(g_minefields->next, nullptr);  // only the placed marker away from h 0
  const MinefieldRecord& field = *g_minefields;
  EXPECT_EQ(field.kind, MINE_KIND_SURFACE);
  EXPECT_EQ(field.location.h, 700);
  EXPECT_EQ(field.location.v, 400);
  EXPECT_EQ(field.owner, FORCE_RED);
  EXPECT_EQ(field.knownMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(field.active, 1);
  EXPECT_EQ(field.drawn, 1);
  EXPECT_EQ(field.infantryEncounterPercent, 55);
  EXPECT_EQ(field.otherEncounterPercent, 55);
  EXPECT_EQ(field.cells[5][5][1], 100);
  EXPECT_TRUE(Removed(mines));
  EXPECT_TRUE(Removed(minesAtZero));
  EXPECT_FALSE(Removed(unplacedMines));  // never placed: stays a marker
  EXPECT_EQ(unplacedMines->typeId, MINE_KIND_BURIED);

  // The last flag gives the set-up rectangle, its symbol grown by 3 on every side.
  const ShortRect& r = g_forces[FORCE_RED].setupRect;
  EXPECT_EQ(r.left, 1200 - 9);
  EXPECT_EQ(r.top, 300 - 9);
  EXPECT_EQ(r.right, 1200 + 9);
  EXPECT_EQ(r.bottom, 300 + 9);
  EXPECT_TRUE(Removed(flag));
  EXPECT_FALSE(Removed(firstFlag));
  EXPECT_EQ(fixed->centre.h, 5);
  EXPECT_EQ(open->centre.h, 1200);
  EXPECT_EQ(open->centre.v, 300);

  ASSERT_NE(g_entrenchments, nullptr);
  EXPECT_EQ(g_entrenchments->next, nullptr);
  EXPECT_EQ(g_entrenchments->point.h, 900);
  EXPECT_EQ(g_entrenchments->sprite, 1);
  EXPECT_EQ(g_entrenchments->owner, FORCE_RED);
  EXPECT_EQ(g_entrenchments->knownMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(g_entrenchments->rect.left, 894);
  EXPECT_TRUE(Removed(trench));
  EXPECT_TRUE(Removed(unplacedTrench));  // removed without an entrenchment
  EXPECT_EQ(g_entrenchmentMarkersExist, 0);

  ASSERT_NE(g_trps, nullptr);
  EXPECT_EQ(g_trps->point.h, 950);
  EXPECT_EQ(g_trps->accuracy, 5);
  EXPECT_EQ(g_trps->pin, 4);
  EXPECT_EQ(g_trps->force, FORCE_RED);
  EXPECT_TRUE(Removed(trp));

  EXPECT_FALSE(Removed(tank));
  EXPECT_EQ(g_markersToConvert, 0);

  // A second conversion finds nothing new: removed markers wait for the purge.
  ConvertMarkerUnits(FORCE_RED);
  EXPECT_EQ(g_minefields->next, nullptr);
  EXPECT_EQ(g_entrenchments->next, nullptr);
  EXPECT_EQ(g_trps->next, nullptr);
}

// Without a display nobody places symbols, yet a marker's footprint is the rules' own: the
// entrenchment and the set-up area come out as the program's symbol rectangles give them.
TEST_F(MarkerTest, WithoutADisplayMarkersStillGiveTheirFootprints) {
  CombatPresenter nobody;
  CombatPresenter* program = g_combatPresenter;
  g_combatPresenter = &nobody;
  UnitRecord* flag = Place(FORCE_RED, MARKER_FLAG, 1, 0, 0);
  UnitRecord* trench = Place(FORCE_RED, MARKER_ENTRENCHMENT, 1, 0, 0);
  UnitRecord* tank = Place(FORCE_RED, 1038, 3, 0, 0);
  for (UnitRecord* u : {flag, trench, tank}) {
    u->position = PackedPoint{400, 600};
    PlaceUnitSymbol(u, u->position);
  }
  g_markersToConvert = 1;
  g_entrenchmentMarkersExist = 1;
  EXPECT_EQ(IsPointOnEntrenchmentMarker(FORCE_RED, PackedPoint{405, 605}), 1);
  EXPECT_EQ(IsPointOnEntrenchmentMarker(FORCE_RED, PackedPoint{407, 600}), 0);

  ConvertMarkerUnits(FORCE_RED);
  g_combatPresenter = program;

  // The flag (kind 0) stands in 15 x 15, grown by 3; the entrenchment (kind 1) in 11 x 11.
  const ShortRect& area = g_forces[FORCE_RED].setupRect;
  EXPECT_EQ(area.left, 600 - 10);
  EXPECT_EQ(area.right, 600 + 11);
  ASSERT_NE(g_entrenchments, nullptr);
  EXPECT_EQ(g_entrenchments->rect.top, 400 - 5);
  EXPECT_EQ(g_entrenchments->rect.bottom, 400 + 6);
  // An ordinary unit's symbol is the display's alone.
  EXPECT_EQ(tank->symbolRect.right, 0);
}

// A plan of n waypoints along a line, as its 'RTPT' bytes.
scntest::Bytes Waypoints(int n, int kind = 0) {
  std::vector<int> w = {kind, n};
  for (int i = 0; i < n; ++i) w.insert(w.end(), {100 + i, 200 + 10 * i});
  return Words(w);
}

class RoutePlanTest : public ScenarioFixture {
 protected:
  void Use(const ModuleBuilder& m) {
    module_ = m.Build();
    ASSERT_NE(module_, nullptr);
    g_scenarioModule = module_.get();
  }
  void TearDown() override {
    g_scenarioModule = nullptr;
    ScenarioFixture::TearDown();
  }
  TaskGroup* Group(int key, int routeCode) {
    TaskGroup* g = NewTaskGroup(FORCE_RED);
    g->groupKey = static_cast<int16_t>(key);
    g->routeCode = static_cast<int16_t>(routeCode);
    return g;
  }
  std::unique_ptr<pf::PeModule> module_;
};

TEST_F(RoutePlanTest, OffMapUnitQueuesNineteenMovesThenContinues) {
  Use(ModuleBuilder().Add("RTPT", 7, Waypoints(25)));
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1995, 750, UNIT_OFF_MAP);
  u->posture = POSTURE_HALTED;
  u->nextActionTime = 1800.75;
  u->orderCount = 1;
  LoadRoutePlan(7, u);
  ASSERT_EQ(u->orderCount, 20);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_EQ(u->orders[k].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[k].v, 100 + k - 1);
    EXPECT_EQ(u->orders[k].h, 200 + 10 * (k - 1));
  }
  EXPECT_EQ(u->orders[20].kind, ORDER_CONTINUE_ROUTE);
  EXPECT_EQ(u->orders[20].v, 19);  // the entry index to go on from
  EXPECT_EQ(u->orders[20].h, 7);   // the plan
  EXPECT_EQ(u->routePlanId, 7);
  EXPECT_EQ(u->posture, POSTURE_MOVING);
  EXPECT_EQ(u->nextStepPoint.v, 100);
  EXPECT_EQ(u->nextStepPoint.h, 200);
  EXPECT_DOUBLE_EQ(u->nextActionTime, 1800.0);
}

// A plan that cannot be read still takes the unit's old orders: it waits to move with none.
TEST_F(RoutePlanTest, OffMapUnitLeavesItsOldOrdersForAMissingPlan) {
  Use(ModuleBuilder().Add("RTPT", 7, Waypoints(2)));
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1995, 750, UNIT_OFF_MAP);
  u->posture = POSTURE_HALTED;
  u->routePlanId = 7;
  u->nextActionTime = 1800.75;
  u->orderCount = 2;
  LoadRoutePlan(99, u);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->routePlanId, 99);
  EXPECT_EQ(u->posture, POSTURE_MOVING);
  EXPECT_DOUBLE_EQ(u->nextActionTime, 1800.75);
}

TEST_F(RoutePlanTest, OnMapUnitStartsMovingAndGetsSpecialOrders) {
  // Two waypoints, a counterattack at (h 500, v 800), a branch to plans 12 and 0.
  Use(ModuleBuilder().Add("RTPT", 3,
                          Words({0, 6, 300, 400, 310, 420, -37, -1, 800, 500, -38, -1, 0, 12})));
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1000, 500);
  LoadRoutePlan(3, u);
  ASSERT_EQ(u->orderCount, 5);
  EXPECT_EQ(u->orders[1].kind, ORDER_POSTURE_MOVING);
  EXPECT_EQ(u->orders[2].kind, ORDER_MOVE);
  EXPECT_EQ(u->orders[3].h, 420);
  EXPECT_EQ(u->orders[4].kind, ORDER_COUNTERATTACK);
  EXPECT_EQ(u->orders[4].h, 500);
  EXPECT_EQ(u->orders[4].v, 800);
  EXPECT_EQ(u->orders[5].kind, ORDER_ROUTE_BRANCH);
  EXPECT_EQ(u->orders[5].h, 12);
  EXPECT_EQ(u->orders[5].v, 0);
}

TEST_F(RoutePlanTest, PlansAreReadOnlyAsFarAsTheyGo) {
  scntest::Bytes overstated = Waypoints(3);
  overstated[2] = 200;  // claims 200 entries, holds 3
  Use(ModuleBuilder()
          .Add("RTPT", 1, overstated)
          .Add("RTPT", 2, Words({0, 2, -37, -1}))  // a special entry without its point
          .Add("RTPT", 3, Words({0})));            // shorter than its head
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1000, 500);
  u->posture = POSTURE_MOVING;
  LoadRoutePlan(1, u);
  EXPECT_EQ(u->orderCount, 3);
  LoadRoutePlan(2, u);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->routePlanId, 2);
  LoadRoutePlan(3, u);
  EXPECT_EQ(u->orderCount, 0);
  RoutePlan plan;
  EXPECT_FALSE(ReadRoutePlan(3, &plan));
  EXPECT_FALSE(ReadRoutePlan(99, &plan));
}

TEST_F(RoutePlanTest, CarriedUnitsGetNoPlan) {
  Use(ModuleBuilder().Add("RTPT", 1, Waypoints(2)));
  UnitRecord* u = Place(FORCE_RED, 1041, 3, 1000, 500);
  u->carryState = CARRY_CARRIED;
  LoadRoutePlan(1, u);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->routePlanId, 0);
}

TEST_F(RoutePlanTest, RouteCodesChooseTheirPlans) {
  Use(ModuleBuilder()
          .Add("RTPT", 11, Waypoints(2))
          .Add("RTPT", 12, Waypoints(2))
          .Add("RTPT", 13, Waypoints(2)));
  SeedGameRandom(5);
  TaskGroup* none = Group(1, 0);
  TaskGroup* fixed = Group(2, 12);
  TaskGroup* last = Group(3, ROUTE_LAST);
  TaskGroup* unused = Group(4, ROUTE_UNUSED);
  TaskGroup* shared = Group(5, ROUTE_SHARED);
  TaskGroup* random = Group(6, ROUTE_RANDOM);
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1000, 500);
  u->group = fixed;
  u->posture = POSTURE_MOVING;

  AssignRoutePlans(FORCE_RED);

  EXPECT_EQ(none->routes, nullptr);
  EXPECT_EQ(none->routeCode, 0);
  int32_t id = 0;
  ASSERT_TRUE(GroupLastRoute(fixed, &id));
  EXPECT_EQ(id, 12);
  EXPECT_EQ(fixed->routeCode, 12);
  EXPECT_EQ(last->routeCode, 12);    // the plan chosen just before
  EXPECT_NE(unused->routeCode, 12);  // no other group starts with it
  EXPECT_TRUE(unused->routeCode == 11 || unused->routeCode == 13);
  EXPECT_TRUE(shared->routeCode == 12 || shared->routeCode == unused->routeCode);
  EXPECT_TRUE(random->routeCode >= 11 && random->routeCode <= 13);
  EXPECT_EQ(g_lastRoutePlan, random->routeCode);
  EXPECT_EQ(u->routePlanId, 12);
  EXPECT_EQ(u->orderCount, 2);
}

TEST_F(RoutePlanTest, SearchesEndWhenNoPlanCanMatch) {
  Use(ModuleBuilder().Add("RTPT", 11, Waypoints(2)).Add("RTPT", 12, Waypoints(2)));
  TaskGroup* a = Group(1, 11);
  TaskGroup* b = Group(2, 12);
  TaskGroup* alone = Group(3, ROUTE_SHARED);
  AddTaskRoute(a, 11);
  AddTaskRoute(b, 12);
  int32_t id = 0;
  // Every plan is another group's first: code 100 still ends with a plan.
  UnusedRoutePlan(FORCE_RED, alone, &id);
  EXPECT_TRUE(id == 11 || id == 12);
  // No other group starts with one of the scenario's plans: code 102 takes a random one.
  FreeRouteList(a);
  FreeRouteList(b);
  AddTaskRoute(a, 500);
  SharedRoutePlan(FORCE_RED, alone, &id);
  EXPECT_TRUE(id == 11 || id == 12);
  // Code 101 at the start of a game takes a random plan and the next code-101 group follows.
  g_lastRoutePlan = 0;
  TaskGroup* first = Group(4, ROUTE_LAST);
  TaskGroup* second = Group(5, ROUTE_LAST);
  ChooseRoutePlan(FORCE_RED, first, &id);
  EXPECT_NE(id, 0);
  int32_t again = 0;
  ChooseRoutePlan(FORCE_RED, second, &again);
  EXPECT_EQ(again, id);
  // No plans at all: nothing is chosen.
  Use(ModuleBuilder().Add("RTPX", 1, Waypoints(1)));
  TaskGroup* lonely = Group(6, ROUTE_RANDOM);
  ChooseRoutePlan(FORCE_RED, lonely, &id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(lonely->routes, nullptr);
}

TEST_F(RoutePlanTest, FreeingGroupsClearsUnitsUnlessTheUmpireUsesTheComputer) {
  TaskGroup* g = Group(1, 0);
  AddTaskRoute(g, 4);
  UnitRecord* u = Place(FORCE_RED, 1038, 3, 1000, 500);
  u->group = g;
  g_umpireUsingAI = 1;
  FreeGroupRouteLists();
  EXPECT_EQ(g_forces[FORCE_RED].groups, g);
  g_umpireUsingAI = 0;
  FreeGroupRouteLists();
  EXPECT_EQ(g_forces[FORCE_RED].groups, nullptr);
  EXPECT_EQ(u->group, nullptr);
}

}  // namespace
