// A seat always sees its own units: on the sample, made to hold fog of war back until set-up ends,
// whatever the mode, every unit in play of the seat's own force stays visible and drawn on its
// map after set-up ends and after each of three combat phases, played through the real main loop.
#include <ostream>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "setup/seat.h"
#include "orders/orders_loop_fixture.h"
#include "orders/orders_phase.h"
#include "platform/ui/draw.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/startup.h"
#include "gamedata/ui/map_surface.h"
#include "toolbox/ui/main_window_state.h"

namespace {

struct Mode {
  const char* name;
  std::int16_t gameMode;
  std::int16_t ownForce;  // 0: two players at one screen, each seen while it gives orders
  std::int16_t computer;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class OwnUnitsView : public OrdersLoopTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    const Mode& m = GetParam();
    g_gameMode = m.gameMode;
    g_ownForce = m.ownForce;
    g_computerOpponent = m.computer;
    g_computerForce = FORCE_RED;
    g_umpireTools = 0;
    g_umpireSeat = 0;
    g_autoSaveMode = 0;
    for (int f = 1; f < FORCE_SLOTS; ++f) g_forces[f].password[0] = 0;
    PlaceAsTheScenarioPutsThem();
    // A scenario that holds fog of war back until set-up ends, for both sides.
    g_scenarioFlags |= 0x300;
    // Where each mode's start sequence leaves the seat: the chosen fog (every force) less the
    // seat's own force; in hot seat nobody orders yet and every force is under fog.
    g_fogChosenForces = 0;
    for (int f = 1; f < FORCE_SLOTS; ++f) g_fogChosenForces |= g_forceBits[f];
    g_fogForces = std::uint16_t(g_fogChosenForces & ~(m.ownForce ? g_forceBits[m.ownForce] : 0));
    g_orderingForce = m.ownForce ? m.ownForce : NO_FORCE;
    g_requestedOrderingForce = g_orderingForce;
    g_turn = 0;
    RefreshPlayerView();
  }

  // Every unit in play of the force (not riding inside another) is visible, has a symbol and
  // is drawn: the window shows something else than the map picture inside its symbol.
  static void ExpectOwnUnitsShown(int force, const std::string& when) {
    SCOPED_TRACE(when);
    int units = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
      if (u->typeId <= 26 || u->carrier != nullptr) continue;
      ++units;
      SCOPED_TRACE(u->itemName);
      EXPECT_NE(u->flags2 & FLAGS2_VISIBLE, 0) << "hidden from its own seat";
      const ShortRect& r = u->symbolRect;
      ASSERT_LT(r.left, r.right);
      ASSERT_LT(r.top, r.bottom);
      ScrollMapToPoint(u->position);
      RedrawMapWindow();
      int drawn = 0;
      for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h)
          drawn += (pf::GetPixelAt(*g_mainWindowDC, h, v) & 0xFFFFFF) !=
                   (pf::GetPixelAt(*g_mapSurfaceDC, h, v) & 0xFFFFFF);
      EXPECT_GT(drawn, (r.right - r.left) * (r.bottom - r.top) / 10) << "not drawn on the map";
    }
    EXPECT_GT(units, 0);
  }

  // The seat's own units; at one screen each force's, as it gives orders.
  static void ExpectEachSeatSeesItsOwn(const std::string& when) {
    const int own = GetParam().ownForce;
    if (own != 0) {
      ExpectOwnUnitsShown(own, when);
      return;
    }
    for (int force : {FORCE_BLUE, FORCE_RED}) {
      ASSERT_EQ(SelectOrderingForce(g_orderingForce, force, 0), 1);
      ExpectOwnUnitsShown(force, when + " while it gives orders");
      // The other side's units stay out of sight.
      for (UnitRecord* u = g_forces[3 - force].units; u != nullptr; u = u->next) {
        if (u->state == UNIT_ON_MAP && u->typeId > 26 &&
            (u->spottedByMask & g_forceBits[force]) == 0) {
          EXPECT_EQ(u->flags2 & FLAGS2_VISIBLE, 0) << when;
        }
      }
    }
    ASSERT_EQ(SelectOrderingForce(g_orderingForce, NO_FORCE, 0), 1);
  }
};

TEST_P(OwnUnitsView, OwnUnitsStayShownAfterSetUpAndEveryCombatPhase) {
  for (int phase = 0; phase < 4; ++phase) {
    const int turn = g_turn;
    const std::string when = phase == 0 ? "set-up end" : "the orders phase after combat phase " +
                                                             std::to_string(phase);
    // The orders phase: the seat's view as the phase begins, then Begin Combat Phase (in play by
    // mail both sides' orders have been exchanged).
    script().Call([when] {
      if (g_turn != 0) ExpectEachSeatSeesItsOwn(when);
      g_pbmOrdersSent = 1;
      g_pbmOrdersReceived = 1;
      BeginCombatPhaseCommand();
      if (g_turn == 0) ExpectEachSeatSeesItsOwn(when);
    });
    RunMainLoopPass();
    ASSERT_EQ(g_turn, turn + 1) << "the combat phase did not run";
    ExpectEachSeatSeesItsOwn("combat phase " + std::to_string(phase + 1));
    if (HasFatalFailure()) return;
  }
  Shot(std::string("own-units-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, OwnUnitsView,
    ::testing::Values(Mode{"solitaire", MODE_SOLITAIRE, FORCE_BLUE, 1},
                      Mode{"hotseat", MODE_HOT_SEAT, 0, 0},
                      Mode{"mail_blue", MODE_PBM, FORCE_BLUE, 0},
                      Mode{"mail_red", MODE_PBM, FORCE_RED, 0}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
