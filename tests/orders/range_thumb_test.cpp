// The engagement range slider of the unit orders window as the player sees it: the thumb stays
// on the scale between the two arrows whatever the range, moves the way the range moves, and a
// drag leaves it where the drawing puts it once the button is let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/terrain_sketch.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "platform/ui/desktop.h"
#include "shell/map_fixture.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

namespace {

// The window's top left on the screen: below the map window.
constexpr int kWinLeft = 10, kWinTop = 340;
// The weapon's reach: 300 map units of 10 m.
constexpr double kReachUnits = 300.0;

// The thumb as drawn, in the window's coordinates: the span of its fill (green for a range,
// red for none) along the middle row of the track; -1 when it is not on the track.
struct Drawn {
  int left = -1;
  int right = -1;  // exclusive
  std::string field;
};

class RangeThumb : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    ASSERT_TRUE(LoadSpriteSheet());
    g_gameMode = MODE_SOLITAIRE;
    g_ordersPhaseRunning = 1;
    g_pendingOrdersUnit = nullptr;
    g_prefs.dialogWindowPos = {std::int16_t(kWinTop), std::int16_t(kWinLeft)};
    sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
    g_mapInnerRect = {10, 10, 590, 790};
    SetMapScale(10, 10);
    script().SetIdlePollLimit(100000);
    script().Wait(1000);
  }
  void TearDown() override {
    script().ClearScript();
    DisposeTerrainGrid();
    g_ordersPhaseRunning = 0;
    MapFixture::TearDown();
  }

  pf::HeadlessBackend& script() { return pf::Headless(); }

  // A tank whose weapons reach 3000 m, ordered to engage at the range given.
  UnitRecord* Tank(double rangeUnits) {
    UnitRecord* u = Place(FORCE_BLUE, 1001, 1, 100, 100);
    u->weaponEngagementRange = kReachUnits * kReachUnits;
    u->maxEngagementRange = kReachUnits * kReachUnits;
    u->engagementRange = rangeUnits * rangeUnits;
    return u;
  }

  static ShortRect Track() {
    ShortRect r{};
    GetItemRect(g_ordersWindow, ORDERS_ITEM_RANGE_TRACK, 0, &r);
    return r;
  }
  static pf::Point Screen(int x, int y) {
    return pf::ClientToScreen(g_ordersWindow->window, {x, y});
  }
  static Drawn Look() {
    Drawn d;
    const ShortRect t = Track();
    const int y = (t.top + t.bottom) / 2;
    const pf::Surface& screen = pf::ComposeDesktop();
    for (int x = t.left; x < t.right; ++x) {
      const pf::Point s = Screen(x, y);
      const auto c = screen.At(s.x, s.y);
      if (c != pf::MakePixel(0, 255, 0) && c != pf::MakePixel(255, 0, 0)) continue;
      // The fill lies inside a one-pixel black frame.
      if (d.left < 0) d.left = x - 1;
      d.right = x + 2;
    }
    char text[256] = {};
    GetItemText(g_ordersWindow, ORDERS_ITEM_RANGE_FIELD, 0, text);
    d.field = text;
    return d;
  }
  void Record(std::vector<Drawn>* seen) {
    script().Call([seen] { seen->push_back(Look()); });
  }
  void ClickWindow(int x, int y) {
    script().Click(kWinLeft + 1 + x, kWinTop + 1 + y);
    script().Wait(400);
  }
  void Close() { ClickWindow(10, 9); }

  std::vector<Drawn> seen_;
};

// Every range draws the thumb on the scale, never over an arrow, and a longer range never
// draws it further left.
TEST_F(RangeThumb, TheThumbStaysBetweenTheArrows) {
  const double ranges[] = {0, 4, 150, 296, 299.9, kReachUnits};
  std::vector<Drawn> seen;
  ShortRect track{};
  for (double range : ranges) {
    UnitRecord* tank = Tank(range);
    Record(&seen);
    script().Call([&track] { track = Track(); });
    Close();
    RunUnitOrdersWindow(tank);
  }
  ASSERT_EQ(seen.size(), std::size(ranges));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("range " + seen[i].field + " m");
    EXPECT_GE(seen[i].left, track.left + 8) << "over the left arrow";
    EXPECT_LE(seen[i].right, track.right - 8) << "over the right arrow";
    EXPECT_EQ(seen[i].right - seen[i].left, 7);
    if (i > 0) {
      EXPECT_GE(seen[i].left, seen[i - 1].left);
    }
  }
  EXPECT_EQ(seen.front().left, track.left + 8) << "no range: the scale's left end";
  EXPECT_EQ(seen.back().left, track.right - 15) << "the weapon's reach: the scale's right end";
}

