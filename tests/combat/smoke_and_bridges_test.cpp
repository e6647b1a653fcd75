// Smoke and dust clouds laid over the map, the units they blind, and bridges that go down with
// what stands on them.
#include "combat/bridges.h"
#include "combat/smoke_clouds.h"
#include "fire_fixture.h"
#include "gamedata/map_scale.h"

using namespace fire;

namespace {

// Fixture for laying clouds and felling bridges. Its presenter counts the clouds drawn, so a test
// can tell a cloud that was made and shown from one that was refused.
class SmokeAndBridgesTest : public FireFixture {
 protected:
  int cloudsDrawn = 0;

  class CloudRecorder : public Recorder {
   public:
    // Must point at a counter before the first cloud is laid, since DrawSmokeCloud increments
    // through it without a null check.
    int* drawn = nullptr;
    void DrawSmokeCloud(const SmokeCloud&) override { ++*drawn; }
  } show;

  void SetUp() override {
    FireFixture::SetUp();
    // Set before the presenter is registered, so no draw can reach a null counter.
    show.drawn = &cloudsDrawn;
    SetFirePresenter(&show);
  }
  // With a mask of several bits, a cell counts only if it has all of them.
  static int Cells(TerrainCell bits) {
    int n = 0;
    for (int i = 0; i < g_mapRows * g_mapColumns; ++i) n += (g_terrainGrid[i] & bits) == bits;
    return n;
  }
  // Appends at the tail, so the first bridge added stays at the head of g_bridges. The rect runs
  // from 7 before the point to 8 past it: for h 215 that is 208 up to, but not including, 223.
  static BridgeRecord* AddBridge(PackedPoint at) {
    BridgeRecord** link = &g_bridges;
    while (*link != nullptr) link = &(*link)->next;
    *link = new BridgeRecord{};
    (*link)->point = at;
    (*link)->rect =
        ShortRect{int16_t(at.v - 7), int16_t(at.h - 7), int16_t(at.v + 8), int16_t(at.h + 8)};
    (*link)->capacity = 60000;
    return *link;
  }
};

TEST_F(SmokeAndBridgesTest, CloudCoversWholeCellsRoundTheSnappedCentre) {
  struct Case {
    int h, v, side;
    ShortRect rect;  // top, left, bottom, right
  } cases[] = {
      {104, 206, 21, {200, 90, 220, 110}},  // 21 units: two cells, centre snapped to 100,210
      {106, 204, 5, {195, 105, 205, 115}},  // under a cell: one cell
      {100, 200, 40, {180, 80, 220, 120}},
  };
  for (const Case& c : cases) {
    // Empties the list so that its head is this case's cloud. The bits already marked in the
    // terrain grid stay.
    FreeRecordList(g_smokeClouds);
    // PackedPoint takes v before h, the reverse of the order in the case table.
    AddSmokeCloud(SquareSheaf(PackedPoint{int16_t(c.v), int16_t(c.h)}, c.side), SMOKE_CLOUD,
                  nullptr);
    ASSERT_NE(g_smokeClouds, nullptr);
    const ShortRect& r = g_smokeClouds->rect;
    EXPECT_EQ(r.top, c.rect.top) << c.side;
    EXPECT_EQ(r.left, c.rect.left) << c.side;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.side;
    EXPECT_EQ(r.right, c.rect.right) << c.side;
  }
  // The last cloud marks a 4 x 4 block of cells; none blocks thermal sights.
  const int cell = g_cellSize;
  EXPECT_NE(g_terrainGrid[(80 / cell) + (180 / cell) * g_mapColumns] & CELL_SMOKE, 0);
  // h 120 is the cloud's right edge, which is excluded: columns 8 to 11 are marked, column 12 is
  // not.
  EXPECT_EQ(g_terrainGrid[(120 / cell) + (180 / cell) * g_mapColumns] & CELL_SMOKE, 0);
  EXPECT_EQ(Cells(CELL_THERMAL_SMOKE), 0);
  EXPECT_EQ(cloudsDrawn, 3);
}

// Each kind obeys its own rule: SMOKE_CLOUD follows the artillery preference, dust is never
// opaque, and kind 0 needs both the vehicle preference and a popper such as the tank; the squad's
// smoke stays transparent.
TEST_F(SmokeAndBridgesTest, ThermalOpacityFollowsKindPreferencesAndPopper) {
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 50, 50);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 60, 50);
  struct Case {
    int kind, arty, vehicle;
    UnitRecord* popper;
    int opaque;
  } cases[] = {
      {SMOKE_CLOUD, 1, 0, nullptr, 1},
      {SMOKE_CLOUD, 0, 1, nullptr, 0},
      {DUST_CLOUD, 1, 1, nullptr, 0},
      {0, 0, 1, tank, 1},
      {0, 0, 1, squad, 0},
      {0, 1, 0, tank, 0},
  };
  for (const Case& c : cases) {
    FreeRecordList(g_smokeClouds);
    g_perGamePrefs.artySmokeDefeatsThermal = int16_t(c.arty);
    g_perGamePrefs.vehicleSmokeDefeatsThermal = int16_t(c.vehicle);
    AddSmokeCloud(SquareSheaf(PackedPoint{300, 300}, 20), c.kind, c.popper);
    ASSERT_NE(g_smokeClouds, nullptr);
    EXPECT_EQ(g_smokeClouds->thermalOpaque, c.opaque) << c.kind << c.arty << c.vehicle;
  }
  // Two cases were opaque, both over the same 2 x 2 cells, and the bits outlive their freed clouds
  // and the transparent ones laid later.
  EXPECT_EQ(Cells(CELL_THERMAL_SMOKE), 4);  // marking never clears the bit
}

