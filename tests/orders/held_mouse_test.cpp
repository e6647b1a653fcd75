// The unit orders window's loops that follow the held mouse (the range control's arrows and thumb,
// the wait for the release after a press on the map): a close request that comes while the
// button is held is served after the release, by the window's own loop, and the loops rest
// meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/terrain_sketch.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "platform/ui/input.h"
#include "platform/ui/sound.h"
#include "shell/arrow_sprites.h"
#include "shell/map_fixture.h"
#include "tests/platform/loop_watchdog.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

// The window's top left on the screen: below the map window.
constexpr int kWinLeft = 10, kWinTop = 340;

// The window the window system sends its close requests to: it notes when they are served.
int g_closes = 0;
bool g_closedWhileHeld = false;

pf::LResult CloseRecorder(pf::Window w, unsigned kind, pf::WParam wp, pf::LParam lp) {
  if (kind == pf::kMsgClose) {
    ++g_closes;
    g_closedWhileHeld |= pf::LeftButtonIsDown();
    return 0;
  }
  return pf::DefWindowProc(w, kind, wp, lp);
}

class HeldMouse : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    pf::SetAudioDevice(std::move(device));
    ASSERT_TRUE(LoadSpriteSheet());
    InitArrowSpriteRects();
    g_gameMode = MODE_SOLITAIRE;
    g_ordersPhaseRunning = 1;
    g_prefs.dialogWindowPos = {std::int16_t(kWinTop), std::int16_t(kWinLeft)};
    sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
    pf::WindowClass cls;
    cls.name = "CloseRecorder";
    cls.procedure = &CloseRecorder;
    ASSERT_TRUE(pf::RegisterWindowClass(cls));
    recorder_ = pf::CreateWindow(pf::WindowSpec{"CloseRecorder", "Program", pf::kStylePopup,
                                                {900, 700, 1000, 760}});
    pf::SetMainWindow(recorder_);
    g_closes = 0;
    g_closedWhileHeld = false;
    script().Wait(1000);
  }
  void TearDown() override {
    script().ClearScript();
    DisposeTerrainGrid();
    pf::SetAudioDevice(nullptr);
    g_ordersPhaseRunning = 0;
    MapFixture::TearDown();
  }
  pf::HeadlessBackend& script() { return pf::Headless(); }
  // A press at the screen point, a close request while it is held, a rest, and the release.
  void PressThroughACloseRequest(pf::testing::RestProbe& probe, int x, int y) {
    script().MoveMouse(x, y);
    pf::testing::HoldThroughACloseRequest(probe, {x, y}, 500);
    script().Wait(400);
  }
  pf::Window recorder_ = nullptr;
};

TEST_F(HeldMouse, ACloseRequestInTheRangeControlIsServedAfterTheRelease) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 1, 100, 100);
  SetMapScale(10, 10);
  tank->weaponEngagementRange = tank->maxEngagementRange = 300.0 * 300.0;  // 3000 m
  tank->engagementRange = 48.0 * 48.0;                                       // 480 m
  const struct Case {
    const char* part;
    bool thumb;
  } cases[] = {{"the right arrow", false}, {"the thumb", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    pf::testing::RestProbe probe;
    g_closes = 0;
    g_closedWhileHeld = false;
    // Once the window is up, the press on the part, and then a click on the close box.
    script().Call([this, &probe, c] {
      ShortRect track{};
      GetItemRect(g_ordersWindow, ORDERS_ITEM_RANGE_TRACK, 0, &track);
      const ShortRect& at = c.thumb ? g_rangeThumbRect : track;
      const int x = c.thumb ? (at.left + at.right) / 2 : at.right - 3;  // the right arrow
      const int y = (at.top + at.bottom) / 2;
      PressThroughACloseRequest(probe, kWinLeft + 1 + x, kWinTop + 1 + y);
      script().Click(kWinLeft + 1 + 10, kWinTop + 1 + 9);
    });
    pf::testing::LoopWatchdog watchdog(c.part);
    RunUnitOrdersWindow(tank);
    EXPECT_EQ(g_closes, 1);
    EXPECT_FALSE(g_closedWhileHeld);
  }
  EXPECT_GT(tank->engagementRange, 48.0 * 48.0) << "the arrow stepped the range up";
}

// After a press on the map the orders window waits for the release before it takes off what it
// showed for the press; a close request meanwhile is left for the window's loop.
TEST_F(HeldMouse, TheWaitForTheReleaseLeavesACloseRequestForAfterIt) {
  pf::testing::RestProbe probe;
  PressThroughACloseRequest(probe, 150, 150);  // on the map
  EventRecord press;
  while (GetNextEvent(-1, &press, 0, nullptr) != EVENT_MOUSE_DOWN) {
  }
  {
    pf::testing::LoopWatchdog watchdog("wait for the release");
    WaitForMouseUp();
  }
  EXPECT_FALSE(pf::LeftButtonIsDown());
  EXPECT_EQ(g_closes, 0) << "served inside the wait";
  while (GetNextEvent(-1, &press, 0, nullptr) != EVENT_MOUSE_UP) {
  }
  EXPECT_EQ(g_closes, 1);
  EXPECT_FALSE(g_closedWhileHeld);
}

}  // namespace
