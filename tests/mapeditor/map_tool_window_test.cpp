// The editor's event fetch, its window procedure and sizing rules, the menu states and the
// shortcuts, as the event loop sees them.
#include <gtest/gtest.h>

#include "map_tool_fixture.h"
#include "platform/ui/draw.h"
#include "platform/ui/input.h"
#include "platform/ui/scrollbar.h"

namespace {

using namespace maptool_test;

class MapToolWindowTest : public MapToolTest {
 protected:
  // The events the fetch makes of everything scripted (EVENT_NONE left out).
  std::vector<EventRecord> Events() {
    std::vector<EventRecord> events;
    for (int i = 0; i < 200; ++i) {
      pf::Message m;
      if (script().ScriptExhausted() && !pf::PeekMessage(&m, false)) break;
      EventRecord e;
      if (MapToolNextEvent(-1, &e, 0, nullptr) != EVENT_NONE) events.push_back(e);
    }
    return events;
  }
};

TEST_F(MapToolWindowTest, EventFetchTranslatesKeysButtonsAndTheWheel) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::int16_t what_;
    std::intptr_t message;
    std::int16_t modifiers;
  } cases[] = {
      {"Ctrl+=", [&] { script().PressKey(pf::kVkOemPlus, {pf::kVkControl}); }, EVENT_KEY_DOWN, '+',
       MODIFIER_CONTROL},
      {"Ctrl+keypad +", [&] { script().PressKey(pf::kVkAdd, {pf::kVkControl}); }, EVENT_KEY_DOWN,
       '+', MODIFIER_CONTROL},
      {"F8", [&] { script().PressKey(pf::kVkF1 + 7); }, EVENT_KEY_DOWN, 0x6400, 0},
      {"F9", [&] { script().PressKey(pf::kVkF1 + 8); }, EVENT_KEY_DOWN, 0x6500, 0},
      {"F1", [&] { script().PressKey(pf::kVkF1); }, EVENT_KEY_DOWN, 0x7A00, 0},
      {"left arrow", [&] { script().PressKey(pf::kVkLeft); }, EVENT_KEY_DOWN, KEY_LEFT_ARROW, 0},
      {"Ctrl+N", [&] { script().PressKey('N', {pf::kVkControl}); }, EVENT_KEY_DOWN, 'n',
       MODIFIER_CONTROL},
      {"right button with Shift",
       [&] {
         pf::Point p = pf::ClientToScreen(g_mainWindow->window, {50, 50});
         script().MoveMouse(p.x, p.y);
         script().KeyDown(pf::kVkShift);
         script().MouseDown(pf::MouseButton::kRight);
         script().MouseUp(pf::MouseButton::kRight);
         script().KeyUp(pf::kVkShift);
       },
       EVENT_MOUSE_DOWN, 0, MODIFIER_SHIFT},
      {"wheel towards the user", [&] { script().Wheel(-120); }, EVENT_WHEEL_DOWN, 0, 0},
      {"wheel away", [&] { script().Wheel(120); }, EVENT_WHEEL_UP, 0, 0},
  };
  for (const Case& c : cases) {
    c.input();
    std::vector<EventRecord> events = Events();
    ASSERT_FALSE(events.empty()) << c.what;
    EXPECT_EQ(events[0].what, c.what_) << c.what;
    if (c.what_ == EVENT_KEY_DOWN) {
      EXPECT_EQ(events[0].message, c.message) << c.what;
    }
    EXPECT_EQ(events[0].modifiers, c.modifiers) << c.what;
  }
  // F7 and F10 to F12 give no function-key event.
  for (int f : {7, 10, 11, 12}) {
    script().PressKey(pf::kVkF1 + f - 1);
    if (f == 10) script().PressKey(pf::kVkEscape);  // F10 opens the menu bar by keyboard
    for (const EventRecord& e : Events())
      EXPECT_FALSE(e.what == EVENT_KEY_DOWN && (e.message >> 8) != 0) << "F" << f;
  }
}

