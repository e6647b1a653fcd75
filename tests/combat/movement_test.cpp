// Movement over terrain: step times by terrain, road and unit class; no-go ground, water,
// bridges and obstacles; the due step, leaving the map, water-bound units; the non-move orders.
#include "combat/movement.h"

#include <functional>
#include <utility>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/ui/program_presenter.h"
#include "combat_fixture.h"
#include "gamedata/combat_counts.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/place_index.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_moves.h"
#include "orders/ordering_force.h"
#include "opponent/opfor_engagement.h"
#include "orders/orders_phase.h"
#include "orders/unit_orders.h"
#include "setup/optional_groups.h"
#include "setup/seat.h"
#include "shell/unit_symbols.h"

using namespace combat_test;
using sketch::CellCentre;
using sketch::DrawTerrain;

namespace {

constexpr int ORDER_WAIT = 20;

class Movement : public CombatFixture {};

// Puts the load aboard the carrier, or on its hook, as the transport rules leave them.
void Aboard(UnitRecord* load, UnitRecord* carrier) {
  load->carrier = carrier;
  load->carryState |= CARRY_CARRIED;
  load->state = UNIT_OFF_MAP;
  carrier->carryState |= CARRY_CARRYING;
}
void Hooked(UnitRecord* load, UnitRecord* tower) {
  load->tower = tower;
  load->carryState |= CARRY_TOWED;
  load->state = UNIT_OFF_MAP;
  tower->carryState |= CARRY_TOWING;
}

struct StepCase {
  const char* what;
  char terrain;
  int typeId;
  int dh, dv;  // direction of the waypoint from the unit
  double seconds;
};

class StepTime : public Movement, public testing::WithParamInterface<StepCase> {};

TEST_P(StepTime, IsTheMapUnitOverTheScaledSpeed) {
  const StepCase& c = GetParam();
  DrawTerrain({std::string(20, c.terrain), std::string(20, c.terrain), std::string(20, c.terrain)});
  UnitRecord* u = Unit(FORCE_BLUE, c.typeId, CellCentre(5, 1));
  if (c.typeId == AMPHIBIAN) u->flags4 |= FLAGS4_AMPHIBIOUS;
  Order(u, ORDER_MOVE,
        PackedPoint{int16_t(u->position.v + 8 * c.dv), int16_t(u->position.h + 8 * c.dh)});
  u->nextActionTime = 100.0;
  EXPECT_EQ(MoveUnitOneStep(u), 0) << c.what;
  EXPECT_NEAR(u->nextActionTime - 100.0, c.seconds, 2e-3) << c.what;
  EXPECT_EQ(u->nextStepPoint.h, u->position.h + c.dh) << c.what;
  EXPECT_EQ(u->nextStepPoint.v, u->position.v + c.dv) << c.what;
  EXPECT_NE(u->flags2 & FLAGS2_MOVING, 0);
}

// 10 metres per map unit, 5 m/s.
INSTANTIATE_TEST_SUITE_P(
    Terrain, StepTime,
    testing::Values(StepCase{"clear, east", '.', TANK, 1, 0, 10 / (5 * 0.75)},
                    StepCase{"clear, diagonal", '.', TANK, 1, 1, 10 / (5 * 0.75 * 0.707)},
                    StepCase{"road", '=', TANK, 1, 0, 2.0},
                    StepCase{"road through town", '+', TRUCK, -1, 0, 10 / (5 * 0.75)},
                    StepCase{"rough 1, tank", '1', TANK, 0, 1, 4.0},
                    StepCase{"rough 1, foot", '1', SQUAD, 0, 1, 10 / (5 * 0.75)},
                    StepCase{"rough 2, tank", '2', TANK, 1, 0, 8.0},
                    StepCase{"rough 2, foot", '2', SQUAD, 1, 0, 4.0},
                    StepCase{"rough 3, tank", '3', TANK, 1, 0, 16.0},
                    StepCase{"rough 3, foot", '3', SQUAD, 1, 0, 4.0},
                    StepCase{"rough 4, tank", '4', TANK, 1, 0, 10 / (5 * 0.06)},
                    StepCase{"rough 4, foot", '4', SQUAD, 1, 0, 8.0},
                    StepCase{"class 5", '5', TANK, 1, 0, 2.0},
                    StepCase{"class 7 moves as 5", '7', TANK, 1, 0, 2.0},
                    StepCase{"smoke doubles the time", 's', TANK, 1, 0, 2 * 10 / (5 * 0.75)},
                    StepCase{"amphibian swims at its water speed", '~', AMPHIBIAN, 1, 0, 5.0},
                    StepCase{"helicopter over water", '~', HELICOPTER, 1, 0, 0.2},
                    StepCase{"helicopter over rough 4", '4', HELICOPTER, 1, -1,
                             10 / (50 * 0.707)}));

TEST_F(Movement, ANearWaypointIsSteppedOntoWithoutTheDiagonalPenalty) {
  DrawTerrain({"....", "....", "...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{15, 15});
  Order(u, ORDER_MOVE, PackedPoint{16, 16});
  EXPECT_EQ(MoveUnitOneStep(u), 0);
  EXPECT_TRUE(PointsEqual(u->nextStepPoint, PackedPoint{16, 16}));
  EXPECT_NEAR(u->nextActionTime, 10 / (5 * 0.75), 1e-3);
}

struct NoGoCase {
  char terrain;
  int typeId;
  bool stops;
};

class NoGo : public Movement, public testing::WithParamInterface<NoGoCase> {};

TEST_P(NoGo, StopsByClass) {
  const NoGoCase& c = GetParam();
  DrawTerrain({std::string("..") + c.terrain + ".."});
  UnitRecord* u = Unit(FORCE_BLUE, c.typeId, PackedPoint{5, 19});
  u->nextStepPoint = PackedPoint{5, 18};
  Order(u, ORDER_MOVE, CellCentre(4, 0));
  Order(u, ORDER_HALT, {});
  EXPECT_EQ(MoveUnitOneStep(u), c.stops ? 1 : 0);
  if (c.stops) {
    EXPECT_EQ(u->orderCount, 0);
    EXPECT_TRUE(PointsEqual(u->nextStepPoint, PackedPoint{5, 18}));  // the old step point
  } else {
    EXPECT_EQ(u->orderCount, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, NoGo,
                         testing::Values(NoGoCase{'n', TRUCK, true}, NoGoCase{'n', TANK, false},
                                         NoGoCase{'n', SQUAD, false}, NoGoCase{'N', TANK, true},
                                         NoGoCase{'N', SQUAD, false}, NoGoCase{'A', SQUAD, true},
                                         NoGoCase{'z', TRUCK, true}, NoGoCase{'z', TANK, false},
                                         NoGoCase{'A', HELICOPTER, false}));

TEST_F(Movement, WaterWithoutABridge) {
  DrawTerrain({"..~~..", "......"});
  const PackedPoint bank{5, 19};
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, bank);
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(tank), 1);
  EXPECT_EQ(tank->orderCount, 0);

  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, bank);
  Order(layer, ORDER_MOVE, CellCentre(5, 0));
  layer->nextActionTime = 30;
  EXPECT_EQ(MoveUnitOneStep(layer), 1);
  EXPECT_EQ(layer->orderCount, 1);
  EXPECT_TRUE(PointsEqual(layer->nextStepPoint, bank));
  EXPECT_TRUE(PointsEqual(PackedPoint{layer->orders[1].v, layer->orders[1].h}, bank));
  EXPECT_DOUBLE_EQ(layer->nextActionTime, 35.0);

  UnitRecord* hovercraft = Unit(FORCE_BLUE, AIR_CUSHION, bank);
  Order(hovercraft, ORDER_MOVE, CellCentre(0, 1));  // down into clear ground: allowed
  hovercraft->flags4 |= FLAGS4_AMPHIBIOUS;
  EXPECT_EQ(MoveUnitOneStep(hovercraft), 0);
  DrawTerrain({"..~22.", "......"});
  Order(hovercraft, ORDER_MOVE, CellCentre(5, 0));
  hovercraft->position = PackedPoint{5, 39};
  hovercraft->orders[1] = hovercraft->orders[2];
  hovercraft->orderCount = 1;
  EXPECT_EQ(MoveUnitOneStep(hovercraft), 1);  // rough 2 is closed to it
  EXPECT_EQ(hovercraft->orderCount, 0);
}

TEST_F(Movement, BridgesCarryUpToTheirCapacity) {
  DrawTerrain({"..~~..", "......"});
  BridgeRecord* bridge = Append(g_bridges);
  bridge->rect = ShortRect{0, 20, 10, 40};
  bridge->capacity = 30;
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 20});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(tank), 0);
  EXPECT_NEAR(tank->nextActionTime, 10 / (5 * 0.75), 1e-3);
  UnitRecord* platoon = Unit(FORCE_BLUE, TANK, PackedPoint{5, 20}, 3);
  Order(platoon, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(platoon), 0);
  EXPECT_NEAR(platoon->nextActionTime, 10 / (5 * 0.125), 1e-3);
  bridge->capacity = 29;
  UnitRecord* heavy = Unit(FORCE_BLUE, TANK, PackedPoint{5, 20});
  Order(heavy, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(heavy), 1);
  EXPECT_EQ(heavy->orderCount, 0);
}

