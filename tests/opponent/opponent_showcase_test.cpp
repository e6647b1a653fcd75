// Showcases: the sample in solitaire after two computer turns and combat minutes, with Red's
// queued routes plotted over the map (opponent-turn.png): each Red unit's line from where it
// stands through its move waypoints; and Red's first formation attack on Blue coming from the
// east, a minute after it was ordered, with the groups' objective rectangles, the smoke and the
// targets of Red's batteries and sortie (opponent-attack.png).
#include <algorithm>

#include "../shell/map_fixture.h"
#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/map_scale.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_orders.h"
#include "opponent/opfor_tasks.h"
#include "shell/map_overlays.h"
#include "solitaire_fixture.h"
#include "toolbox/random.h"
#include "toolbox/ui/port_drawing.h"
#include "tools/combatrun/combat_harness.h"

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
  EndSolitaireSetUp();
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

TEST_F(OpponentShowcase, RedFormationAttackWithSmokeAndSalvo) {
  DisposeMapSurface();
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  ASSERT_EQ(ReadTerrainCells(), 0) << g_mapRefusal;
  ResetMapPictureReport();
  g_perGamePrefs.artySmokeDefeatsThermal = 1;
  g_perGamePrefs.vehicleSmokeDefeatsThermal = 1;
  EndSolitaireSetUp();
  // Blue comes at Red's line from 8 km further east.
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP || u->typeId <= LAST_MARKER_KIND) continue;
    u->position.h = int16_t(u->position.h + 800);
    u->nextStepPoint = u->position;
    if ((u->carryState & CARRY_CARRIED) == 0)
      AddMoveOrder(0, u, ORDER_MOVE, PackedPoint{750, 1300}, 0);
  }
  SeedGameRandom(2027);
  g_minutesPerPhase = 1;
  g_askToEndGame = 0;
  // Red's react group is sent at the nearest Blue unit it has spotted in formation, with smoke
  // on that unit, as its handler does when its roll picks the formation.
  TaskGroup* react = g_forces[FORCE_RED].groups;
  while (react != nullptr && react->groupKey != 9) react = react->next;
  ASSERT_NE(react, nullptr);
  {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    bool attacked = false;
    for (int turn = 0; turn < 10 && !attacked; ++turn) {
      RunCombatPhase();
      CheckVictoryConditions();
      PackedPoint from{};
      int64_t d = 0;
      UnitRecord* x = FindNearestSpottedEnemy(FORCE_RED, FORCE_BLUE, 0, react, &from, &d);
      if (x != nullptr && d < g_sqRange4000) {
        attacked = FormationAttack(FORCE_RED, FORCE_BLUE, react, nullptr, x, nullptr) != 0;
        if (attacked) SmokeOnEnemy(FORCE_RED, FORCE_BLUE, x, from);
      }
      if (!attacked) RunOpforOrders();
    }
    ASSERT_TRUE(attacked);
    ASSERT_EQ(react->groupType, 2);
    RunCombatPhase();  // the minute after: smoke pops and the first salvos fall
  }
  g_mapBlanked = 0;
  g_fogForces = 0;
  g_gridOption = 2;
  g_placeNamesShown = 1;
  SetUnitSymbolSet(2, 0, 1);
  for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
  DisposeProgramWindow(g_mainWindow);
  g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, 700, 1000}, "Map", 1,
                                  STYLE_ID_OVERLAPPED, nullptr);
  ASSERT_NE(g_mainWindow, nullptr);
  g_mainWindowDC = g_mainWindow->dc;
  const int left = std::clamp(900, 0, std::max(0, g_mapRect.right - 1000));
  const int top = std::clamp(450, 0, std::max(0, g_mapRect.bottom - 700));
  g_viewRect = {int16_t(top), int16_t(left), int16_t(top + 700), int16_t(left + 1000)};
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(left, top);
  RefreshPlayerView();
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
  PenSize(2, 2);
  // Objective rectangles of the groups that attack, in yellow.
  ForeColor(pf::MakeColorRef(240, 220, 0));
  for (const TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next)
    if (g->taskRect.right != 0) {
      const ShortRect& r = g->taskRect;
      MovePenTo(r.left, r.top);
      DrawLineTo(r.right, r.top);
      DrawLineTo(r.right, r.bottom);
      DrawLineTo(r.left, r.bottom);
      DrawLineTo(r.left, r.top);
    }
  // Red's queued moves in red.
  ForeColor(pf::MakeColorRef(220, 0, 0));
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP) continue;
    MovePenTo(u->position.h, u->position.v);
    for (int k = 1; k <= u->orderCount; ++k)
      if (IsMoveOrderKind(u->orders[k].kind)) DrawLineTo(u->orders[k].h, u->orders[k].v);
  }
  // Support targets: batteries in orange, the sortie in magenta.
  int targets = 0;
  ForeColor(pf::MakeColorRef(255, 140, 0));
  for (const ArtilleryRecord* a = g_forces[FORCE_RED].artillery; a != nullptr; a = a->next)
    if (a->active != 0 || a->salvosFired != 0) {
      FrameOval(a->markerRect);
      ++targets;
    }
  ForeColor(pf::MakeColorRef(220, 0, 220));
  for (const AirSortieRecord* s = g_forces[FORCE_RED].airSorties; s != nullptr; s = s->next)
    if (s->active != 0) FrameOval(s->markerRect);
  PenNormal();
  SetCurrentPort(saved);
  EXPECT_GT(targets, 0);
  SavePng(*g_mainWindowDC->surface, "opponent-attack.png");
}

}  // namespace
