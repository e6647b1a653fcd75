// Showcase: the sample in solitaire after two computer turns and combat minutes, with Red's
// queued routes plotted over the map (opponent-turn.png): each Red unit's line from where it
// stands through its move waypoints.
#include <algorithm>

#include "../shell/map_fixture.h"
#include "combat/combat_harness.h"
#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/scenario_markers.h"
#include "opponent/opfor_orders.h"
#include "shell/map_overlays.h"
#include "toolbox/random.h"
#include "toolbox/ui/port_drawing.h"

namespace {

class OpponentShowcase : public MapFixture {
 protected:
  void TearDown() override {
    g_computerOpponent = 0;
    MapFixture::TearDown();
  }
};

TEST_F(OpponentShowcase, RedRoutesAfterTwoTurns) {
  DisposeMapSurface();
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  ASSERT_EQ(ReadTerrainCells(), 0) << g_mapRefusal;
  ResetMapPictureReport();
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) ConvertMarkerUnits(force);
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force)
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
  AssignRoutePlans(FORCE_RED);
  SeedGameRandom(2027);
  g_minutesPerPhase = 1;
  g_askToEndGame = 0;
  {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    RunOpforOrders();
    for (int turn = 0; turn < 2; ++turn) {
      RunCombatPhase();
      CheckVictoryConditions();
      RunOpforOrders();
    }
  }
  g_mapBlanked = 0;
  g_fogForces = 0;
  g_gridOption = 2;
  g_placeNamesShown = 1;
  SetUnitSymbolSet(2, 0, 1);
  for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
  DisposeProgramWindow(g_mainWindow);
  g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, 800, 1400}, "Map", 1,
                                  STYLE_ID_OVERLAPPED, nullptr);
  ASSERT_NE(g_mainWindow, nullptr);
  g_mainWindowDC = g_mainWindow->dc;
  const int left = std::clamp(g_mapRect.right - 1400, 0, 32767);
  const int top = std::clamp((g_mapRect.bottom - 800) / 2, 0, 32767);
  g_viewRect = {int16_t(top), int16_t(left), int16_t(top + 800), int16_t(left + 1400)};
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(left, top);
  RefreshPlayerView();
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
  // Red's queued moves in red, two pixels wide.
  int legs = 0;
  PenSize(2, 2);
  ForeColor(pf::MakeColorRef(220, 0, 0));
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP) continue;
    MovePenTo(u->position.h, u->position.v);
    for (int k = 1; k <= u->orderCount; ++k) {
      const OrderEntry& e = u->orders[k];
      if (!IsMoveOrderKind(e.kind)) continue;
      DrawLineTo(e.h, e.v);
      ++legs;
    }
  }
  PenNormal();
  SetCurrentPort(saved);
  EXPECT_GT(legs, 3);
  SavePng(*g_mainWindowDC->surface, "opponent-turn.png");
}

}  // namespace