TEST_F(Movement, OverOverlappingBridgesTheStepTakesOneThatHoldsTheUnit) {
  DrawTerrain({"..~~..", "......"});
  BridgeRecord* weak = Append(g_bridges);  // first in the list
  weak->rect = ShortRect{0, 20, 10, 40};
  weak->capacity = 10;
  BridgeRecord* strong = Append(g_bridges);
  strong->rect = ShortRect{0, 15, 10, 45};
  strong->capacity = 30;
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 20});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(tank), 0);
  EXPECT_EQ(tank->orderCount, 1);
  EXPECT_NEAR(tank->nextActionTime, 10 / (5 * 0.75), 1e-3);
  strong->capacity = 29;  // neither holds it
  EXPECT_EQ(MoveUnitOneStep(tank), 1);
  EXPECT_EQ(tank->orderCount, 0);
}

TEST_F(Movement, OverOverlappingBridgesTheDueStepCrossesTheBridgeItsPlanTook) {
  // A weak bridge listed first and a strong one over the same water: the tank's step was planned
  // over the strong one, and the step itself crosses it, its load counted there.
  struct Case {
    const char* what;
    int strongCapacity;
    bool amphibious;
    bool crosses;
    int orders;
  } cases[] = {
      {"the strong bridge holds it", 30, false, true, 1},
      {"neither holds it: it gives up at the weak one", 29, false, false, 0},
      {"neither holds it, but it swims", 29, true, true, 1},
  };
  // A weak bridge listed first, a strong one over the same water.
  auto layBridges = [&](int strongCapacity) {
    DrawTerrain({"..~~..", "......"});
    BridgeRecord* weak = Append(g_bridges);
    weak->rect = ShortRect{0, 20, 10, 40};
    weak->capacity = 10;
    BridgeRecord* strong = Append(g_bridges);
    strong->rect = ShortRect{0, 15, 10, 45};
    strong->capacity = strongCapacity;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layBridges(c.strongCapacity);
    UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
    if (c.amphibious) tank->flags4 |= FLAGS4_AMPHIBIOUS;
    Order(tank, ORDER_MOVE, CellCentre(5, 0));
    tank->nextStepPoint = PackedPoint{5, 20};
    AdvanceUnit(tank);
    EXPECT_EQ(tank->position.h, c.crosses ? 20 : 19);
    EXPECT_EQ(tank->orderCount, c.orders);
    tank->state = UNIT_OFF_MAP;
    FreeRecordList(g_bridges);
  }
  // The strong bridge's load decides the wait: a truck on it fills it.
  layBridges(35);
  Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 44});  // on the strong bridge only
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  tank->nextStepPoint = PackedPoint{5, 20};
  g_gameClock = 40;
  AdvanceUnit(tank);  // 30 + 10 = 40 on a bridge of 35: waits
  EXPECT_EQ(tank->position.h, 19);
  EXPECT_EQ(tank->orderCount, 1);
  EXPECT_EQ(tank->guidingTimer, 45);
}

