// Overlays on the map surface: the UTM grid and its labels, objectives (polygons and rectangles)
// and the place-names file.
#include "shell/map_overlays.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "gamedata/saved_games.h"
#include "map_fixture.h"
#include "gamedata/map_scale.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/place_names.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/port_drawing.h"
#include "tests/platform/front_alert.h"

namespace {

namespace fs = std::filesystem;

class MapOverlaysTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    dir_ = maptest::TempFolder("overlays");
    std::snprintf(g_mapFileSpec.folder, sizeof g_mapFileSpec.folder, "%s",
                  maptest::GameFolder(dir_).c_str());
    std::snprintf(g_mapFileSpec.name, sizeof g_mapFileSpec.name, "Map900c.dat");
    g_utmOriginEasting = 12;
    g_utmOriginNorthing = 45;
    SetMapScale(10, 10);
  }
  void TearDown() override {
    g_scenarioModule = nullptr;
    fs::remove_all(dir_);
    MapFixture::TearDown();
  }
  void WriteNames(const std::string& text) {
    std::ofstream(dir_ / "Map900c.names", std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(MapOverlaysTest, GridReferencesBecomeMapPoints) {
  int h = 0, v = 0;
  ASSERT_TRUE(GridReferenceToMapPoint("123456", &h, &v));
  EXPECT_EQ(h, g_mapInnerRect.left + 30);
  EXPECT_EQ(v, g_mapInnerRect.bottom - 60);
  // Below the origin a grid value has wrapped past 99.
  ASSERT_TRUE(GridReferenceToMapPoint("011441", &h, &v));
  EXPECT_EQ(h, g_mapInnerRect.left + (101 - 12) * 100 + 1 * 10);
  EXPECT_EQ(v, g_mapInnerRect.bottom - ((144 - 45) * 100 + 10));
  for (const char* bad : {"12345", "1234567", "12a456", ""}) {
    EXPECT_FALSE(GridReferenceToMapPoint(bad, &h, &v)) << bad;
  }
}

TEST_F(MapOverlaysTest, PlaceNameFieldsSkipCommentsAndControlCharacters) {
  WriteNames(";a comment\r\n123456\tHill\x01 One\r\n\t\rLong" + std::string(300, 'x') + "\r");
  pf::FileHandle file = pf::OpenGameFile(std::string(g_mapFileSpec.folder) + "Map900c.names",
                                         pf::kFileRead, pf::FileCreation::kExisting);
  ASSERT_NE(file, nullptr);
  struct Field {
    int result;
    std::string text;
    char terminator;
  } expected[] = {{0, "123456", '\t'},
                  {0, "Hill One", '\r'},
                  {0, "0", '\t'},
                  {0, "0", '\r'},
                  {0, "Long" + std::string(251, 'x'), '\r'}};
  char text[256];
  char terminator = 0;
  for (const Field& f : expected) {
    EXPECT_EQ(ReadPlaceNameField(file, text, &terminator), f.result);
    EXPECT_EQ(std::string(text), f.text);
    EXPECT_EQ(terminator, f.terminator) << f.text;
  }
  EXPECT_EQ(ReadPlaceNameField(file, text, &terminator), -39);
  pf::CloseGameFile(file);
}

TEST_F(MapOverlaysTest, PlaceNamesAreDrawnAtTheirReferencesBadLinesSkipped) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  // 123456 is (40, 530); a reference that is not six digits names nothing.
  WriteNames(";names\r\n123456\tAlpha\r\n12x456\tBroken\r\n125458\t0Zero\r\n");
  g_placeNamesShown = 1;
  ASSERT_EQ(DrawPlaceNames(1), 0);
  const pf::ColorRef yellow = Colour(pf::MakeColorRef(255, 255, 102));
  int yellowInBox = 0;
  for (int y = 516; y < 529; ++y)
    for (int x = 40; x < 60; ++x) yellowInBox += Surface(x, y) == yellow;
  EXPECT_GT(yellowInBox, 100) << "Alpha's box lies above and right of its point";
  // The name starting with 0 is not drawn.
  int h = 0, v = 0;
  ASSERT_TRUE(GridReferenceToMapPoint("125458", &h, &v));
  EXPECT_EQ(Surface(h + 1, v - 7), Colour(kGround));
  // The names were read once: a redraw reads no file.
  fs::remove(dir_ / "Map900c.names");
  EXPECT_EQ(DrawPlaceNames(1), 0);
  // Switching the names on reads the file again: missing, an error and nothing drawn.
  EXPECT_NE(DrawPlaceNames(0), 0);
  EXPECT_NE(DrawPlaceNames(1), 0);
}

TEST_F(MapOverlaysTest, APlaceNamesFileLargerThanAListIsRefusedUnread) {
  std::string shown;
  pf::Headless().Call([&shown] {
    shown = FrontAlertText();
  });
  pf::Headless().PressKey(pf::kVkReturn);
  WriteNames("123456\tAlpha\r\n");
  fs::resize_file(dir_ / "Map900c.names", std::uintmax_t(32) << 20);  // sparse
  EXPECT_NE(DrawPlaceNames(0), 0);
  EXPECT_NE(shown.find("Map900c.names"), std::string::npos) << shown;
  EXPECT_NE(shown.find("larger than 1 MB"), std::string::npos) << shown;
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
}

// A place names file that is there but cannot be opened keeps the missing file's words and says
// why after them; a missing one says nothing more.
TEST_F(MapOverlaysTest, APlaceNamesFileThatCannotBeOpenedSaysWhy) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;  // null: nothing after the missing file's words
  } cases[] = {
      {"missing", [](const fs::path&) {}, nullptr},
      {"a folder in its place", [](const fs::path& p) { fs::create_directories(p); },
       "  The file cannot be opened: not a regular file."},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "  The file cannot be opened: not a regular file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path names = dir_ / "Map900c.names";
    fs::remove_all(names);
    c.make(names);
    std::string shown;
    const bool folder = std::string(c.what) == "a folder in its place";
    pf::Headless().Call([&shown, folder] {
      shown = FrontAlertText();
      std::string error;
      if (folder) {
        EXPECT_TRUE(pf::Headless().Screenshot(
            std::string(KORVAN_ARTIFACTS_DIR) + "/place-names-not-opened.png", &error))
            << error;
      }
    });
    pf::Headless().PressKey(pf::kVkReturn);
    EXPECT_NE(DrawPlaceNames(0), 0);
    EXPECT_TRUE(pf::Headless().ScriptExhausted());
    const std::string missing = "Map900c.names.   Could not find or open the file.  The file may "
                                "be missing or damaged. Perhaps this map does not have a place "
                                "names file.";
    EXPECT_EQ(shown, missing + (c.reason != nullptr ? c.reason : ""));
  }
}

