// The grid file: both header formats, the refusals, reading the cells.
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_file_builder.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "gamedata/map_scale.h"

namespace {

using namespace maptest;

const pf::Rect kScreen{0, 0, 1024, 768};

class MapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMapState();
    dir_ = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    ResetMapState();
    std::filesystem::remove_all(dir_);
  }

  // Writes the grid file (and its picture) into the test's folder.
  void Place(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(dir_ / name, bytes);
    WriteBytes(dir_ / MapSideFileName(name, "bmp"), TinyBmp());
  }
  int Load(int number, int format) {
    return LoadTerrainMapFrom(number, format, {GameFolder(dir_)}, kScreen);
  }

  std::filesystem::path dir_;
};

TEST_F(MapFileTest, EditorHeaderReadsEveryFieldAndTheCells) {
  DatMap map;  // 450 x 220 map units, the smallest the map editor makes
  map.largerThanScreen = 0;
  std::vector<uint8_t> bytes = map.Bytes();
  ASSERT_EQ(bytes.size(), 2037u);

  MapFileHeader h;
  std::string why;
  ASSERT_EQ(ParseDatMapHeader(bytes, 10, 10, &h, &why, int64_t(bytes.size())), 0) << why;
  EXPECT_EQ(h.mapId, 101);
  EXPECT_EQ(h.columns, 45);
  EXPECT_EQ(h.rows, 22);
  EXPECT_EQ(h.mapRect.right, 450);
  EXPECT_EQ(h.mapRect.bottom, 220);
  EXPECT_EQ(h.auxFlag[0], 1);
  EXPECT_EQ(h.auxRect[0].right, 450);
  EXPECT_EQ(h.auxFlag[1], 0);
  EXPECT_EQ(h.cellsOffset, 57u);

  Place("Map101c.dat", bytes);
  ASSERT_EQ(Load(101, MAP_FORMAT_DAT), 0) << g_mapRefusal;
  EXPECT_EQ(g_mapNumber, 101);
  EXPECT_EQ(g_mapFormat, MAP_FORMAT_DAT);
  EXPECT_EQ(g_mapColumns, 45);
  EXPECT_EQ(g_mapRows, 22);
  EXPECT_EQ(g_mapInnerRect.left, 10);
  EXPECT_EQ(g_mapInnerRect.top, 10);
  EXPECT_EQ(g_mapInnerRect.right, 440);
  EXPECT_EQ(g_mapInnerRect.bottom, 210);
  EXPECT_EQ(g_utmOriginEasting, 12);
  EXPECT_EQ(g_utmOriginNorthing, 45);
  EXPECT_EQ(g_mapVersion, 100);
  EXPECT_EQ(g_mapLargerThanScreen, 0);  // computed, not the stored value
  EXPECT_EQ(g_metersPerUnit, 10);
  EXPECT_EQ(g_cellSize, 10);
  EXPECT_NE(g_mapFile, nullptr);

  ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < 45; ++c) ASSERT_EQ(g_terrainGrid[c + r * 45], CellValue(c, r));
  EXPECT_EQ(g_terrainGrid[45 * 22], 0);  // the spare row is zero
  EXPECT_NE(g_mapFile, nullptr);         // kept open until the game reset
}

TEST_F(MapFileTest, LongNameAndLargerThanScreen) {
  DatMap map;
  map.columns = 200, map.rows = 150, map.right = 2000, map.bottom = 1500;
  map.largerThanScreen = 0;
  map.name = std::string(255, 'n');
  Place("Map101c.dat", map.Bytes());
  ASSERT_EQ(Load(101, MAP_FORMAT_DAT), 0) << g_mapRefusal;
  EXPECT_EQ(g_mapLargerThanScreen, 1);
  ASSERT_EQ(ReadTerrainGrid(), 0);
  EXPECT_EQ(g_terrainGrid[0], CellValue(0, 0));  // the cells start right behind the NUL
  EXPECT_EQ(g_terrainGrid[199 + 149 * 200], CellValue(199, 149));
}