// What a unit on the bridge carries and tows weighs on the bridge with it: a truck laden with a
// tank fills a bridge that an empty truck leaves room on.
TEST_F(Movement, TheLoadsOfAUnitOnTheBridgeCountInItsLoad) {
  struct Case {
    const char* what;
    bool laden;
    bool crosses;
  } cases[] = {
      {"an empty truck on the bridge: 10 + 10 of 45", false, true},
      {"a truck on the bridge carrying a tank: 10 + 30 + 10 of 45", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawTerrain({"..~~..", "......"});
    BridgeRecord* bridge = Append(g_bridges);
    bridge->rect = ShortRect{0, 20, 10, 40};
    bridge->capacity = 45;
    UnitRecord* onBridge = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 30});
    if (c.laden) Aboard(Unit(FORCE_BLUE, TANK, PackedPoint{5, 30}), onBridge);
    UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 19});
    Order(truck, ORDER_MOVE, CellCentre(5, 0));
    truck->nextStepPoint = PackedPoint{5, 20};
    g_gameClock = 40;
    AdvanceUnit(truck);
    EXPECT_EQ(truck->position.h, c.crosses ? 20 : 19);
    EXPECT_EQ(truck->guidingTimer, c.crosses ? 0 : 45);
    EXPECT_EQ(truck->orderCount, 1);
    for (ForceRecord& f : g_forces) FreeRecordList(f.units);
    FreeRecordList(g_bridges);
  }
}

// A copy of a unit driven ahead (the waypoint times of the orders window, the computer
// opponent's foresight of where a unit will be) weighs what the unit carries and tows, as the
// unit's own steps do: over a bridge that holds the truck but not its tank, the route ends at the
// bank.
TEST_F(Movement, ARouteDrivenAheadWeighsTheLoadsAsTheMoveDoes) {
  struct Case {
    const char* what;
    bool laden;
    bool crosses;
  } cases[] = {
      {"an empty truck", false, true},
      {"a truck carrying a tank", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawTerrain({"..~~..", "......"});
    BridgeRecord* bridge = Append(g_bridges);
    bridge->rect = ShortRect{0, 20, 10, 40};
    bridge->capacity = 20;
    UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 15});
    if (c.laden) Aboard(Unit(FORCE_BLUE, TANK, PackedPoint{5, 15}), truck);
    Order(truck, ORDER_MOVE, CellCentre(5, 0));
    const std::vector<WaypointTime> times = EstimateWaypointTimes(truck);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].seconds >= 0, c.crosses) << times[0].seconds;
    g_gameClock = 0;
    const PackedPoint seen = PredictUnitPosition(truck, 200);
    EXPECT_EQ(seen.h >= 20, c.crosses) << seen.h;
    // The unit itself meets the bridge as its copies did.
    truck->nextActionTime = 0;
    int stopped = 0;
    for (int step = 0; step < 10 && stopped == 0 && truck->position.h < 25; ++step) {
      stopped = MoveUnitOneStep(truck);
      if (stopped == 0) AdvanceUnit(truck);
    }
    EXPECT_EQ(truck->position.h >= 20, c.crosses) << truck->position.h;
    for (ForceRecord& f : g_forces) FreeRecordList(f.units);
    FreeRecordList(g_bridges);
  }
}

TEST_F(Movement, AFullBridgeMakesTheNextUnitWait) {
  DrawTerrain({"..~~..", "......"});
  BridgeRecord* bridge = Append(g_bridges);
  bridge->rect = ShortRect{0, 20, 10, 40};
  bridge->capacity = 50;
  Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 25});
  Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 30});
  Unit(FORCE_RED, TANK, PackedPoint{5, 31});  // another force's load does not count
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19}, 2);
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  tank->nextStepPoint = PackedPoint{5, 20};
  g_gameClock = 40;
  AdvanceUnit(tank);  // 30 + 10 + 10 = 50: fits
  EXPECT_EQ(tank->position.h, 20);
  UnitRecord* third = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 19}, 2);
  Order(third, ORDER_MOVE, CellCentre(5, 0));
  third->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(third);  // 10 + 10 + 10 + 30 = 60: waits 5 s per element
  EXPECT_EQ(third->position.h, 19);
  EXPECT_EQ(third->guidingTimer, 50);
  EXPECT_EQ(third->orderCount, 1);

  bridge->capacity = 20;  // too weak for the tank: it gives up
  UnitRecord* late = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  Order(late, ORDER_MOVE, CellCentre(5, 0));
  late->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(late);
  EXPECT_EQ(late->position.h, 19);
  EXPECT_EQ(late->orderCount, 0);
}

TEST_F(Movement, ObstaclesSlowOrStopByClass) {
  DrawTerrain({"======", "......"});
  ObstacleRecord* wire = Append(g_obstacles);
  wire->rect = ShortRect{0, 20, 20, 40};
  wire->crossingTracked = 50;
  wire->crossingWheeled = 0;
  wire->crossingInfantry = 100;
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 20});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(tank), 0);  // cross-country on the road: 0.75 x 50 %
  EXPECT_NEAR(tank->nextActionTime, 10 / (5 * 0.75 * 0.5), 1e-3);

  UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 20});
  Order(truck, ORDER_MOVE, CellCentre(5, 0));
  Order(truck, ORDER_WAIT, PackedPoint{45, 0});
  g_gameClock = 7;
  EXPECT_EQ(MoveUnitOneStep(truck), 1);
  EXPECT_EQ(truck->orderCount, 1);
  EXPECT_EQ(truck->orders[1].kind, 20);
  EXPECT_DOUBLE_EQ(truck->nextActionTime, 7 + 45);

  // A due step into it: the wheeled unit stops there with its queue gone.
  UnitRecord* jeep = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 19});
  Order(jeep, ORDER_MOVE, CellCentre(5, 0));
  jeep->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(jeep);
  EXPECT_EQ(jeep->position.h, 19);
  EXPECT_EQ(jeep->orderCount, 0);
  wire->state = 1;  // cleared
  Order(jeep, ORDER_MOVE, CellCentre(5, 0));
  AdvanceUnit(jeep);
  EXPECT_EQ(jeep->position.h, 20);
}

