// The map editor's loops that follow the held mouse (a pressed button, the grow box's outline, a
// window's outline move, a brush stroke): a close request that comes while the button is held
// waits for after the release, and the loop rests meanwhile, also with the map waiting to be
// painted; and the editing modes' cursor readout shows where the mouse stopped.
#include <gtest/gtest.h>

#include <vector>

#include "map_tool_fixture.h"
#include "mapeditor/cursor_readout.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/input.h"
#include "toolbox/ui/dialogs.h"
#include "tests/platform/loop_watchdog.h"
#include "tests/platform/rest_probe.h"

namespace maptool_test {
namespace {

class EditorLoopsTest : public MapToolTest {
 protected:
  void SmallMap() {
    NewMapFrom("Map101c.bmp", 450, 220);
    ASSERT_EQ(g_mapLoaded, 1);
  }
  pf::Point OnMap(int x, int y) { return pf::ClientToScreen(g_mainWindow->window, {x, y}); }
  // The kinds of the messages left for the editor's loop, taken without being served.
  static std::vector<unsigned> LeftQueued() {
    std::vector<unsigned> kinds;
    pf::Message m;
    while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgPaint) {
      if (m.kind != pf::kMsgMouseMove) kinds.push_back(m.kind);
    }
    return kinds;
  }
};

TEST_F(EditorLoopsTest, ACloseRequestWhileAButtonIsHeldWaitsForTheRelease) {
  SmallMap();
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, 200, 60, "", nullptr);
  ASSERT_NE(dialog, nullptr);
  ShortRect rects[3] = {};
  MakeRect(&rects[0], 10, 10, 90, 30);
  DialogItem* button =
      MapToolAddDialogItem(dialog, 3, rects, "Fill", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 0);
  MapToolShowDialog(dialog, 0);
  enum Loop { kButton, kGrow, kOutline, kStroke };
  const struct Case {
    const char* loop;
    Loop kind;
    pf::Point press, release;
  } cases[] = {
      {"pressed button", kButton, pf::ClientToScreen(dialog->window, {50, 20}),
       pf::ClientToScreen(dialog->window, {50, 20})},
      {"grow outline", kGrow, OnMap(440, 200), OnMap(420, 190)},
      {"outline move", kOutline, OnMap(100, 100), OnMap(130, 120)},
      {"brush stroke", kStroke, OnMap(15, 15), OnMap(45, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    pf::testing::RestProbe probe;
    // The map waits to be painted while the loop runs (a tool was just chosen, say).
    MapToolInvalidateMap();
    script().MoveMouse(c.press.x, c.press.y);
    pf::testing::HoldThroughACloseRequest(probe, c.release);
    const PackedPoint start = {std::int16_t(c.press.y), std::int16_t(c.press.x)};
    pf::testing::LoopWatchdog watchdog(c.loop);
    // The press taken by the editor's loop, as it takes one before it follows the button.
    while (MapToolNextEvent(-1, &g_event, 0, nullptr) != EVENT_MOUSE_DOWN) {
    }
    switch (c.kind) {
      case kButton:
        EXPECT_EQ(MapToolTrackItemPress(button), 1);
        break;
      case kGrow: {
        const ShortRect limits = {100, 100, 700, 900};
        const std::int32_t size = TrackGrowOutline(g_mainWindow, start, limits);
        EXPECT_EQ(size, (190 << 16) | 420) << "the outline of the release";
        break;
      }
      case kOutline: {
        const pf::Rect before = pf::GetWindowRect(g_mainWindow->window);
        TrackMoveOutline(g_mainWindow, start, {});
        EXPECT_EQ(pf::GetWindowRect(g_mainWindow->window), before.Offset(30, 20));
        pf::MoveWindow(g_mainWindow->window, before, true);
        break;
      }
      case kStroke: {
        g_featureTool = 202;  // + Woods
        FeatureBrushDrag(nullptr);
        g_featureTool = 0;
        // The cell pressed and the cell of the one move.
        EXPECT_NE(*MapToolCell(1, 1) & CELL_WOODS, 0);
        EXPECT_NE(*MapToolCell(4, 1) & CELL_WOODS, 0);
        break;
      }
    }
    const std::vector<unsigned> left = LeftQueued();
    EXPECT_EQ(left.empty() ? 0u : left.front(), unsigned(pf::kMsgClose)) << "the close request";
    EXPECT_FALSE(pf::LeftButtonIsDown());
  }
  MapToolDisposeDialog(dialog);
}

// With the terrain readout on, the movement-cost mode shows the cell under the mouse once it
// stops, not the one of the move before.
TEST_F(EditorLoopsTest, TheReadoutOfTheEditingModeShowsWhereTheMouseStopped) {
  SmallMap();
  maptool::g_cursorReadout = 1;
  Command(202);  // Edit > Move Cost...
  pf::testing::RestProbe probe;
  const pf::Point stops[] = {{110, 110}, {260, 150}, {300, 40}};
  for (const pf::Point p : stops) {
    const pf::Point s = OnMap(p.x, p.y);
    script().Wait(20);
    script().MoveMouse(s.x, s.y);
    script().Call([&probe] { probe.Hold(); });
    script().Call([&probe, p] {
      EXPECT_TRUE(probe.Rested());
      EXPECT_EQ(g_lastReadoutPoint.h, p.x + g_viewRect.left);
      EXPECT_EQ(g_lastReadoutPoint.v, p.y + g_viewRect.top);
    });
  }
  script().Wait(20);
  script().PressKey(pf::kVkEscape);
  Drain();
  EXPECT_EQ(g_moveCostModeActive, 0);
  maptool::g_cursorReadout = 0;
}

}  // namespace
}  // namespace maptool_test
