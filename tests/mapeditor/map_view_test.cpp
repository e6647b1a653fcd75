// The map view (analysis picture, UTM grid, grow limits), the cursor readout and the editor's
// drawing variants; the showcase pictures of the editor.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "gamedata/terrain_grid.h"
#include "map_tool_fixture.h"
#include "mapeditor/cursor_readout.h"
#include "platform/ui/draw.h"
#include "platform/ui/png.h"
#include "platform/ui/text.h"
#include "toolbox/ui/port_drawing.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ui/window.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

using namespace maptool_test;

// A colour as pixels hold it (without the palette-relative mark).
constexpr pf::ColorRef P(pf::ColorRef c) {
  return c & 0xFFFFFF;
}

class MapViewTest : public MapToolTest {
 protected:
  // A 450 x 220 map with the given UTM origin, its picture a plain colour.
  void SmallMap(int easting, int northing, int width = 450) {
    NewMapFrom("Map101c.bmp", width, 220);
    ASSERT_EQ(maptool::g_mapLoaded, 1);
    g_mapHeader.utmEasting = std::int16_t(easting);
    g_mapHeader.utmNorthing = std::int16_t(northing);
  }
  pf::ColorRef PicturePixel(int x, int y) {
    return pf::GetPixelAt(*maptool::g_mapPicture->dc, x, y) & 0xFFFFFF;
  }
  void Screenshot(const std::string& name) {
    std::string error;
    EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + name, &error))
        << error;
  }
};

TEST_F(MapViewTest, ReadoutGivesTheGridReferenceOfThePixel) {
  SmallMap(5, 12);
  struct Case {
    int easting, h, v;
    const char* want;
  } cases[] = {
      {5, 10, 210, "050120"}, {5, 110, 110, "060130"},
      {5, 439, 11, "092139"}, {98, 260, 210, "005120"},  // 100 wraps to 00
      {5, 0, 210, "05-1120"},  // left of the origin the hundreds go negative
  };
  for (const Case& c : cases) {
    g_mapHeader.utmEasting = std::int16_t(c.easting);
    char text[32];
    MapToolUtmText(text, c.h, c.v);
    EXPECT_STREQ(text, c.want) << c.h << ", " << c.v;
  }
}

TEST_F(MapViewTest, ReadoutNamesTheCellsContents) {
  SmallMap(5, 12);
  struct Case {
    TerrainCell cell;
    const char* want;
  } cases[] = {
      {TerrainCell(CELL_ROAD | CELL_WOODS | (2 << CELL_MOVE_COST_SHIFT) | (1 << CELL_NO_GO_SHIFT)),
       "UTM 050120 E0  Road Woods Rough2 Impassable to wheeled vehicles"},
      {TerrainCell(5 << CELL_MOVE_COST_SHIFT), "UTM 050120 E0 "},
      {TerrainCell(CELL_HIGH_GROUND | CELL_TOWN | (6 << CELL_MOVE_COST_SHIFT) |
                   (4 << CELL_NO_GO_SHIFT)),
       "UTM 050120 E1  Town Water Impassable to all ground units"},
      {TerrainCell(2 << CELL_NO_GO_SHIFT),
       "UTM 050120 E0  Clear Impassable to wheeled and tracked vehicles"},
  };
  for (const Case& c : cases) {
    *MapToolCell(1, 21) = c.cell;
    MapToolCursorReadout({210, 10});
    EXPECT_EQ(maptool::g_statusMessage, c.want);
  }
  EXPECT_EQ(g_lastReadoutPoint.h, 10);
  EXPECT_EQ(g_lastReadoutPoint.v, 210);
}

TEST_F(MapViewTest, ReadoutFollowsTheMouseOnlyWhenItMoves) {
  SmallMap(5, 12);
  script().PressKey(pf::kVkF1 + 8);  // F9: Terrain Under Cursor
  Drain();
  ASSERT_EQ(maptool::g_cursorReadout, 1);
  EXPECT_TRUE(Played(MAP_SOUND_READOUT));
  EXPECT_TRUE(maptool::g_statusMessage.empty());
  pf::Point p = pf::ClientToScreen(g_mainWindow->window, {110, 110});
  script().MoveMouse(p.x, p.y);
  Drain();
  EXPECT_EQ(maptool::g_statusMessage.substr(0, 10), "UTM 060130");
  maptool::g_statusMessage = "kept";
  Drain();  // the mouse stays where it is: no new readout
  EXPECT_EQ(maptool::g_statusMessage, "kept");
  script().PressKey(pf::kVkF1 + 8);
  Drain();
  EXPECT_EQ(maptool::g_cursorReadout, 0);
  EXPECT_TRUE(maptool::g_statusMessage.empty());
}