// No-go ground stops only a step that leaves the road; an obstacle on the road slows the step as
// a cross-country one but does not take the road away for the no-go test.
TEST_F(Movement, AnObstacleOnARoadThroughNoGoGroundSlowsTheStepWithoutStoppingIt) {
  DrawTerrain({"======", "......"});
  for (int c = 2; c < 6; ++c) g_terrainGrid[c] |= TerrainCell(NO_GO_ALL_GROUND << CELL_NO_GO_SHIFT);
  ObstacleRecord* crater = Append(g_obstacles);
  crater->rect = ShortRect{0, 20, 10, 40};
  crater->crossingTracked = 50;
  crater->crossingWheeled = 50;
  crater->crossingInfantry = 50;
  for (const int type : {TANK, TRUCK, SQUAD}) {
    UnitRecord* u = Unit(FORCE_BLUE, type, PackedPoint{5, 19});
    Order(u, ORDER_MOVE, CellCentre(5, 0));
    EXPECT_EQ(MoveUnitOneStep(u), 0) << type;
    EXPECT_EQ(u->orderCount, 1) << type;
    // Clear ground (0.75 for every class) at the obstacle's 50 %.
    EXPECT_NEAR(u->nextActionTime, 10 / (5 * 0.75 * 0.5), 1e-3) << type;
  }
  // Past the obstacle the road goes on through the no-go ground at road speed.
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 40});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  EXPECT_EQ(MoveUnitOneStep(tank), 0);
  EXPECT_NEAR(tank->nextActionTime, 2.0, 1e-3);
}

TEST_F(Movement, AStepPastThePlayableAreaLeavesTheMap) {
  DrawTerrain({"....", "...."});
  g_mapInnerRect = ShortRect{0, 0, 20, 40};
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{5, 39});
  Order(u, ORDER_MOVE, PackedPoint{5, 45});
  u->nextStepPoint = PackedPoint{5, 40};  // the right edge is not inside
  AdvanceUnit(u);
  EXPECT_EQ(u->position.h, 40);
  EXPECT_EQ(u->orderCount, 0);
  UnitRecord* inside = Unit(FORCE_BLUE, TANK, PackedPoint{5, 38});
  Order(inside, ORDER_MOVE, PackedPoint{5, 45});
  inside->nextStepPoint = PackedPoint{5, 39};
  AdvanceUnit(inside);
  EXPECT_EQ(inside->orderCount, 1);
}

TEST_F(Movement, AStepIntoTheMarginStillRefreshesSightAndElevation) {
  DrawTerrain({"....HH", "....HH"});
  g_mapInnerRect = ShortRect{0, 0, 20, 40};
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{5, 39});
  Order(u, ORDER_MOVE, PackedPoint{5, 45});
  u->nextStepPoint = PackedPoint{5, 40};
  u->visibleRange = 0;
  AdvanceUnit(u);
  EXPECT_EQ(u->position.h, 40);
  EXPECT_EQ(u->orderCount, 0);
  EXPECT_EQ(u->sightElevation, 1);  // the margin's high ground
  EXPECT_EQ(u->visibleRange, g_sqRange400);
}

TEST_F(Movement, ReachingAWaypointDropsItAndRefreshesSight) {
  DrawTerrain({"..HH", "...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  Order(u, ORDER_MOVE, PackedPoint{5, 20});
  Order(u, ORDER_MOVE, PackedPoint{5, 30});
  u->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(u);
  EXPECT_EQ(u->orderCount, 1);
  EXPECT_EQ(u->orders[1].h, 30);
  EXPECT_EQ(u->sightElevation, 1);
  EXPECT_EQ(u->visibleRange, g_sqRange400);
}

// A step writes the unit's place entry once, however many calls set its place and sight ranges:
// a helicopter in flight has its reach set out to 6,000 m and at once capped, a tank its reach
// by the ground it enters. A note of a unit that did not change writes nothing, and the entries
// read after the step hold its place and reach.
TEST_F(Movement, AStepWritesTheUnitsPlaceEntryOnce) {
  DrawTerrain({"....", "...."});
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange3000;
  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, PackedPoint{5, 5});
  heli->altitude = ALTITUDE_NOE;
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{15, 5});
  const PlaceIndexScope step;
  ASSERT_NE(PlaceGridOf(FORCE_BLUE), nullptr);  // the grid stands, as in a fire turn
  std::size_t i = 0;
  for (UnitRecord* u : {heli, tank}) {
    Order(u, ORDER_MOVE, PackedPoint{u->position.v, 30});
    const int16_t to = int16_t(u->position.h + 3);
    u->nextStepPoint = PackedPoint{u->position.v, to};
    const std::uint64_t before = g_combatCounts.placeUpdates;
    AdvanceUnit(u);
    NoteUnitChanged(u);
    const PlaceEntries* e = PlaceEntriesOf(FORCE_BLUE);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(g_combatCounts.placeUpdates - before, 1u) << "type " << u->typeId;
    ASSERT_EQ(u->position.h, to);
    EXPECT_EQ(e->h[i], to);
    EXPECT_EQ(e->v[i], u->position.v);
    EXPECT_EQ(e->reach[i], std::max<std::int64_t>(u->visibleRange, u->thermalVisibleRange));
    if (u == heli) {
      EXPECT_EQ(e->reach[i], g_sqRange3000);
    }
    ++i;
  }
}

TEST_F(Movement, AnOffMapUnitEntersAtItsStepPoint) {
  DrawTerrain({"....", "...."});
  UnitRecord* seen = Unit(FORCE_BLUE, TANK, PackedPoint{-999, -999});
  seen->state = UNIT_OFF_MAP;
  seen->nextStepPoint = PackedPoint{5, 5};
  Order(seen, ORDER_MOVE, PackedPoint{5, 30});
  AdvanceUnit(seen);
  EXPECT_EQ(seen->state, UNIT_ON_MAP);
  EXPECT_TRUE(PointsEqual(seen->position, PackedPoint{5, 5}));
  EXPECT_NE(seen->flags2 & FLAGS2_VISIBLE, 0);
  g_fogForces = g_forceBits[FORCE_RED];
  UnitRecord* fogged = Unit(FORCE_RED, TANK, PackedPoint{-999, -999});
  fogged->state = UNIT_OFF_MAP;
  fogged->nextStepPoint = PackedPoint{5, 5};
  Order(fogged, ORDER_MOVE, PackedPoint{5, 30});
  AdvanceUnit(fogged);
  EXPECT_EQ(fogged->state, UNIT_ON_MAP);
  EXPECT_EQ(fogged->flags2 & FLAGS2_VISIBLE, 0);
}

