// Obstacles breached by engineers and line charges; bridges laid and picked up by bridge-layers.
#include "combat/obstacles.h"

#include "combat/minefields.h"
#include "mine_fixture.h"
#include "setup/bridges_setup.h"

using namespace combat_test;

namespace {

// Obstacles lie in the g_obstacles list and units stand around them, so a test can hand a unit and
// a point to the functions under test and then read the records back.
class Obstacles : public MineFixture {
 protected:
  // The rectangle reaches 5 units below the point and 6 above it on both axes: 95 to 106 for
  // kSite. Obstacles a few units apart therefore overlap, which the bridge tests rely on.
  static ObstacleRecord* Obstacle(PackedPoint at, uint8_t typeBits = OBSTACLE_WIRE) {
    ObstacleRecord* o = Append(g_obstacles);
    o->location = at;
    o->rect = ShortRect{int16_t(at.v - 5), int16_t(at.h - 5), int16_t(at.v + 6), int16_t(at.h + 6)};
    o->typeBits = typeBits;
    // Work left equal to work needed stands for an obstacle nobody has started on; a test that
    // wants it worked away sets troopWorkLeft to 0 itself.
    o->troopWorkNeeded = o->troopWorkLeft = 40;
    return o;
  }
  // The flag goes into the shared type table, not the unit, so it holds for the whole TANK type
  // from then on. The single round in slot 0 lets a test see the shot as ammunition falling from 1
  // to 0.
  UnitRecord* Breacher(PackedPoint at) {
    g_unitTypes[TANK - 1000].typeFlags6 |= TYPE6_MINE_CLEARING_VEHICLE;
    UnitRecord* u = Unit(FORCE_BLUE, TANK, at);
    u->weaponSlots[0] = 135;
    u->ammunition[0] = 1;
    return u;
  }
};

const PackedPoint kSite{100, 100};

// The range limit includes its end: at 10 m a unit, 15 units (150 m) starts the work and 16 units
// (160 m) leaves the working flag clear. A refusal is silent, so the flag is what shows it.
TEST_F(Obstacles, BreachingStartsAtAnObstacleWithinRangeForFootOrEquippedUnits) {
  Obstacle(kSite);
  UnitRecord* squad = Unit(FORCE_BLUE, SQUAD, P(100, 115));  // 150 m
  StartBreaching(squad, kSite);
  EXPECT_NE(squad->flags3 & FLAGS3_WORKING, 0);
  EXPECT_EQ(squad->workSite.v, kSite.v);

  UnitRecord* far = Unit(FORCE_BLUE, SQUAD, P(100, 116));
  StartBreaching(far, kSite);
  EXPECT_EQ(far->flags3 & FLAGS3_WORKING, 0);

  // Both tanks stand 50 m off, well within range, and differ only in bits 2 and 3 of flags3. Those
  // bits alone turn the refusal into a start.
  UnitRecord* bare = Unit(FORCE_BLUE, TANK, P(100, 105));
  StartBreaching(bare, kSite);
  EXPECT_EQ(bare->flags3 & FLAGS3_WORKING, 0);
  UnitRecord* plough = Unit(FORCE_BLUE, TANK, P(100, 105));
  plough->flags3 = uint16_t(3 << 2);
  StartBreaching(plough, kSite);
  EXPECT_NE(plough->flags3 & FLAGS3_WORKING, 0);

  UnitRecord* offPoint = Unit(FORCE_BLUE, SQUAD, P(100, 105));
  StartBreaching(offPoint, P(101, 100));  // inside the obstacle but not its own point
  EXPECT_EQ(offPoint->flags3 & FLAGS3_WORKING, 0);
}

// One shot at an obstacle. Tracked crossing has no "before" field because the test starts it at 10
// in each row, so a trackedAfter of 10 means the charge did nothing for vehicles.
struct WireCase {
  const char* what;
  uint8_t typeBits;
  uint8_t lineChargeBreaches;
  int infantryBefore;
  // The number handed to the game's random source for this shot. On pure wire a 0 still adds 30 to
  // both crossings: 20 to 50 for foot, 10 to 40 for tracks.
  int draw;
  int infantryAfter;
  int trackedAfter;
  bool cleared;
};

class LineChargeOnWire : public Obstacles, public testing::WithParamInterface<WireCase> {};

TEST_P(LineChargeOnWire, OpensTheWay) {
  const WireCase& c = GetParam();
  ObstacleRecord* o = Obstacle(kSite, c.typeBits);
  o->lineChargeBreaches = c.lineChargeBreaches;
  o->crossingInfantry = uint8_t(c.infantryBefore);
  o->crossingTracked = 10;
  UnitRecord* u = Breacher(P(100, 110));
  // The draw has to be scripted before the shot, since FireLineCharge takes its random number
  // while it runs.
  ScriptRandom({c.draw});
  FireLineCharge(u, kSite);
  // The round is spent in every row, including the one where the obstacle cannot be breached and
  // nothing opens.
  EXPECT_EQ(u->ammunition[0], 0) << c.what;
  EXPECT_EQ(o->crossingInfantry, c.infantryAfter) << c.what;
  EXPECT_EQ(o->crossingTracked, c.trackedAfter) << c.what;
  EXPECT_EQ(o->state == 1, c.cleared) << c.what;
}

// State becomes 1 only in the rows where both crossings reach 100. With the 0x01 bit beside wire,
// tracks stay at 10 and foot is raised to 50 at most, yet a value already at 60 is not pulled down
// to 50.
INSTANTIATE_TEST_SUITE_P(
    Table, LineChargeOnWire,
    testing::Values(WireCase{"pure wire, a little", OBSTACLE_WIRE, 0, 20, 0, 50, 40, false},
                    WireCase{"pure wire, torn open", OBSTACLE_WIRE, 0, 40, 69, 100, 100, true},
                    WireCase{"wire with a ditch: at most 50 for foot", OBSTACLE_WIRE | 0x01, 0, 10,
                             69, 50, 10, false},
                    WireCase{"wire with a ditch above 50 already", OBSTACLE_WIRE | 0x01, 0, 60, 0,
                             60, 10, false},
                    WireCase{"no wire, breachable", 0x01, 1, 0, 0, 100, 100, true},
                    WireCase{"no wire, not breachable", 0x01, 0, 0, 0, 0, 10, false}));

// Adds no helpers of its own; it gives the bridge tests their own suite name and serves as base
// for BridgeKinds.
class Bridges : public Obstacles {};

// The limit includes its end: 21 units (210 m) is refused and leaves the layer loaded, 20 units is
// accepted. An itemValue of 1 means a bridge is on board, and laying it brings that to 0.
TEST_F(Bridges, LayerLaysItsBridgeWithinTwoHundredMetres) {
  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, P(100, 121));
  layer->itemValue = 1;
  // Set before the bridge is laid because the bridge takes over who has seen its layer: the same
  // mask is expected in knownMask below.
  layer->spottedByMask = g_forceBits[FORCE_RED];
  DeployBridge(layer, kSite);  // 210 m
  EXPECT_EQ(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 1);
  layer->position = P(100, 120);
  ObstacleRecord* o = Obstacle(kSite);
  o->bridgeable = 1;
  DeployBridge(layer, kSite);
  ASSERT_NE(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 0);
  EXPECT_EQ(g_bridges->laidByVehicle, 1);
  // Load class 70 at 1000 a class gives 70000, and sprite 22 is the marker kind the BridgeKinds
  // table gives for class 70.
  EXPECT_EQ(g_bridges->capacity, 70000);
  EXPECT_EQ(g_bridges->sprite, 22);
  EXPECT_EQ(g_bridges->knownMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(g_bridges->rect.left, 100 - 7);
  EXPECT_EQ(g_bridges->rect.right, 100 + 8);
  EXPECT_EQ(o->state, 1);  // bridged: crossed as if cleared
}

// The second obstacle's rectangle, 98 to 109 on one axis, also covers kSite. One obstacle that
// cannot be spanned is enough to refuse, even with a bridgeable one exactly at the point, and the
// layer keeps its bridge.
TEST_F(Bridges, AnObstacleABridgeCannotSpanRefusesTheBridge) {
  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, P(100, 110));
  layer->itemValue = 1;
  Obstacle(kSite)->bridgeable = 1;
  Obstacle(P(103, 100))->bridgeable = 0;
  DeployBridge(layer, kSite);
  EXPECT_EQ(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 1);
}

