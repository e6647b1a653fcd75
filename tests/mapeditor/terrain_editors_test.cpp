// The terrain features and movement-cost editors: cell changes, strokes and area fills driven
// through the real modes, the tool rules, the two editing views, the whole-map edits, and the
// game reading what was painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_tool_fixture.h"
#include "mapeditor/global_edits.h"
#include "mapeditor/move_cost.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/desktop.h"
#include "platform/ui/draw.h"
#include "gamedata/map_scale.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

namespace {

using namespace maptool_test;
using Cell = std::pair<int, int>;

constexpr pf::ColorRef P(pf::ColorRef c) {
  return c & 0xFFFFFF;
}

TEST(FeatureCellTest, ToolsChangeOnlyTheirBits) {
  struct Case {
    TerrainCell before;
    int tool, mode;
    TerrainCell after;
    int result;
  } cases[] = {
      {0x0000, 202, 0, 0x0040, 1},            // woods toggled on
      {0x0040, 202, 0, 0x0000, 2},            // and off again
      {0x3400, 204, 0, 0x3420, 1},            // road keeps the class and the no-go class
      {0x0040, 202, 1, 0x0040, 1},            // a set stroke leaves a set cell set
      {0x0000, 202, 2, 0x0000, 2},            // a clear stroke leaves a clear cell clear
      {0x0100, 212, 0, 0x0200, 1},            // class 1 toggled by tool 212 becomes class 2
      {0x0200, 212, 0, 0x0000, 2},            // and then none
      {0x0140, 213, 1, 0x0440, 1},            // a no-go class replaces any other
      {0x0440, 211, 2, 0x0040, 2},            // erase with 211 clears class 4 too
      {0xF8FF & ~0x0700, 205, 0, 0xF8FD, 2},  // the LOS block leaves bits 0x1, 0x4, 0x10 alone
  };
  for (const Case& c : cases) {
    TerrainCell cell = c.before;
    const int noGo = c.tool == 211 ? 1 : c.tool == 212 ? 2 : c.tool == 213 ? 4 : 0;
    EXPECT_EQ(ChangeFeatureCell(&cell, c.tool, noGo, c.mode), c.result) << std::hex << c.before;
    EXPECT_EQ(cell, c.after) << std::hex << c.before << " tool " << std::dec << c.tool;
  }
}

TEST(MoveCostCellTest, ToolsChangeOnlyTheClassBits) {
  struct Case {
    TerrainCell before;
    int tool, mode;
    TerrainCell after;
    int result;
  } cases[] = {
      {0x1040, 203, 0, 0x0040, 2},  // Rough 2 on a Rough2 cell gives Clear
      {0x0040, 203, 0, 0x1040, 1},  // and then Rough2 again
      {0x1800, 201, 0, 0x0000, 1},  // the Clear tool always leaves class 0
      {0x0000, 201, 0, 0x0000, 2},
      {0x07FF, 206, 0, 0x37FF, 1},  // Water keeps every feature and no-go bit
      {0x37FF, 202, 2, 0x07FF, 2},
      {0x0000, 205, 1, 0x2000, 1},
  };
  for (const Case& c : cases) {
    TerrainCell cell = c.before;
    EXPECT_EQ(ChangeMoveCostCell(&cell, c.tool, c.mode), c.result) << std::hex << c.before;
    EXPECT_EQ(cell, c.after) << std::hex << c.before << " tool " << std::dec << c.tool;
  }
}

class TerrainEditorTest : public MapToolTest {
 protected:
  void SetUp() override {
    MapToolTest::SetUp();
    // The tool windows open away from the map points the tests click.
    maptool::g_toolWindowTopLeft = {440, 700};
  }
  void SmallMap() {
    NewMapFrom("Map101c.bmp", 450, 220);
    ASSERT_EQ(maptool::g_mapLoaded, 1);
  }
  // A press at client point `from`, the moves, and the release, with the keys held.
  void Drag(pf::Point from, const std::vector<pf::Point>& moves,
            const std::vector<int>& keys = {}) {
    const pf::Point s = pf::ClientToScreen(g_mainWindow->window, from);
    script().MoveMouse(s.x, s.y);
    for (int k : keys) script().KeyDown(k);
    script().MouseDown();
    for (pf::Point m : moves) {
      script().Wait(5);
      const pf::Point p = pf::ClientToScreen(g_mainWindow->window, m);
      script().MoveMouse(p.x, p.y);
    }
    script().Wait(5);
    script().MouseUp();
    for (int k : keys) script().KeyUp(k);
  }
  void Escape() { script().PressKey(pf::kVkEscape); }
  // The tool window or dialog in front.
  static PortRecord* Front() {
    return reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
  }
  // The cells holding the bit.
  static std::set<Cell> CellsWith(std::uint16_t mask) {
    std::set<Cell> out;
    for (int r = 0; r < g_mapHeader.rows; ++r)
      for (int c = 0; c < g_mapHeader.columns; ++c)
        if (*MapToolCell(c, r) & mask) out.insert({c, r});
    return out;
  }
  static void ClearGrid() {
    for (int r = 0; r < g_mapHeader.rows; ++r)
      for (int c = 0; c < g_mapHeader.columns; ++c) *MapToolCell(c, r) = 0;
  }
  pf::ColorRef WindowPixel(int x, int y) {
    return pf::GetPixelAt(*g_mainWindow->dc, x, y) & 0xFFFFFF;
  }
  void Screenshot(const std::string& name) {
    std::string error;
    EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + name, &error))
        << error;
  }
};