// Wherever its arrival point lies, an off-map unit comes onto the map inside the frame, at the
// nearest point to it, keeps the rest of its orders, does not leave the map and moves on, both
// when the combat's step brings it on and when an added group's arrival does. The first move
// is to the arrival point itself, as the Follow-on Forces window gives it, or to the point the
// move order was clamped to, as a computer's route plan gives it.
TEST_F(Movement, AnOffMapUnitComesOnInsideTheFrameAndKeepsItsOrders) {
  DrawTerrain(std::vector<std::string>(20, std::string(40, '.')));
  g_mapInnerRect = ShortRect{10, 10, 190, 390};  // frame: h 10 and 389, v 10 and 189
  const PackedPoint goal{100, 200};
  const struct {
    const char* where;
    PackedPoint arrival;
    PackedPoint firstMove;  // (0, 0): the arrival point
    PackedPoint comesOn;
  } cases[] = {
      {"inside", {100, 300}, {}, {100, 300}},
      {"inside, next to the east frame", {100, 388}, {}, {100, 388}},
      {"on the west frame", {100, 10}, {}, {100, 11}},
      {"west, outside", {120, 3}, {}, {120, 11}},
      {"on the east frame", {100, 389}, {}, {100, 388}},
      {"on the east edge, a route plan's start", {150, 390}, {150, 388}, {150, 388}},
      {"east, outside", {150, 395}, {}, {150, 388}},
      {"on the north frame", {10, 200}, {}, {11, 200}},
      {"north, outside", {0, 250}, {}, {11, 250}},
      {"on the south frame", {189, 200}, {}, {188, 200}},
      {"on the south edge", {190, 150}, {}, {188, 150}},
      {"south, outside", {205, 150}, {}, {188, 150}},
      {"north, beyond the map's top", {-5, 150}, {}, {11, 150}},
      {"north-east, outside", {2, 420}, {}, {11, 388}},
      {"south-west, on the frame", {189, 10}, {}, {188, 11}},
  };
  TaskGroup group{};
  for (const bool combatStep : {true, false}) {
    for (const auto& c : cases) {
      const std::string what =
          std::string(c.where) + (combatStep ? ", combat step" : ", added group");
      UnitRecord* u = Unit(FORCE_RED, TANK, PackedPoint{50, 3000});
      u->state = UNIT_OFF_MAP;
      u->group = &group;
      u->nextStepPoint = c.arrival;
      const bool ownPoint = c.firstMove.h == 0 && c.firstMove.v == 0;
      Order(u, ORDER_MOVE, ownPoint ? c.arrival : c.firstMove);
      Order(u, ORDER_MOVE, goal);
      if (combatStep)
        AdvanceUnit(u);
      else
        EXPECT_EQ(BringArrivedUnitsOn(FORCE_RED, &group), 1) << what;
      EXPECT_EQ(u->state, UNIT_ON_MAP) << what;
      EXPECT_TRUE(PointsEqual(u->position, c.comesOn))
          << what << ": came on at " << u->position.h << "," << u->position.v;
      EXPECT_TRUE(InsideMapFrame(u->position)) << what;
      EXPECT_EQ(u->orderCount, 1) << what
                                  << ": the move to the arrival point is done, the rest kept";
      EXPECT_TRUE(PointsEqual(PackedPoint{u->orders[1].v, u->orders[1].h}, goal)) << what;
      EXPECT_EQ(RemoveForceUnitsLeavingMap(FORCE_RED), 0) << what;
      EXPECT_EQ(u->state, UNIT_ON_MAP) << what;
      const PackedPoint cameOn = u->position;
      for (int step = 0; step < 3 && u->orderCount > 0; ++step) {
        StepUnitOrder(u);
        AdvanceUnit(u);
      }
      EXPECT_FALSE(PointsEqual(u->position, cameOn)) << what << ": it did not move on";
      EXPECT_TRUE(InsideMapFrame(u->position)) << what;
      u->group = nullptr;
    }
  }
}

// A unit this seat does not see enters all the same: its symbol stands where it entered, also
// when the entry step goes no farther, so that once spotted it is drawn there and not where it
// was parked off the map.
TEST_F(Movement, AnUnseenUnitEnteringHasItsSymbolWhereItEnteredWhereverItsStepEnds) {
  combat_harness::ScopedCombatIo program(ShellCombatPresenter(), &host_);
  DrawTerrain(std::vector<std::string>(40, std::string(40, '.')));
  g_fogForces = g_forceBits[FORCE_RED];
  const PackedPoint entry{25, 300};
  ObstacleRecord* wall = Append(g_obstacles);
  wall->rect = ShortRect{20, 290, 30, 310};  // no tracked unit crosses it
  BridgeRecord* weak = Append(g_bridges);
  weak->rect = ShortRect{70, 290, 80, 310};
  weak->capacity = 10;  // a tank weighs 30
  const struct {
    const char* what;
    PackedPoint at;
  } cases[] = {
      {"an obstacle it cannot cross", entry},
      {"a bridge too weak for it", PackedPoint{75, 300}},
      {"open ground", PackedPoint{125, 300}},
  };
  for (const auto& c : cases) {
    UnitRecord* u = Unit(FORCE_RED, TANK, PackedPoint{-3000, -3000});
    ComputeUnitSymbolRect(u, u->position);  // parked off the map
    u->state = UNIT_OFF_MAP;
    u->nextStepPoint = c.at;
    Order(u, ORDER_MOVE, PackedPoint{int16_t(c.at.v), 390});
    AdvanceUnit(u);
    EXPECT_EQ(u->state, UNIT_ON_MAP) << c.what;
    EXPECT_EQ(u->flags2 & FLAGS2_VISIBLE, 0) << c.what;
    EXPECT_TRUE(PointsEqual(u->position, c.at)) << c.what;
    EXPECT_TRUE(PointInRect(c.at, u->symbolRect))
        << c.what << ": symbol at h " << u->symbolRect.left << ".." << u->symbolRect.right;
  }
}

