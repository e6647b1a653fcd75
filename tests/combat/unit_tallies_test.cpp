// Force strength: the unit tallies, each force's value and its supply level kept as a share of
// the supply points of its units' full loads; the resupply cost those points come from.
#include "combat/unit_tallies.h"

#include <vector>

#include "gamedata/support_records.h"
#include "mine_fixture.h"
#include "orders/resupply.h"

using namespace combat_test;

namespace {

class Strength : public MineFixture {
 protected:
  void SetUp() override {
    MineFixture::SetUp();
    savedWeapons_ = g_weapons;
    savedWeaponCount_ = g_weaponCount;
    weapons_.assign(12, WeaponRecord{});
    weapons_[3].word64 = 50;  // supply points per 100 rounds
    weapons_[4].word64 = 200;
    g_weapons = weapons_.data();
    g_weaponCount = int(weapons_.size()) - 2;
    UnitTypeRecord& tank = g_unitTypes[TANK - 1000];
    tank.slots[1].roundsPerElement = 40;
    tank.slots[2].roundsPerElement = 10;
    tank.valuePerElement = 100;
  }
  void TearDown() override {
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    g_weapons = savedWeapons_;
    g_weaponCount = savedWeaponCount_;
    MineFixture::TearDown();
  }
  static UnitRecord* Armed(int force, int elements) {
    UnitRecord* u = Unit(force, TANK, P(10, 10), elements);
    u->weaponSlots[1] = 3;
    u->ammunition[1] = 30;
    return u;
  }

 private:
  std::vector<WeaponRecord> weapons_;
  WeaponRecord* savedWeapons_ = nullptr;
  int savedWeaponCount_ = 0;
};

struct CostCase {
  int percent;
  int full;
  int rounds;
  int cost;
  int perElement = 40;
  int elements = 3;
  int onHand = 30;
};

class ResupplyCost : public Strength, public testing::WithParamInterface<CostCase> {};

TEST_P(ResupplyCost, OfTheBasicLoadShare) {
  const CostCase& c = GetParam();
  g_unitTypes[TANK - 1000].slots[1].roundsPerElement = int16_t(c.perElement);
  UnitRecord* u = Armed(FORCE_BLUE, c.elements);  // by default basic load 120, 30 on hand
  u->ammunition[1] = c.onHand;
  int rounds[5] = {-1, -1, -1, -1, -1};
  EXPECT_EQ(ResupplyPointCost(u, c.percent, c.full, rounds), c.cost) << c.percent;
  EXPECT_EQ(rounds[1], c.rounds) << c.percent;
  EXPECT_EQ(rounds[0], -1);  // slots without a weapon are left as they were
  EXPECT_EQ(rounds[2], -1);
}

INSTANTIATE_TEST_SUITE_P(Table, ResupplyCost,
                         testing::Values(CostCase{70, 0, 54, 27}, CostCase{100, 1, 120, 60},
                                         CostCase{100, 0, 90, 45}, CostCase{20, 0, 0, 0},
                                         CostCase{1, 1, 1, 0},
                                         // The share is single precision: 0.7 and 0.9 lie
                                         // just below, so 5 rounds give 3 and 4, 15 give 10.
                                         CostCase{70, 1, 3, 1, 5, 1, 0},
                                         CostCase{90, 1, 4, 2, 5, 1, 0},
                                         CostCase{70, 1, 10, 5, 15, 1, 0},
                                         // At least one round of a weapon with any load.
                                         CostCase{10, 0, 1, 0, 1, 1, 0}));

TEST_F(Strength, MarkersItemsAndDamagedWeaponsCostNothing) {
  UnitRecord* u = Armed(FORCE_BLUE, 3);
  u->weaponSlots[1] = -3;  // damaged
  EXPECT_EQ(ResupplyPointCost(u, 100, 1, nullptr), 0);
  u->weaponSlots[1] = 3;
  u->classFlags |= CLASS_ITEM;
  EXPECT_EQ(ResupplyPointCost(u, 100, 1, nullptr), 0);
}

TEST_F(Strength, RecountKeepsTheSupplyShareAndTalliesEveryTypeAndForce) {
  Armed(FORCE_BLUE, 3);  // a full load costs 60
  UnitRecord* second = Armed(FORCE_BLUE, 2);
  second->weaponSlots[2] = 4;  // 20 rounds at 200: 40 more, 40 + 80 in all
  Armed(FORCE_RED, 1);
  UnitRecord* marker = Unit(FORCE_RED, SQUAD, P(10, 10));
  marker->typeId = 5;
  g_forces[FORCE_BLUE].supplyLevel = 80;
  g_forces[FORCE_RED].supplyLevel = 50;
  RecountForceStrength(1);
  EXPECT_DOUBLE_EQ(g_forces[FORCE_BLUE].supplyLevel, (60 + 40 + 40) * 0.8);
  EXPECT_DOUBLE_EQ(g_forces[FORCE_RED].supplyLevel, 20 * 0.5);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 500);
  EXPECT_EQ(g_forces[FORCE_RED].forceValue, 100);
  ASSERT_NE(g_unitTallies, nullptr);
  EXPECT_EQ(g_unitTallies->force, FORCE_BLUE);
  EXPECT_EQ(g_unitTallies->elements, 5);
  ASSERT_NE(g_unitTallies->next, nullptr);
  EXPECT_EQ(g_unitTallies->next->force, FORCE_RED);
  EXPECT_EQ(g_unitTallies->next->next, nullptr);  // the marker is not counted

  // Without values only the tallies are made again.
  g_forces[FORCE_BLUE].forceValue = 7;
  RecountForceStrength(0);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 7);
  EXPECT_EQ(g_unitTallies->elements, 5);
}

}  // namespace