TEST_F(MapFileTest, OlderHeaderBringsItsScale) {
  T3Map map;  // 1000 x 790 map units, 25 m per unit, 20-unit cells
  Place("Map007c_T3.dat", map.Bytes());
  ASSERT_EQ(Load(7, MAP_FORMAT_T3), 0) << g_mapRefusal;
  EXPECT_EQ(g_mapFormat, MAP_FORMAT_T3);
  EXPECT_EQ(g_mapNumber, 7);
  EXPECT_EQ(g_metersPerUnit, 25);
  EXPECT_EQ(g_cellSize, 20);
  EXPECT_EQ(g_mapColumns, 50);
  EXPECT_EQ(g_mapRows, 40);  // 790 / 20 rounded up
  EXPECT_EQ(g_mapRect.left, 0);
  EXPECT_EQ(g_mapRect.top, 0);
  EXPECT_EQ(g_mapRect.right, 1000);
  EXPECT_EQ(g_mapRect.bottom, 790);
  EXPECT_EQ(g_utmOriginEasting, 3);
  EXPECT_EQ(g_utmOriginNorthing, 98);
  EXPECT_EQ(g_mapVersion, 250);
  ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
  EXPECT_EQ(g_terrainGrid[49 + 39 * 50], CellValue(49, 39));

  // The map's own point and flags are not in the older header: they read as a new map's.
  MapFileHeader h;
  std::string why;
  std::vector<uint8_t> bytes = map.Bytes();
  ASSERT_EQ(ParseT3MapHeader(bytes, &h, &why), 0);
  EXPECT_EQ(h.pointH, 0);
  EXPECT_EQ(h.auxFlag[0], 1);
  EXPECT_EQ(h.auxRect[0].right, 1000);
  EXPECT_EQ(h.auxFlag[1], 0);
}

// Everything a refusal must leave alone.
struct MapState {
  int number, format, columns, rows, easting, northing, version, larger, meters, cell;
  ShortRect rect;
  pf::FileHandle file;
  std::string spec;
  std::vector<TerrainCell> grid;

  static MapState Now() {
    MapState s{g_mapNumber,
               g_mapFormat,
               g_mapColumns,
               g_mapRows,
               g_utmOriginEasting,
               g_utmOriginNorthing,
               g_mapVersion,
               g_mapLargerThanScreen,
               g_metersPerUnit,
               g_cellSize,
               g_mapRect,
               g_mapFile,
               std::string(g_mapFileSpec.folder) + g_mapFileSpec.name,
               {}};
    if (g_terrainGrid)
      s.grid.assign(g_terrainGrid, g_terrainGrid + size_t(g_mapColumns + 1) * (g_mapRows + 1));
    return s;
  }
  bool operator==(const MapState& o) const {
    return number == o.number && format == o.format && columns == o.columns && rows == o.rows &&
           easting == o.easting && northing == o.northing && version == o.version &&
           larger == o.larger && meters == o.meters && cell == o.cell && RectsEqual(rect, o.rect) &&
           file == o.file && spec == o.spec && grid == o.grid;
  }
};

struct Refusal {
  const char* what;
  int format;
  std::vector<uint8_t> bytes;
  const char* message;  // a part of the reason given
};

std::vector<Refusal> Refusals() {
  std::vector<Refusal> list;
  auto dat = [&](const char* what, DatMap m, const char* message) {
    list.push_back({what, MAP_FORMAT_DAT, m.Bytes(), message});
  };
  auto t3 = [&](const char* what, T3Map m, const char* message) {
    list.push_back({what, MAP_FORMAT_T3, m.Bytes(), message});
  };
  DatMap m;
  m.columns = 0;
  dat("no columns", m, "no terrain cells");
  m = {};
  m.rows = -3;
  dat("negative rows", m, "no terrain cells");
  m = {};
  m.columns = 46;
  dat("one column too many", m, "does not match its grid");
  m = {};
  m.rows = 21;
  dat("one row too few", m, "does not match its grid");
  m = {};
  m.right = 0;
  dat("empty rectangle", m, "empty");
  m = {};
  m.left = -10;
  dat("rectangle left of the grid", m, "empty or lies outside");
  m = {};
  m.right = 3101, m.columns = 311;
  dat("31,010 m wide", m, "can not be wider than 31 kilometers");
  m = {};
  m.bottom = 3251, m.rows = 326;
  dat("32,510 m tall", m, "can not be wider than 31 kilometers");
  T3Map t;
  t.metersPerUnit = 0;
  t3("no scale", t, "metres per map unit");
  t = {};
  t.cellSize = 0;
  t3("no cell size", t, "cell size");
  t = {};
  t.metersPerUnit = -5;
  t3("negative scale", t, "metres per map unit");
  t = {};
  t.width = 0;
  t3("no width", t, "width or height");
  t = {};
  t.cellSize = 1, t.width = 5000;
  t3("too many columns", t, "more than 4096");

  std::vector<uint8_t> shortCells = DatMap{}.Bytes();
  shortCells.pop_back();
  list.push_back({"one byte of cells missing", MAP_FORMAT_DAT, shortCells, "ends before"});
  std::vector<uint8_t> shortHeader = DatMap{}.Bytes();
  shortHeader.resize(20);
  list.push_back({"header cut", MAP_FORMAT_DAT, shortHeader, "too short for its header"});
  std::vector<uint8_t> noNul = DatMap{}.Bytes();
  noNul.resize(56);
  noNul.push_back('x');
  list.push_back({"name without its end", MAP_FORMAT_DAT, noNul, "too short for its header"});
  list.push_back({"empty file", MAP_FORMAT_T3, {}, "too short for its header"});
  return list;
}