// A damaged overlay picture is named with the reason and leaves the overlay shown before.
TEST_F(MapOverlaysTest, ADamagedOverlayPictureIsNamedAndTheOldOneStays) {
  maptest::WriteBytes(dir_ / "good.bmp", maptest::TinyBmp());
  std::vector<uint8_t> cut = maptest::TinyBmp();
  cut.resize(40);
  maptest::WriteBytes(dir_ / "bad.bmp", cut);
  std::snprintf(g_overlayPictureSpec.folder, sizeof g_overlayPictureSpec.folder, "%s",
                maptest::GameFolder(dir_).c_str());
  std::snprintf(g_overlayPictureSpec.name, sizeof g_overlayPictureSpec.name, "good.bmp");
  g_overlayShown = 1;
  const auto captureAlert = [&](std::string* shown) {
    pf::Headless().Call([shown] {
      auto* alert = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
      for (DialogItem* item = alert->firstItem; item; item = item->next)
        if (item->kind == ITEM_STATIC_TEXT && shown->empty()) *shown = item->text;
    });
    pf::Headless().PressKey(pf::kVkReturn);
  };

  // Map > Change Overlay picks the damaged picture.
  std::string shown;
  pf::Headless().TypeText(maptest::GameFolder(dir_) + "bad.bmp\n");
  captureAlert(&shown);
  ViewOrChangeOverlay(1);
  EXPECT_NE(shown.find("The overlay picture bad.bmp cannot be shown."), std::string::npos) << shown;
  EXPECT_GT(shown.size(), std::string("The overlay picture bad.bmp cannot be shown. ").size())
      << "with the reason";
  EXPECT_STREQ(g_overlayPictureSpec.name, "good.bmp");
  EXPECT_EQ(g_overlayShown, 1);

  // The chosen picture damaged since: View Overlay does not switch it on.
  std::snprintf(g_overlayPictureSpec.name, sizeof g_overlayPictureSpec.name, "bad.bmp");
  g_overlayShown = 0;
  shown.clear();
  captureAlert(&shown);
  ViewOrChangeOverlay(0);
  EXPECT_NE(shown.find("bad.bmp"), std::string::npos) << shown;
  EXPECT_EQ(g_overlayShown, 0);
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
  g_overlayPictureSpec = FileSpec{};
}