TEST_F(MapToolWindowTest, MenuStatesFollowTheEditor) {
  // No map: File title, New, Open, Quit; Help title and the guide; nothing else.
  const bool noMap[4][7] = {
      {1, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}};
  MenuHandle menus[4] = {g_fileMenu, g_editMenu, g_viewMenu, g_helpMenu};
  const int items[4] = {6, 5, 5, 2};
  for (int m = 0; m < 4; ++m)
    for (int p = 0; p <= items[m]; ++p) {
      if (m == 0 && (p == 3 || p == 5)) continue;  // separators
      EXPECT_EQ(MapToolItemEnabled(menus[m], p), noMap[m][p]) << "menu " << m << " item " << p;
    }
  // An editing mode: Edit greyed, View open, Save and Quit.
  maptool::g_mapLoaded = 1;
  g_featuresModeActive = 1;
  MapToolUpdateMenus();
  EXPECT_FALSE(MapToolItemEnabled(g_editMenu, 0));
  EXPECT_TRUE(MapToolItemEnabled(g_viewMenu, 5));
  EXPECT_TRUE(MapToolItemEnabled(g_fileMenu, 4));
  EXPECT_FALSE(MapToolItemEnabled(g_fileMenu, 1));
  EXPECT_FALSE(MapToolItemEnabled(g_helpMenu, 2));  // About is never offered
  g_featuresModeActive = 0;
  maptool::g_mapLoaded = 0;
  MapToolUpdateMenus();
}

TEST_F(MapToolWindowTest, ShortcutsRunOnlyWhileTheirItemAndTitleAreOffered) {
  EXPECT_EQ(MapToolMenuKey('o'), (MAP_MENU_FILE << 16) | 2);
  EXPECT_EQ(MapToolMenuKey('s'), 0);  // Save is greyed without a map
  EXPECT_EQ(MapToolMenuKey('r'), 0);  // the View menu is greyed
  EXPECT_EQ(MapToolMenuKey('x'), 0);
  // Under a dialog the titles are greyed: Open's item is still enabled, but it does not run.
  MapToolGreyMenuTitles();
  EXPECT_EQ(MapToolMenuKey('o'), 0);
  EXPECT_EQ(MapToolMenuKey('q'), 0);
  MapToolUpdateMenus();
  // F8 and F9 do nothing while the View menu is greyed.
  script().PressKey(pf::kVkF1 + 8);
  Drain();
  EXPECT_EQ(maptool::g_cursorReadout, 0);
  EXPECT_FALSE(Played(MAP_SOUND_READOUT));
}

TEST_F(MapToolWindowTest, AClickWithoutAMapPlaysTheClickAndChangesNothing) {
  ClickMain(100, 100);
  script().Wheel(-120);
  script().PressKey(pf::kVkDown);
  Drain();
  EXPECT_TRUE(Played(MAP_SOUND_CLICK));
  EXPECT_EQ(maptool::g_viewRect.top, 0);
  EXPECT_EQ(maptool::g_mapLoaded, 0);
}

TEST_F(MapToolWindowTest, ACloseWhileQuitIsGreyedIsRefused) {
  MapToolGreyMenuTitles();
  script().RequestClose();
  Drain();
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_TRUE(pf::IsWindow(g_mainWindow->window));
  // With Quit offered, a close is File > Quit: its question comes up, and Yes quits.
  MapToolUpdateMenus();
  script().RequestClose();
  Return();
  Drain();
  EXPECT_EQ(g_quitRequested, 1);
}

// Alt-click in the top band, then a click in the map starts the move; the outline follows the
// drag and the window goes where it was let go. A key instead of the click cancels.
TEST_F(MapToolWindowTest, OutlineMoveOfTheMainWindow) {
  NewMapFrom("Map700c.bmp", 600, 400);  // the click that starts the move must hit the map
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  audio_->Clear();
  const pf::Rect before = pf::GetWindowRect(g_mainWindow->window);
  auto altClickTopBand = [&] {
    script().KeyDown(pf::kVkAlt);
    ClickMain(200, 4);
    script().KeyUp(pf::kVkAlt);
  };
  altClickTopBand();
  script().PressKey(pf::kVkEscape);
  Drain();
  EXPECT_EQ(pf::GetWindowRect(g_mainWindow->window).left, before.left);
  EXPECT_TRUE(maptool::g_statusMessage.empty());
  EXPECT_FALSE(Played(MAP_SOUND_CLICK));  // the band click was the editor's, not a stray one

  altClickTopBand();
  const pf::Point start = pf::ClientToScreen(g_mainWindow->window, {100, 100});
  script().MoveMouse(start.x, start.y);
  script().MouseDown();
  for (int step = 1; step <= 4; ++step)
    script().MoveMouse(start.x + 25 * step, start.y + 10 * step);
  script().MouseUp();
  Drain();
  const pf::Rect after = pf::GetWindowRect(g_mainWindow->window);
  EXPECT_EQ(after.left, before.left + 100);
  EXPECT_EQ(after.top, before.top + 40);
  EXPECT_EQ(after.Width(), before.Width());
}

