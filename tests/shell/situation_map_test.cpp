// The Situation Map window (opening, drawing, its close box and drag through the dialog step)
// and the Map Legend's text.
#include "shell/situation_map.h"

#include <filesystem>
#include <fstream>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "map_fixture.h"
#include "shell/dialog_utilities.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "tests/platform/front_alert.h"

namespace {

namespace fs = std::filesystem;

class SituationMapTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    RegisterMockDialogClass();
    g_mapLargerThanScreen = 1;
    g_prefs.situationMapPos = {50, 25};
  }
  void TearDown() override {
    if (g_situationMapWindow) ShowSituationMap();
    g_mapLargerThanScreen = 0;
    MapFixture::TearDown();
  }
  struct Hit {
    int index = 0;
    std::int32_t id = 0;
  };
  static Hit Step(PortRecord* d) {
    for (int i = 0; i < 100; ++i) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, d, &index, &id, nullptr, 0);
      if (index != 0 && index != HIT_UPDATE_DIALOG && index != HIT_MOUSE_UP &&
          index != HIT_UPDATE_MAIN_WINDOW)
        return {index, id};
      pf::Message m;
      if (index == 0 && pf::Headless().ScriptExhausted() && !pf::PeekMessage(&m, false)) return {};
    }
    return {};
  }
};

TEST_F(SituationMapTest, OpensScaledShowsUnitsAndClosesKeepingItsPlace) {
  UnitRecord* blue = AddUnit(FORCE_BLUE, 1001, 400, 300);
  g_clockHour = 7;
  g_clockMinute = 5;
  g_turn = 2;
  std::snprintf(g_scenarioName, sizeof g_scenarioName, "Ridge");
  ShowSituationMap();
  PortRecord* w = g_situationMapWindow;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowKind(w), WINDOW_KIND_SITUATION_MAP);
  DialogItem* title = FindItemByIndex(w, 3);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->text, "Situation Map - 0705 ( 3 ) - Ridge");
  // 800 x 600 map units into the main window's map area (its client area above the status strip
  // and inside the scroll bars) less the layout's margins of 38 and 53.
  const pf::Rect mainClient = pf::GetClientRect(g_mainWindow->window);
  const pf::Point origin = pf::ClientToScreen(g_mainWindow->window, {0, 0});
  const int bars = g_showScrollBars ? 16 : 0;
  const pf::Rect area{origin.x, origin.y, origin.x + mainClient.Width() - bars,
                      origin.y + mainClient.Height() - bars - 36};
  EXPECT_FLOAT_EQ(g_situationMapScale, std::min((area.Width() - 38) / 800.0f,
                                                (area.Height() - 53) / 600.0f));
  ShortRect client;
  GetPortClientRect(w, &client);
  EXPECT_EQ(client.right - client.left, int(800 * g_situationMapScale) + 8);
  // The whole window lies in the map area: it covers neither the status strip nor runs off.
  const pf::Rect frame = pf::GetWindowRect(w->window);
  EXPECT_GE(frame.left, area.left);
  EXPECT_GE(frame.top, area.top);
  EXPECT_LE(frame.right, area.right);
  EXPECT_LE(frame.bottom, area.bottom);
  // Blue's 7 x 7 mark with its top-left at (h x scale + 1, v x scale + 16).
  int x = int(blue->position.h * g_situationMapScale) + 1;
  int y = int(blue->position.v * g_situationMapScale) + 16;
  EXPECT_EQ(pf::GetPixelAt(*w->dc, x + 3, y + 3) & 0xFFFFFF,
            pf::GetPixelAt(*g_spriteSheetDC, 64 + 3, 8 + 3) & 0xFFFFFF);
  // Hidden units are not counted.
  blue->flags2 = 0;
  DrawSituationMap();
  EXPECT_NE(pf::GetPixelAt(*w->dc, x + 3, y + 3) & 0xFFFFFF,
            pf::GetPixelAt(*g_spriteSheetDC, 64 + 3, 8 + 3) & 0xFFFFFF);

  MoveWindowTo(w, area.left + 7, area.top + 5, 0);
  PackedPoint moved;
  GetWindowTopLeft(w, &moved);
  ShowSituationMap();
  EXPECT_EQ(g_situationMapWindow, nullptr);
  // It opens again where it was closed.
  ShowSituationMap();
  ASSERT_NE(g_situationMapWindow, nullptr);
  PackedPoint reopened;
  GetWindowTopLeft(g_situationMapWindow, &reopened);
  EXPECT_EQ(reopened.h, moved.h);
  EXPECT_EQ(reopened.v, moved.v);
  // Closed far down on the screen, it comes back inside the map area.
  MoveWindowTo(g_situationMapWindow, 900, 700, 0);
  ShowSituationMap();
  ShowSituationMap();
  ASSERT_NE(g_situationMapWindow, nullptr);
  const pf::Rect back = pf::GetWindowRect(g_situationMapWindow->window);
  EXPECT_LE(back.right, area.right);
  EXPECT_LE(back.bottom, area.bottom);
  ShowSituationMap();
  // Not larger than the screen: it does not open.
  g_mapLargerThanScreen = 0;
  ShowSituationMap();
  EXPECT_EQ(g_situationMapWindow, nullptr);
}

