// The map's drags with the left button held (the rubber band and the line of sight from a point):
// a close request that comes during the drag waits for after it instead of being lost, the drag
// ends at the release and rests meanwhile, and a drag whose button is no longer held (the
// program lost the focus) ends at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/terrain_sketch.h"
#include "gamedata/game_globals.h"
#include "gamedata/terrain_grid.h"
#include "map_fixture.h"
#include "platform/ui/input.h"
#include "shell/los_tool.h"
#include "shell/map_interaction.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "tests/platform/loop_watchdog.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/ui/events.h"

namespace {

class DragLoops : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    g_selectionCount = 0;
    g_currentUnit = nullptr;
    g_gameMode = MODE_SOLITAIRE;
    g_turn = 1;
    g_umpireTools = 0;
    g_combatRunning = 0;
    sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
    g_mapInnerRect = {10, 10, 590, 790};
    pf::SetMainWindow(g_mainWindow->window);
    pf::Headless().ClearScript();
  }
  void TearDown() override {
    DisposeTerrainGrid();
    g_turn = 0;
    MapFixture::TearDown();
  }
  static pf::Point Screen(int h, int v) {
    return pf::ClientToScreen(g_mainWindow->window, {h - g_viewRect.left, v - g_viewRect.top});
  }
  // The press taken by the program's loop, as the map's click handling takes it.
  static void TakeThePress() {
    for (int i = 0; i < 10; ++i) {
      if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_MOUSE_DOWN) return;
    }
    ADD_FAILURE() << "no press in the script";
  }
  // The kinds of the messages left for the program's loop, taken without being served (the
  // fixture's main window would close).
  static std::vector<unsigned> LeftQueued() {
    std::vector<unsigned> kinds;
    pf::Message m;
    while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgPaint) kinds.push_back(m.kind);
    return kinds;
  }
};

TEST_F(DragLoops, ACloseRequestDuringADragWaitsForTheRelease) {
  UnitRecord* in = AddUnit(FORCE_BLUE, 1001, 150, 110);
  const struct Case {
    const char* drag;
    bool band;
  } cases[] = {{"rubber band", true}, {"line of sight from a point", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    DeselectAllUnits();
    pf::testing::RestProbe probe;
    auto& script = pf::Headless();
    const pf::Point from = Screen(100, 70), to = Screen(160, 120);
    script.MoveMouse(from.x, from.y);
    pf::testing::HoldThroughACloseRequest(probe, to);
    pf::testing::LoopWatchdog watchdog(c.drag);
    if (c.band) TakeThePress();
    if (c.band) {
      g_event.where = {std::int16_t(from.y), std::int16_t(from.x)};
      RubberBandSelect();
      EXPECT_TRUE((in->flags1 & FLAGS1_SELECTED) != 0) << "the band reached the last move";
    } else {
      LosToolFromPoint(0);
      EXPECT_STREQ(g_messageLine1, "") << "the tool ended";
    }
    EXPECT_EQ(LeftQueued(), std::vector<unsigned>{pf::kMsgClose});
    EXPECT_FALSE(pf::LeftButtonIsDown());
  }
}

// The line of sight from a picked point follows the mouse only while the button that picked it
// is held: when the program lost the focus meanwhile (no release comes), the tool ends at once.
TEST_F(DragLoops, TheLineOfSightEndsWhenTheButtonIsNoLongerHeld) {
  auto& script = pf::Headless();
  const pf::Point at = Screen(200, 150);
  script.MoveMouse(at.x, at.y);
  script.MouseDown();
  script.ActivateApp(false);
  pf::testing::LoopWatchdog watchdog("line of sight from a point");
  LosToolFromPoint(0);
  EXPECT_FALSE(pf::LeftButtonIsDown());
  EXPECT_STREQ(g_messageLine1, "");
  script.ActivateApp(true);
  LeftQueued();
}

// The line of sight from a unit rests while the mouse is off the map (beyond its edge, over the
// status lines or a scroll bar): there is nothing new to draw there.
TEST_F(DragLoops, TheLineOfSightFromAUnitRestsWithTheMouseOffTheMap) {
  UnitRecord* unit = AddUnit(FORCE_BLUE, 1001, 550, 110);
  SetView(400, 0);  // the view at the map's right edge
  pf::testing::RestProbe probe;
  auto& script = pf::Headless();
  const pf::Point on = Screen(600, 150), off = Screen(820, 150);
  script.MoveMouse(on.x, on.y);
  script.Wait(20);
  script.MoveMouse(off.x, off.y);
  for (int i = 0; i < 3; ++i) {
    script.Call([&probe] { probe.Hold(); });
    script.Wait(100);
    script.Call([&probe] { EXPECT_TRUE(probe.Rested()) << "the tool spins"; });
  }
  script.MoveMouse(on.x, on.y);
  script.MouseDown();
  script.MouseUp();
  pf::testing::LoopWatchdog watchdog("line of sight from a unit");
  LosToolFromUnit(unit);
  EXPECT_STREQ(g_messageLine1, "") << "the tool ended";
  LeftQueued();
}

// A still mouse in the edge zone goes on scrolling the map in both line-of-sight tools, a step
// every tenth of a second by the clock, the tool resting between the steps; the line follows the
// map point under the mouse.
TEST_F(DragLoops, AStillMouseInTheEdgeZoneScrollsByTheClock) {
  UnitRecord* unit = AddUnit(FORCE_BLUE, 1001, 150, 110);
  for (const bool fromPoint : {false, true}) {
    SCOPED_TRACE(fromPoint ? "from a point" : "from a unit");
    SetView(0, 0);
    pf::testing::RestProbe probe;
    auto& script = pf::Headless();
    const pf::Point start = Screen(150, 110), edge = Screen(392, 150);  // 8 units inside
    script.MoveMouse(start.x, start.y);
    if (fromPoint) script.MouseDown();
    script.MoveMouse(edge.x, edge.y);
    // Half a second with the mouse still.
    int rests = 0;
    for (int i = 0; i < 5; ++i) {
      script.Call([&probe] { probe.Hold(); });
      script.Wait(100);
      script.Call([&probe, &rests] { rests += probe.Rested() ? 1 : 0; });
    }
    int scrolled = -1;
    script.Call([&scrolled] { scrolled = g_viewRect.left; });
    if (fromPoint) {
      script.MouseUp();
    } else {
      script.MouseDown();
      script.MouseUp();
    }
    pf::testing::LoopWatchdog watchdog("line of sight");
    if (fromPoint) {
      LosToolFromPoint(0);
    } else {
      LosToolFromUnit(unit);
    }
    EXPECT_EQ(rests, 5) << "the tool did not rest between the steps";
    // The step as the mouse came, then one every 100 ms.
    EXPECT_GE(scrolled, 4 * 40);
    EXPECT_LE(scrolled, 6 * 40);
    LeftQueued();
  }
}

}  // namespace