// One press of the down arrow from the weapon's reach moves the thumb left, as the range goes.
TEST_F(RangeThumb, TheDownArrowFromTheReachMovesTheThumbLeft) {
  UnitRecord* tank = Tank(kReachUnits);
  // Steps a step adds run after the rest of the script: closing is the last of them.
  script().Call([this] {
    seen_.push_back(Look());
    const ShortRect t = Track();
    const pf::Point p = Screen(t.left + 3, (t.top + t.bottom) / 2);
    script().Click(p.x, p.y);
    script().Wait(400);
    Record(&seen_);
    Close();
  });
  RunUnitOrdersWindow(tank);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].field, "3000");
  EXPECT_EQ(seen_[1].field, "2900");
  EXPECT_LT(seen_[1].left, seen_[0].left);
}

// A drag past either end holds the thumb at that end of the scale, where it stays once the
// button is let go.
TEST_F(RangeThumb, ADragPastAnEndHoldsTheThumbWhereTheDrawingPutsIt) {
  struct Case {
    const char* what;
    int beyond;  // pixels past the track's end, negative to the left
    const char* field;
  } cases[] = {{"right", 30, "3000"}, {"left", -30, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* tank = Tank(150);
    seen_.clear();
    ShortRect track{};
    script().Call([this, &track, beyond = c.beyond] {
      track = Track();
      const int y = (track.top + track.bottom) / 2;
      const Drawn at = Look();
      const pf::Point thumb = Screen((at.left + at.right) / 2, y);
      const pf::Point past = Screen(beyond > 0 ? track.right + beyond : track.left + beyond, y);
      script().MoveMouse(thumb.x, thumb.y);
      script().MouseDown();
      script().Wait(100);
      script().MoveMouse(past.x, past.y);
      // The held button's loop takes in every move queued behind the press at once; a step
      // between the move and the look lets it draw the thumb where the pointer went first.
      script().Call([] {});
      Record(&seen_);  // held
      script().MouseUp();
      script().Wait(400);
      Record(&seen_);  // let go
      Close();
    });
    RunUnitOrdersWindow(tank);
    ASSERT_EQ(seen_.size(), 2u);
    const int end = c.beyond > 0 ? track.right - 15 : track.left + 8;
    EXPECT_EQ(seen_[0].left, end) << "held";
    EXPECT_EQ(seen_[1].left, end) << "let go";
    EXPECT_EQ(seen_[1].field, c.field);
  }
}

// A drag moves the thumb only when the value it shows changes (a step of 100 m is some two and a
// half pixels): the moves in between leave the thumb and the value where they are.
TEST_F(RangeThumb, ADragMovesTheThumbOnlyWhenTheValueChanges) {
  UnitRecord* tank = Tank(150);
  script().Call([this] {
    const ShortRect track = Track();
    const int y = (track.top + track.bottom) / 2;
    const Drawn at = Look();
    const int x0 = (at.left + at.right) / 2;
    const pf::Point thumb = Screen(x0, y);
    script().MoveMouse(thumb.x, thumb.y);
    script().MouseDown();
    script().Wait(100);
    for (int dx = 1; dx <= 8; ++dx) {
      const pf::Point p = Screen(x0 + dx, y);
      script().MoveMouse(p.x, p.y);
      script().Call([] {});
      Record(&seen_);
    }
    script().MouseUp();
    script().Wait(400);
    Close();
  });
  RunUnitOrdersWindow(tank);
  ASSERT_EQ(seen_.size(), 8u);
  int changes = 0;
  for (std::size_t i = 1; i < seen_.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i + 1) + ", " + seen_[i].field + " m");
    if (seen_[i].field == seen_[i - 1].field) {
      EXPECT_EQ(seen_[i].left, seen_[i - 1].left) << "the thumb moved without the value";
    } else {
      ++changes;
      EXPECT_GT(seen_[i].left, seen_[i - 1].left);
    }
  }
  EXPECT_GE(changes, 2);
}

}  // namespace