TEST_F(SituationMapTest, CloseBoxAndTitleDragComeThroughTheDialogStep) {
  // The clicks below must come first, before the fixture's queued answers to alerts.
  pf::Headless().ClearScript();
  ShowSituationMap();
  PortRecord* w = g_situationMapWindow;
  ASSERT_NE(w, nullptr);
  pf::Point title = pf::ClientToScreen(w->window, {60, 8});
  pf::Headless().Click(title.x, title.y, pf::MouseButton::kLeft);
  Hit drag = Step(w);
  EXPECT_EQ(drag.index, HIT_TITLE_DRAG);
  pf::Point close = pf::ClientToScreen(w->window, {8, 8});
  pf::Headless().Click(close.x, close.y, pf::MouseButton::kLeft);
  Hit closeBox = Step(w);
  EXPECT_EQ(closeBox.index, 1);
}

TEST(MapLegend, RowsBreakAtReturnsAndAfterSixtyNineCharacters) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"returns end rows, a following line feed too", "One\r\nTwo\rThree", {"One", "Two", "Three"}},
      {"a long row breaks at the next space, kept in the row",
       std::string(69, 'a') + "bc def\r",
       {std::string(69, 'a') + "bc ", "def"}},
      {"or at a slash", std::string(70, 'a') + "/b\r", {std::string(70, 'a') + "/", "b"}},
      {"100 characters without a break end at their return",
       std::string(100, 'x') + "\r",
       {std::string(100, 'x')}},
      {"an unbroken run is cut at 255", std::string(300, 'y') + "\r", {std::string(255, 'y')}},
      {"a full row ends at its break without taking it",
       std::string(260, 'z') + " w\r",
       {std::string(255, 'z'), "w"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapLegendText(c.text.data(), c.text.size()), c.rows) << c.what;
  }
}

TEST_F(SituationMapTest, LegendWindowTakesTheWheelAndClosesWithItsCloseBox) {
  fs::path dir = maptest::TempFolder("legendwindow");
  std::snprintf(g_mapFileSpec.folder, sizeof g_mapFileSpec.folder, "%s",
                maptest::GameFolder(dir).c_str());
  std::snprintf(g_mapFileSpec.name, sizeof g_mapFileSpec.name, "Map900c.dat");
  g_mapFormat = MAP_FORMAT_DAT;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Legend row " + std::to_string(i) + "\r\n";
  std::ofstream(dir / "Map900c.txt", std::ios::binary) << text;
  // The window is centred on the screen (its client one pixel inside); the close box is at the
  // client's top-left.
  PackedPoint origin;
  CenterDialogOrigin(&origin, 490, 420);
  pf::Headless().MoveMouse(origin.h + 1 + 200, origin.v + 1 + 200);
  pf::Headless().Wheel(-120);
  pf::Headless().Click(origin.h + 1 + 8, origin.v + 1 + 8);
  ShowMapLegend();
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
  fs::remove_all(dir);
}

// A legend that is there but cannot be opened keeps the missing legend's words and says why.
TEST_F(SituationMapTest, ALegendThatCannotBeOpenedSaysWhy) {
  fs::path dir = maptest::TempFolder("legend-refused");
  std::snprintf(g_mapFileSpec.folder, sizeof g_mapFileSpec.folder, "%s",
                maptest::GameFolder(dir).c_str());
  std::snprintf(g_mapFileSpec.name, sizeof g_mapFileSpec.name, "Map900c.dat");
  fs::create_directories(dir / "Map900c.txt");
  std::string shown;
  pf::Headless().Call([&shown] {
    shown = FrontAlertText();
  });
  pf::Headless().PressKey(pf::kVkReturn);
  std::string text;
  EXPECT_FALSE(ReadMapLegend(&text));
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
  EXPECT_EQ(shown,
            "Map900c.txt.   Could not find or open the file.  The file may be missing or damaged. "
            "Perhaps this map does not have a legend file.  The file cannot be opened: not a "
            "regular file.");
  fs::remove_all(dir);
}

TEST_F(SituationMapTest, LegendFilesAreCutAt20000Bytes) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  fs::path dir = maptest::TempFolder("legend");
  std::snprintf(g_mapFileSpec.folder, sizeof g_mapFileSpec.folder, "%s",
                maptest::GameFolder(dir).c_str());
  std::snprintf(g_mapFileSpec.name, sizeof g_mapFileSpec.name, "Map900c.dat");
  std::string text;
  EXPECT_FALSE(ReadMapLegend(&text)) << "missing file";
  std::ofstream(dir / "Map900c.txt", std::ios::binary) << std::string(25000, 'z') + "\n";
  ASSERT_TRUE(ReadMapLegend(&text));
  EXPECT_EQ(text.size(), 20000u);
  std::ofstream(dir / "Map900c.txt", std::ios::binary) << "a\r\nb\r\n";
  ASSERT_TRUE(ReadMapLegend(&text));
  EXPECT_EQ(text, "a\rb\r");
  fs::remove_all(dir);
}

}  // namespace
