// The sample map made by the build: it loads, and its picture and grid agree cell by cell.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_file_builder.h"
#include "platform/ui/bmp.h"
#include "platform/ui/png.h"
#include "tools/mapgen/map_style.h"

namespace {

constexpr int kSampleMap = 317;  // the number tools/mapgen is given
const std::filesystem::path kSamples = std::filesystem::path(KORVAN_BINARY_DIR) / "samples/Maps";

class MapSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    maptest::ResetMapState();
    ASSERT_EQ(LoadTerrainMapFrom(kSampleMap, MAP_FORMAT_DAT, {maptest::GameFolder(kSamples)},
                                 {0, 0, 1024, 768}),
              0)
        << g_mapRefusal;
    ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
  }
  void TearDown() override { maptest::ResetMapState(); }

  std::filesystem::path Side(const char* extension) const {
    return kSamples / MapSideFileName(MapFileName(kSampleMap, MAP_FORMAT_DAT), extension);
  }
};

// What the picture must show for a cell of the grid.
mapstyle::PixelKind ExpectedKind(TerrainCell cell) {
  if (cell >> CELL_MOVE_COST_SHIFT == TERRAIN_CLASS_WATER) return mapstyle::kWater;
  if (cell & CELL_TOWN) return mapstyle::kTown;
  if (cell & CELL_WOODS) return mapstyle::kWoods;
  if (cell & CELL_HIGH_GROUND) return mapstyle::kHigh;
  return mapstyle::kOpen;
}

TEST_F(MapSampleTest, HeaderAsTheEditorWritesIt) {
  EXPECT_EQ(g_mapNumber, kSampleMap);
  EXPECT_GE(g_mapVersion, 100);
  EXPECT_LE(g_mapVersion, 999);
  EXPECT_EQ(g_mapRect.left, 0);
  EXPECT_EQ(g_mapRect.top, 0);
  EXPECT_EQ(g_mapRect.right, 2000);
  EXPECT_EQ(g_mapRect.bottom, 1500);
  EXPECT_EQ(g_mapColumns, 200);
  EXPECT_EQ(g_mapRows, 150);
  EXPECT_EQ(g_mapLargerThanScreen, 1);
  for (int v : {g_utmOriginEasting, g_utmOriginNorthing}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 99);
  }
  MapFileHeader h;
  std::string why;
  std::ifstream in(kSamples / MapFileName(kSampleMap, MAP_FORMAT_DAT), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(ParseDatMapHeader(bytes, 10, 10, &h, &why), 0) << why;
  EXPECT_EQ(h.auxFlag[0], 1);
  EXPECT_TRUE(RectsEqual(h.auxRect[0], h.mapRect));
  EXPECT_EQ(bytes.size(), h.cellsOffset + 2u * 200 * 150);  // nothing after the cells
}

