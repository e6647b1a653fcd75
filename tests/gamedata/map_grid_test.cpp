// The terrain grid: cell attributes and the scenario's terrain changes.
#include <gtest/gtest.h>

#include "gamedata/terrain_grid.h"
#include "map_file_builder.h"

namespace {

class MapGridTest : public ::testing::Test {
 protected:
  // A 5 x 4 grid of 10-unit cells.
  void SetUp() override {
    maptest::ResetMapState();
    // NewTerrainGrid takes no argument, so the grid's size reaches it through these two globals.
    // Both are set after the reset and before the call.
    g_mapColumns = 5;
    g_mapRows = 4;
    ASSERT_EQ(NewTerrainGrid(), 0);
  }
  void TearDown() override { maptest::ResetMapState(); }
  // Cells lie row by row, so (2, 1) is entry 2 + 1 * 5 = 7. The index is not range-checked, so
  // callers must stay within the 5 columns and 4 rows.
  TerrainCell& Cell(int c, int r) { return g_terrainGrid[c + r * g_mapColumns]; }
};

TEST_F(MapGridTest, CellBitsByKind) {
  Cell(2, 1) = CELL_TOWN | CELL_HIGH_GROUND | CELL_SMOKE | (2 << CELL_NO_GO_SHIFT) |
               (TERRAIN_CLASS_WATER << CELL_MOVE_COST_SHIFT);
  Cell(3, 3) = CELL_WOODS | CELL_ROAD | (TERRAIN_CLASS_ROUGH4 << CELL_MOVE_COST_SHIFT);
  struct Case {
    int column, row, kind, want;
  } cases[] = {
      {2, 1, MAP_CELL_TOWN, 1},
      {2, 1, MAP_CELL_WOODS, 0},
      {2, 1, MAP_CELL_SMOKE, 1},
      {2, 1, MAP_CELL_HIGH_GROUND, 1},
      {2, 1, MAP_CELL_TERRAIN_CLASS, 6},
      {2, 1, MAP_CELL_NO_GO_CLASS, 2},
      {3, 3, MAP_CELL_WOODS, 1},
      {3, 3, MAP_CELL_ROAD, 1},
      {3, 3, MAP_CELL_TERRAIN_CLASS, 4},
      {3, 3, MAP_CELL_NO_GO_CLASS, 0},
      {2, 1, 0, 0},
      {2, 1, 8, 0},  // unknown kinds
      {5, 0, MAP_CELL_ROAD, 0},
      {0, 4, MAP_CELL_ROAD, 0},  // off the grid
      {-1, 1, MAP_CELL_TOWN, 0},
      {2, -1, MAP_CELL_TOWN, 0},
  };
  // A column out of range needs its own check: (5, 0) works out as entry 5, which is really cell
  // (0, 1), and (-1, 1) as entry 4, the end of row 0. Both must read 0 and not a neighbour's bits.
  for (const Case& c : cases)
    EXPECT_EQ(MapCellBits(c.column, c.row, c.kind), c.want)
        << c.column << "," << c.row << " kind " << c.kind;

  EXPECT_EQ(CellAtPoint({15, 29}), &Cell(2, 1));  // v 15, h 29
  EXPECT_EQ(CellAtPoint({0, 50}), nullptr);
}

TEST_F(MapGridTest, TerrainChangesStayInsideTheGrid) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) Cell(c, r) = CELL_HIGH_GROUND | CELL_TOWN | CELL_LOS_BLOCK;
  TerrainChange change;
  // An edge inside a cell takes in the whole cell: top 15 starts at row 1 and left 25 at column 2.
  // The 999s are cut to the grid's edge.
  change.rect = {15, 25, 999, 999};  // top, left, bottom, right: columns 2.., rows 1..
  change.terrainClass = TERRAIN_CLASS_ROUGH3;
  change.woods = 1;
  ApplyTerrainChanges({change});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      bool inside = c >= 2 && r >= 1;
      // The change replaces the terrain class, woods and town, so the town bit goes because
      // change.town was not set. High ground and CELL_LOS_BLOCK are kept.
      TerrainCell want = inside ? CELL_HIGH_GROUND | CELL_LOS_BLOCK | CELL_WOODS |
                                      (TERRAIN_CLASS_ROUGH3 << CELL_MOVE_COST_SHIFT)
                                : CELL_HIGH_GROUND | CELL_TOWN | CELL_LOS_BLOCK;
      EXPECT_EQ(Cell(c, r), want) << c << "," << r;
    }
}

TEST_F(MapGridTest, LaterChangesOverrideEarlierOnes) {
  TerrainChange road;
  road.rect = {0, 0, 40, 20};  // columns 0..1, rows 0..3; right and bottom excluded
  road.road = 1;
  road.terrainClass = TERRAIN_CLASS_WATER;
  TerrainChange clear;
  clear.rect = {-30, -30, 10, 10};  // reaches past the top-left: only cell (0, 0)
  ApplyTerrainChanges({road, clear});
  // The later change sets neither road nor terrain class, and it wipes what the first one put here
  // instead of adding to it.
  EXPECT_EQ(Cell(0, 0), 0);
  EXPECT_EQ(Cell(1, 0), CELL_ROAD | (TERRAIN_CLASS_WATER << CELL_MOVE_COST_SHIFT));
  EXPECT_EQ(Cell(1, 3), CELL_ROAD | (TERRAIN_CLASS_WATER << CELL_MOVE_COST_SHIFT));
  EXPECT_EQ(Cell(2, 0), 0);
}

TEST_F(MapGridTest, TerrainChangeRecord) {
  std::vector<uint8_t> bytes;
  // In the record left comes before top, unlike the rect initialisers above. The 9s fill words
  // whose values the test does not look at.
  for (int w : {10, 20, 30, 40, 3, 9, 9, 9, 9, 1, 0, 1, 9}) maptest::Put16(bytes, w);
  TerrainChange c;
  ASSERT_TRUE(DecodeTerrainChange(bytes, &c));
  EXPECT_EQ(c.rect.left, 10);
  EXPECT_EQ(c.rect.top, 20);
  EXPECT_EQ(c.rect.right, 30);
  EXPECT_EQ(c.rect.bottom, 40);
  EXPECT_EQ(c.terrainClass, 3);
  EXPECT_EQ(c.road, 1);
  EXPECT_EQ(c.woods, 0);
  EXPECT_EQ(c.town, 1);
  bytes.pop_back();
  EXPECT_FALSE(DecodeTerrainChange(bytes, &c));
}

}  // namespace