TEST_F(SmokeAndBridgesTest, ExpiryDrawsDustAndSmokeLifetimes) {
  SalvoDescription d = SquareSheaf(PackedPoint{100, 100}, 20);
  d.smokeMinimum = 120;
  d.smokeMaximum = 180;
  // Each draw is reduced to a remainder within the span of lifetimes: 439 over dust's 40 leaves
  // 39, 659 over the smoke's 180 - 120 = 60 leaves 59. Both are the largest possible, so the
  // maximum itself is not reached.
  ScriptRandom({400 + 39, 600 + 59});
  AddSmokeCloud(d, DUST_CLOUD, nullptr);
  AddSmokeCloud(d, SMOKE_CLOUD, nullptr);
  ASSERT_NE(g_smokeClouds, nullptr);
  ASSERT_NE(g_smokeClouds->next, nullptr);
  // New clouds join the end of the list, so the dust laid first is at the head and took the first
  // draw.
  EXPECT_EQ(g_smokeClouds->expiry, 100 + 30 + 39);
  EXPECT_EQ(g_smokeClouds->next->expiry, 100 + 120 + 59);
  EXPECT_EQ(g_gameRandomIndex, 2);
}

TEST_F(SmokeAndBridgesTest, CentreOffTheMapMakesNoCloudAndDrawsNothing) {
  AddSmokeCloud(SquareSheaf(PackedPoint{-5, 100}, 20), DUST_CLOUD, nullptr);
  // The map's right edge is already outside. No draw may be spent on a refused cloud, or later
  // random results would shift.
  AddSmokeCloud(SquareSheaf(PackedPoint{100, int16_t(g_mapRect.right)}, 20), DUST_CLOUD, nullptr);
  EXPECT_EQ(g_smokeClouds, nullptr);
  EXPECT_EQ(g_gameRandomIndex, 0);
  EXPECT_EQ(Cells(CELL_SMOKE), 0);
  EXPECT_EQ(cloudsDrawn, 0);
}