TEST_F(MapViewTest, AnalysisPictureColoursEachCell) {
  SmallMap(0, 0);
  struct Case {
    int column;
    TerrainCell cell;
    pf::ColorRef corner, middle;
  } cases[] = {
      {0, 0, pf::MakeColorRef(221, 221, 221), pf::MakeColorRef(221, 221, 221)},
      {1, TerrainCell(6 << CELL_MOVE_COST_SHIFT), pf::MakeColorRef(166, 202, 240),
       pf::MakeColorRef(166, 202, 240)},
      {2, TerrainCell(CELL_ROAD | CELL_WOODS | (1 << CELL_NO_GO_SHIFT)), kMtWhite,
       pf::MakeColorRef(102, 204, 102)},
      {3, TerrainCell(CELL_WOODS | CELL_TOWN), pf::MakeColorRef(221, 221, 221),
       pf::MakeColorRef(153, 0, 51)},
      {4, TerrainCell(CELL_HIGH_GROUND | (4 << CELL_MOVE_COST_SHIFT)),
       pf::MakeColorRef(154, 104, 52), kMtBlack},
      {5, TerrainCell(3 << CELL_NO_GO_SHIFT), kMtBlack,
       kMtWhite},  // the digit "1": black ground, white stroke
  };
  for (const Case& c : cases) *MapToolCell(c.column, 0) = c.cell;
  *MapToolCell(6, 0) = TerrainCell(5 << CELL_MOVE_COST_SHIFT);  // never filled
  const pf::ColorRef art = PicturePixel(65, 5);
  script().PressKey(pf::kVkF1 + 7);  // F8
  Drain();
  ASSERT_EQ(maptool::g_terrainAnalysisView, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePixel(c.column * 10, 0), P(c.corner)) << c.column;
    EXPECT_EQ(PicturePixel(c.column * 10 + 5, 5), P(c.middle)) << c.column;
  }
  EXPECT_EQ(PicturePixel(65, 5), art);  // class 5 keeps what the surface held
  int stroke = 0;                       // the digit's white stroke
  for (int y = 0; y < 10; ++y)
    for (int x = 50; x < 60; ++x) stroke += PicturePixel(x, y) == P(kMtWhite);
  EXPECT_GT(stroke, 4);
  Screenshot("mapeditor-analysis.png");
}

TEST_F(MapViewTest, UtmGridLinesAndNumbers) {
  SmallMap(98, 3, 500);
  g_mapInsetRect = g_mapHeader.mapRect;
  GrowRect(&g_mapInsetRect, -10, -10);
  Command(303);  // View > Show UTM Coordinates: the grid with its numbers
  Drain();
  EXPECT_EQ(maptool::g_gridOption, 2);
  EXPECT_TRUE(pf::GetMenuState(g_viewMenu, 1, pf::MenuBy::kPosition) & pf::kMenuChecked);
  EXPECT_TRUE(pf::GetMenuState(g_viewMenu, 2, pf::MenuBy::kPosition) & pf::kMenuChecked);
  for (int x : {10, 110, 210, 310, 410}) EXPECT_EQ(PicturePixel(x, 100), P(kMtBlack)) << x;
  EXPECT_NE(PicturePixel(510 - 1, 100), P(kMtBlack));
  EXPECT_EQ(PicturePixel(30, 210), P(kMtBlack));  // the first horizontal line, 10 above the bottom
  EXPECT_EQ(PicturePixel(30, 110), P(kMtBlack));
  // Numbers on yellow by the first label position of each vertical line.
  int yellow = 0;
  for (int y = 150; y < 170; ++y)
    for (int x = 200; x < 230; ++x)
      yellow += PicturePixel(x, y) == P(pf::MakeColorRef(255, 255, 102));
  EXPECT_GT(yellow, 0);
  Command(302);  // Show UTM Grid while the numbers show: the grid goes entirely
  Drain();
  EXPECT_EQ(maptool::g_gridOption, 0);
  EXPECT_NE(PicturePixel(110, 100), P(kMtBlack));
  EXPECT_FALSE(pf::GetMenuState(g_viewMenu, 1, pf::MenuBy::kPosition) & pf::kMenuChecked);
  EXPECT_FALSE(pf::GetMenuState(g_viewMenu, 2, pf::MenuBy::kPosition) & pf::kMenuChecked);
}