TEST_F(MapOverlaysTest, GridLabelsCountOnAcrossTheHundredWrap) {
  g_utmOriginEasting = 98;
  g_gridOption = 2;
  DrawUtmGrid();
  // The labels of lines 0..3 read 98, 99, 00, 01 at the first label place of each line.
  const char* texts[] = {"98", "99", "00", "01"};
  PortRecord* ref = nullptr;
  ASSERT_EQ(NewOffscreen(&ref, 8, ShortRect{0, 0, 40, 40}), 0);
  for (int line = 0; line < 4; ++line) {
    int x = g_mapInnerRect.left + 100 * line - 5;
    int y = g_mapInnerRect.bottom - 1 - 46;
    PortRecord* saved = g_currentPort;
    SetCurrentPort(ref);
    SetPortFont(4, 10, 0);
    pf::FillRect(*ref->dc, {0, 0, 40, 40}, pf::MakeColorRef(255, 255, 102));
    ref->dc->textColor = g_black;
    ref->dc->textAlign = pf::TextAlign::kTopLeft;
    MovePenTo(0, 0);
    DrawCString(texts[line]);
    int width = StringWidth(texts[line]);
    SetCurrentPort(saved);
    int diffs = 0;
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < width; ++dx)
        diffs += Surface(x + dx, y + dy) != (pf::GetPixelAt(*ref->dc, dx, dy) & 0xFFFFFF);
    EXPECT_EQ(diffs, 0) << texts[line];
  }
  DisposeOffscreen(ref);
  g_gridOption = 0;
}

TEST_F(MapOverlaysTest, PolygonObjectivesFollowTheirDrawingRules) {
  // A square polygon from (v, h) pairs; id, vertex count and the resource length vary.
  auto Poly = [](int id, int top, int left, int claimed, int given, int kind = 1) {
    std::vector<int> words = {kind, 0, id, 0, 0, 0, 0, 0, 0, claimed};
    const int corners[4][2] = {
        {top, left}, {top, left + 40}, {top + 40, left + 40}, {top + 40, left}};
    for (int k = 0; k < given; ++k) {
      words.push_back(corners[k][0]);
      words.push_back(corners[k][1]);
    }
    return scntest::Words(words);
  };
  scntest::ModuleBuilder builder;
  builder.Add("POLY", 1, Poly(1, 100, 100, 4, 4))
      .Add("POLY", 2, Poly(1, 100, 200, 4, 4))     // same id as the one before: not drawn
      .Add("POLY", 3, Poly(9999, 100, 300, 4, 4))  // never drawn
      .Add("POLY", 4, Poly(2, 200, 100, 9, 4))     // claims more vertices than it holds
      .Add("POLY", 5, Poly(3, 200, 200, 4, 4))
      .Add("POLY", 6, Poly(4006, 300, 100, 4, 4, 0));  // an area, no objective: not drawn
  auto module = builder.Build();
  ASSERT_NE(module, nullptr);
  g_scenarioModule = module.get();
  DrawPolyObjectives();
  auto Edge = [](int left, int top) { return Surface(left + 20, top) == 0u; };
  EXPECT_TRUE(Edge(100, 100));
  EXPECT_FALSE(Edge(200, 100));
  EXPECT_FALSE(Edge(300, 100));
  EXPECT_FALSE(Edge(100, 200));
  EXPECT_TRUE(Edge(200, 200));
  EXPECT_FALSE(Edge(100, 300));
  // The label letter of id 1 ("A") lies inside the first square.
  int ink = 0;
  for (int y = 110; y < 130; ++y)
    for (int x = 110; x < 130; ++x) ink += Surface(x, y) == 0u;
  EXPECT_GT(ink, 0);
}

TEST_F(MapOverlaysTest, ObjectiveRectanglesOfAllZerosAreNotDrawn) {
  g_forces[FORCE_BLUE].setupRect = ShortRect{50, 50, 90, 150};
  g_forces[FORCE_RED].setupRect = ShortRect{};
  DrawScenarioRectangles();
  EXPECT_EQ(Surface(100, 50), 0u);
  EXPECT_EQ(Surface(0, 0), Colour(kGround));
}

}  // namespace
