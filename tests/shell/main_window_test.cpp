// The main window: its sizing rule, the visible map rectangle, scrolling by the bars and to a
// point; the cursors; the map read-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/ui/map_surface.h"
#include "platform/ui/draw.h"
#include "platform/ui/message.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/cursor.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/map_readouts.h"
#include "gamedata/map_scale.h"
#include "shell/map_scrolling.h"
#include "shell/message_lines.h"
#include "shell_fixture.h"

namespace {

TEST(MainWindowSizing, BorderDragsKeepTheWindowBetweenItsLimits) {
  const ShortRect limit{0, 0, 900, 1200};  // the largest window: 1200 x 900
  struct Case {
    int edge;
    pf::Rect proposed;
    pf::Rect expected;
  } cases[] = {
      {pf::kHitLeft, {200, 100, 600, 500}, {100, 100, 600, 500}},         // left moves out
      {pf::kHitRight, {200, 100, 600, 500}, {200, 100, 700, 500}},        // right moves out
      {pf::kHitTop, {100, 400, 700, 550}, {100, 350, 700, 550}},          // top moves up
      {pf::kHitBottomRight, {100, 100, 300, 150}, {100, 100, 600, 300}},  // both grow
      {pf::kHitTopLeft, {0, 0, 1500, 1000}, {300, 100, 1500, 1000}},      // both shrink
      {pf::kHitBottom, {0, 0, 1000, 1000}, {0, 0, 1000, 900}},            // only the height
      {pf::kHitRight, {0, 0, 800, 600}, {0, 0, 800, 600}},                // within the limits
  };
  for (const Case& c : cases) {
    pf::Rect r = c.proposed;
    ClampSizingRect(c.edge, &r, limit);
    EXPECT_EQ(r.left, c.expected.left) << c.edge;
    EXPECT_EQ(r.top, c.expected.top) << c.edge;
    EXPECT_EQ(r.right, c.expected.right) << c.edge;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.edge;
  }
}

class MainWindow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A loaded map of 3000 x 2000 map units in a 800 x 600 client area at the origin.
    g_mapRect = ShortRect{0, 0, 2000, 3000};
    g_mapLoaded = 1;
    SizeWindow(g_mainWindow, 800, 600, 1);
    SetCurrentPort(g_mainWindow);
    SetPortOrigin(0, 0);
  }
  void TearDown() override {
    DestroyMapScrollBars();
    g_showScrollBars = 0;
    ShellTest::TearDown();
  }
};

TEST_F(MainWindow, VisibleMapLeavesRoomForTheBarsAndTheStrip) {
  g_showScrollBars = 1;
  UpdateVisibleMapRect(nullptr);
  EXPECT_EQ(g_viewRect.right - g_viewRect.left, 784);
  EXPECT_EQ(g_viewRect.bottom - g_viewRect.top, 548);
  g_showScrollBars = 0;
  UpdateVisibleMapRect(nullptr);
  EXPECT_EQ(g_viewRect.right - g_viewRect.left, 800);
  EXPECT_EQ(g_viewRect.bottom - g_viewRect.top, 564);
}

TEST_F(MainWindow, ScrollBarMessagesMoveTheViewByLinesPagesAndTracking) {
  ShowMapScrollBars(1);
  ASSERT_NE(g_horizontalScrollBar, nullptr);
  const int width = g_viewRect.right - g_viewRect.left;
  auto scroll = [](int code, int position = 0) {
    pf::SendMessage(g_mainWindow->window, pf::kMsgHScroll, pf::MakeWParam(code, position),
                    pf::LParam(g_horizontalScrollBar));
  };
  scroll(pf::kScrollLineDown);
  EXPECT_EQ(g_viewRect.left, 20);
  scroll(pf::kScrollPageDown);
  EXPECT_EQ(g_viewRect.left, 20 + width);
  scroll(pf::kScrollLineUp);
  EXPECT_EQ(g_viewRect.left, width);
  scroll(pf::kScrollThumbPosition, 50);  // releasing the thumb does not scroll again
  EXPECT_EQ(g_viewRect.left, width);
  scroll(pf::kScrollThumbTrack, GetScrollBarPosition(g_horizontalScrollBar) + 100);
  EXPECT_EQ(g_viewRect.left, width + 100);
  // Never past the map's edges.
  scroll(pf::kScrollPageDown);
  scroll(pf::kScrollPageDown);
  scroll(pf::kScrollPageDown);
  EXPECT_EQ(g_viewRect.right, g_mapRect.right);
  for (int i = 0; i < 5; ++i) scroll(pf::kScrollPageUp);
  EXPECT_EQ(g_viewRect.left, 0);
}