TEST_F(MapFileTest, RefusedMapsChangeNothing) {
  // A good map in play first, so that there is something to keep.
  DatMap good;
  good.mapId = 555;
  Place("Map555c.dat", good.Bytes());
  ASSERT_EQ(Load(555, MAP_FORMAT_DAT), 0);
  ASSERT_EQ(ReadTerrainGrid(), 0);
  const MapState before = MapState::Now();

  for (const Refusal& r : Refusals()) {
    SCOPED_TRACE(r.what);
    Place(MapFileName(42, r.format), r.bytes);
    EXPECT_EQ(Load(42, r.format), 1);
    EXPECT_NE(g_mapRefusal.find(r.message), std::string::npos) << g_mapRefusal;
    EXPECT_TRUE(MapState::Now() == before);

    // The byte readers refuse the same input on their own.
    MapFileHeader h;
    std::string why;
    int64_t size = int64_t(r.bytes.size());
    int result = r.format == MAP_FORMAT_T3 ? ParseT3MapHeader(r.bytes, &h, &why, size)
                                           : ParseDatMapHeader(r.bytes, 10, 10, &h, &why, size);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(why, g_mapRefusal);
  }
}

TEST_F(MapFileTest, SizeLimitsAtTheirEdges) {
  // 31,000 m wide and 32,500 m tall at 10 m per map unit are allowed.
  DatMap m;
  m.right = 3100, m.columns = 310, m.bottom = 3250, m.rows = 325;
  MapFileHeader h;
  std::string why;
  EXPECT_EQ(ParseDatMapHeader(m.Bytes(), 10, 10, &h, &why), 0) << why;
  // At 20 m per map unit the same map is too wide.
  EXPECT_EQ(ParseDatMapHeader(m.Bytes(), 20, 10, &h, &why), 1);
}

TEST_F(MapFileTest, GridFileCutAfterItsHeaderIsRefusedAndClosed) {
  Place("Map101c.dat", DatMap{}.Bytes());
  ASSERT_EQ(Load(101, MAP_FORMAT_DAT), 0);
  std::filesystem::resize_file(dir_ / "Map101c.dat", 57 + 100);
  std::vector<TerrainCell> before(g_terrainGrid, g_terrainGrid + 46 * 23);

  EXPECT_EQ(ReadTerrainGrid(), 1);
  EXPECT_NE(g_mapRefusal.find("ends before"), std::string::npos);
  EXPECT_EQ(g_mapFile, nullptr);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g_terrainGrid));
}

TEST_F(MapFileTest, PictureThatCannotBeDecodedIsRefusedAndTheRunningMapStays) {
  Place("Map101c.dat", DatMap{}.Bytes());
  ASSERT_EQ(Load(101, MAP_FORMAT_DAT), 0) << g_mapRefusal;
  const TerrainCell* grid = g_terrainGrid;
  PortRecord* surface = g_mapSurface;
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->offscreenBitmap->width, g_mapRect.right - g_mapRect.left);
  DatMap other;
  other.mapId = 102;
  WriteBytes(dir_ / "Map102c.dat", other.Bytes());
  WriteBytes(dir_ / "Map102c.bmp", {'B', 'M'});

  EXPECT_EQ(Load(102, MAP_FORMAT_DAT), 1);
  // The refusal names the picture and keeps the picture reader's reason.
  EXPECT_EQ(g_mapRefusal.rfind("Unable to load map bmp file. ", 0), 0u) << g_mapRefusal;
  EXPECT_NE(g_mapRefusal.find((dir_ / "Map102c.bmp").string()), std::string::npos)
      << g_mapRefusal;
  EXPECT_NE(g_mapRefusal.find("Map102c.bmp: "), std::string::npos) << g_mapRefusal;
  EXPECT_EQ(g_mapNumber, 101);
  EXPECT_EQ(g_terrainGrid, grid);
  EXPECT_EQ(g_mapSurface, surface);
  EXPECT_NE(g_mapFile, nullptr);
}