// A move that would take the window past the screen's left edge is refused, and the outline
// keeps its grab: when the cursor comes back, the window lands where the grab puts it.
TEST_F(MapToolWindowTest, ARefusedOutlineMoveKeepsTheGrab) {
  NewMapFrom("Map700c.bmp", 600, 400);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  const pf::Rect before = pf::GetWindowRect(g_mainWindow->window);
  script().KeyDown(pf::kVkAlt);
  ClickMain(200, 4);
  script().KeyUp(pf::kVkAlt);
  const pf::Point start = pf::ClientToScreen(g_mainWindow->window, {100, 100});
  script().MoveMouse(start.x, start.y);
  script().MouseDown();
  // Each move is handed over only once the drag has asked for input, so that it sees each.
  const std::vector<pf::Point> moves = {{start.x - before.left - 30, start.y},  // left edge -30
                                        {start.x + 20, start.y + 10}};
  std::function<void(std::size_t)> next = [&](std::size_t i) {
    if (i == moves.size()) {
      script().MouseUp();
      return;
    }
    script().MoveMouse(moves[i].x, moves[i].y);
    script().Call([&next, i] { next(i + 1); });
  };
  script().Call([&next] { next(0); });
  Drain();
  const pf::Rect after = pf::GetWindowRect(g_mainWindow->window);
  EXPECT_EQ(after.left, before.left + 20);
  EXPECT_EQ(after.top, before.top + 10);
}

// A drag from the grow box sizes the client area to the outline, kept to its limits; a key
// pressed during the drag does not keep the release from ending it.
TEST_F(MapToolWindowTest, GrowBoxDragResizesWithinItsLimits) {
  NewMapFrom("Map710c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  struct Case {
    int dx, dy, wantWidth, wantHeight;
    int keyDuring;  // a key pressed half-way, or 0
  } cases[] = {{-200, -100, -1, -1, 0},
               {-150, -50, -1, -1, pf::kVkEscape},
               {-100, -80, -1, -1, 'A'},
               {-5000, -5000, 370, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyDuring);
    const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
    const pf::Point corner =
        pf::ClientToScreen(g_mainWindow->window, {client.right - 4, client.bottom - 4});
    script().MoveMouse(corner.x, corner.y);
    script().MouseDown();
    script().MoveMouse(corner.x + c.dx / 2, corner.y + c.dy / 2);
    if (c.keyDuring != 0) script().PressKey(c.keyDuring);
    script().MoveMouse(corner.x + c.dx, corner.y + c.dy);
    script().MouseUp();
    Drain();
    const pf::Rect now = pf::GetClientRect(g_mainWindow->window);
    const pf::Point origin = pf::ClientToScreen(g_mainWindow->window, {0, 0});
    const int wantWidth = c.wantWidth > 0 ? c.wantWidth : corner.x + c.dx - origin.x;
    const int wantHeight = c.wantHeight > 0 ? c.wantHeight : corner.y + c.dy - origin.y;
    EXPECT_EQ(now.Width(), wantWidth);
    EXPECT_EQ(now.Height(), wantHeight);
    EXPECT_EQ(maptool::g_viewRect.bottom - maptool::g_viewRect.top,
              wantHeight - MAP_SCROLL_BAR_SIZE - MAP_STATUS_STRIP_HEIGHT);
  }
}

