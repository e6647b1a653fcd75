// The fire-control windows over the sample scenario, for a look: the SOP window, the Target
// Priorities window with a TRP on the map, and the Resupply window after the first turn.
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_types.h"
#include "orders/orders_loop_fixture.h"
#include "orders/target_priorities.h"
#include "orders/ui/orders_window_commands.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"

namespace {

class FireControlShowcase : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = FORCE_BLUE;
    g_ordersPhaseRunning = 1;
    g_turn = 1;
    g_ownForce = FORCE_BLUE;
    g_fogForces = 0;
    RefreshPlayerView();
    script().Wait(300);
  }
  void TearDown() override {
    g_ordersPhaseRunning = 0;
    g_turn = 0;
    g_ownForce = 0;
    OrdersLoopTest::TearDown();
  }
  // Once the window is drawn: a screenshot, then Escape closes it.
  void ShotThenEscape(const std::string& name) {
    script().Wait(200);
    script().Call([name] { Shot(name); });
    script().PressKey(pf::kVkEscape);
  }
  static UnitRecord* Armed(int force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_ON_MAP || u->typeId <= 26 || (u->classFlags & CLASS_ITEM) != 0)
        continue;
      for (int i = 0; i < 5; ++i)
        if (u->weaponSlots[i] > 0) return u;
    }
    return nullptr;
  }
};

TEST_F(FireControlShowcase, Sop) {
  UnitRecord* u = Armed(FORCE_BLUE);
  ASSERT_NE(u, nullptr);
  u->sop.word0 = 0x0010 | 0x0080 | SOP_FIRE_SUPPORT_ON_OWN_POSITION;  // Reverse, Stop
  u->sop.word1 = SOP_CROSS_MINES_BREACHING_SPEED | 0x0002;
  ShotThenEscape("sop.png");
  SopDialog(u);
  EXPECT_EQ(u->sop.word0, 0x0010 | 0x0080 | SOP_FIRE_SUPPORT_ON_OWN_POSITION);
}

TEST_F(FireControlShowcase, Priorities) {
  UnitRecord* u = Armed(FORCE_BLUE);
  UnitRecord* enemy = FirstUnit(FORCE_RED, 0);
  ASSERT_NE(u, nullptr);
  ASSERT_NE(enemy, nullptr);
  u->priorityTarget = enemy;
  u->flags2 |= FLAGS2_PRIORITY_TARGET;
  u->priorityTargetType = CLASS_TANK;
  u->dfTrpPoint = PackedPoint{std::int16_t(u->position.v - 60), std::int16_t(u->position.h + 80)};
  u->dfTrpRadius = MetersToSquaredUnits(600);
  ScrollMapToPoint(u->position);
  ShotThenEscape("priorities.png");
  TargetPrioritiesDialog(u, 57);
  EXPECT_EQ(u->dfTrpRadius, MetersToSquaredUnits(600));
}

// Kept by the bottom edge, where a shorter window was dragged, the 280-pixel window opens lifted
// just enough to show all of itself, its Target Type section included.
TEST_F(FireControlShowcase, PrioritiesFromAKeptPlaceByTheBottomEdge) {
  UnitRecord* u = Armed(FORCE_BLUE);
  ASSERT_NE(u, nullptr);
  const PackedPoint kept = g_prefs.dialogWindowPos;
  g_prefs.dialogWindowPos = PackedPoint{768 - 206, 300};
  pf::Rect frame;
  script().Wait(200);
  script().Call([&frame] { frame = pf::GetWindowRect(pf::TopLevelWindows().front()); });
  ShotThenEscape("priorities_kept_by_the_bottom.png");
  TargetPrioritiesDialog(u, 57);
  g_prefs.dialogWindowPos = kept;
  EXPECT_EQ(frame.bottom, 768) << "lifted just enough";
  EXPECT_EQ(frame.left, 300) << "not moved sideways";
  EXPECT_GT(frame.Height(), 280);
}

TEST_F(FireControlShowcase, Resupply) {
  UnitRecord* u = Armed(FORCE_BLUE);
  ASSERT_NE(u, nullptr);
  for (int i = 0; i < 5; ++i) u->ammunition[i] /= 3;
  g_forces[FORCE_BLUE].supplyLevel = 2500;
  ShotThenEscape("resupply.png");
  const std::int32_t before = u->ammunition[0];
  ResupplyWindow(u);
  EXPECT_EQ(u->ammunition[0], before) << "Escape changes nothing";
}

}  // namespace