TEST_F(Movement, AWaterBoundUnitTurnsBackInlandAndForgetsInlandWaypoints) {
  DrawTerrain({"~~..........", "~~..........", "~~..........", "~~.........."});
  UnitRecord* boat = Unit(FORCE_BLUE, AMPHIBIAN, PackedPoint{5, 24});
  boat->flags4 |= FLAGS4_NEAR_WATER;
  Order(boat, ORDER_MOVE, PackedPoint{5, 100});  // far from water
  Order(boat, ORDER_HALT, {});
  Order(boat, ORDER_MOVE, PackedPoint{15, 22});  // within 50 m
  boat->nextStepPoint = PackedPoint{5, 25};
  EXPECT_EQ(IsNearWater(PackedPoint{5, 25}, 50), 0);  // 5 units west is still land
  AdvanceUnit(boat);
  EXPECT_EQ(boat->position.h, 24);
  ASSERT_EQ(boat->orderCount, 2);
  EXPECT_EQ(boat->orders[1].kind, ORDER_HALT);
  EXPECT_EQ(boat->orders[2].h, 22);
}

TEST_F(Movement, NearWaterProbesInEightDirections) {
  DrawTerrain({".......", ".......", ".......", ".......", ".......", ".....~.", "......."});
  EXPECT_EQ(IsNearWater(CellCentre(5, 5), 0), 1);
  EXPECT_EQ(IsNearWater(CellCentre(3, 3), 200), 1);  // 20 units south-east
  EXPECT_EQ(IsNearWater(CellCentre(3, 3), 100), 0);  // 10 units falls short
  // A probe off the grid ends the search before the south-east one is tried.
  EXPECT_EQ(IsNearWater(CellCentre(3, 1), 400), 0);
  EXPECT_EQ(IsNearWater(CellCentre(6, 6), 10), 0);
}

struct ActionCase {
  const char* what;
  int kind;
  int v;
  uint16_t classFlags;
  double seconds;
};

class ActionDuration : public Movement, public testing::WithParamInterface<ActionCase> {};