// A held arrow and a dragged thumb scroll the map step by step, and each step is painted before
// the bar waits again: the map follows the bar while it is held instead of jumping at the release.
TEST_F(MainWindow, TheMapFollowsAHeldArrowAndADraggedThumbAtEachStep) {
  ASSERT_EQ(NewMapSurface(), 0);
  g_mapBlanked = 0;
  for (int x = 0; x < 3000; ++x) {  // a colour of its own for every column of the map
    pf::FillRect(*g_mapSurfaceDC, {x, 0, x + 1, 2000},
                 pf::MakeColorRef(x & 0xFF, (x >> 8) * 20, 90));
  }
  ShowMapScrollBars(1);
  ASSERT_NE(g_horizontalScrollBar, nullptr);
  const pf::Rect bar = pf::GetWindowRect(g_horizontalScrollBar);
  const int middle = (bar.top + bar.bottom) / 2, arrow = bar.Height();
  // What the window shows in the middle of the view is the map there, and the view moved.
  int lastLeft = -1;
  auto step = [&lastLeft](const char* what) {
    return [&lastLeft, what] {
      SCOPED_TRACE(what);
      EXPECT_NE(g_viewRect.left, lastLeft) << "the view did not move";
      lastLeft = g_viewRect.left;
      const int h = g_viewRect.left + 150, v = g_viewRect.top + 150;
      EXPECT_EQ(pf::GetPixelAt(*g_mainWindowDC, h, v) & 0xFFFFFF,
                pf::GetPixelAt(*g_mapSurfaceDC, h, v) & 0xFFFFFF)
          << "the window does not show the map at " << g_viewRect.left;
    };
  };
  auto run = [] {
    pf::Message m;
    while (pf::PeekMessage(&m, true)) {
      if (m.kind == pf::kMsgLButtonDown) pf::DispatchMessage(m);
      if (m.kind == pf::kMsgPaint) pf::DispatchMessage(m);
    }
  };
  auto& script = pf::Headless();
  // The right arrow held: the press, the first repeat at 350 ms, then every 60 ms.
  script.MoveMouse(bar.right - arrow / 2, middle);
  script.MouseDown();
  script.Call(step("the press"));
  script.Wait(355);
  script.Call(step("the first repeat"));
  for (int i = 0; i < 3; ++i) {
    script.Wait(60);
    script.Call(step("a repeat"));
  }
  script.MouseUp();
  run();
  EXPECT_EQ(g_viewRect.left, 5 * 20);
  // The thumb dragged to the right in three moves.
  const pf::ScrollInfo info = pf::GetScrollInfo(g_horizontalScrollBar, pf::kBarControl);
  const int track = bar.Width() - 2 * arrow, range = info.maximum - info.minimum;
  const int size = std::clamp(int(std::int64_t(track) * info.page / (range + 1)), 8, track);
  const int span = range - (info.page - 1);
  const int thumbAt =
      bar.left + arrow + int(std::int64_t(track - size) * info.position / span) + size / 2;
  script.MoveMouse(thumbAt, middle);
  script.MouseDown();
  for (int i = 1; i <= 3; ++i) {
    script.MoveMouse(thumbAt + 40 * i, middle);
    script.Call(step("a thumb move"));
  }
  script.MouseUp();
  run();
  EXPECT_GT(g_viewRect.left, 5 * 20);
  DisposeMapSurface();
  g_mapBlanked = 1;
}