TEST_F(MapToolWindowTest, SizingKeepsTheWindowBetweenItsLimits) {
  NewMapFrom("Map220c.bmp", 800, 220);  // lower than the window's least height
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  ShortRect max;
  MapToolMaxWindowRect(&max);
  struct Case {
    pf::Rect dragged;
    int edge;
    pf::Rect want;
  } cases[] = {
      {{100, 100, 300, 200}, pf::kHitBottomRight, {100, 100, 600, 300}},  // 500 x 200 at least
      {{100, 100, 300, 200}, pf::kHitTopLeft, {-200, 0, 300, 200}},
      {{0, 0, 5000, 5000}, pf::kHitBottomRight, {0, 0, max.right, max.bottom}},
  };
  for (const Case& c : cases) {
    pf::Rect r = c.dragged;
    EXPECT_EQ(MapToolWindowProc(g_mainWindow->window, pf::kMsgSizing, pf::WParam(c.edge),
                                reinterpret_cast<pf::LParam>(&r)),
              1);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
  // A resize that shows more than the map below the view moves the view up to the map's edge.
  maptool::g_viewRect.top = 40;
  maptool::g_viewRect.bottom = 200;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetPortOrigin(0, 40);
  SetCurrentPort(saved);
  SizeWindow(g_mainWindow, 600, 400, 1);
  Drain();
  EXPECT_EQ(maptool::g_viewRect.bottom,
            220);                           // the view starts above the map, which is lower than it
  EXPECT_NE(g_verticalScrollBar, nullptr);  // rebuilt at the new size
}

TEST_F(MapToolWindowTest, ScrollBarsAndArrowsScrollInsideTheMap) {
  NewMapFrom("Map500c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  const int height = maptool::g_viewRect.bottom - maptool::g_viewRect.top;
  script().PressKey(pf::kVkDown);
  script().PressKey(pf::kVkRight);
  Drain();
  EXPECT_EQ(maptool::g_viewRect.top, 80);
  EXPECT_EQ(maptool::g_viewRect.left, 128);
  struct Case {
    unsigned kind;
    pf::WParam code;
    int wantTop, wantLeft;
  } cases[] = {
      {pf::kMsgVScroll, pf::kScrollLineDown, 100, 128},
      {pf::kMsgVScroll, pf::kScrollPageDown, 100 + height, 128},
      {pf::kMsgHScroll, pf::kScrollLineUp, 100 + height, 108},
      {pf::kMsgVScroll, pf::kScrollThumbTrack | (pf::WParam(1490) << 16), 1500 - height, 108},
      {pf::kMsgHScroll, pf::kScrollEndScroll, 1500 - height, 108},
  };
  for (const Case& c : cases) {
    MapToolWindowProc(g_mainWindow->window, c.kind, c.code, 0);
    EXPECT_EQ(maptool::g_viewRect.top, c.wantTop);
    EXPECT_EQ(maptool::g_viewRect.left, c.wantLeft);
  }
  EXPECT_EQ(g_mainWindow->dc->origin.y, maptool::g_viewRect.top);
}

// A held arrow and a dragged thumb scroll the map step by step, and each step is painted before
// the bar waits again: the map follows the bar while it is held instead of jumping at the release.
TEST_F(MapToolWindowTest, TheMapFollowsAHeldArrowAndADraggedThumbAtEachStep) {
  NewMapFrom("Map500c.bmp", 2000, 1500);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  ASSERT_NE(g_horizontalScrollBar, nullptr);
  const pf::Rect bar = pf::GetWindowRect(g_horizontalScrollBar);
  const int middle = (bar.top + bar.bottom) / 2, arrow = bar.Height();
  // What the window shows in the middle of the view is the map there, and the view moved.
  int lastLeft = -1;
  auto step = [&lastLeft](const char* what) {
    return [&lastLeft, what] {
      SCOPED_TRACE(what);
      EXPECT_NE(maptool::g_viewRect.left, lastLeft) << "the view did not move";
      lastLeft = maptool::g_viewRect.left;
      const int h = maptool::g_viewRect.left + 150, v = maptool::g_viewRect.top + 150;
      EXPECT_EQ(pf::GetPixelAt(*g_mainWindow->dc, h, v) & 0xFFFFFF,
                pf::GetPixelAt(*g_mapPicture->dc, h, v) & 0xFFFFFF)
          << "the window does not show the map at " << maptool::g_viewRect.left;
    };
  };
  // The right arrow held: the press, the first repeat at 350 ms, then every 60 ms.
  script().MoveMouse(bar.right - arrow / 2, middle);
  script().MouseDown();
  script().Call(step("the press"));
  script().Wait(355);
  script().Call(step("the first repeat"));
  for (int i = 0; i < 3; ++i) {
    script().Wait(60);
    script().Call(step("a repeat"));
  }
  script().MouseUp();
  Drain();
  EXPECT_EQ(maptool::g_viewRect.left, 5 * 20);
  // The thumb dragged to the right in three moves.
  const pf::ScrollInfo info = pf::GetScrollInfo(g_horizontalScrollBar, pf::kBarControl);
  const int track = bar.Width() - 2 * arrow, range = info.maximum - info.minimum;
  const int size = std::clamp(int(std::int64_t(track) * info.page / (range + 1)), 8, track);
  const int span = range - (info.page - 1);
  const int thumbAt =
      bar.left + arrow + int(std::int64_t(track - size) * info.position / span) + size / 2;
  script().MoveMouse(thumbAt, middle);
  script().MouseDown();
  for (int i = 1; i <= 3; ++i) {
    script().MoveMouse(thumbAt + 40 * i, middle);
    script().Call(step("a thumb move"));
  }
  script().MouseUp();
  Drain();
  EXPECT_GT(maptool::g_viewRect.left, 5 * 20);
}

}  // namespace
