// The map window: fog of war for each seat, the composite redraw (units over the map surface,
// never in it), labels, selection and frames, the blank window and the terrain analysis view.
#include "shell/map_window.h"

#include "combat/fire_presenter.h"
#include "combat/ui/program_presenter.h"
#include "combat/unit_losses.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_fixture.h"
#include "platform/ui/sound.h"
#include "shell/status_bar.h"

namespace {

class MapWindowTest : public MapFixture {};

TEST_F(MapWindowTest, RefreshPlayerViewDecidesVisibilityBySeatFogAndMode) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  struct Case {
    const char* what;
    std::int16_t mode;
    std::uint16_t fog;
    std::int16_t own, ordering;
    std::uint16_t spottedBy;
    bool visible;
  } cases[] = {
      {"no fog on Red: seen", 0, 0x0001, 1, 1, 0, true},
      {"fogged, spotted by own force", 0, 0x0002, 1, 1, 0x0001, true},
      {"fogged, spotted by another force", 0, 0x0002, 1, 1, 0x0004, false},
      {"fogged, no own force", 0, 0x0002, 0, 1, 0x0001, false},
      {"hot seat: the ordering force's spotting counts", MODE_HOT_SEAT, 0x0002, 2, 1, 0x0001, true},
      {"hot seat: own force does not", MODE_HOT_SEAT, 0x0002, 1, 2, 0x0001, false},
      {"hot seat without an ordering force hides", MODE_HOT_SEAT, 0x0002, 1, NO_FORCE, 0x0001,
       false},
  };
  UnitRecord* red = AddUnit(FORCE_RED, 1001, 100, 100);
  UnitRecord* offMap = AddUnit(FORCE_RED, 1001, 120, 100);
  offMap->state = UNIT_OFF_MAP;
  offMap->flags2 = 0;
  for (const Case& c : cases) {
    g_gameMode = c.mode;
    g_fogForces = c.fog;
    g_ownForce = c.own;
    g_orderingForce = c.ordering;
    red->spottedByMask = c.spottedBy;
    RefreshPlayerView();
    EXPECT_EQ((red->flags2 & FLAGS2_VISIBLE) != 0, c.visible) << c.what;
    EXPECT_EQ(offMap->flags2 & FLAGS2_VISIBLE, 0) << c.what << ": units off the map keep their bit";
  }
  g_gameMode = 0;
  g_fogForces = 0;
}

TEST_F(MapWindowTest, WorksAreDrawnByTheSameRuleAndBridgesKnownToAllAlways) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  auto* bridge = new BridgeRecord{};
  bridge->owner = FORCE_RED;
  bridge->knownMask = 0x00FF;
  bridge->sprite = 16;
  auto* hidden = new BridgeRecord{};
  hidden->owner = FORCE_RED;
  hidden->knownMask = 0x0002;
  bridge->next = hidden;
  g_bridges = bridge;
  auto* trench = new EntrenchmentRecord{};
  trench->owner = FORCE_RED;
  trench->knownMask = 0x0001;
  g_entrenchments = trench;
  g_fogForces = 0x0002;
  g_ownForce = FORCE_BLUE;
  RefreshPlayerView();
  EXPECT_EQ(bridge->drawn, 1);
  EXPECT_EQ(hidden->drawn, 0);
  EXPECT_EQ(trench->drawn, 1);
  g_fogForces = 0;
  scntest::FreeList(&g_bridges);
}

TEST_F(MapWindowTest, UnitsAreDrawnInTheWindowNeverInTheSurface) {
  UnitRecord* blue = AddUnit(FORCE_BLUE, 1001, 100, 80);
  RedrawMapWindow();
  // The frame's inside shows Blue's colour; the surface under it keeps the ground.
  const ShortRect& r = blue->symbolRect;
  int blueInside = 0;
  for (int y = r.top + 5; y < r.bottom - 1; ++y)
    for (int x = r.left + 1; x < r.right - 1; ++x)
      blueInside += Window(x, y) == ForceColour(FORCE_BLUE);
  EXPECT_GT(blueInside, 20);
  EXPECT_EQ(Surface(100, 82), Colour(kGround));
  EXPECT_EQ(Window(200, 200), Colour(kGround)) << "the map around the unit is the surface";

  // Scrolled away, the unit is not drawn where the view now shows its map point.
  SetView(200, 100);
  RedrawMapWindow();
  // The status strip along the window's bottom edge is drawn over the map by design.
  EXPECT_EQ(CountNot(ShortRect{100, 200, int16_t(400 - STATUS_STRIP_HEIGHT), 600}, kGround), 0);
}

