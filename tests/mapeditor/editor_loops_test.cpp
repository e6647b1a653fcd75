// The map editor's loops that follow the held mouse (a pressed button, the grow box's outline, a
// window's outline move, a brush stroke): a close request that comes while the button is held
// waits for after the release, and the loop rests meanwhile, also with the map waiting to be
// painted; the editing modes' cursor readout shows where the mouse stopped; and a quit asked
// inside an editing mode ends it and the editor without waiting for more input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map_tool_fixture.h"
#include "mapeditor/cursor_readout.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "toolbox/ui/dialogs.h"
#include "tests/platform/enabled_titles.h"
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

// The wait for a click in the map that starts the window's outline move (Alt+click in the map's
// top band) holds the menu titles greyed: a menu cannot be opened there (a command chosen was
// taken for the click, and lost), the wait ends at the player's key, and a close request made
// meanwhile is made again after it, when File > Quit answers it.
TEST_F(EditorLoopsTest, TheWaitForAMapClickHoldsTheMenuTitlesGreyed) {
  SmallMap();
  const pf::Window main = g_mainWindow->window;
  const auto enabledTitles = [main] { return EnabledMenuTitles(main); };
  const std::string before = enabledTitles();
  ASSERT_NE(before.find("View"), std::string::npos) << before;
  const pf::Rect frame = pf::GetWindowRect(main);
  const std::int16_t analysis = g_terrainAnalysisView;
  // The View title's screen point.
  const int y = pf::GetClientScreenRect(main).top - 10;
  pf::Point view{-1, y};
  for (int x = frame.left; x < frame.right && view.x < 0; ++x) {
    const pf::MenuHit h = pf::MenuHitTest(main, {x, y});
    if (h.title && pf::GetSubMenu(pf::GetMenu(main), h.position) == g_viewMenu) view.x = x + 8;
  }
  ASSERT_GE(view.x, 0);
  std::string during = "no wait";
  bool opened = false;
  const pf::Point band = OnMap(200, 3);
  script().KeyDown(pf::kVkAlt);
  script().Click(band.x, band.y);
  script().KeyUp(pf::kVkAlt);
  script().Call([&] {
    during = enabledTitles();
    EXPECT_EQ(g_statusMessage.substr(0, 17), "Click in the map ");
    script().Click(view.x, view.y);
    script().Call([&] {
      // Terrain Analysis, when the View menu opened.
      for (int v = y + 10; v < y + 300 && !opened; ++v) {
        const pf::MenuHit h = pf::MenuHitTest(main, {view.x + 10, v});
        if (!h.title && h.menu == g_viewMenu && h.position == 3) {
          opened = true;
          script().Click(view.x + 10, v);
        }
      }
      script().RequestClose();
      script().PressKey(pf::kVkEscape);
    });
  });
  for (int i = 0; i < 200 && !script().ScriptExhausted(); ++i) MapToolEventLoopPass();
  EXPECT_EQ(during, "") << "while the editor waits for the click";
  EXPECT_FALSE(opened) << "the View menu opened during the wait";
  EXPECT_EQ(g_terrainAnalysisView, analysis) << "View > Terrain Analysis ran or was taken";
  EXPECT_EQ(pf::GetWindowRect(main), frame) << "the window moved";
  EXPECT_EQ(enabledTitles(), before) << "the menus come back after the wait";
  // The close request comes again, and is File > Quit.
  bool closed = false, quit = false;
  pf::Message m;
  for (int n = 0; n < 100 && pf::PeekMessage(&m, true); ++n) {
    if (m.kind == pf::kMsgPaint) {
      pf::DispatchMessage(m);
    } else if (m.kind == pf::kMsgClose && m.window == main && !closed) {
      closed = true;
      pf::DispatchMessage(m);
    } else if (m.kind == pf::kMsgCommand && m.wParam == pf::WParam(106)) {
      quit = true;
    }
  }
  EXPECT_TRUE(closed && quit) << "the close request made during the wait was lost";
  EXPECT_EQ(g_quitRequested, 0);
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

// The editor quit from inside an editing mode, by Ctrl+Q or File > Quit, and "No Save": the mode
// ends and the editor with it at once, without resting for input that nothing needs any more.
TEST_F(EditorLoopsTest, AQuitInsideAnEditingModeEndsItWithoutWaitingForInput) {
  SmallMap();
  const struct Case {
    const char* what;
    int editor;  // the menu command of the editing mode
    bool byKey;  // Ctrl+Q, else File > Quit
  } cases[] = {
      {"terrain features, Ctrl+Q", 201, true},
      {"terrain features, File > Quit", 201, false},
      {"move costs, Ctrl+Q", 202, true},
      {"move costs, File > Quit", 202, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_quitRequested = 0;
    pf::testing::RestProbe probe;
    Command(c.editor);
    // The mode rests first, its tool window drawn, as it does before the player acts.
    script().Call([&probe] { probe.Hold(); });
    script().Call([&probe] { ASSERT_TRUE(probe.Rested()) << "the mode spins"; });
    if (c.byKey) {
      script().PressKey('Q', {pf::kVkControl});
    } else {
      script().Call([this] { Command(106); });
    }
    script().Call([] {
      // "No Save" of "Save map work before quitting?", in front.
      auto* front =
          reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
      ASSERT_NE(front, nullptr);
      DialogItem* item = front->firstItem;
      while (item != nullptr && std::string(item->text) != "No Save") item = item->next;
      ASSERT_NE(item, nullptr) << "no save question in front";
      pf::InjectMouseMove(
          pf::ClientToScreen(front->window, {item->rect.left + 3, item->rect.top + 3}));
      pf::InjectMouseButton(pf::MouseButton::kLeft, true);
      pf::InjectMouseButton(pf::MouseButton::kLeft, false);
    });
    // Looks at every wait for input until the program ends: none may come once the quit has
    // been asked.
    bool waitedAfterTheQuit = false;
    std::function<void()> look = [&] {
      if (g_quitRequested != 0) {
        waitedAfterTheQuit = true;
      } else {
        script().Call(look);
      }
    };
    script().Call(look);
    Drain();
    EXPECT_EQ(g_quitRequested, 1);
    EXPECT_EQ(g_featuresModeActive + g_moveCostModeActive, 0);
    EXPECT_FALSE(waitedAfterTheQuit) << "the editor waited for input after the quit";
    script().ClearScript();
  }
  g_quitRequested = 0;
}

}  // namespace
}  // namespace maptool_test