TEST_F(TerrainEditorTest, StrokesCarryTheFirstCellsChange) {
  SmallMap();
  struct Case {
    const char* name;
    pf::Point from;
    std::vector<pf::Point> moves;
    std::vector<int> keys;
    std::set<Cell> woodsBefore, woodsAfter;
  } cases[] = {
      {"a stroke from woods clears woods",
       {15, 15},
       {{25, 15}, {35, 15}},
       {},
       {{1, 1}, {3, 1}},
       {}},
      {"Shift: right, then down keeps the start row",
       {55, 55},
       {{56, 55}, {56, 85}, {86, 95}},
       {pf::kVkShift},
       {},
       {{5, 5}, {8, 5}}},
      {"Shift: a diagonal first move locks horizontally",
       {55, 55},
       {{65, 65}, {65, 95}},
       {pf::kVkShift},
       {},
       {{5, 5}, {6, 5}}},
      {"Shift with Alt paints freely",
       {55, 55},
       {{55, 75}},
       {pf::kVkShift, pf::kVkAlt},
       {},
       {{5, 5}, {5, 7}}},
      {"a drag off the grid changes nothing outside it",
       {445, 215},
       {{455, 215}, {470, 240}, {445, 215}},
       {},
       {},
       {{44, 21}}},
  };
  for (const Case& c : cases) {
    ClearGrid();
    for (const Cell& w : c.woodsBefore) *MapToolCell(w.first, w.second) = CELL_WOODS;
    Command(201);
    ClickDialogItem(202);  // + Woods
    Drag(c.from, c.moves, c.keys);
    Escape();
    Drain();
    ASSERT_EQ(maptool::g_featuresModeActive, 0) << c.name;
    EXPECT_EQ(CellsWith(CELL_WOODS), c.woodsAfter) << c.name;
  }
}