TEST_F(MainWindow, APointOutsideTheViewEndsAHundredUnitsInside) {
  UpdateVisibleMapRect(nullptr);
  const int right = g_viewRect.right;
  ScrollMapToPoint(PackedPoint{100, int16_t(right - 1 + 30)});
  EXPECT_EQ(g_viewRect.right, right + 130);
  const ShortRect before = g_viewRect;
  ScrollMapToPoint(PackedPoint{200, int16_t(g_viewRect.left + 10)});  // inside: nothing moves
  EXPECT_EQ(g_viewRect.left, before.left);
}

TEST_F(MainWindow, GrowingPastTheMapMovesTheViewBack) {
  UpdateVisibleMapRect(nullptr);
  ScrollMapView(1, 3000, 2000);
  EXPECT_EQ(g_viewRect.right, 3000);
  g_mapRect = ShortRect{0, 0, 2000, 2600};  // a narrower map under the same view
  SizeWindow(g_mainWindow, 820, 600, 1);
  EXPECT_LE(g_viewRect.right, 2600);
  EXPECT_EQ(g_viewRect.right - g_viewRect.left, 820);
}

TEST_F(ShellTest, CursorShapesComeFromTheProgramOrTheSystem) {
  SetCursorShape(CURSOR_LOS_BLOCKED);
  EXPECT_EQ(pf::GetCursor().kind, pf::CursorKind::kBitmap);
  EXPECT_EQ(pf::GetCursor().image.width, 32);
  EXPECT_TRUE(g_customCursorOwned);
  SetCursorShape(CURSOR_WAIT);
  EXPECT_EQ(pf::GetCursor().kind, pf::CursorKind::kWait);
  EXPECT_FALSE(g_customCursorOwned);
  SetCursorShape(32515);
  EXPECT_EQ(pf::GetCursor().kind, pf::CursorKind::kArrow);
}

TEST(MapReadouts, UtmText) {
  const ShortRect inner = g_mapInnerRect;
  const int east = g_utmOriginEasting, north = g_utmOriginNorthing;
  g_mapInnerRect = ShortRect{10, 10, 1010, 1510};
  g_metersPerUnit = 10;
  struct Case {
    int h, v, originE, originN;
    const char* expected;
  } cases[] = {
      // 1530 m east and 2740 m north of the inner rectangle's bottom-left.
      {10 + 153, 1010 - 1 - 274, 3, 10, "045127"},
      {10, 1009, 0, 0, "000000"},
      {10 + 1000, 1009, 95, 99, "050990"},  // kilometres past 99 wrap round
      {2, 1009, 7, 7, "070070"},            // in the margin: the origin, no minus digits
  };
  for (const Case& c : cases) {
    g_utmOriginEasting = c.originE;
    g_utmOriginNorthing = c.originN;
    char text[16] = {};
    FormatUtmText(text, c.h, c.v);
    EXPECT_STREQ(text, c.expected) << c.h << "," << c.v;
  }
  g_mapInnerRect = inner;
  g_utmOriginEasting = east;
  g_utmOriginNorthing = north;
}