TEST_P(ActionDuration, CountsFromTheClock) {
  const ActionCase& c = GetParam();
  DrawTerrain({"...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(1, 0));
  u->classFlags = c.classFlags;
  u->nextActionTime = 5000;
  g_gameClock = 100;
  SetActionDuration(u, c.kind, c.v);
  EXPECT_DOUBLE_EQ(u->nextActionTime, 100 + c.seconds) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionDuration,
                         testing::Values(ActionCase{"wait", 20, 45, CLASS_TRACKED, 45},
                                         ActionCase{"turn, vehicle", 22, 0, CLASS_TRACKED, 5},
                                         ActionCase{"turn, foot", 23, 0, CLASS_INFANTRY, 1},
                                         ActionCase{"pause", 24, 0, CLASS_TRACKED, 15},
                                         ActionCase{"load, vehicle", 26, 0, CLASS_TRACKED, 15},
                                         ActionCase{"halt, vehicle", 29, 0, CLASS_TRACKED, 15},
                                         ActionCase{"halt, foot", 29, 0, CLASS_INFANTRY, 1},
                                         ActionCase{"build minefield", 39, 0, CLASS_TRACKED, 15},
                                         ActionCase{"deploy bridge", 40, 0, CLASS_TRACKED, 120},
                                         ActionCase{"face", 103, 0, CLASS_TRACKED, 1},
                                         ActionCase{"face direction", 21, 103, CLASS_TRACKED, 1}));

TEST_F(Movement, DisarmingABombTakesFiveToTenMinutes) {
  DrawTerrain({"...."});
  UnitRecord* u = Unit(FORCE_BLUE, SQUAD, CellCentre(1, 0));
  for (int i = 0; i < 150; ++i) {
    SetActionDuration(u, ORDER_DISARM_BOMB, 0);
    EXPECT_GE(u->nextActionTime, 301);
    EXPECT_LE(u->nextActionTime, 600);
  }
}

TEST_F(Movement, SpecialActionsTurnChangePostureAndAreRemoved) {
  DrawTerrain({"....", "...."});
  EntrenchmentRecord* hole = Append(g_entrenchments);
  hole->rect = ShortRect{0, 0, 10, 10};
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  struct Step {
    int kind;
    int v;
    int facing;
    int posture;
  };
  const Step steps[] = {{22, 0, 7, POSTURE_HALTED},   {23, 0, 0, POSTURE_HALTED},
                        {21, 105, 5, POSTURE_HALTED}, {102, 0, 2, POSTURE_HALTED},
                        {28, 0, 2, POSTURE_MOVING},   {29, 0, 2, POSTURE_DUG_IN},
                        {20, 45, 2, POSTURE_DUG_IN}};
  for (const Step& s : steps) Order(u, s.kind, PackedPoint{int16_t(s.v), 0});
  for (const Step& s : steps) {
    const int before = u->orderCount;
    DoUnitSpecialAction(u);
    EXPECT_EQ(u->orderCount, before - 1) << s.kind;
    EXPECT_EQ(u->facing, s.facing) << s.kind;
    EXPECT_EQ(u->posture, s.posture) << s.kind;
  }
  // Off the entrenchment a halt is a plain halt.
  u->position = CellCentre(3, 1);
  Order(u, 29, {});
  DoUnitSpecialAction(u);
  EXPECT_EQ(u->posture, POSTURE_HALTED);
}

TEST_F(Movement, AnUnspottedHelicopterClimbingAtItsHideBecomesAFreshConcealedFirer) {
  DrawTerrain({"WW..", "...."});
  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, CellCentre(0, 0));
  heli->altitude = ALTITUDE_LANDED;
  heli->firingPosition = CellCentre(3, 1);
  Order(heli, 34, {});
  DoUnitSpecialAction(heli);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
  EXPECT_EQ(heli->sightElevation, 1);  // nap of the earth over woods
  EXPECT_NE(heli->flags1 & FLAGS1_CONCEALED, 0);
  EXPECT_TRUE(PointsEqual(heli->firingPosition, heli->position));
  EXPECT_EQ(heli->visibleRange, g_sqRange6000);
  Order(heli, 34, {});
  DoUnitSpecialAction(heli);
  EXPECT_EQ(heli->sightElevation, 3);
  Order(heli, 33, {});
  DoUnitSpecialAction(heli);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
}

TEST_F(Movement, StepUnitOrderPlansMovesAndTimesActions) {
  DrawTerrain({"....", "...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  Order(u, ORDER_WAIT, PackedPoint{30, 0});
  g_gameClock = 10;
  EXPECT_EQ(StepUnitOrder(u), 0);
  EXPECT_DOUBLE_EQ(u->nextActionTime, 40);
  DropFirstOrder(u);
  Order(u, ORDER_MOVE, CellCentre(3, 0));
  EXPECT_EQ(StepUnitOrder(u), 0);
  EXPECT_EQ(u->nextStepPoint.h, u->position.h + 1);
}

}  // namespace

namespace {

TEST_F(Movement, SightElevationFollowsHighGroundCoverAndAltitude) {
  DrawTerrain({"H.w.", "...."});
  UnitRecord* ground = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  UpdateUnitElevation(ground);
  EXPECT_EQ(ground->sightElevation, 1);
  ground->position = CellCentre(1, 0);
  UpdateUnitElevation(ground);
  EXPECT_EQ(ground->sightElevation, 0);
  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, CellCentre(2, 0));
  heli->altitude = ALTITUDE_NOE;
  UpdateUnitElevation(heli);
  EXPECT_EQ(heli->sightElevation, 2);  // high ground and woods: counts as airborne
  heli->altitude = ALTITUDE_MEDIUM;
  UpdateUnitElevation(heli);
  EXPECT_EQ(heli->sightElevation, 3);
  // An aircraft standing where it may not land is lifted.
  heli->altitude = ALTITUDE_LANDED;
  g_landingZones = nullptr;
  heli->position = CellCentre(2, 0);
  UpdateUnitElevation(heli);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
  // Off the grid nothing changes.
  ground->position = CellCentre(7, 0);
  ground->sightElevation = 9;
  UpdateUnitElevation(ground);
  EXPECT_EQ(ground->sightElevation, 9);
}

}  // namespace

namespace {

// The player who orders a unit is told when the rules drop its orders at a step, and why; copies
// driven to time a route, the computer's units and units of other seats tell nobody.
class OrdersStoppedTold : public Movement {
 protected:
  struct Told : CombatPresenter {
    std::vector<std::pair<UnitRecord*, int>> calls;
    std::vector<std::pair<UnitRecord*, int>> kept;
    void ShowOrdersStopped(UnitRecord* unit, int reason) override {
      calls.push_back({unit, reason});
    }
    void ShowKeptOrdersStops(UnitRecord* const* units, const int* reasons, int count) override {
      for (int i = 0; i < count; ++i) kept.push_back({units[i], reasons[i]});
    }
  };
  void SetUp() override {
    Movement::SetUp();
    g_combatPresenter = &told_;
    g_orderingForce = FORCE_BLUE;
  }
  void TearDown() override {
    g_combatRunning = 0;
    ClearKeptOrdersStops();
    g_orderingForce = NO_FORCE;
    g_computerOpponent = 0;
    g_computerForce = 0;
    g_umpireSeat = 0;
    Movement::TearDown();
  }
  // A tank at the bank ordered across the water: how many times the player is told.
  size_t TellsOfTankAtTheBank(int force, const std::function<void(UnitRecord*)>& set = {}) {
    DrawTerrain({"..~~..", "......"});
    UnitRecord* tank = Unit(force, TANK, PackedPoint{5, 19});
    Order(tank, ORDER_MOVE, CellCentre(5, 0));
    if (set) set(tank);
    told_.calls.clear();
    EXPECT_EQ(MoveUnitOneStep(tank), 1);
    EXPECT_EQ(tank->orderCount, 0) << "the rule still drops the queue";
    for (const auto& [unit, reason] : told_.calls) {
      EXPECT_EQ(unit, tank);
      EXPECT_EQ(reason, ORDERS_STOPPED_WATER);
    }
    return told_.calls.size();
  }
  Told told_;
};

TEST_F(OrdersStoppedTold, OnlyThePlayerWhoOrdersTheUnit) {
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_BLUE), 1u) << "the ordering force's unit";
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_RED), 0u) << "the other force's, while Blue orders";
  g_orderingForce = NO_FORCE;  // the combat phase of a hot-seat game: what this seat sees
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_RED), 0u);
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_RED, [](UnitRecord* u) { u->flags2 |= FLAGS2_VISIBLE; }),
            1u);
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_BLUE), 1u) << "the solitaire player's unit, seen or not";
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_RED, [](UnitRecord* u) { u->flags2 |= FLAGS2_VISIBLE; }),
            0u)
      << "the computer's";
  g_computerOpponent = 0;
  g_gameMode = MODE_NETWORK;
  g_ownPin = 3;
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_BLUE, [](UnitRecord* u) { u->pin = 3; }), 1u);
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_BLUE, [](UnitRecord* u) { u->pin = 4; }), 0u);
  g_umpireSeat = 1;
  EXPECT_EQ(TellsOfTankAtTheBank(FORCE_BLUE, [](UnitRecord* u) { u->pin = 4; }), 1u);
}

// A river is water and no-go ground: the no-go test, which comes first, stops the unit, and the
// player is told it is the water.
TEST_F(OrdersStoppedTold, ARiverOfNoGoGroundIsToldAsWater) {
  DrawTerrain({"..~~..", "......"});
  for (int c : {2, 3}) g_terrainGrid[c] |= TerrainCell(NO_GO_ALL_GROUND << CELL_NO_GO_SHIFT);
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  tank->nextStepPoint = PackedPoint{5, 18};
  Order(tank, ORDER_MOVE, CellCentre(2, 0));  // the route's last waypoint lies in the river
  EXPECT_EQ(MoveUnitOneStep(tank), 1);
  EXPECT_EQ(tank->orderCount, 0);
  EXPECT_TRUE(PointsEqual(tank->nextStepPoint, PackedPoint{5, 18}))
      << "the no-go stop gives the old step point back";
  const std::vector<std::pair<UnitRecord*, int>> want = {{tank, ORDERS_STOPPED_WATER}};
  EXPECT_EQ(told_.calls, want);
}

