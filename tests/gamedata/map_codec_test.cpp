// The grid file codec both programs share: the bytes it writes and how far it reads.
#include <gtest/gtest.h>

#include "gamedata/map_file.h"
#include "map_file_builder.h"

namespace {

using namespace maptest;

MapFileHeader Map101() {
  MapFileHeader h = Map101Header();
  h.utmEasting = 12;
  h.utmNorthing = 45;
  return h;
}

std::vector<TerrainCell> Cells(int columns, int rows) {
  std::vector<TerrainCell> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) cells.push_back(CellValue(c, r));
  return cells;
}

TEST(MapCodecTest, WritesTheEditorsSmallestMapByteForByte) {
  std::vector<uint8_t> bytes = EncodeDatMapFile(Map101(), Cells(45, 22));
  EXPECT_EQ(bytes.size(), 2037u);
  EXPECT_EQ(bytes, DatMap{}.Bytes());
}

TEST(MapCodecTest, ReadsBackWhatItWrote) {
  MapFileHeader h = Map101();
  h.pointH = -3;
  h.auxFlag[2] = 7;
  h.auxRect[1] = {1, 2, 3, 4};
  h.mapName = std::string(255, 'n');
  std::vector<uint8_t> bytes = EncodeDatMapFile(h, Cells(45, 22));
  MapFileHeader back;
  ASSERT_EQ(DecodeDatMapFields(bytes, 256, &back), MAP_FIELDS_OK);
  EXPECT_EQ(back.mapName, h.mapName);
  EXPECT_EQ(back.cellsOffset, 56u + 256u);  // the cells start right behind the NUL
  EXPECT_EQ(back.pointH, -3);
  EXPECT_EQ(back.auxFlag[2], 7);
  EXPECT_EQ(back.auxRect[1].top, 1);
  EXPECT_EQ(back.auxRect[1].right, 4);
  std::vector<TerrainCell> grid(46 * 23);
  ASSERT_EQ(
      DecodeTerrainCells(std::span(bytes).subspan(back.cellsOffset), 45, 22, grid.data(), nullptr),
      0);
  EXPECT_EQ(grid[44 + 21 * 45], CellValue(44, 21));
}

TEST(MapCodecTest, SaysHowFarTheFieldsGo) {
  DatMap named;
  named.name = std::string(300, 'x');
  const std::vector<uint8_t> full = DatMap{}.Bytes();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t nameLimit;
    MapFieldsRead want;
  } cases[] = {
      {"empty", {}, 256, MAP_FIELDS_SHORT_BEFORE_SIZE},
      {"ends in the rectangle",
       {full.begin(), full.begin() + 17},
       256,
       MAP_FIELDS_SHORT_BEFORE_SIZE},
      {"ends after the rectangle", {full.begin(), full.begin() + 18}, 256, MAP_FIELDS_SHORT},
      {"ends in the version", {full.begin(), full.begin() + 55}, 256, MAP_FIELDS_SHORT},
      {"no NUL", {full.begin(), full.begin() + 56}, 256, MAP_FIELDS_SHORT},
      {"name too long for the editor", named.Bytes(), 256, MAP_FIELDS_NAME_TOO_LONG},
      {"name any length for the game", named.Bytes(), SIZE_MAX, MAP_FIELDS_OK},
      {"whole", full, 256, MAP_FIELDS_OK},
  };
  for (const Case& c : cases) {
    MapFileHeader h;
    EXPECT_EQ(DecodeDatMapFields(c.bytes, c.nameLimit, &h), c.want) << c.what;
  }
}

TEST(MapCodecTest, GridChecksOfTheGame) {
  std::string why;
  MapFileHeader h = Map101();
  EXPECT_EQ(CheckMapGrid(h, &why, -1), 0) << why;
  h.columns = 46;  // one column more than 450 pixels need
  EXPECT_EQ(CheckMapGrid(h, &why, -1), 1);
  h = Map101();
  h.cellsOffset = 57;
  EXPECT_EQ(CheckMapGrid(h, &why, 2036), 1);  // one byte short of the last cell
  EXPECT_EQ(CheckMapGrid(h, &why, 2037), 0);
}

}  // namespace