TEST_F(TerrainEditorTest, AltDragSelectsAnAreaForFillOrErase) {
  SmallMap();
  Command(201);
  ClickDialogItem(202);
  Drag({5, 15}, {{24, 34}}, {pf::kVkAlt});  // columns 0-1, rows 1-2
  ClickDialogItem(2);                       // Fill
  // An Alt-drag that does not move: an empty area; Fill changes nothing.
  Drag({105, 105}, {}, {pf::kVkAlt});
  ClickDialogItem(2);
  Escape();
  Drain();
  EXPECT_EQ(CellsWith(CELL_WOODS), (std::set<Cell>{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(maptool::g_areaSelection.bottom, 0);

  // A band from the map's top-left pixel that does not move is all zero: no dialog.
  const pf::Point corner = pf::ClientToScreen(g_mainWindow->window, {0, 0});
  script().MoveMouse(corner.x, corner.y);
  script().MouseDown();
  script().Wait(5);
  script().MouseUp();
  const std::size_t windows = pf::TopLevelWindows().size();
  ShortRect selection = {1, 1, 1, 1};
  SelectMapArea(nullptr, &selection, {std::int16_t(corner.y), std::int16_t(corner.x)});
  EXPECT_EQ(pf::TopLevelWindows().size(), windows);
  EXPECT_TRUE(IsZeroRect(selection));
  Drain();

  // Erase with the first no-go tool clears a cell of class 4.
  *MapToolCell(3, 3) = TerrainCell(4 << CELL_NO_GO_SHIFT);
  Command(201);
  ClickDialogItem(211);
  Drag({25, 25}, {{45, 45}}, {pf::kVkAlt});
  script().Call([] { EXPECT_EQ(Front()->itemCount, 3); });  // Cancel, Fill, Erase
  ClickDialogItem(3);
  Escape();
  Drain();
  EXPECT_EQ(*MapToolCell(3, 3), 0);
  EXPECT_EQ(CellsWith(CELL_NO_GO_MASK), std::set<Cell>{});
}

// Escape in the Fill dialog is its Cancel in both editors: the area keeps its cells.
TEST_F(TerrainEditorTest, EscapeInTheFillDialogChangesNothing) {
  SmallMap();
  const struct {
    const char* editor;
    int command, tool;
  } cases[] = {{"terrain features", 201, 202}, {"movement costs", 202, 206}};
  for (const auto& c : cases) {
    ClearGrid();
    Command(c.command);
    ClickDialogItem(c.tool);
    Drag({5, 15}, {{24, 34}}, {pf::kVkAlt});
    Escape();  // the Fill dialog
    Escape();  // the tool window
    Drain();
    EXPECT_EQ(maptool::g_featuresModeActive + maptool::g_moveCostModeActive, 0) << c.editor;
    EXPECT_EQ(CellsWith(0xFFFF), std::set<Cell>{}) << c.editor;
  }
}

TEST_F(TerrainEditorTest, AFillReachesOnlyTheVisibleCells) {
  NewMapFrom("Map300c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  const int right = maptool::g_viewRect.right;
  ASSERT_LT(right, 2000);
  Command(202);  // move costs: the Fill dialog has no Erase
  ClickDialogItem(206);
  Drag({right - 25, 15}, {{right + 40, 35}}, {pf::kVkAlt});
  script().Call([] { EXPECT_EQ(Front()->itemCount, 2); });
  ClickDialogItem(2);
  // The wheel and the arrow keys scroll the map while the mode runs; F9 reaches the readout.
  script().Call([] { EXPECT_EQ(maptool::g_viewRect.top, 0); });
  script().Wheel(-120);
  script().PressKey(pf::kVkRight);
  script().PressKey(pf::kVkF1 + 8);
  Escape();
  Drain();
  EXPECT_EQ(maptool::g_viewRect.top, 80);
  EXPECT_EQ(maptool::g_viewRect.left, 128);
  EXPECT_EQ(maptool::g_cursorReadout, 1);
  std::set<Cell> water;
  for (int r = 0; r < g_mapHeader.rows; ++r)
    for (int c = 0; c < g_mapHeader.columns; ++c)
      if (*MapToolCell(c, r) == TerrainCell(6 << CELL_MOVE_COST_SHIFT)) water.insert({c, r});
  std::set<Cell> want;
  for (int c = (right - 25) / 10; c < right / 10; ++c) want.insert({c, 1}), want.insert({c, 2});
  EXPECT_EQ(water, want);
}

TEST_F(TerrainEditorTest, FeatureToolRules) {
  SmallMap();
  maptool::g_solidGrid = 1;
  Command(201);
  script().Call([] {
    PortRecord* w = Front();
    EXPECT_EQ(maptool::g_featureTool, 201);
    EXPECT_EQ(GetItemValue(w, 201, 0), 1);
    EXPECT_EQ(GetItemValue(w, 206, 0), 1);
    EXPECT_EQ(GetItemValue(w, 208, 0), 1);
  });
  ClickDialogItem(208);  // the ticked colour: none, white outlines
  script().Call([] {
    EXPECT_EQ(maptool::g_gridColourTool, 0);
    EXPECT_EQ(P(maptool::g_paintColour), P(kMtWhite));
    EXPECT_EQ(GetItemValue(Front(), 208, 0), 0);
  });
  ClickDialogItem(203);  // + Town, then a no-go tool unticks it
  ClickDialogItem(212);
  script().Call([] {
    EXPECT_EQ(GetItemValue(Front(), 203, 0), 0);
    EXPECT_EQ(GetItemValue(Front(), 212, 0), 1);
    EXPECT_EQ(maptool::g_featureTool, 212);
    EXPECT_EQ(maptool::g_noGoClass, 2);
  });
  ClickDialogItem(203);  // + Town again clears the no-go choice
  script().Call([] {
    EXPECT_EQ(GetItemValue(Front(), 212, 0), 0);
    EXPECT_EQ(maptool::g_noGoClass, 0);
    EXPECT_EQ(maptool::g_featureTool, 203);
  });
  ClickDialogItem(204);  // + Road, clicked twice: no tool, and a map click beeps
  ClickDialogItem(204);
  int beeps = 0;
  script().Call([&] {
    EXPECT_EQ(maptool::g_featureTool, 0);
    beeps = audio_->Beeps();
  });
  ClickMain(100, 100);
  script().Call([&] { EXPECT_EQ(audio_->Beeps(), beeps + 1); });
  script().PressKey('W', {pf::kVkControl});  // Ctrl+W ends the mode
  Drain();
  EXPECT_EQ(maptool::g_featuresModeActive, 0);
  EXPECT_EQ(maptool::g_featureTool, 0);
  EXPECT_EQ(CellsWith(0xFFFF), std::set<Cell>{});
  // The colour choice and the solid grid survive the mode.
  EXPECT_EQ(maptool::g_gridColourTool, 0);
  EXPECT_EQ(maptool::g_solidGrid, 1);
}

TEST_F(TerrainEditorTest, MoveCostToolRules) {
  SmallMap();
  Command(202);
  script().Call([] {
    EXPECT_EQ(maptool::g_moveCostTool, 201);
    EXPECT_EQ(GetItemValue(Front(), 201, 0), 1);
    EXPECT_EQ(GetItemValue(Front(), 207, 0), 0);  // "Show Clear" keeps its state
  });
  ClickDialogItem(206);  // Water ticks "Show Water"
  script().Call([] {
    EXPECT_EQ(maptool::g_moveCostTool, 206);
    EXPECT_EQ(GetItemValue(Front(), 212, 0), 1);
    EXPECT_EQ(maptool::g_showMoveCostClass[5], 1);
  });
  ClickDialogItem(214);  // Dot Brush
  ClickDialogItem(206);  // the tool clicked again: none, and map clicks beep
  int beeps = 0;
  script().Call([&] {
    EXPECT_EQ(maptool::g_moveCostTool, -1);
    EXPECT_EQ(GetItemValue(Front(), 206, 0), 0);
    beeps = audio_->Beeps();
  });
  ClickMain(100, 100);
  script().Call([&] { EXPECT_EQ(audio_->Beeps(), beeps + 1); });
  Escape();
  Drain();
  EXPECT_EQ(maptool::g_moveCostModeActive, 0);
  EXPECT_EQ(maptool::g_brushStyle, 1);
  EXPECT_EQ(maptool::g_showMoveCostClass[5], 1);
  EXPECT_EQ(*MapToolCell(10, 10), 0);
}

TEST_F(TerrainEditorTest, TheToolWindowOpensWhereItWasDragged) {
  SmallMap();
  Command(201);
  script().Call([this] {
    // A press on the title bar, a move of (-40, +30), the release.
    const pf::Point title = pf::ClientToScreen(Front()->window, {150, 9});
    pf::InjectMouseMove(title);
    pf::InjectMouseButton(pf::MouseButton::kLeft, true);
    pf::InjectMouseMove({title.x - 40, title.y + 30});
    pf::InjectMouseButton(pf::MouseButton::kLeft, false);
  });
  Escape();
  Drain();
  EXPECT_EQ(maptool::g_toolWindowTopLeft.h, 700 - 40);
  EXPECT_EQ(maptool::g_toolWindowTopLeft.v, 440 + 30);
  Command(202);  // the other editor's window opens there too
  script().Call([] {
    const pf::Rect client = pf::GetClientScreenRect(Front()->window);
    EXPECT_EQ(client.left, 660);
    EXPECT_EQ(client.top, 470);
  });
  Escape();
  Drain();
}

// A tool window kept where it lay near an edge opens wholly on the screen, moved no further than
// it must; a kept place inside the screen is kept as it is.
TEST_F(TerrainEditorTest, AToolWindowAtAKeptPlaceLiesWhollyOnTheScreen) {
  SmallMap();
  const pf::Rect screen = pf::GetDesktopRect();
  struct Case {
    const char* place;
    PackedPoint kept;  // v, h
  } cases[] = {{"inside", {300, 200}},          {"at the bottom edge", {760, 200}},
               {"at the right edge", {300, 1010}}, {"off the left edge", {300, -200}},
               {"above the top edge", {-50, 200}}, {"past the bottom-right corner", {900, 1200}}};
  for (const Case& c : cases) {
    for (int editor : {201, 202}) {
      SCOPED_TRACE(std::string(c.place) + (editor == 201 ? ", terrain features" : ", move costs"));
      maptool::g_toolWindowTopLeft = c.kept;
      Command(editor);
      pf::Rect frame, client;
      script().Call([&] {
        frame = pf::GetWindowRect(Front()->window);
        client = pf::GetClientScreenRect(Front()->window);
      });
      Escape();
      Drain();
      EXPECT_EQ(pf::Intersect(frame, screen), frame)
          << frame.left << ", " << frame.top << ", " << frame.right << ", " << frame.bottom;
      const auto within = [](int kept, int low, int high) { return std::clamp(kept, low, high); };
      EXPECT_EQ(client.left, within(c.kept.h, client.left - frame.left,
                                    screen.right - frame.Width() + (client.left - frame.left)));
      EXPECT_EQ(client.top, within(c.kept.v, client.top - frame.top,
                                   screen.bottom - frame.Height() + (client.top - frame.top)));
    }
  }
}

TEST_F(TerrainEditorTest, ATrueToolChangeRendersTheAnalysisPictureAgain) {
  SmallMap();
  script().PressKey(pf::kVkF1 + 7);  // F8: Terrain Analysis
  Drain();
  ASSERT_EQ(maptool::g_terrainAnalysisView, 1);
  auto middle = [] { return pf::GetPixelAt(*g_mapPicture->dc, 55, 55) & 0xFFFFFF; };
  const pf::ColorRef clear = middle();
  pf::ColorRef afterStroke = 0;
  Command(201);
  ClickDialogItem(202);
  ClickMain(55, 55);  // woods: the picture is not rendered for a single cell
  script().Call([&] { afterStroke = middle(); });
  ClickDialogItem(203);  // a tool change renders it again
  Escape();
  Drain();
  EXPECT_EQ(*MapToolCell(5, 5), CELL_WOODS);
  EXPECT_EQ(afterStroke, clear);
  EXPECT_EQ(middle(), P(pf::MakeColorRef(102, 204, 102)));
}

// Every edit of the whole map renders the analysis picture again while it is shown: the cell
// shows its new class and features at once, not after the view is turned off and on.
TEST_F(TerrainEditorTest, EveryWholeMapEditRendersTheAnalysisPictureAgain) {
  SmallMap();
  const pf::ColorRef woods = P(pf::MakeColorRef(102, 204, 102));
  const pf::ColorRef clear = P(pf::MakeColorRef(221, 221, 221));
  const pf::ColorRef rough1 = P(pf::MakeColorRef(153, 153, 153));
  const pf::ColorRef rough2 = P(pf::MakeColorRef(102, 102, 102));
  const struct Case {
    const char* name;
    int mode;    // the Edit menu's command of the editing mode
    int button;  // the tool window's button
    TerrainCell before;
    pf::ColorRef ring, middle;  // the cell's edge and middle in the picture after the edit
  } cases[] = {
      {"Remove All Features", 201, 214, TerrainCell(CELL_WOODS | (1 << CELL_MOVE_COST_SHIFT)),
       rough1, rough1},
      {"Zero All Move Costs", 202, 216, TerrainCell(CELL_WOODS | (2 << CELL_MOVE_COST_SHIFT)),
       clear, woods},
      {"Set Woods & Towns to R2", 202, 217,
       TerrainCell(CELL_WOODS | (1 << CELL_MOVE_COST_SHIFT)), rough2, woods},
  };
  auto pixel = [](int x, int y) { return pf::GetPixelAt(*g_mapPicture->dc, x, y) & 0xFFFFFF; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *MapToolCell(5, 5) = c.before;
    script().PressKey(pf::kVkF1 + 7);  // F8: Terrain Analysis on
    Drain();
    ASSERT_EQ(maptool::g_terrainAnalysisView, 1);
    pf::ColorRef ring = 0, middle = 0, shownRing = 0;
    Command(c.mode);
    ClickDialogItem(c.button);
    Return();  // Yes
    script().Call([&] {
      ring = pixel(51, 51);
      middle = pixel(55, 55);
    });
    Escape();
    Drain();
    shownRing = WindowPixel(51, 51);
    script().PressKey(pf::kVkF1 + 7);  // F8: off again
    Drain();
    EXPECT_NE(*MapToolCell(5, 5), c.before) << "the edit changed nothing";
    EXPECT_EQ(ring, c.ring);
    EXPECT_EQ(middle, c.middle);
    EXPECT_EQ(shownRing, c.ring) << "as the window shows it";
  }
}

TEST_F(TerrainEditorTest, FeaturesViewMarksTheToolsCells) {
  SmallMap();
  *MapToolCell(1, 1) = CELL_WOODS;
  *MapToolCell(3, 1) = TerrainCell(4 << CELL_NO_GO_SHIFT);
  *MapToolCell(5, 1) = TerrainCell(1 << CELL_NO_GO_SHIFT);
  const pf::ColorRef art = WindowPixel(15, 15);
  ASSERT_NE(art, P(kMtRed));
  struct Case {
    const char* name;
    int tool, noGo, solid, showAll;
    pf::Point probe;
    pf::ColorRef want;
  } cases[] = {
      {"outline: the edge", 202, 0, 0, 0, {10, 10}, kMtRed},
      {"outline: the middle shows the picture", 202, 0, 0, 0, {15, 15}, art},
      {"solid square", 202, 0, 1, 0, {15, 15}, kMtRed},
      {"digit 3 of class 4: black ground", 213, 4, 1, 0, {30, 10}, kMtBlack},
      {"no-go outline", 213, 4, 0, 0, {30, 10}, kMtRed},
      {"another class is not shown", 213, 4, 1, 0, {50, 10}, WindowPixel(50, 10)},
      {"Show all NO-GO shows it", 213, 4, 1, 1, {50, 10}, kMtBlack},
      {"no tool: the picture alone", 0, 0, 1, 0, {15, 15}, art},
  };
  maptool::g_featuresModeActive = 1;
  maptool::g_paintColour = kMtRed;
  for (const Case& c : cases) {
    maptool::g_featureTool = c.tool;
    maptool::g_noGoClass = c.noGo;
    maptool::g_solidGrid = c.solid;
    maptool::g_showAllNoGo = c.showAll;
    pf::InvalidateRect(g_mainWindow->window, nullptr, false);
    MapToolPaintMap();
    EXPECT_EQ(WindowPixel(c.probe.x, c.probe.y), P(c.want)) << c.name;
  }
  // The digit "3" has white strokes in its cell.
  maptool::g_featureTool = 213;
  maptool::g_noGoClass = 4;
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  MapToolPaintMap();
  int white = 0;
  for (int y = 10; y < 20; ++y)
    for (int x = 30; x < 40; ++x) white += WindowPixel(x, y) == P(kMtWhite);
  EXPECT_GT(white, 4);
  maptool::g_featuresModeActive = 0;
  maptool::g_featureTool = 0;
  maptool::g_noGoClass = 0;
}

TEST_F(TerrainEditorTest, MoveCostViewColoursTheShownClasses) {
  SmallMap();
  *MapToolCell(1, 1) = TerrainCell(2 << CELL_MOVE_COST_SHIFT);
  *MapToolCell(2, 1) = TerrainCell(6 << CELL_MOVE_COST_SHIFT);
  *MapToolCell(3, 1) = TerrainCell(5 << CELL_MOVE_COST_SHIFT);
  const pf::ColorRef art = WindowPixel(15, 15);
  const pf::ColorRef rough2 = pf::MakeColorRef(128, 128, 128), water = kMtBlue;
  struct Case {
    const char* name;
    int tool, brush, showRough2;
    pf::Point probe;
    pf::ColorRef want;
  } cases[] = {
      {"solid", 203, 0, 1, {11, 11}, rough2},
      {"dot: the middle", 203, 1, 1, {15, 15}, rough2},
      {"dot: the corner keeps the picture", 203, 1, 1, {11, 11}, WindowPixel(11, 11)},
      {"frame: the edge", 203, 2, 1, {10, 15}, rough2},
      {"frame: the middle keeps the picture", 203, 2, 1, {15, 15}, art},
      {"not shown", 203, 0, 0, {15, 15}, art},
      {"water shown", 203, 0, 0, {25, 15}, water},
      {"class 5 never", 203, 0, 1, {35, 15}, WindowPixel(35, 15)},
      {"no tool: no colours", -1, 0, 1, {15, 15}, art},
  };
  maptool::g_moveCostModeActive = 1;
  maptool::g_showMoveCostClass[5] = 1;
  for (const Case& c : cases) {
    maptool::g_moveCostTool = c.tool;
    maptool::g_brushStyle = c.brush;
    maptool::g_showMoveCostClass[2] = c.showRough2;
    pf::InvalidateRect(g_mainWindow->window, nullptr, false);
    MapToolPaintMap();
    EXPECT_EQ(WindowPixel(c.probe.x, c.probe.y), P(c.want)) << c.name;
  }
  maptool::g_moveCostModeActive = 0;
  maptool::g_moveCostTool = -1;
}

TEST_F(TerrainEditorTest, PartlyVisibleCellsAreColouredByOneViewOnly) {
  NewMapFrom("Map300c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  // A view whose right edge cuts a column in half.
  maptool::g_viewRect.right = std::int16_t((maptool::g_viewRect.right / 10) * 10 - 5);
  const int c = maptool::g_viewRect.right / 10, r = 2;
  *MapToolCell(c, r) = TerrainCell(CELL_WOODS | (4 << CELL_MOVE_COST_SHIFT));
  const int x = c * 10;
  maptool::g_moveCostModeActive = 1;
  maptool::g_moveCostTool = 205;
  maptool::g_brushStyle = 0;
  maptool::g_showMoveCostClass[4] = 1;
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  MapToolPaintMap();
  EXPECT_EQ(WindowPixel(x, r * 10 + 5), P(kMtBlack));
  maptool::g_moveCostModeActive = 0;
  maptool::g_moveCostTool = -1;
  maptool::g_featuresModeActive = 1;
  maptool::g_featureTool = 202;
  maptool::g_solidGrid = 1;
  maptool::g_paintColour = kMtRed;
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  MapToolPaintMap();
  EXPECT_NE(WindowPixel(x, r * 10 + 5), P(kMtRed));
  *MapToolCell(c - 1, r) = CELL_WOODS;  // the whole cell beside it is marked
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  MapToolPaintMap();
  EXPECT_EQ(WindowPixel(x - 5, r * 10 + 5), P(kMtRed));
  maptool::g_featuresModeActive = 0;
  maptool::g_featureTool = 0;
}

TEST_F(TerrainEditorTest, WholeMapEdits) {
  SmallMap();
  struct Case {
    const char* name;
    void (*edit)();
    TerrainCell before, after;
  } cases[] = {
      {"remove all features", &RemoveAllFeatures,
       TerrainCell((6 << CELL_MOVE_COST_SHIFT) | CELL_WOODS | CELL_ROAD | (2 << CELL_NO_GO_SHIFT)),
       0x3000},
      {"zero all move costs keeps features", &ZeroAllMoveCosts,
       TerrainCell((6 << CELL_MOVE_COST_SHIFT) | CELL_WOODS | CELL_ROAD | (2 << CELL_NO_GO_SHIFT)),
       TerrainCell(CELL_WOODS | CELL_ROAD | (2 << CELL_NO_GO_SHIFT))},
      {"woods on Rough1 becomes Rough2", &SetWoodsTownsRough2,
       TerrainCell(CELL_WOODS | (1 << CELL_MOVE_COST_SHIFT)),
       TerrainCell(CELL_WOODS | (2 << CELL_MOVE_COST_SHIFT))},
      {"town on Rough4 stays", &SetWoodsTownsRough2,
       TerrainCell(CELL_TOWN | (4 << CELL_MOVE_COST_SHIFT)),
       TerrainCell(CELL_TOWN | (4 << CELL_MOVE_COST_SHIFT))},
      {"road alone keeps its class", &SetWoodsTownsRough2, TerrainCell(CELL_ROAD),
       TerrainCell(CELL_ROAD)},
  };
  for (const Case& c : cases) {
    *MapToolCell(4, 2) = c.before;
    maptool::g_mapChanged = 0;
    ClickDialogItem(2);  // No: nothing changes
    c.edit();
    EXPECT_EQ(*MapToolCell(4, 2), c.before) << c.name;
    EXPECT_EQ(maptool::g_mapChanged, 0) << c.name;
    Return();  // Yes
    const int beeps = audio_->Beeps();
    c.edit();
    EXPECT_EQ(*MapToolCell(4, 2), c.after) << c.name;
    EXPECT_EQ(maptool::g_mapChanged, 1) << c.name;
    if (c.edit == &SetWoodsTownsRough2) {
      EXPECT_EQ(audio_->Beeps(), beeps + 2);
    }
  }
}

// A press on the tool window's close box while one of the editor's questions is up belongs to
// the tool window: it answers no question. The question stays on screen until it is answered,
// and its No (Cancel) then changes nothing, on the map or on disk.
TEST_F(TerrainEditorTest, TheToolWindowsCloseBoxAnswersNoQuestion) {
  SmallMap();
  Command(104);  // the map's file, so that a save is asked as a replacement
  Return();
  Drain();
  ASSERT_EQ(maptool::g_mapChanged, 0);
  const auto files = [this] {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : fs::directory_iterator(dir_)) out[e.path().filename()] = ReadBytes(e.path());
    return out;
  };
  const auto before = files();
  ASSERT_EQ(before.count("Map101c.dat"), 1u);
  struct Case {
    const char* question;  // part of the text the question shows
    int editor;            // the menu command of the tool window
    int button;            // the tool window's button that asks, or 0 for the key
    int key;               // with Ctrl
  } cases[] = {
      {"remove all terrain features", 201, FEATURE_REMOVE_ALL, 0},
      {"zero all move costs", 202, MOVE_COST_ZERO_ALL, 0},
      {"movecost of Rough2", 202, MOVE_COST_WOODS_TOWNS_R2, 0},
      {"permanently change the map data file", 201, 0, 'S'},
      {"Save map work before quitting?", 201, 0, 'Q'},
  };
  for (const Case& c : cases) {
    for (int box : {ITEM_CLOSE_BOX, ITEM_CLOSE_BOX_RIGHT}) {
      SCOPED_TRACE(std::string(c.question) + (box == ITEM_CLOSE_BOX ? ", left" : ", right") +
                   " close box");
      for (int r = 0; r < g_mapHeader.rows; ++r)
        for (int col = 0; col < g_mapHeader.columns; ++col)
          *MapToolCell(col, r) = TerrainCell(CELL_WOODS | (1 << CELL_MOVE_COST_SHIFT));
      const std::set<Cell> woods = CellsWith(CELL_WOODS), rough1 = CellsWith(1 << CELL_MOVE_COST_SHIFT);
      Command(c.editor);
      if (c.button != 0) {
        ClickDialogItem(c.button);
      } else {
        script().PressKey(c.key, {pf::kVkControl});
      }
      script().Call([box] {
        // The tool window lies behind the question.
        PortRecord* tool = nullptr;
        for (pf::Window w : pf::TopLevelWindows()) {
          auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
          if (port && port->dialogKind == DIALOG_TITLED) tool = port;
        }
        ASSERT_NE(tool, nullptr);
        DialogItem* item = tool->firstItem;
        while (item && item->kind != box) item = item->next;
        ASSERT_NE(item, nullptr);
        pf::InjectMouseMove(
            pf::ClientToScreen(tool->window, {item->rect.left + 2, item->rect.top + 2}));
        pf::InjectMouseButton(pf::MouseButton::kLeft, true);
        pf::InjectMouseButton(pf::MouseButton::kLeft, false);
      });
      std::string shown;
      script().Call([&shown] {
        for (DialogItem* item = Front()->firstItem; item; item = item->next)
          if (item->kind == ITEM_STATIC_TEXT) shown += item->text;
      });
      ClickDialogItem(2);  // No, or Cancel
      Escape();            // leaves the tool window
      Drain();
      EXPECT_NE(shown.find(c.question), std::string::npos) << "the front window showed: " << shown;
      EXPECT_EQ(maptool::g_featuresModeActive + maptool::g_moveCostModeActive, 0);
      EXPECT_EQ(CellsWith(CELL_WOODS), woods);
      EXPECT_EQ(CellsWith(1 << CELL_MOVE_COST_SHIFT), rough1);
      EXPECT_EQ(CellsWith(2 << CELL_MOVE_COST_SHIFT), std::set<Cell>{});
      EXPECT_EQ(g_quitRequested, 0);
      EXPECT_TRUE(files() == before) << "the map's files changed on disk";
      g_quitRequested = 0;
    }
  }
}

TEST_F(TerrainEditorTest, AStrokeAfterASaveInsideTheModeIsStillAskedAbout) {
  SmallMap();
  Command(201);
  script().PressKey('S', {pf::kVkControl});
  Return();  // Yes, write the file
  script().Call([] { EXPECT_EQ(maptool::g_mapChanged, 0); });
  ClickMain(55, 55);
  Escape();
  Drain();
  ASSERT_EQ(maptool::g_featuresModeActive, 0);
  EXPECT_EQ(*MapToolCell(5, 5), CELL_HIGH_GROUND);
  EXPECT_EQ(maptool::g_mapChanged, 1);
  Command(106);
  bool asked = false;
  script().Call([&] {
    for (DialogItem* item = Front()->firstItem; item; item = item->next)
      asked |= std::string(item->text) == "Save map work before quitting?";
  });
  ClickDialogItem(2);  // Cancel
  Drain();
  EXPECT_TRUE(asked);
  EXPECT_EQ(g_quitRequested, 0);
}

TEST_F(TerrainEditorTest, TheGameReadsWhatWasPainted) {
  SmallMap();
  *MapToolCell(6, 1) = TerrainCell(CELL_TOWN | (1 << CELL_MOVE_COST_SHIFT));
  Command(201);
  ClickDialogItem(202);  // woods at (1, 1)
  ClickMain(15, 15);
  ClickDialogItem(212);  // no-go class 2 at (2, 1)
  ClickMain(25, 15);
  Escape();
  script().Call([this] { Command(202); });
  ClickDialogItem(205);  // Rough 4 at (3, 1)
  ClickMain(35, 15);
  ClickDialogItem(217);  // woods and towns to Rough 2
  Return();
  Escape();
  script().Call([this] { Command(104); });
  Return();
  Drain();
  ASSERT_EQ(maptool::g_mapChanged, 0);
  g_metersPerUnit = 10;
  g_cellSize = 10;
  ASSERT_EQ(LoadTerrainMapFrom(101, MAP_FORMAT_DAT, {GamePathOf(dir_) + "/"}, {0, 0, 1024, 768}), 0)
      << g_mapRefusal;
  ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
  const int columns = g_mapColumns;
  EXPECT_EQ(g_terrainGrid[1 + columns], CELL_WOODS | (2 << CELL_MOVE_COST_SHIFT));
  EXPECT_EQ(g_terrainGrid[2 + columns], 2 << CELL_NO_GO_SHIFT);
  EXPECT_EQ(g_terrainGrid[3 + columns], 4 << CELL_MOVE_COST_SHIFT);
  EXPECT_EQ(g_terrainGrid[6 + columns], CELL_TOWN | (2 << CELL_MOVE_COST_SHIFT));
  EXPECT_EQ(g_terrainGrid[4 + columns], 0);
  CloseMapFile();
  DisposeTerrainGrid();
}

TEST_F(TerrainEditorTest, ShowcaseOfBothEditors) {
  SmallMap();
  for (int c = 2; c < 12; ++c) *MapToolCell(c, 3) = CELL_WOODS;
  constexpr int kClasses[3] = {1, 2, 4};
  for (int c = 2; c < 12; ++c)
    *MapToolCell(c, 10) = TerrainCell(kClasses[c % 3] << CELL_NO_GO_SHIFT);
  Command(201);
  // The no-go digits from the view; solid squares and outlines as strokes draw them.
  ClickDialogItem(213);
  ClickDialogItem(215);  // Show all NO-GO
  script().Call([] { MapToolPaintMap(); });
  script().Call([] {
    maptool::g_featureTool = 202;
    maptool::g_noGoClass = 0;
    for (int c = 2; c < 12; ++c) PaintFeatureCell(c, 3, 1);
    maptool::g_solidGrid = 0;
    for (int c = 2; c < 12; ++c) PaintFeatureCell(c, 6, 1);
    maptool::g_solidGrid = 1;
    maptool::g_featureTool = 213;
    maptool::g_noGoClass = 4;
  });
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/mapeditor-features.png");
  Escape();
  Drain();

  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < 45; ++c)
      *MapToolCell(c, r) =
          TerrainCell((((c / 3) % 7) == 5 ? 6 : (c / 3) % 7) << CELL_MOVE_COST_SHIFT);
  Command(202);
  for (int i = 207; i <= 212; ++i) ClickDialogItem(i);  // show every class
  ClickDialogItem(203);
  script().Call([] {
    // The view in the solid brush, then strokes in the dot and frame brushes over it.
    pf::InvalidateRect(g_mainWindow->window, nullptr, false);
    MapToolPaintMap();
    for (int style : {1, 2}) {
      maptool::g_brushStyle = style;
      for (int c = 0; c < 45; ++c) {
        maptool::g_moveCostTool = 201 + (c / 3 + 3) % 6;  // other classes than below
        PaintMoveCostCell(c, 8 + 4 * style, 1);
      }
    }
    maptool::g_brushStyle = 0;
    maptool::g_moveCostTool = 203;
  });
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/mapeditor-movecost.png");
  Escape();
  Drain();
}

}  // namespace