TEST_F(MapSampleTest, PictureAndGridAgreeCellByCell) {
  pf::BmpImage picture;
  std::string why;
  ASSERT_TRUE(pf::LoadBmpFile(Side("bmp").string(), &picture, &why)) << why;
  ASSERT_EQ(picture.bitsPerPixel, 8);
  ASSERT_EQ(picture.surface.width, g_mapRect.right);
  ASSERT_EQ(picture.surface.height, g_mapRect.bottom);

  // Each colour of the picture back to the kind of ground its palette entry draws.
  std::map<pf::Pixel, mapstyle::PixelKind> kindOf;
  for (int i = int(picture.colorTable.size()) - 1; i >= 0; --i)
    kindOf[picture.colorTable[i] & 0xFFFFFF] = mapstyle::KindOfIndex(i);

  std::array<int, 7> cellsOf{};
  int roads = 0;
  for (int r = 0; r < g_mapRows; ++r)
    for (int c = 0; c < g_mapColumns; ++c) {
      std::array<int, 7> count{};
      for (int y = r * 10; y < r * 10 + 10; ++y)
        for (int x = c * 10; x < c * 10 + 10; ++x) {
          auto it = kindOf.find(picture.surface.At(x, y) & 0xFFFFFF);
          ASSERT_NE(it, kindOf.end()) << "a colour outside the colour table at " << x << "," << y;
          ++count[it->second];
        }
      const TerrainCell cell = g_terrainGrid[c + r * g_mapColumns];
      const mapstyle::PixelKind want = ExpectedKind(cell);
      int most = 0;
      for (int k = mapstyle::kOpen; k <= mapstyle::kTown; ++k) most = std::max(most, count[k]);
      if (most > 0) {
        EXPECT_EQ(count[want], most) << "cell " << c << "," << r << " is " << cell;
      }
      EXPECT_EQ((cell & CELL_ROAD) != 0, count[mapstyle::kRoad] > 0) << "cell " << c << "," << r;
      ++cellsOf[want];
      if (cell & CELL_ROAD) ++roads;
    }
  // Every kind of ground is on the map.
  for (int k = mapstyle::kOpen; k <= mapstyle::kTown; ++k) EXPECT_GT(cellsOf[k], 50) << k;
  EXPECT_GT(roads, 300);
  // The river is water and nothing else: the water rule lets boats and amphibians on it and stops
  // other ground units unless a bridge carries them; no-go ground would stop them all.
  int water = 0;
  for (int r = 0; r < g_mapRows; ++r)
    for (int c = 0; c < g_mapColumns; ++c)
      if (MapCellBits(c, r, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER) {
        ++water;
        ASSERT_EQ(MapCellBits(c, r, MAP_CELL_NO_GO_CLASS), 0) << "cell " << c << "," << r;
      }
  EXPECT_GT(water, 50);

  // A copy to look at.
  ASSERT_TRUE(
      pf::WritePng(picture.surface, std::string(KORVAN_ARTIFACTS_DIR) + "/sample-map.png", &why))
      << why;
}

// Where a road crosses the river, a player clicks a waypoint on the road line over the water or at
// the bridge's ends, and the click lands up to a cell off the line: every cell within one of the
// road there must be ground a unit can enter (neither no-go ground nor water off the road), or the
// route over the bridge is refused. A road cell with water within two cells on opposite sides
// (along a row, a column or a diagonal) is on a crossing.
TEST_F(MapSampleTest, EveryRoadCrossingOfTheRiverIsThreeCellsWide) {
  auto inside = [](int c, int r) { return c >= 0 && r >= 0 && c < g_mapColumns && r < g_mapRows; };
  auto water = [&](int c, int r) {
    return inside(c, r) && MapCellBits(c, r, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER;
  };
  std::vector<std::pair<int, int>> crossings;
  for (int r = 0; r < g_mapRows; ++r)
    for (int c = 0; c < g_mapColumns; ++c) {
      if (!(g_terrainGrid[c + r * g_mapColumns] & CELL_ROAD) || water(c, r)) continue;
      bool onCrossing = false;
      for (auto [dc, dr] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
        onCrossing |= (water(c + dc, r + dr) || water(c + 2 * dc, r + 2 * dr)) &&
                      (water(c - dc, r - dr) || water(c - 2 * dc, r - 2 * dr));
      if (!onCrossing) continue;
      crossings.push_back({c, r});
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if (inside(c + dc, r + dr)) {
            EXPECT_EQ(MapCellBits(c + dc, r + dr, MAP_CELL_NO_GO_CLASS), 0)
                << "cell " << c + dc << "," << r + dr << " beside the road over the river at " << c
                << "," << r;
            EXPECT_FALSE(water(c + dc, r + dr) && MapCellBits(c + dc, r + dr, MAP_CELL_ROAD) == 0)
                << "water off the road at " << c + dc << "," << r + dr << " beside the road over "
                << "the river at " << c << "," << r;
          }
    }
  // The roads cross the river at two places (the main road through Harnwick and the road south
  // from it): count the crossings as groups of neighbouring cells.
  int places = 0;
  for (size_t i = 0; i < crossings.size(); ++i) {
    bool near = false;
    for (size_t j = 0; j < i; ++j)
      near |= std::abs(crossings[i].first - crossings[j].first) <= 3 &&
              std::abs(crossings[i].second - crossings[j].second) <= 3;
    places += !near;
  }
  EXPECT_EQ(places, 2);
  // The version changed with the terrain: 100 was the map whose bridges were one cell wide, 101
  // the one whose river was no-go ground as well.
  EXPECT_GE(g_mapVersion, 102);
}

TEST_F(MapSampleTest, PlaceNamesLieOnTheMap) {
  std::ifstream in(Side("names"), std::ios::binary);
  ASSERT_TRUE(in);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::istringstream lines(text);
  std::string line;
  int names = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << line;
    if (line[0] == ';') continue;
    ASSERT_GE(line.size(), 9u);
    ASSERT_EQ(line[6], '\t') << line;
    int d[6];
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(line[i] >= '0' && line[i] <= '9') << line;
      d[i] = line[i] - '0';
    }
    // The grid reference back to a map point, the way the map window places the name.
    int e = d[0] * 10 + d[1], n = d[3] * 10 + d[4];
    if (e < g_utmOriginEasting) e += 100;
    if (n < g_utmOriginNorthing) n += 100;
    int h = g_mapInnerRect.left + (e - g_utmOriginEasting) * 1000 / 10 + d[2] * 100 / 10;
    int v = g_mapInnerRect.bottom - ((n - g_utmOriginNorthing) * 1000 / 10 + d[5] * 100 / 10);
    EXPECT_TRUE(h >= g_mapInnerRect.left && h < g_mapInnerRect.right && v > g_mapInnerRect.top &&
                v <= g_mapInnerRect.bottom)
        << line;
    ++names;
  }
  EXPECT_GE(names, 5);
}

TEST_F(MapSampleTest, LegendIsCarriageReturnLines) {
  std::ifstream in(Side("txt"), std::ios::binary);
  ASSERT_TRUE(in);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(text.size(), 100u);
  EXPECT_LE(text.size(), 20000u);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    EXPECT_LE(line.size(), 70u) << line;  // one row of the legend window and the return
  }
}

}  // namespace
