// The tow checks in their order: the tower itself, what may never be towed or needs no tow,
// distance after set-up, weight, how many elements the tower still tows, and a tower's tower;
// and the catalogue's recovery vehicles, each recovering the immobilised vehicles of its army.
#include <gtest/gtest.h>

#include "combat/unit_transport.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "orders/towing.h"

namespace {

constexpr int kTank = 1001;
constexpr int kSquad = 1004;     // foot soldiers are never towed
constexpr int kHowitzer = 1010;  // 4200 kg, needs a tower
constexpr int kTruck = 1011;     // tows 12000 kg
constexpr int kJeep = 1012;      // tows 4500 kg
constexpr int kTrailer = 1153;   // 2500 kg

class Towing : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_turn = 2;
    g_umpireTools = 0;
    g_sqRange200 = 20 * 20;
  }
  void TearDown() override {
    g_turn = 0;
    GameFixture::TearDown();
  }
};

TEST_F(Towing, ElementsOfTheTowerLimitWhatItTows) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 2, 500, 500);
  UnitRecord* first = Place(FORCE_BLUE, kTrailer, 1, 505, 500);
  UnitRecord* pair = Place(FORCE_BLUE, kTrailer, 2, 505, 505);
  UnitRecord* second = Place(FORCE_BLUE, kTrailer, 1, 500, 505);
  EXPECT_EQ(CheckTowCandidate(truck, truck), TOW_SELF);
  ASSERT_EQ(CheckTowCandidate(truck, first), 0);
  AttachTowedUnit(truck, first);
  EXPECT_EQ(CheckTowCandidate(truck, pair), 7555);
  ASSERT_EQ(CheckTowCandidate(truck, second), 0);
  AttachTowedUnit(truck, second);
  EXPECT_EQ(CheckTowCandidate(truck, pair), 7554);
  EXPECT_EQ(first->tower, truck);
  EXPECT_NE(truck->carryState & CARRY_TOWING, 0);
}

TEST_F(Towing, RefusalsComeInTheirOrder) {
  UnitRecord* jeep = Place(FORCE_BLUE, kJeep, 1, 500, 500);
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 505, 505);
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 505, 500);
  UnitRecord* gun = Place(FORCE_BLUE, kHowitzer, 1, 500, 505);
  UnitRecord* farGun = Place(FORCE_BLUE, kHowitzer, 1, 540, 500);
  UnitRecord* trailer = Place(FORCE_BLUE, kTrailer, 1, 500, 510);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 505, 500);
  EXPECT_EQ(CheckTowCandidate(jeep, squad), 7550);  // never towed
  EXPECT_EQ(CheckTowCandidate(jeep, tank), 7552);   // moves by itself
  EXPECT_EQ(CheckTowCandidate(jeep, truck), 7552);
  EXPECT_EQ(CheckTowCandidate(jeep, farGun), 8061);
  EXPECT_EQ(CheckTowCandidate(jeep, gun), 0);  // 4200 kg against 4500
  // An immobilised vehicle needs a tow; one heavier than the capacity is refused for weight.
  truck->flags2 |= FLAGS2_IMMOBILIZED;
  EXPECT_EQ(CheckTowCandidate(jeep, truck), 7551);
  // A unit that tows cannot be towed itself.
  const_cast<UnitTypeRecord*>(UnitTypeOf(kTruck))->towCapacityKg = 20000;
  UnitRecord* other = Place(FORCE_BLUE, kTruck, 1, 505, 505);
  AttachTowedUnit(truck, trailer);
  EXPECT_EQ(CheckTowCandidate(other, truck), 7556);
  // During set-up, or with umpire tools, distance does not count.
  g_turn = 0;
  EXPECT_EQ(CheckTowCandidate(jeep, farGun), 0);
  g_turn = 2;
  g_umpireTools = 1;
  EXPECT_EQ(CheckTowCandidate(jeep, farGun), 0);
}

// A recovery vehicle hooks up an immobilised vehicle of its army, the heaviest tank included; a
// mobile one needs no tow, and a truck is too light for a tank.
TEST_F(Towing, RecoveryVehiclesRecoverTheImmobilisedVehiclesOfTheirArmy) {
  struct Case {
    int recovery, load;
    const char* what;
  } cases[] = {
      {1028, 1001, "M88A2, M1A2"},
      {1028, 1365, "M88A2, M1 with mine roller"},
      {1028, 1002, "M88A2, M2A3"},
      {1375, 1038, "BREM-1, T-72B"},
      {1375, 1037, "BREM-1, T-80U"},
      {1375, 1040, "BREM-1, BTR-80"},
      {1375, 1397, "BREM-1, T-72 with plow"},
      {1679, 1494, "Bergepanzer 3, Leopard 2A6"},
      {1679, 2018, "Bergepanzer 3, Leopard 2A7V"},
      {1111, 1246, "CA recovery, tank with plow"},
      {1111, 1267, "CA recovery, Leopard 2A6M"},
      {1557, 1753, "AU recovery, M1A1 AIM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* recovery = Place(FORCE_BLUE, c.recovery, 1, 500, 500);
    UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 500, 505);
    UnitRecord* load = Place(FORCE_BLUE, c.load, 1, 505, 500);
    ASSERT_NE(recovery, nullptr);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(CheckTowCandidate(recovery, load), 7552) << "a mobile vehicle needs no tow";
    load->flags2 |= FLAGS2_IMMOBILIZED;
    EXPECT_EQ(CheckTowCandidate(recovery, load), 0);
    if ((UnitTypeOf(c.load)->classFlags & CLASS_TANK) != 0) {
      EXPECT_EQ(CheckTowCandidate(truck, load), 7551) << "a truck is too light for a tank";
    }
    AttachTowedUnit(recovery, load);
    EXPECT_EQ(load->tower, recovery);
    EXPECT_EQ(load->state, UNIT_OFF_MAP);
  }
}

TEST_F(Towing, AHookedGunSetsItsCrewDown) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 500, 500);
  UnitRecord* gun = Place(FORCE_BLUE, kHowitzer, 1, 505, 500);
  UnitRecord* crew = Place(FORCE_BLUE, 1004, 1, 505, 500);
  gun->capacity = 10;
  ASSERT_EQ(LoadUnitIntoTransport(gun, crew, 0, 0), 0);
  AttachTowedUnit(truck, gun);
  EXPECT_EQ(crew->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(gun->pin, truck->pin);
}

}  // namespace