TEST_F(MapWindowTest, InsideAPaintOnlyThePaintRectangleIsCopiedAndValidated) {
  pf::FillRect(*g_mainWindowDC, {0, 0, 400, 300}, pf::MakeColorRef(0, 0, 0));
  ValidatePortRect(g_mainWindow, nullptr);
  ShortRect dirty = {10, 10, 50, 60};
  InvalidatePortRect(g_mainWindow, &dirty);
  g_inPaintMessage = 1;
  RedrawMapWindow();
  g_inPaintMessage = 0;
  EXPECT_EQ(Window(20, 20), Colour(kGround));
  EXPECT_EQ(Window(200, 200), 0u) << "outside the paint rectangle the window is as it was";
  EXPECT_FALSE(pf::GetUpdateRect(g_mainWindow->window, nullptr));
}

TEST_F(MapWindowTest, NoUnitLayersWhileReferencesAreIdentifiers) {
  UnitRecord* blue = AddUnit(FORCE_BLUE, 1001, 100, 80);
  g_refState = REFS_IDENTIFIERS;
  RedrawMapWindow();
  EXPECT_EQ(CountNot(blue->symbolRect, kGround), 0);
  g_refState = REFS_POINTERS;
}

TEST_F(MapWindowTest, SelectedUnitsOfTheOrderingForceAreInvertedOwnUnitsFramed) {
  UnitRecord* selected = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* redSelected = AddUnit(FORCE_RED, 1001, 200, 80);
  UnitRecord* own = AddUnit(FORCE_BLUE, 1001, 300, 80);
  selected->flags1 |= FLAGS1_SELECTED;
  redSelected->flags1 |= FLAGS1_SELECTED;
  g_ownPin = own->pin;
  selected->pin = 99;
  redSelected->pin = 98;
  g_frameOwnUnits = 1;
  RedrawMapWindow();
  const pf::ColorRef ground = Colour(kGround);
  // Inverted: the corner above the frame (rows 0..3 show the map) reads as the inverted ground.
  EXPECT_EQ(Window(selected->symbolRect.left, selected->symbolRect.top), ground ^ 0xFFFFFF);
  EXPECT_EQ(Window(redSelected->symbolRect.left, redSelected->symbolRect.top), ground)
      << "only the ordering force's selection is drawn inverted";
  const pf::ColorRef green = Colour(pf::MakeColorRef(0, 255, 0));
  EXPECT_EQ(Window(own->frameRect.left, own->frameRect.top + 8), green);
  EXPECT_EQ(Window(own->frameRect.left - 1, own->frameRect.top + 8), green);
  EXPECT_EQ(Window(selected->frameRect.left, selected->frameRect.top + 8), ground);
  g_frameOwnUnits = 0;
  g_ownPin = 0;
}

TEST_F(MapWindowTest, LabelsFollowModeLayerAndSeat) {
  UnitRecord* own = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 100, 180);
  auto LabelInk = [](const UnitRecord* u) {
    ShortRect area = {std::int16_t(u->symbolRect.bottom - 16),
                      std::int16_t(u->symbolRect.right + 3), std::int16_t(u->symbolRect.bottom),
                      std::int16_t(u->symbolRect.right + 40)};
    return CountNot(area, kGround);
  };
  struct Case {
    const char* what;
    int mode;
    std::uint8_t ownPin;
    std::int16_t umpire;
    bool ownLabel, enemyLabel;
  } cases[] = {
      {"labels off", 0, 10, 0, false, false},
      {"PINs: the ordering force only", 2, 10, 0, true, false},
      {"PINs: an observer sees all in the main layer", 2, 201, 0, true, true},
      {"PINs: the umpire sees all", 2, 10, 1, true, true},
      {"names: every unit shows its type name", 1, 10, 0, true, true},
  };
  for (const Case& c : cases) {
    g_plotUnitNames = c.mode;
    g_ownPin = c.ownPin;
    g_umpireSeat = c.umpire;
    RedrawMapWindow();
    EXPECT_EQ(LabelInk(own) > 0, c.ownLabel) << c.what;
    EXPECT_EQ(LabelInk(enemy) > 0, c.enemyLabel) << c.what;
  }
  g_plotUnitNames = 0;
  g_ownPin = 0;
  g_umpireSeat = 0;
}

