// The catalogue's watercraft on the water: each stays in play over a combat phase's start, sails
// a route, and one that keeps to the water does not drive inland; landing craft and ships take
// the tanks, fighting vehicles and carriers of their army aboard. On the sample map's river a
// boat sails, an amphibian swims across, other ground units stop at the water unless a bridge
// carries them.
#include <filesystem>
#include <string>
#include <vector>

#include "combat/cargo.h"
#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_file_builder.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "terrain_sketch.h"
#include "toolbox/geometry.h"
#include "tools/combatrun/combat_harness.h"

namespace {

// Air-cushion craft cross clear ground as well as water.
constexpr int kAirCushionTypes[] = {1222, 1226};

// The unit's due steps, one after another, until its queue is done or a step is refused.
void Sail(UnitRecord* u) {
  for (int i = 0; i < 1000 && u->orderCount > 0; ++i) {
    if (StepUnitOrder(u) != 0) break;
    AdvanceUnit(u);
  }
}

class Watercraft : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Water in the 12 columns on the left (h 0..119), clear ground to the right.
    sketch::DrawTerrain(
        std::vector<std::string>(20, std::string(12, '~') + std::string(18, '.')));
  }

  static bool AirCushion(int typeId) {
    for (int t : kAirCushionTypes)
      if (t == typeId) return true;
    return false;
  }

  CombatPresenter nothingShown_;
  combat_harness::ScriptedHost host_;
  combat_harness::ScopedCombatIo io_{&nothingShown_, &host_};
};

TEST_F(Watercraft, EveryBoatOfTheCatalogueSailsAndKeepsToTheWater) {
  int boats = 0;
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
    const UnitTypeRecord* type = UnitTypeOf(id);
    if (type == nullptr || type->typeId != id || (type->classFlags & CLASS_WATERCRAFT) == 0)
      continue;
    ++boats;
    SCOPED_TRACE("type " + std::to_string(id));
    UnitRecord* boat = Place(FORCE_BLUE, id, 1, 50, 30);
    ASSERT_NE(boat, nullptr);

    ResetUnitsForCombatPhase(FORCE_BLUE);
    EXPECT_EQ(boat->state, UNIT_ON_MAP) << "lost on the water at the phase's start";

    AddMoveOrder(0, boat, ORDER_MOVE, PackedPoint{150, 60}, 0);
    Sail(boat);
    EXPECT_EQ(boat->position.h, 60);
    EXPECT_EQ(boat->position.v, 150);
    if (AirCushion(id)) continue;

    // Up the bank and on toward a point 1.6 km inland: it stops within 50 m of the water.
    AddMoveOrder(0, boat, ORDER_MOVE, PackedPoint{150, 280}, 0);
    Sail(boat);
    EXPECT_GE(boat->position.h, 120) << "it reaches the bank";
    EXPECT_EQ(IsNearWater(boat->position, 50), 1)
        << "drove inland to h " << boat->position.h;
    EXPECT_EQ(boat->orderCount, 0);
  }
  EXPECT_GE(boats, 13);
}

// A load order at the water's edge takes a tank, a fighting vehicle and a carrier aboard each
// landing craft and landing ship (each alone: the smaller craft lift one tank).
TEST_F(Watercraft, LandingCraftTakeTheVehiclesOfTheirArmyAboard) {
  constexpr int kUs[] = {1001, 1002, 1003, 1538};     // M1A2, M2A3, M113A3, M2 with mine roller
  constexpr int kOpfor[] = {1037, 1038, 1039, 1040};  // T-80U, T-72B, BMP-2, BTR-80
  struct Case {
    int craft;
    const int* loads;
  } cases[] = {{1222, kUs}, {1541, kUs},    {1542, kUs},    {1543, kUs}, {1544, kUs},
               {1545, kUs}, {1226, kOpfor}, {1127, kOpfor}, {1415, kUs}};
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      const int load = c.loads[i];
      SCOPED_TRACE(std::to_string(load) + " into " + std::to_string(c.craft));
      UnitRecord* craft = Place(FORCE_BLUE, c.craft, 1, 115, 50);
      UnitRecord* vehicle = Place(FORCE_BLUE, load, 1, 120, 50);
      ASSERT_NE(craft, nullptr);
      ASSERT_NE(vehicle, nullptr);
      EXPECT_EQ(CanBoardTransport(craft, vehicle), 0);
      LoadNearbyUnits(craft);
      EXPECT_EQ(vehicle->carrier, craft);
      EXPECT_EQ(vehicle->state, UNIT_OFF_MAP);
    }
  }
}

