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

}  // namespace