TEST_F(MapWindowTest, BlankWindowIsBlackWithTheNoMapSignWhenAsked) {
  g_mapBlanked = 1;
  RedrawMapWindow();
  EXPECT_EQ(Window(200, 150), 0u);
  g_showNoMapSign = 1;
  RedrawMapWindow();
  // The sign is centred: a red ring round the middle and the slash through it.
  const pf::ColorRef red = Colour(pf::MakeColorRef(255, 0, 0));
  EXPECT_EQ(Window(200, 150), red) << "the slash crosses the centre";
  EXPECT_EQ(Window(200, 150 - 105 + 10), red) << "the ring's top";
  EXPECT_EQ(Window(5, 5), 0u);
  g_showNoMapSign = 0;
  g_mapBlanked = 0;
}

TEST_F(MapWindowTest, AMapPictureLostAfterTheLoadKeepsTheSurfaceAndTheMap) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  g_mapFormat = MAP_FORMAT_DAT;
  std::snprintf(g_mapPictureSpec.folder, sizeof g_mapPictureSpec.folder, "%s", "Z:\\nowhere\\");
  std::snprintf(g_mapPictureSpec.name, sizeof g_mapPictureSpec.name, "%s", "Map999c.bmp");
  g_mapLoaded = 0;
  LoadMapPicture();
  LoadMapPicture();
  EXPECT_EQ(g_mapLoaded, 1);
  EXPECT_EQ(Surface(10, 10), Colour(kGround));
  g_mapPictureSpec = FileSpec{};
}

TEST_F(MapWindowTest, RenderMapOffscreenLayersWorksWrecksAndSmokeUnlessViewingTerrain) {
  g_mapFormat = 0;  // no picture to read: the surface keeps its ground
  auto* trench = new EntrenchmentRecord{};
  trench->point = {100, 100};
  trench->drawn = 1;
  g_entrenchments = trench;
  auto* wreck = new WreckMarker{};
  wreck->point = {100, 200};
  g_wrecks = wreck;
  auto* smoke = new SmokeCloud{};
  smoke->point = {100, 300};
  smoke->rect = {80, 280, 120, 320};
  g_smokeClouds = smoke;
  struct Case {
    int viewTerrain, plotWrecks;
    bool works, wrecks;
  } cases[] = {{0, 1, true, true}, {0, 0, true, false}, {1, 1, false, false}};
  for (const Case& c : cases) {
    pf::FillRect(*g_mapSurfaceDC, {0, 0, 800, 600}, kGround);
    g_viewTerrain = c.viewTerrain;
    g_plotWrecks = c.plotWrecks;
    RenderMapOffscreen();
    EXPECT_EQ(Surface(100, 100) != Colour(kGround), c.works) << c.viewTerrain;
    EXPECT_EQ(Surface(200, 100) != Colour(kGround), c.wrecks) << c.plotWrecks;
    int smoky = 0;
    for (int x = 285; x < 315; ++x) smoky += Surface(x, 100) != Colour(kGround);
    EXPECT_EQ(smoky > 0, c.works) << "smoke follows the works";
  }
  g_viewTerrain = 0;
  g_plotWrecks = 1;
  scntest::FreeList(&g_wrecks);
  scntest::FreeList(&g_smokeClouds);
}

TEST_F(MapWindowTest, TransparentBlitKeepsTheKeyColoursDestination) {
  pf::Surface source(2, 1);
  source.At(0, 0) = 0xFFFFFF;
  source.At(1, 0) = 0x112233;
  pf::DrawContext sourceDC(&source);
  pf::FillRect(*g_mapSurfaceDC, {0, 0, 10, 10}, kGround);
  TransparentBlit(g_mapSurfaceDC, 4, 4, 2, 1, &sourceDC, 0, 0, 2, 1,
                  pf::MakeColorRef(255, 255, 255));
  EXPECT_EQ(Surface(4, 4), Colour(kGround));
  EXPECT_EQ(Surface(5, 4), Colour(pf::FromPixel(0x112233)));
}

