// Duplicates of the selected units: a carrier's copy with its passenger's copy inside, both
// waiting for set-up; copies for another force keep their cargo in that force's list; tallies
// and the force's value change only after set-up.
#include <gtest/gtest.h>

#include "combat/unit_transport.h"
#include "gamedata/game_fixture.h"
#include "gamedata/situation_header.h"
#include "orders/duplicate_units.h"

namespace {

constexpr int kApc = 1003;
constexpr int kSquad = 1004;

class Duplicates : public GameFixture {
 protected:
  void TearDown() override {
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    g_turn = 0;
    GameFixture::TearDown();
  }
  static UnitRecord* Last(int force) {
    UnitRecord* last = nullptr;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) last = u;
    return last;
  }
};

TEST_F(Duplicates, ACarrierIsCopiedWithItsPassengerInside) {
  g_turn = 0;
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  apc->flags1 |= FLAGS1_SELECTED;
  const int value = g_forces[FORCE_BLUE].forceValue;
  EXPECT_EQ(DuplicateSelectedUnits(FORCE_BLUE, 0), 1);
  ASSERT_EQ(CountUnits(FORCE_BLUE), 4);
  UnitRecord* apcCopy = squad->next;
  ASSERT_NE(apcCopy, nullptr);
  UnitRecord* squadCopy = apcCopy->next;
  ASSERT_NE(squadCopy, nullptr);
  EXPECT_EQ(apcCopy->typeId, kApc);
  EXPECT_EQ(squadCopy->typeId, kSquad);
  EXPECT_EQ(squadCopy->carrier, apcCopy);
  EXPECT_NE(squadCopy->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(apcCopy->state, UNIT_AWAITING_SETUP);
  EXPECT_EQ(squadCopy->state, UNIT_AWAITING_SETUP);
  EXPECT_EQ(apcCopy->load, apc->load);
  EXPECT_EQ(apcCopy->pin, apc->pin);
  EXPECT_EQ(apc->flags1 & FLAGS1_SELECTED, 0);
  EXPECT_EQ(apcCopy->flags1 & FLAGS1_SELECTED, 0);
  // During set-up nothing is counted.
  EXPECT_EQ(g_unitTallies, nullptr);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, value);
}

TEST_F(Duplicates, CopiesForAnotherForceTakeTheirCargoAlong) {
  g_turn = 3;
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 2);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  apc->flags1 |= FLAGS1_SELECTED;
  const int value = g_forces[FORCE_RED].forceValue;
  EXPECT_EQ(DuplicateSelectedUnits(FORCE_BLUE, FORCE_RED), 1);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2);
  ASSERT_EQ(CountUnits(FORCE_RED), 2);
  UnitRecord* apcCopy = g_forces[FORCE_RED].units;
  UnitRecord* squadCopy = Last(FORCE_RED);
  EXPECT_EQ(apcCopy->force, FORCE_RED);
  EXPECT_EQ(squadCopy->force, FORCE_RED);
  EXPECT_EQ(squadCopy->carrier, apcCopy);
  // After set-up the copies count: the carrier's two elements and the passenger.
  EXPECT_GT(g_forces[FORCE_RED].forceValue, value);
  int tallied = 0;
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force == FORCE_RED) tallied += t->elements;
  }
  EXPECT_EQ(tallied, 3);
}

}  // namespace