TEST_F(Bridges, PickUpUnlessAGroundUnitStandsOnItOverWater) {
  // Water everywhere, so whatever stands on the bridge has nothing else under it.
  sketch::DrawTerrain(std::vector<std::string>(20, std::string(40, '~')));
  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, P(100, 110));
  NewBridge(1, FORCE_BLUE, kSite, 70, 0, 0);
  // The truck is of the other force than the layer: whose unit stands on the bridge makes no
  // difference.
  UnitRecord* truck = Unit(FORCE_RED, TRUCK, kSite);
  RecoverBridge(layer, kSite);
  EXPECT_NE(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 0);

  // Off the map the truck no longer holds the bridge down. The helicopter at the same point does
  // not either, so the second attempt succeeds and the layer is loaded again.
  truck->state = UNIT_OFF_MAP;
  UnitRecord* heli = Unit(FORCE_RED, HELICOPTER, kSite);
  heli->altitude = ALTITUDE_NOE;
  RecoverBridge(layer, kSite);
  EXPECT_EQ(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 1);
}

TEST_F(Bridges, OnlyAVehicleLaidBridgeAtThePointComesUp) {
  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, P(100, 110));
  NewBridge(0, FORCE_BLUE, kSite, 70, 0, 0);  // built by the umpire
  RecoverBridge(layer, kSite);
  EXPECT_NE(g_bridges, nullptr);
  EXPECT_EQ(layer->itemValue, 0);
  // The second bridge is laid by vehicle and at the right point, so the full layer is the only
  // thing left to stop the pick-up. A non-null next shows that both bridges are still in the list.
  layer->itemValue = 1;  // already carrying one
  NewBridge(1, FORCE_BLUE, kSite, 70, 0, 0);
  RecoverBridge(layer, kSite);
  ASSERT_NE(g_bridges->next, nullptr);
}