TEST_F(MapWindowTest, TerrainAnalysisPaintsCellsByTheirTerrain) {
  g_mapColumns = 4;
  g_mapRows = 1;
  std::vector<TerrainCell> grid;
  ASSERT_EQ(MakeTerrainGrid(4, 1, &grid), 0);
  AdoptTerrainGrid(&grid);
  g_terrainGrid[0] = CELL_ROAD | CELL_WOODS;
  g_terrainGrid[1] = TerrainCell(5 << CELL_MOVE_COST_SHIFT);  // class 5 paints nothing
  g_terrainGrid[2] = TerrainCell((6 << CELL_MOVE_COST_SHIFT) | CELL_HIGH_GROUND | CELL_TOWN);
  g_terrainGrid[3] = TerrainCell(NO_GO_ALL_GROUND << CELL_NO_GO_SHIFT);
  DrawTerrainAnalysis();
  EXPECT_EQ(Surface(1, 1), 0xFFFFFFu) << "road";
  EXPECT_EQ(Surface(5, 5), Colour(pf::MakeColorRef(102, 204, 102))) << "woods inside the road";
  EXPECT_EQ(Surface(15, 5), Colour(kGround)) << "class 5 keeps what the surface held";
  EXPECT_EQ(Surface(20, 0), Colour(pf::MakeColorRef(154, 104, 52))) << "high-ground frame";
  EXPECT_EQ(Surface(21, 1), Colour(pf::MakeColorRef(166, 202, 240))) << "water";
  EXPECT_EQ(Surface(25, 5), Colour(pf::MakeColorRef(153, 0, 51))) << "town inside water";
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(Surface(30 + x, y), pf::GetPixelAt(*g_spriteSheetDC, 76 + x, 289 + y) & 0xFFFFFF);
  DisposeTerrainGrid();
}

}  // namespace

// The combat display follows the action only while automatic scrolling is on.
TEST_F(MapWindowTest, FireDisplayScrollsOnlyWithAutomaticScrolling) {
  FirePresenter& show = ShellFirePresenter();
  const PackedPoint far{500, 700};  // v, h: below and right of the view
  const ShortRect before = g_viewRect;
  g_autoScroll = 0;
  show.ScrollTo(far);
  EXPECT_TRUE(RectsEqual(g_viewRect, before));
  g_autoScroll = 1;
  show.ScrollTo(far);
  EXPECT_TRUE(PointInRect(far, g_viewRect));
  SetView(0, 0);
  show.ScrollToRect(ShortRect{250, 350, 320, 450});
  EXPECT_TRUE(PointInRect(PackedPoint{319, 449}, g_viewRect));
  g_autoScroll = 0;
}

// A unit that comes onto the map in the combat phase is shown where it enters: the view follows
// it while automatic scrolling is on, it is drawn, and a click sounds. A unit of a group added in
// the game that arrives at once is scrolled to and drawn, without a click.
TEST_F(MapWindowTest, AUnitEnteringTheMapIsScrolledToDrawnAndClicked) {
  auto* audio = dynamic_cast<pf::RecordingAudioDevice*>(&pf::CurrentAudioDevice());
  ASSERT_NE(audio, nullptr);
  struct Case {
    const char* what;
    bool arriving;
    int autoScroll;
    bool scrolled;
    int clicks;
  } cases[] = {
      {"entering, automatic scrolling on", false, 1, true, 1},
      {"entering, automatic scrolling off", false, 0, false, 1},
      {"an added group's unit arriving", true, 0, true, 0},
  };
  CombatPresenter* show = ShellCombatPresenter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetView(0, 0);
    audio->Clear();
    g_autoScroll = c.autoScroll;
    UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 700, 500);  // below and right of the view
    if (c.arriving)
      show->ShowUnitArriving(u);
    else
      show->ShowUnitEntering(u);
    EXPECT_EQ(PointInRect(u->position, g_viewRect) != 0, c.scrolled);
    if (c.scrolled) {
      EXPECT_GT(CountNot(u->symbolRect, kGround), 0) << "the unit is drawn";
    }
    int clicks = 0;
    for (const auto& e : audio->Played()) clicks += e.name == "WAVE 3009";
    EXPECT_EQ(clicks, c.clicks);
    u->state = UNIT_OFF_MAP;
  }
  g_autoScroll = 0;
}

