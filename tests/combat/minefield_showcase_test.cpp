// Showcase: a Red minefield on the map with the lane a Blue line charge cleared and the strip a
// Blue tank learnt by driving in, painted as Blue's known minefield cells in the orders phase
// (minefield-lanes.png).
#include "combat/fire_presenter.h"
#include "combat/known_minefields.h"
#include "combat/minefields.h"
#include "gamedata/saved_games.h"
#include "shell/map_fixture.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"

namespace {

class MinefieldShowcase : public MapFixture {
 protected:
  // The fixture's map has no picture file to read again: the simulation draws nothing here and
  // the test composes the map itself.
  void SetUp() override {
    MapFixture::SetUp();
    SetFirePresenter(&quiet_);
  }
  void TearDown() override {
    SetFirePresenter(nullptr);
    g_ordersPhaseRunning = 0;
    g_plotMinefieldLanes = 0;
    MapFixture::TearDown();
  }
  FirePresenter quiet_;
};

constexpr pf::ColorRef kKnownCell = pf::MakeColorRef(0, 255, 0);

TEST_F(MinefieldShowcase, BlueSeesItsClearedLaneAndTheCellsItCrossed) {
  const PackedPoint centre{150, 200};  // the field covers h 195..205, v 145..155
  NewMinefieldLaidByUnit(FORCE_RED, MINE_KIND_SURFACE, centre, g_forceBits[FORCE_RED], 1, 0, 0);
  UnitRecord* breacher = Place(FORCE_BLUE, 1364, 1, 188, 150);  // 120 m west
  ASSERT_NE(breacher, nullptr);
  FireLineCharge(breacher, centre);
  UnitRecord* tank = AddUnit(FORCE_BLUE, 1001, 200, 154);
  tank->facing = 0;
  MarkMineCellsKnown(tank, tank->position, 0);
  RebuildKnownMinefieldRegions();

  g_ordersPhaseRunning = 1;
  g_plotMinefieldLanes = 1;
  g_orderingForce = FORCE_BLUE;
  DrawMapOverlays();
  RedrawMapWindow();
  SavePng(*g_mainWindowDC->surface, "minefield-lanes.png");
  // The east-west lane: rows 3..7 of the grid, every column.
  EXPECT_EQ(Window(195, 148), Colour(kKnownCell));
  EXPECT_EQ(Window(205, 152), Colour(kKnownCell));
  EXPECT_NE(Window(197, 146), Colour(kKnownCell));
  // The strip behind the tank at the field's south edge.
  EXPECT_EQ(Window(198, 155), Colour(kKnownCell));
  EXPECT_NE(Window(195, 155), Colour(kKnownCell));
}

}  // namespace