TEST_F(MapFileTest, AGridFileThatIsThereButCannotBeReadIsNamedSo) {
  WriteBytes(dir_ / "Map101c.bmp", TinyBmp());
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a folder in its place", [&] { std::filesystem::create_directories(dir_ / "Map101c.dat"); },
       "it is not a regular file"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo((dir_ / "Map101c.dat").c_str(), 0600), 0); },
       "it is not a regular file"},
      {"held open", [&] { WriteBytes(dir_ / "Map101c.dat", DatMap{}.Bytes()); },
       "the file is in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_ / "Map101c.dat");
    c.make();
    pf::FileHandle held = std::string(c.what) == "held open"
                              ? pf::OpenGameFile(GameFolder(dir_) + "Map101c.dat", pf::kFileRead,
                                                 pf::FileCreation::kExisting)
                              : nullptr;
    // The message that says so, then the question where another copy is: cancelled.
    pf::Headless().ClearScript();
    pf::Headless().PressKey(pf::kVkReturn);
    pf::Headless().PressKey(pf::kVkEscape);
    EXPECT_EQ(Load(101, MAP_FORMAT_DAT), 2);
    EXPECT_TRUE(pf::Headless().ScriptExhausted());
    EXPECT_NE(g_mapRefusal.find("The map file Map101c.dat cannot be read: "), std::string::npos)
        << g_mapRefusal;
    EXPECT_NE(g_mapRefusal.find(c.reason), std::string::npos) << g_mapRefusal;
    EXPECT_EQ(g_mapNumber, 0);
    if (held != nullptr) pf::CloseGameFile(held);
  }
}

TEST_F(MapFileTest, MissingPictureIsRefusedBeforeTheHeader) {
  WriteBytes(dir_ / "Map101c.dat", DatMap{}.Bytes());
  EXPECT_EQ(Load(101, MAP_FORMAT_DAT), -43);
  EXPECT_EQ(g_mapRefusal, "Unable to load map bmp file. " + (dir_ / "Map101c.bmp").string() +
                              " was not found beside the map file.");
  EXPECT_EQ(g_mapNumber, 0);
  EXPECT_EQ(g_mapFile, nullptr);
}

TEST_F(MapFileTest, OpenFileHeaderReaders) {
  WriteBytes(dir_ / "a.dat", DatMap{}.Bytes());
  WriteBytes(dir_ / "b.dat", T3Map{}.Bytes());
  pf::FileHandle a =
      pf::OpenGameFile(GameFolder(dir_) + "a.dat", pf::kFileRead, pf::FileCreation::kExisting);
  pf::FileHandle b =
      pf::OpenGameFile(GameFolder(dir_) + "b.dat", pf::kFileRead, pf::FileCreation::kExisting);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ReadT3MapHeader(a, kScreen), 1);  // the newer file read with the older header
  EXPECT_EQ(g_mapFile, nullptr);
  ASSERT_EQ(ReadDatMapHeader(a, kScreen), 0);
  EXPECT_EQ(g_mapFile, a);
  ASSERT_EQ(ReadT3MapHeader(b, kScreen), 0);  // a new map closes the old file
  EXPECT_EQ(g_mapFile, b);
  EXPECT_EQ(g_mapNumber, 7);
}

TEST_F(MapFileTest, CellsOfAGameBeingStarted) {
  DatMap map;  // 5 x 4 cells
  map.columns = 5, map.rows = 4, map.right = 50, map.bottom = 40;
  Place("Map101c.dat", map.Bytes());
  ASSERT_EQ(Load(101, MAP_FORMAT_DAT), 0);

  std::string error;
  auto scenario = pf::PeModule::FromFile(
      std::string(KORVAN_BINARY_DIR) + "/test/modules/map_changes_test.sce", &error);
  ASSERT_TRUE(scenario) << error;
  g_scenarioModule = scenario.get();
  SmokeCloud cloud{};
  cloud.rect = {25, 35, 99, 99};  // top, left, bottom, right: columns 3.., rows 2..
  cloud.thermalOpaque = 1;
  g_smokeClouds = &cloud;
  const int result = ReadTerrainCells();
  g_smokeClouds = nullptr;
  g_scenarioModule = nullptr;
  ASSERT_EQ(result, 0) << g_mapRefusal;

  // The changes replace the class and the road, woods and town bits and keep the rest.
  auto changed = [](int c, int r, int terrainClass, uint16_t bits) {
    return uint16_t(
        (CellValue(c, r) & ~(CELL_TERRAIN_CLASS_MASK | CELL_ROAD | CELL_WOODS | CELL_TOWN)) | bits |
        terrainClass << CELL_MOVE_COST_SHIFT);
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      uint16_t want = CellValue(c, r);
      if (r == 1)
        want = changed(c, r, 0, CELL_ROAD);  // the later change wins
      else if (r == 0 && (c == 1 || c == 2))
        want = changed(c, r, 2, CELL_WOODS);
      if (c >= 3 && r >= 2) want |= CELL_SMOKE | CELL_THERMAL_SMOKE;
      EXPECT_EQ(g_terrainGrid[c + r * 5], want) << c << "," << r;
    }
}

}  // namespace