// The sample map as the build makes it, with the program's unit types.
class SampleRiver : public GameFixture {
 protected:
  static constexpr int kBoat = 1492;    // inflatable boat
  static constexpr int kM113A3 = 1003;  // amphibious carrier
  static constexpr int kTank = 1001;    // M1A2, not amphibious
  void SetUp() override {
    GameFixture::SetUp();
    maptest::ResetMapState();
    const std::filesystem::path maps = std::filesystem::path(KORVAN_BINARY_DIR) / "samples/Maps";
    ASSERT_EQ(
        LoadTerrainMapFrom(317, MAP_FORMAT_DAT, {maptest::GameFolder(maps)}, {0, 0, 1024, 768}), 0)
        << g_mapRefusal;
    ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
    // A row of the river far from its crossings: its water cells, and land on either side.
    for (int r = 20; r < g_mapRows - 20 && first_ < 0; r += 5) {
      int a = -1, b = -1;
      bool road = false;
      for (int c = 0; c < g_mapColumns; ++c) {
        if (!Water(c, r)) continue;
        if (a < 0) a = c;
        b = c;
      }
      if (a < 2 || b > g_mapColumns - 3 || b - a > 4) continue;
      for (int dr = -8; dr <= 8; ++dr)
        for (int c = a - 4; c <= b + 4; ++c) road |= MapCellBits(c, r + dr, MAP_CELL_ROAD) != 0;
      if (road) continue;
      row_ = r;
      first_ = a;
      last_ = b;
    }
    ASSERT_GE(first_, 0) << "no stretch of the river away from the roads";
  }
  void TearDown() override {
    FreeRecordList(g_bridges);
    g_bridges = nullptr;
    maptest::ResetMapState();
    GameFixture::TearDown();
  }
  template <class R>
  static void FreeRecordList(R* head) {
    while (head != nullptr) {
      R* next = head->next;
      delete head;
      head = next;
    }
  }
  static bool Water(int c, int r) {
    return MapCellBits(c, r, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER;
  }
  static PackedPoint Centre(int c, int r) {
    return PackedPoint{int16_t(r * g_cellSize + g_cellSize / 2),
                       int16_t(c * g_cellSize + g_cellSize / 2)};
  }
  // The middle of the river's water in row r, or -1 when the row has none.
  static int RiverMiddle(int r) {
    int a = -1, b = -1;
    for (int c = 0; c < g_mapColumns; ++c)
      if (Water(c, r)) {
        if (a < 0) a = c;
        b = c;
      }
    return a < 0 ? -1 : (a + b) / 2;
  }
  // Three cells of land west and east of the river's stretch.
  PackedPoint WestBank() const { return Centre(first_ - 3, row_); }
  PackedPoint EastBank() const { return Centre(last_ + 3, row_); }

  int row_ = -1, first_ = -1, last_ = -1;
  CombatPresenter nothingShown_;
  combat_harness::ScriptedHost host_;
  combat_harness::ScopedCombatIo io_{&nothingShown_, &host_};
};

TEST_F(SampleRiver, ABoatSailsItAndAnAmphibianSwimsAcross) {
  // The boat follows the river downstream, a waypoint in the middle of each row's water, every
  // step on the water.
  const int start = RiverMiddle(row_);
  UnitRecord* boat = Place(FORCE_BLUE, kBoat, 1, Centre(start, row_).h, Centre(start, row_).v);
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(boat->flags4 & FLAGS4_AMPHIBIOUS, 0);
  PackedPoint last = boat->position;
  for (int r = row_ + 1; r <= row_ + 15 && r < g_mapRows; ++r) {
    ASSERT_GE(RiverMiddle(r), 0);
    last = Centre(RiverMiddle(r), r);
    AddMoveOrder(0, boat, ORDER_MOVE, last, 0);
  }
  int steps = 0;
  for (int i = 0; i < 1000 && boat->orderCount > 0; ++i) {
    if (StepUnitOrder(boat) != 0) break;
    AdvanceUnit(boat);
    ++steps;
    EXPECT_EQ(IsNearWater(boat->position, 0), 1)
        << "left the water at " << boat->position.h << "," << boat->position.v;
  }
  EXPECT_GT(steps, 0);
  EXPECT_TRUE(PointsEqual(boat->position, last))
      << "stopped at " << boat->position.h << "," << boat->position.v;

  // The amphibious carrier swims from bank to bank, both ways.
  UnitRecord* carrier = Place(FORCE_BLUE, kM113A3, 1, EastBank().h, EastBank().v);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->flags4 & FLAGS4_AMPHIBIOUS, 0);
  for (PackedPoint to : {WestBank(), EastBank()}) {
    AddMoveOrder(0, carrier, ORDER_MOVE, to, 0);
    Sail(carrier);
    EXPECT_TRUE(PointsEqual(carrier->position, to))
        << "stopped at " << carrier->position.h << "," << carrier->position.v;
  }
}

TEST_F(SampleRiver, ATankStopsAtTheWaterUnlessABridgeCarriesIt) {
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, EastBank().h, EastBank().v);
  ASSERT_NE(tank, nullptr);
  ASSERT_EQ(tank->flags4 & FLAGS4_AMPHIBIOUS, 0);
  AddMoveOrder(0, tank, ORDER_MOVE, WestBank(), 0);
  Sail(tank);
  EXPECT_EQ(tank->orderCount, 0) << "its orders are dropped at the water";
  EXPECT_GT(tank->position.h, (last_ + 1) * g_cellSize - 1) << "it stays on the east bank";
  EXPECT_LT(tank->position.h, EastBank().h);

  // A bridge laid over the stretch, strong enough for the tank, carries it to the far bank.
  BridgeRecord* bridge = new BridgeRecord{};
  bridge->rect = ShortRect{int16_t((row_ - 1) * g_cellSize), int16_t((first_ - 1) * g_cellSize),
                           int16_t((row_ + 2) * g_cellSize), int16_t((last_ + 2) * g_cellSize)};
  bridge->capacity = 70000;
  bridge->owner = 255;
  g_bridges = bridge;
  AddMoveOrder(0, tank, ORDER_MOVE, WestBank(), 0);
  Sail(tank);
  EXPECT_TRUE(PointsEqual(tank->position, WestBank()))
      << "stopped at " << tank->position.h << "," << tank->position.v;
}

}  // namespace