// A unit destroyed while names are plotted takes its name off the map with it; one awaiting
// set-up is taken out of the deployment window's picture instead.
TEST_F(MapWindowTest, ADestroyedUnitTakesItsPlottedNameWithIt) {
  UnitRecord* u = AddUnit(FORCE_BLUE, 1004, 100, 80);  // a rifle squad: it leaves no wreck
  u->classFlags |= CLASS_INFANTRY;
  const ShortRect name = {std::int16_t(u->symbolRect.bottom - 16),
                          std::int16_t(u->symbolRect.right + 3), u->symbolRect.bottom,
                          std::int16_t(u->symbolRect.right + 60)};
  const ShortRect frame = u->frameRect;
  CombatPresenter* saved = g_combatPresenter;
  g_combatPresenter = ShellCombatPresenter();
  g_plotUnitNames = 1;
  RedrawMapWindow();
  ASSERT_GT(CountNot(name, kGround), 0) << "the name is plotted";
  ValidatePortRect(g_mainWindow, nullptr);
  DestroyUnit(u);
  g_inPaintMessage = 1;  // the repaint the invalidation asks for
  RedrawMapWindow();
  g_inPaintMessage = 0;
  EXPECT_EQ(CountNot(frame, kGround), 0);
  EXPECT_EQ(CountNot(name, kGround), 0) << "the name went with the unit";
  g_plotUnitNames = 0;

  struct Drawn : CombatPresenter {
    int deploymentFrames = 0, mapAreas = 0;
    bool InvalidateDeploymentFrame(UnitRecord*) override {
      ++deploymentFrames;
      return true;
    }
    void InvalidateMapArea(const ShortRect&) override { ++mapAreas; }
  } drawn;
  g_combatPresenter = &drawn;
  UnitRecord* waiting = AddUnit(FORCE_BLUE, 1001, 200, 80);
  waiting->state = UNIT_AWAITING_SETUP;
  DestroyUnit(waiting);
  g_combatPresenter = saved;
  EXPECT_EQ(drawn.deploymentFrames, 1);
  EXPECT_EQ(drawn.mapAreas, 0);
}

// While a combat phase runs, the plots that would hide the action are off; they come back after.
TEST_F(MapWindowTest, CombatDisplaySuspendsAndRestoresThePlots) {
  CombatPresenter* show = ShellCombatPresenter();
  g_plotFireSupport = 1;
  g_plotTrps = 1;
  g_plotMinefieldLanes = 0;
  g_plotUnitNames = 2;
  g_cursorReadout = 1;
  show->BeginCombatDisplay(0);
  EXPECT_EQ(UnitLabelMode(), 0);
  EXPECT_EQ(g_plotFireSupport, 0);
  EXPECT_EQ(g_plotTrps, 0);
  EXPECT_EQ(g_cursorReadout, 0);
  show->EndCombatDisplay(0);
  EXPECT_EQ(g_plotFireSupport, 1);
  EXPECT_EQ(g_plotTrps, 1);
  EXPECT_EQ(g_plotMinefieldLanes, 0);
  EXPECT_EQ(UnitLabelMode(), 2);
  g_plotFireSupport = g_plotTrps = g_plotUnitNames = 0;
}

// A shot that reveals an entrenchment draws its marker into the window and the map picture.
TEST_F(MapWindowTest, CombatDisplayDrawsARevealedEntrenchmentEverywhere) {
  EntrenchmentRecord trench{};
  trench.point = PackedPoint{150, 200};
  ASSERT_EQ(Surface(200, 150), Colour(kGround));
  ShellCombatPresenter()->DrawEntrenchmentMarker(trench);
  int changed = 0;
  for (int y = 140; y < 160; ++y)
    for (int x = 190; x < 210; ++x) changed += Surface(x, y) != Colour(kGround);
  EXPECT_GT(changed, 0);
  EXPECT_GT(CountNot(ShortRect{140, 190, 160, 210}, kGround), 0);
}