// On water that is no-go ground as well, the no-go rule stops every unit; the player is told of
// the water only where the water would have stopped the unit too: not for a unit that a bridge
// there holds, an amphibian, or a bridge-layer that waits at the bank for its bridge.
TEST_F(OrdersStoppedTold, OnNoGoWaterOnlyAUnitTheWaterStopsIsToldOfTheWater) {
  struct Case {
    const char* what;
    int typeId;
    bool amphibious;
    int bridgeCapacity;  // 0: no bridge
    int told;
  };
  const Case cases[] = {
      {"a tank with no bridge", TANK, false, 0, ORDERS_STOPPED_WATER},
      {"a tank at a bridge too weak for it", TANK, false, 29, ORDERS_STOPPED_WATER},
      {"a tank that a bridge there holds", TANK, false, 30, ORDERS_STOPPED_NO_GO},
      {"an amphibian", AMPHIBIAN, true, 0, ORDERS_STOPPED_NO_GO},
      {"a bridge-layer", BRIDGE_LAYER, false, 0, ORDERS_STOPPED_NO_GO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawTerrain({"..~~..", "......"});
    for (int col : {2, 3}) g_terrainGrid[col] |= TerrainCell(NO_GO_ALL_GROUND << CELL_NO_GO_SHIFT);
    FreeRecordList(g_bridges);
    g_bridges = nullptr;
    if (c.bridgeCapacity != 0) {
      BridgeRecord* bridge = Append(g_bridges);
      bridge->rect = ShortRect{0, 20, 10, 40};
      bridge->capacity = c.bridgeCapacity;
    }
    UnitRecord* unit = Unit(FORCE_BLUE, c.typeId, PackedPoint{5, 19});
    if (c.amphibious) unit->flags4 |= FLAGS4_AMPHIBIOUS;
    Order(unit, ORDER_MOVE, CellCentre(5, 0));
    told_.calls.clear();
    EXPECT_EQ(MoveUnitOneStep(unit), 1);
    EXPECT_EQ(unit->orderCount, 0) << "no-go ground stops every unit";
    const std::vector<std::pair<UnitRecord*, int>> want = {{unit, c.told}};
    EXPECT_EQ(told_.calls, want);
  }
}

// The stops of a combat phase wait for the orders phase of the player who orders the unit, and
// are told there once; stops outside a combat phase are told at once only.
TEST_F(OrdersStoppedTold, StopsOfACombatPhaseWaitForTheirPlayersOrdersPhase) {
  DrawTerrain({"..~~..", "..~~.."});
  UnitRecord* blue = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  UnitRecord* red = Unit(FORCE_RED, TANK, PackedPoint{15, 19});
  blue->unitId = 1;
  red->unitId = 2;
  g_orderingForce = NO_FORCE;
  g_combatRunning = 1;
  for (UnitRecord* u : {blue, red}) {
    u->flags2 |= FLAGS2_VISIBLE;
    Order(u, ORDER_MOVE, CellCentre(5, u->position.v / 10));
    EXPECT_EQ(MoveUnitOneStep(u), 1);
  }
  g_combatRunning = 0;
  using Told = std::vector<std::pair<UnitRecord*, int>>;
  g_orderingForce = FORCE_BLUE;
  TellKeptOrdersStops();
  EXPECT_EQ(told_.kept, (Told{{blue, ORDERS_STOPPED_WATER}}));
  TellKeptOrdersStops();
  EXPECT_EQ(told_.kept.size(), 1u) << "told once";
  g_orderingForce = FORCE_RED;
  TellKeptOrdersStops();
  EXPECT_EQ(told_.kept, (Told{{blue, ORDERS_STOPPED_WATER}, {red, ORDERS_STOPPED_WATER}}));
  // In the orders phase the stop is told at once and not kept.
  Order(red, ORDER_MOVE, CellCentre(5, 1));
  EXPECT_EQ(MoveUnitOneStep(red), 1);
  TellKeptOrdersStops();
  EXPECT_EQ(told_.kept.size(), 2u);
}

TEST_F(OrdersStoppedTold, NeverForACopyDrivenToTimeARoute) {
  DrawTerrain({"..~~..", "......"});
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  EXPECT_EQ(SimulateLegTime(tank, PackedPoint{5, 19}, CellCentre(5, 0)), -1);
  UnitRecord copy = *tank;
  EXPECT_EQ(DriveTravelCopy(&copy, CellCentre(5, 0)), TRAVEL_REFUSED);
  EXPECT_TRUE(told_.calls.empty());
}

TEST_F(OrdersStoppedTold, EachRefusedStepSaysWhy) {
  // No-go ground ahead.
  DrawTerrain({"..A...", "......"});
  UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 19});
  Order(truck, ORDER_MOVE, CellCentre(5, 0));
  MoveUnitOneStep(truck);
  // An obstacle the truck cannot cross, ahead and at the due step.
  DrawTerrain({"......", "......"});
  ObstacleRecord* wire = Append(g_obstacles);
  wire->rect = ShortRect{0, 20, 20, 40};
  UnitRecord* jeep = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 20});
  Order(jeep, ORDER_MOVE, CellCentre(5, 0));
  Order(jeep, ORDER_MOVE, CellCentre(0, 1));
  MoveUnitOneStep(jeep);
  EXPECT_EQ(jeep->orderCount, 1) << "only the waypoint behind the obstacle goes";
  UnitRecord* other = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 19});
  Order(other, ORDER_MOVE, CellCentre(5, 0));
  other->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(other);
  // A bridge too weak for the tank.
  DrawTerrain({"..~~..", "......"});
  FreeRecordList(g_obstacles);
  g_obstacles = nullptr;
  BridgeRecord* bridge = Append(g_bridges);
  bridge->rect = ShortRect{0, 20, 10, 40};
  bridge->capacity = 20;
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 19});
  Order(tank, ORDER_MOVE, CellCentre(5, 0));
  tank->nextStepPoint = PackedPoint{5, 20};
  AdvanceUnit(tank);
  // An air-cushion craft facing rough ground.
  DrawTerrain({"..2...", "......"});
  UnitRecord* craft = Unit(FORCE_BLUE, AIR_CUSHION, PackedPoint{5, 19});
  Order(craft, ORDER_MOVE, CellCentre(5, 0));
  MoveUnitOneStep(craft);

  const std::vector<std::pair<UnitRecord*, int>> want = {
      {truck, ORDERS_STOPPED_NO_GO},    {jeep, ORDERS_STOPPED_OBSTACLE},
      {other, ORDERS_STOPPED_BLOCKED},  {tank, ORDERS_STOPPED_BRIDGE},
      {craft, ORDERS_STOPPED_TERRAIN}};
  EXPECT_EQ(told_.calls, want);
}

}  // namespace