TEST_F(MapViewTest, GrowLimitsKeepTheirMinimum) {
  NewMapFrom("Map300c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  const ShortRect limits = GrowLimits();
  struct Case {
    int width, height, wantWidth, wantHeight;
  } cases[] = {
      {9000, 9000, limits.right, limits.bottom},
      {10, 10, 370, 300},
      {500, 400, 500, 400},
  };
  for (const Case& c : cases) {
    int w = c.width, h = c.height;
    ClampGrowSize(limits, &w, &h);
    EXPECT_EQ(w, c.wantWidth);
    EXPECT_EQ(h, c.wantHeight);
  }
  // A map lower than the least height: the least height wins.
  ShortRect low = {300, 370, 238, 450};
  int w = 400, h = 250;
  ClampGrowSize(low, &w, &h);
  EXPECT_EQ(h, 300);
}

TEST_F(MapViewTest, DrawingVariantsOfTheEditor) {
  SetCurrentPort(g_mainWindow);
  pf::DrawContext& dc = *g_mainWindow->dc;
  const pf::Point origin = dc.origin;
  dc.origin = {0, 0};
  pf::FillRect(dc, {0, 0, 60, 40}, kMtWhite);
  MapToolPenSize(3, 0);
  MapToolForeColor(kMtRed);  // a new fore colour is a one-pixel pen again
  MovePenTo(10, 10);
  MapToolDrawLineTo(20, 10);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(pf::GetPixelAt(dc, x, 10) & 0xFFFFFF, P(kMtRed)) << x;
  EXPECT_EQ(pf::GetPixelAt(dc, 15, 11) & 0xFFFFFF, P(kMtWhite));
  EXPECT_EQ(dc.penPos.x, 20);
  EXPECT_EQ(dc.penPos.y, 10);
  // A left-justified text box starts 4 pixels in.
  g_mainWindow->backColor = kMtWhite;
  dc.textColor = kMtBlack;
  MapToolSetPortFont(3, 10, 0);
  ShortRect box;
  MakeRect(&box, 0, 20, 60, 40);
  MapToolDrawTextBox("I", 0, box, 0);
  int first = -1;
  for (int x = 0; x < 60 && first < 0; ++x)
    for (int y = 20; y < 40; ++y)
      if ((pf::GetPixelAt(dc, x, y) & 0xFFFFFF) == 0) {
        first = x;
        break;
      }
  EXPECT_GE(first, 4);
  EXPECT_LE(first, 6);
  dc.origin = origin;
}

TEST_F(MapViewTest, TheClickWaitShowsTheCrossHairCursor) {
  pf::CursorShape cross;
  ASSERT_TRUE(DecodeCursorResource(g_programModule, MAP_TOOL_TARGET_CURSOR, &cross));
  EXPECT_EQ(cross.kind, pf::CursorKind::kBitmap);
  EXPECT_EQ(cross.hotSpot.x, 16);
  EXPECT_EQ(cross.hotSpot.y, 16);
  EXPECT_EQ(cross.mask.At(16, 16), 0u);       // the cross shows
  EXPECT_EQ(cross.mask.At(0, 0), 0xFFFFFFu);  // the corner lets the screen through
  EXPECT_EQ(MapToolSetCursorShape(4321), 1);  // no such cursor: the arrow
  EXPECT_EQ(script().Cursor().kind, pf::CursorKind::kArrow);
  // The wait shows it until a key ends it.
  pf::CursorKind during = pf::CursorKind::kArrow;
  script().Call([&] { during = script().Cursor().kind; });
  script().PressKey(pf::kVkEscape);
  PackedPoint point;
  EXPECT_EQ(WaitForMapClick(&point), 0);
  EXPECT_EQ(during, pf::CursorKind::kBitmap);
}

TEST_F(MapViewTest, ShowcaseOfTheMapAndTheNewMapDialog) {
  const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples" / "Maps";
  for (const char* ext : {"dat", "bmp"})
    fs::copy_file(samples / (std::string("Map317c.") + ext),
                  dir_ / (std::string("Map317c.") + ext));
  Answer({GamePathOf(dir_ / "Map317c.dat")});
  Command(102);
  Command(303);
  script().PressKey(pf::kVkF1 + 8);
  pf::Point p = pf::ClientToScreen(g_mainWindow->window, {230, 170});
  script().MoveMouse(p.x, p.y);
  Drain();
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  EXPECT_EQ(maptool::g_statusMessage.substr(0, 4), "UTM ");
  Screenshot("mapeditor-map.png");
}

TEST_F(MapViewTest, ShowcaseOfTheNewMapDialog) {
  WriteBmp(dir_ / "Map123c.bmp", 640, 480);
  Answer({GamePathOf(dir_ / "Map123c.bmp")});
  Command(101);
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/mapeditor-newmap.png");
  Return();
  Drain();
  EXPECT_EQ(maptool::g_mapLoaded, 1);
}

// File > Open Map: the program's own open dialog over a folder of more maps than its list
// shows, so that the list's scroll bar shows both arrows and the thumb, each drawn from the
// editor's own sprite sheet; the held arrows' cells are there too.
TEST_F(MapViewTest, ShowcaseOfTheOpenMapDialog) {
  for (int n = 100; n < 140; ++n) {
    std::ofstream(dir_ / ("Map" + std::to_string(n) + "c.dat")) << "x";
  }
  // How many colours a rectangle of a drawing context shows: a blank cell shows one.
  auto colours = [](pf::DrawContext& dc, const ShortRect& r) {
    std::set<pf::ColorRef> seen;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) seen.insert(pf::GetPixelAt(dc, x, y) & 0xFFFFFF);
    return seen.size();
  };
  const std::string before = pf::CurrentFolder();
  ASSERT_TRUE(pf::SetCurrentFolder(GamePathOf(dir_)));
  script().PressKey('O', {pf::kVkControl});
  script().Wait(100);
  bool looked = false;
  script().Call([&] {
    looked = true;
    PortRecord* dialog = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (pf::IsWindowVisible(w) && pf::GetWindowClassName(w) == kMockDialogClass) {
        dialog = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        break;
      }
    }
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    const ScrollingList* list = nullptr;
    for (DialogItem* i = dialog->firstItem; i != nullptr && list == nullptr; i = i->next)
      if (i->kind == ITEM_LIST && i->list != nullptr && i->list->scrollBar != nullptr) list = i->list;
    ASSERT_NE(list, nullptr) << "no list with a scroll bar";
    const ListScrollBar& bar = *list->scrollBar;
    EXPECT_GT(bar.thumb.bottom - bar.thumb.top, 0) << "the list scrolls: its thumb shows";
    pf::DrawContext dc = pf::GetWindowContext(dialog->window);
    dc.origin = {0, 0};
    const struct {
      const char* what;
      ShortRect r;
    } parts[] = {{"up arrow", bar.upArrow}, {"thumb", bar.thumb}, {"down arrow", bar.downArrow}};
    for (const auto& part : parts) EXPECT_GE(colours(dc, part.r), 3u) << part.what << " is blank";
    ASSERT_NE(g_spriteSheetDC, nullptr);
    const struct {
      const char* what;
      PackedPoint cell;
    } held[] = {{"held up arrow", kListUpArrowPressedCell},
                {"held down arrow", kListDownArrowPressedCell}};
    for (const auto& h : held) {
      const ShortRect r = {h.cell.v, h.cell.h, std::int16_t(h.cell.v + 15),
                           std::int16_t(h.cell.h + 15)};
      EXPECT_GE(colours(*g_spriteSheetDC, r), 3u) << h.what << " is blank";
    }
    Screenshot("mapeditor-openmap.png");
    script().PressKey(pf::kVkEscape);
  });
  Drain();
  pf::SetCurrentFolder(before);
  EXPECT_TRUE(looked);
  EXPECT_EQ(maptool::g_mapLoaded, 0);
}

}  // namespace
