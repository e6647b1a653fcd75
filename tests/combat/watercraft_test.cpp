// The catalogue's watercraft on the water: each stays in play over a combat phase's start, sails
// a route, and one that keeps to the water does not drive inland.
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/order_queue.h"
#include "gamedata/unit_life.h"
#include "terrain_sketch.h"
#include "tools/combatrun/combat_harness.h"

namespace {

// Air-cushion craft cross clear ground as well as water.
constexpr int kAirCushionTypes[] = {1222, 1226};

class Watercraft : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Water in the 12 columns on the left (h 0..119), clear ground to the right.
    sketch::DrawTerrain(
        std::vector<std::string>(20, std::string(12, '~') + std::string(18, '.')));
  }

  // The unit's due steps, one after another, until its queue is done or a step is refused.
  static void Sail(UnitRecord* u) {
    for (int i = 0; i < 1000 && u->orderCount > 0; ++i) {
      if (StepUnitOrder(u) != 0) break;
      AdvanceUnit(u);
    }
  }

  static bool AirCushion(int typeId) {
    for (int t : kAirCushionTypes)
      if (t == typeId) return true;
    return false;
  }

  CombatPresenter nothingShown_;
  combat_harness::ScriptedHost host_;
  combat_harness::ScopedCombatIo io_{&nothingShown_, &host_};
};

TEST_F(Watercraft, EveryBoatOfTheCatalogueSailsAndKeepsToTheWater) {
  int boats = 0;
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
    const UnitTypeRecord* type = UnitTypeOf(id);
    if (type == nullptr || type->typeId != id || (type->classFlags & CLASS_WATERCRAFT) == 0)
      continue;
    ++boats;
    SCOPED_TRACE("type " + std::to_string(id));
    UnitRecord* boat = Place(FORCE_BLUE, id, 1, 50, 30);
    ASSERT_NE(boat, nullptr);

    ResetUnitsForCombatPhase(FORCE_BLUE);
    EXPECT_EQ(boat->state, UNIT_ON_MAP) << "lost on the water at the phase's start";

    AddMoveOrder(0, boat, ORDER_MOVE, PackedPoint{150, 60}, 0);
    Sail(boat);
    EXPECT_EQ(boat->position.h, 60);
    EXPECT_EQ(boat->position.v, 150);
    if (AirCushion(id)) continue;

    // Up the bank and on toward a point 1.6 km inland: it stops within 50 m of the water.
    AddMoveOrder(0, boat, ORDER_MOVE, PackedPoint{150, 280}, 0);
    Sail(boat);
    EXPECT_GE(boat->position.h, 120) << "it reaches the bank";
    EXPECT_EQ(IsNearWater(boat->position, 50), 1)
        << "drove inland to h " << boat->position.h;
    EXPECT_EQ(boat->orderCount, 0);
  }
  EXPECT_GE(boats, 13);
}

}  // namespace