TEST_F(ShellTest, CellTerrainWords) {
  TerrainCell grid[4] = {};
  TerrainCell* saved = g_terrainGrid;
  const int columns = g_mapColumns, rows = g_mapRows;
  g_terrainGrid = grid;
  g_mapColumns = 2;
  g_mapRows = 2;
  struct Case {
    TerrainCell cell;
    bool bridge;
    const char* expected;
  } cases[] = {
      {0, false, " Clear"},
      {CELL_ROAD | CELL_TOWN | (2 << CELL_MOVE_COST_SHIFT), false, " Road Town Rough2"},
      {CELL_WOODS | (4 << CELL_NO_GO_SHIFT), false, " Woods Clear Impassable to all ground units"},
      {(6 << CELL_MOVE_COST_SHIFT) | (1 << CELL_NO_GO_SHIFT), false,
       " Water Impassable to wheeled vehicles"},
      {6 << CELL_MOVE_COST_SHIFT, true, " Bridge"},
      {5 << CELL_MOVE_COST_SHIFT, false, ""},
  };
  BridgeRecord bridge{};
  bridge.rect = ShortRect{0, 0, 20, 20};
  for (const Case& c : cases) {
    grid[0] = c.cell;
    g_bridges = c.bridge ? &bridge : nullptr;
    char text[256] = {};
    DescribeCellTerrain(PackedPoint{5, 5}, 0, 0, text, nullptr);
    EXPECT_STREQ(text, c.expected);
  }
  char text[256] = {};
  DescribeCellTerrain(PackedPoint{5, 5}, 2, 0, text, nullptr);  // off the grid
  EXPECT_STREQ(text, "");
  // The map-point read-out: UTM reference, high-ground bit, terrain words.
  grid[0] = CELL_HIGH_GROUND | CELL_ROAD;
  g_mapInnerRect = ShortRect{0, 0, 20, 20};
  g_cellSize = 10;
  g_utmOriginEasting = 3;
  g_utmOriginNorthing = 10;
  ShowPointReadout(PackedPoint{5, 5});
  EXPECT_STREQ(g_messageLine1, "UTM 030101 E1  Road Clear");
  EXPECT_EQ(g_readoutPoint.h, 5);
  g_bridges = nullptr;
  g_terrainGrid = saved;
  g_mapColumns = columns;
  g_mapRows = rows;
}

// For a unit, the read-out names the bridge its move would cross: the first there that holds it.
TEST_F(ShellTest, CellTerrainWordForAUnitOverOverlappingBridges) {
  LoadUnitTypes();
  const UnitTypeRecord* type = UnitTypeOf(1001);
  ASSERT_NE(type, nullptr);
  TerrainCell grid[1] = {TerrainCell(6 << CELL_MOVE_COST_SHIFT)};
  TerrainCell* saved = g_terrainGrid;
  const int columns = g_mapColumns, rows = g_mapRows;
  g_terrainGrid = grid;
  g_mapColumns = 1;
  g_mapRows = 1;
  BridgeRecord strong{};
  strong.rect = ShortRect{0, 0, 20, 20};
  BridgeRecord weak{};  // listed first
  weak.rect = strong.rect;
  weak.capacity = type->weightKg - 1;
  weak.next = &strong;
  g_bridges = &weak;
  UnitRecord tank{};
  tank.typeId = 1001;
  struct Case {
    const char* what;
    const UnitRecord* unit;
    std::int64_t strongCapacity;
    std::uint16_t classFlags;
    const char* expected;
  } cases[] = {
      {"no unit: the first bridge", nullptr, type->weightKg, 0, " Bridge"},
      {"the second bridge holds the tank", &tank, type->weightKg, 0, " Bridge"},
      {"neither holds it", &tank, type->weightKg - 1, 0, " Water"},
      {"a boat stays on the water", &tank, type->weightKg, CLASS_WATERCRAFT, " Water"},
  };
  for (const Case& c : cases) {
    strong.capacity = decltype(strong.capacity)(c.strongCapacity);
    tank.classFlags = c.classFlags;
    char text[256] = {};
    DescribeCellTerrain(PackedPoint{5, 5}, 0, 0, text, c.unit);
    EXPECT_STREQ(text, c.expected) << c.what;
  }
  g_bridges = nullptr;
  g_terrainGrid = saved;
  g_mapColumns = columns;
  g_mapRows = rows;
}

}  // namespace