// Two obstacles lie under one bridge and both read state 1 while it is down. Lifting it must put
// back to 0 only the one that still blocks the way.
TEST_F(Bridges, RecoveringKeepsAClearedObstacleCrossable) {
  UnitRecord* layer = Unit(FORCE_BLUE, BRIDGE_LAYER, P(100, 110));
  layer->itemValue = 1;
  ObstacleRecord* cleared = Obstacle(kSite);
  cleared->bridgeable = 1;
  ObstacleRecord* standing = Obstacle(P(102, 100));
  standing->bridgeable = 1;
  DeployBridge(layer, kSite);
  ASSERT_EQ(cleared->state, 1);
  ASSERT_EQ(standing->state, 1);
  // Done after the bridge is laid, so that both states of 1 above come from the bridge. No work
  // left and crossings of 100 are what mark this obstacle as open on its own account.
  cleared->troopWorkLeft = 0;
  cleared->crossingTracked = cleared->crossingWheeled = cleared->crossingInfantry = 100;
  RecoverBridge(layer, kSite);
  EXPECT_EQ(cleared->state, 1);
  EXPECT_EQ(standing->state, 0);
  EXPECT_EQ(layer->itemValue, 1);
}

struct LoadClassCase {
  int loadClass;
  int kind;
};

class BridgeKinds : public Bridges, public testing::WithParamInterface<LoadClassCase> {};

TEST_P(BridgeKinds, ByLoadClass) {
  EXPECT_EQ(BridgeMarkerKind(GetParam().loadClass), GetParam().kind);
}

// Each started ten of load class moves the marker up by one: 10 gives 16, while 11 already gives
// 17, and 100 ends at 25.
INSTANTIATE_TEST_SUITE_P(Table, BridgeKinds,
                         testing::Values(LoadClassCase{10, 16}, LoadClassCase{11, 17},
                                         LoadClassCase{50, 20}, LoadClassCase{70, 22},
                                         LoadClassCase{80, 23}, LoadClassCase{90, 24},
                                         LoadClassCase{100, 25}));

// Class 90 still follows the rule of 1000 a class, but class 100 gets 1000000 instead of 100000.
TEST_F(Bridges, TheHeaviestClassCarriesAnything) {
  EXPECT_EQ(NewBridge(0, FORCE_BLUE, kSite, 100, 0, 0)->capacity, 1000000);
  EXPECT_EQ(NewBridge(0, FORCE_BLUE, kSite, 90, 0, 0)->capacity, 90000);
}

}  // namespace
