// Showcase pictures: the sample scenario at turn 0 as a player sees it (map.png), its terrain
// analysis (map-terrain.png) and a contact sheet of the symbol and sprite art (sprites.png).
#include <algorithm>

#include "gamedata/saved_games.h"
#include "gamedata/terrain_grid.h"
#include "map_fixture.h"
#include "platform/ui/blit.h"
#include "shell/map_overlays.h"
#include "toolbox/ui/port_drawing.h"

namespace {

class MapShowcase : public MapFixture {
 protected:
  void LoadSample() {
    DisposeMapSurface();
    ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
    ASSERT_EQ(ReadTerrainCells(), 0) << g_mapRefusal;
    ResetMapPictureReport();
    // Blue's set-up done: its waiting units stand where the scenario proposes them.
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) {
      if (u->state == UNIT_AWAITING_SETUP && (u->carryState & CARRY_CARRIED) == 0) {
        u->state = UNIT_ON_MAP;
      }
    }
    g_mapBlanked = 0;
    g_fogForces = 0;
    g_turn = 0;
    g_gridOption = 2;
    g_placeNamesShown = 1;
    SetUnitSymbolSet(2, 0, 1);
    for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
  }
  // The top-left of a width x height view centred on the placed units of both forces.
  static void CentreOnUnits(int width, int height, int* left, int* top) {
    int minH = 32767, maxH = -32768, minV = 32767, maxV = -32768;
    for (int f : {FORCE_BLUE, FORCE_RED}) {
      for (UnitRecord* u = g_forces[f].units; u; u = u->next) {
        if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
        minH = std::min<int>(minH, u->position.h);
        maxH = std::max<int>(maxH, u->position.h);
        minV = std::min<int>(minV, u->position.v);
        maxV = std::max<int>(maxV, u->position.v);
      }
    }
    *left = std::clamp((minH + maxH) / 2 - width / 2, 0, std::max(0, g_mapRect.right - width));
    *top = std::clamp((minV + maxV) / 2 - height / 2, 0, std::max(0, g_mapRect.bottom - height));
  }
  pf::Surface Shot() {
    RenderMapOffscreen();
    DrawMapOverlays();
    RedrawMapWindow();
    return *g_mainWindowDC->surface;
  }
};

TEST_F(MapShowcase, SampleScenarioAtTurnZero) {
  ASSERT_NO_FATAL_FAILURE(LoadSample());
  // A bigger window for the picture.
  DisposeProgramWindow(g_mainWindow);
  g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, 800, 1900}, "Map", 1,
                                  STYLE_ID_OVERLAPPED, nullptr);
  ASSERT_NE(g_mainWindow, nullptr);
  g_mainWindowDC = g_mainWindow->dc;
  int left = 0, top = 0;
  CentreOnUnits(1900, 800, &left, &top);
  g_viewRect = {std::int16_t(top), std::int16_t(left), std::int16_t(top + 800),
                std::int16_t(left + 1900)};
  // Scrolled as the program scrolls, so that the port rectangle (and the status strip at its
  // bottom) follows the view.
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(left, top);
  SetCurrentPort(saved);
  RefreshPlayerView();
  int drawn = 0;
  for (int f : {FORCE_BLUE, FORCE_RED})
    for (UnitRecord* u = g_forces[f].units; u; u = u->next)
      drawn += (u->flags2 & FLAGS2_VISIBLE) != 0;
  EXPECT_GT(drawn, 0);
  SavePng(Shot(), "map.png");

  g_terrainAnalysisView = 1;
  SavePng(Shot(), "map-terrain.png");
  // The analysis paints the river (its water off the roads) the colour of water, not with the
  // hatching of no-go ground (seen without the grid, whose figures stand on some cells).
  g_gridOption = 0;
  RenderMapOffscreen();
  g_terrainAnalysisView = 0;
  const pf::ColorRef water = pf::MakeColorRef(166, 202, 240) & 0xFFFFFF;
  int river = 0, hatched = 0;
  for (int r = 0; r < g_mapRows; ++r) {
    for (int c = 0; c < g_mapColumns; ++c) {
      if (MapCellBits(c, r, MAP_CELL_TERRAIN_CLASS) != TERRAIN_CLASS_WATER ||
          MapCellBits(c, r, MAP_CELL_ROAD) != 0)
        continue;
      ++river;
      int other = 0;
      for (int y = r * 10 + 1; y < r * 10 + 9; ++y)
        for (int x = c * 10 + 1; x < c * 10 + 9; ++x)
          other += (pf::GetPixelAt(*g_mapSurfaceDC, x, y) & 0xFFFFFF) != water;
      hatched += other > 0;
    }
  }
  EXPECT_GT(river, 50);
  EXPECT_EQ(hatched, 0) << "of " << river << " river cells";
}

TEST_F(MapShowcase, ContactSheetOfTheArt) {
  // Symbol sheets at sizes 2 and 3 (style 1), the mask and the sprite sheet, side by side.
  std::vector<BitmapHandle> pictures = {LoadProgramBitmap(15340), LoadProgramBitmap(15342),
                                        LoadProgramBitmap(24963), LoadProgramBitmap(24965),
                                        LoadProgramBitmap(15339), LoadProgramBitmap(15341),
                                        LoadProgramBitmap(15343)};
  int width = 0, height = 0;
  for (BitmapHandle p : pictures) {
    ASSERT_NE(p, nullptr);
    width += p->width + 8;
    height = std::max(height, p->height);
  }
  pf::Surface sheet(width, height, 0x808080);
  pf::DrawContext dc(&sheet);
  int x = 0;
  for (BitmapHandle p : pictures) {
    pf::Blit(dc, {x, 0, x + p->width, p->height}, *p, {0, 0}, pf::RasterOp::kCopy);
    x += p->width + 8;
    DeleteGdiObject(p);
  }
  SavePng(sheet, "sprites.png");
}

}  // namespace