TEST_F(SmokeAndBridgesTest, SmokeBlindsUnitsInsideAndHidesThoseUnderFog) {
  g_fogForces = ForceBit(FORCE_RED);
  UnitRecord* blueIn = Place(FORCE_BLUE, kTank, 1, 105, 105);
  UnitRecord* redIn = Place(FORCE_RED, kTank, 1, 110, 110);
  UnitRecord* redItem = Place(FORCE_RED, kSquad, 1, 112, 112);
  redItem->classFlags |= CLASS_ITEM;
  UnitRecord* redEdge = Place(FORCE_RED, kTank, 1, 120, 110);  // on the excluded right edge
  // All start visible, so a cleared flag can only come from the call below.
  for (UnitRecord* u : {blueIn, redIn, redItem, redEdge}) u->flags2 |= FLAGS2_VISIBLE;
  HideUnitsInSmoke(ShortRect{100, 100, 120, 120});
  // Blue is not under fog: it stays in view, but its own sight still shrinks.
  EXPECT_NE(blueIn->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(blueIn->visibleRange, g_sqRange50);
  EXPECT_EQ(redIn->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(redIn->visibleRange, g_sqRange50);
  EXPECT_NE(redItem->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_NE(redEdge->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(redEdge->visibleRange, int32_t(Sq(3000)));
}

class BridgeTest : public SmokeAndBridgesTest {
 protected:
  void SetUp() override {
    SmokeAndBridgesTest::SetUp();
    // A river two cells wide, columns 21 and 22.
    std::vector<std::string> rows(40, std::string(60, '.'));
    // At 10 units a cell the water spans h 210 to 229, so a bridge centred on h 215 has water
    // beneath it while h 208, the left edge of its rect, is land.
    for (std::string& row : rows) row.replace(21, 2, "~~");
    sketch::DrawTerrain(rows);
  }
};

TEST_F(BridgeTest, UnitsOnTheBridgeOverWaterGoDownWithIt) {
  const PackedPoint at{105, 215};
  BridgeRecord* bridge = AddBridge(at);
  BridgeRecord* other = AddBridge(PackedPoint{305, 215});
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 2, at.h, at.v);
  UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, at.h + 2, at.v);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, at.h + 2, at.v);
  squad->personnel = 9;
  // The squad is lost through its carrier, so it must be aboard before the bridge falls.
  Board(squad, carrier);
  UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 1, at.h - 2, at.v);
  heli->altitude = ALTITUDE_NOE;
  UnitRecord* ashore = Place(FORCE_RED, kTank, 1, 208, at.v);  // in the rect, on dry land
  UnitRecord* farAway = Place(FORCE_RED, kTank, 1, 305, 215);  // on the other bridge

  DestroyBridge(bridge);

  // The felled bridge was the head, so the list must now start at the one behind it.
  EXPECT_EQ(g_bridges, other);
  EXPECT_EQ(other->next, nullptr);
  for (UnitRecord* lost : {tank, carrier, squad}) EXPECT_EQ(lost->state, UNIT_OFF_MAP);
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
  // 10 for each element: two of the tank, one of the carrier and one of the squad aboard make 40,
  // which the other side is credited with as well.
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 10 * (2 + 1 + 1));
  EXPECT_EQ(g_forces[FORCE_RED].enemyLossValue, 40);
  for (UnitRecord* kept : {heli, ashore, farAway}) EXPECT_EQ(kept->state, UNIT_ON_MAP);
  EXPECT_EQ(g_forces[FORCE_RED].lossValue, 0);
}

TEST_F(BridgeTest, ABridgeNotInTheListIsLeftAlone) {
  BridgeRecord loose{};
  // The rect takes in the tank, which stands over the river at h 215, v 105, so it would be lost
  // if units were handled before the bridge was looked up in the list.
  loose.rect = ShortRect{0, 200, 400, 230};
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 215, 105);
  DestroyBridge(&loose);
  DestroyBridge(nullptr);
  EXPECT_EQ(tank->state, UNIT_ON_MAP);
}

}  // namespace
