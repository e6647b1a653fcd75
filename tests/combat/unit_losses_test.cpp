// Losses at the end of a step, losses of carriers with passengers and tows, survivors getting
// off, vehicle damage, and the boarding checks and unloading they use.
#include "combat/unit_losses.h"

#include "combat/cargo.h"
#include "fire_fixture.h"

using namespace fire;

namespace {

class LossesTest : public FireFixture {
 protected:
  static int Persons(int force) {
    int n = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->state != UNIT_OFF_MAP || (u->carryState & CARRY_CARRIED) != 0) n += u->personnel;
    return n;
  }
};

TEST_F(LossesTest, PersonnelUnitKeepsTheElementsItsPersonsFill) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 3, 100, 100);
  squad->ammunition[0] = 301;
  squad->personnel = 19;
  // An element takes nine persons and a part-filled one still counts: 19 persons need three
  // elements, 18 fill exactly two. The second call therefore drops an element, with its share of
  // ammunition and a loss value of 10.
  RecountPersonnelElements(squad);
  EXPECT_EQ(squad->elements, 3);
  squad->personnel = 18;
  RecountPersonnelElements(squad);
  EXPECT_EQ(squad->elements, 2);
  EXPECT_EQ(squad->ammunition[0], 200);  // 301 / 3 first, then times 2
  EXPECT_EQ(g_forces[FORCE_RED].lossValue, 10);
}

// The step's pass recounts the elements of personnel units in play alone: not a vehicle whose
// crew count runs low, nor a squad off the map.
TEST_F(LossesTest, TheStepRecountsOnlyPersonnelUnitsInPlay) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 3, 100, 100);
  squad->personnel = 18;
  UnitRecord* tank = Place(FORCE_RED, kTank, 3, 120, 100);
  // One person for three vehicles: were the recount applied here, the tank would lose elements.
  tank->personnel = 1;
  UnitRecord* away = Place(FORCE_RED, kSquad, 3, 140, 100);
  away->personnel = 18;
  away->state = UNIT_OFF_MAP;
  // The control case: a squad in play whose 19 persons still need all three elements, so the pass
  // must leave it alone.
  UnitRecord* whole = Place(FORCE_RED, kSquad, 3, 160, 100);
  whole->personnel = 19;
  ApplyStepLosses(FORCE_RED, 0);
  EXPECT_EQ(squad->elements, 2);
  EXPECT_EQ(tank->elements, 3);
  EXPECT_EQ(away->elements, 3);
  EXPECT_EQ(whole->elements, 3);
}

TEST_F(LossesTest, TwoKillsOnAOneElementVehicleDestroyItOnce) {
  UnitRecord* tank = Place(FORCE_RED, kTank, 1, 100, 100);
  // More kills than elements. The loss is charged for the one element there is, 10 and not 20, and
  // the same 10 is credited to the other force.
  tank->pendingLosses = 2;
  tank->suppression = 2;
  ApplyStepLosses(FORCE_RED, 1);
  EXPECT_EQ(tank->state, UNIT_OFF_MAP);
  EXPECT_EQ(g_forces[FORCE_RED].lossValue, 10);
  EXPECT_EQ(g_forces[FORCE_BLUE].enemyLossValue, 10);
  // A second pass must not charge the unit again now that it is off the map.
  ApplyStepLosses(FORCE_RED, 1);
  EXPECT_EQ(g_forces[FORCE_RED].lossValue, 10);
}

TEST_F(LossesTest, VehicleLosesCountedElementsAndIsPinned) {
  UnitRecord* tank = Place(FORCE_RED, kTank, 3, 100, 100);
  tank->pendingLosses = 2;
  tank->suppression = 1;
  ApplyStepLosses(FORCE_RED, 1);
  EXPECT_EQ(tank->elements, 1);
  EXPECT_EQ(tank->pendingLosses, 0);
  EXPECT_EQ(tank->suppression, 0);
  EXPECT_NE(tank->pinnedTimer, 0);
  // Each of the three elements accounts for 40 of the 120 rounds, so two losses take 80.
  EXPECT_EQ(tank->ammunition[0], 120 - 2 * 40);
  ASSERT_NE(g_wrecks, nullptr);
}

TEST_F(LossesTest, FogHidesAnEnemyTheViewerNoLongerSpots) {
  UnitRecord* seen = Place(FORCE_RED, kTank, 1, 100, 100);
  UnitRecord* hidden = Place(FORCE_RED, kTank, 1, 300, 100);
  // The viewer is Blue, and fog covers Red. Both tanks start out visible, but only the first is in
  // Blue's spotted mask, so the pass has to take the flag from the other and drop its count of
  // inbound missiles too.
  g_ownForce = FORCE_BLUE;
  g_fogForces = g_forceBits[FORCE_RED];
  seen->flags2 |= FLAGS2_VISIBLE;
  hidden->flags2 |= FLAGS2_VISIBLE;
  seen->spottedByMask = g_forceBits[FORCE_BLUE];
  hidden->inboundMissiles = 3;
  ApplyStepLosses(FORCE_RED, 1);
  EXPECT_NE(seen->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(hidden->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(hidden->inboundMissiles, 0);
}

TEST_F(LossesTest, InMinefieldBitStaysOnlyInAKnownMinefield) {
  UnitRecord* inside = Place(FORCE_RED, kTank, 1, 100, 100);
  UnitRecord* outside = Place(FORCE_RED, kTank, 1, 300, 100);
  // A local record linked into the global list for one call. The pointer is cleared before the
  // checks, because it would otherwise point to a dead object after the test.
  MinefieldRecord field{};
  field.markerRect = ShortRect{95, 95, 106, 106};
  field.active = 1;
  field.knownMask = g_forceBits[FORCE_RED];
  g_minefields = &field;
  // Both tanks start with the bit. Only the one at (100, 100) lies in the marker rectangle of a
  // field that is active and known to Red, so the pass must keep the bit there and clear it at h
  // 300.
  inside->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  outside->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  ApplyStepLosses(FORCE_RED, 1);
  g_minefields = nullptr;
  EXPECT_NE(inside->flags1 & FLAGS1_IN_KNOWN_MINEFIELD, 0);
  EXPECT_EQ(outside->flags1 & FLAGS1_IN_KNOWN_MINEFIELD, 0);
}

struct FadeCase {
  const char* what;
  char cell;
  uint16_t cls;
  int posture;
  bool moving;
  int expected;
};
// Takes LossesTest for its fixture and adds the table row as a parameter, so each row runs as a
// test of its own with a fresh set-up.
class FadeTest : public LossesTest, public testing::WithParamInterface<FadeCase> {};
TEST_P(FadeTest, ChanceByGroundAndMotion) {
  const FadeCase& c = GetParam();
  // One row of six cells; the unit at (5, 5) stands in the first, the only one that varies.
  sketch::DrawTerrain({std::string(1, c.cell) + "....."});
  UnitRecord* u = Place(FORCE_RED, kTank, 1, 5, 5);
  // Replaces the class bits whole, so the tank's own class does not get into the result.
  u->classFlags = c.cls;
  u->posture = int16_t(c.posture);
  if (c.moving) u->flags2 |= FLAGS2_MOVING;
  EXPECT_EQ(ConcealmentFadeChance(u), c.expected) << c.what;
}
// Posture and the moving flag are separate inputs: the smoke row has a moving posture with the
// flag clear. The recon row pairs infantry in woods with motion, and still expects 0, since the
// recon class overrides the rest.
INSTANTIATE_TEST_SUITE_P(
    Ground, FadeTest,
    testing::Values(
        FadeCase{"clear, moving", '.', CLASS_TRACKED, POSTURE_MOVING, true, 95},
        FadeCase{"clear, halted", '.', CLASS_TRACKED, POSTURE_HALTED, false, 80},
        FadeCase{"woods, infantry dug in", 'W', CLASS_INFANTRY, POSTURE_DUG_IN, false, 30},
        FadeCase{"rough 2, moving", '2', CLASS_TRACKED, POSTURE_MOVING, true, 70},
        FadeCase{"smoke on clear", 's', CLASS_TRACKED, POSTURE_MOVING, false, 80},
        FadeCase{"recon never fades", 'W', CLASS_INFANTRY | CLASS_RECON, POSTURE_MOVING, true, 0}));

TEST_F(LossesTest, CarrierLossKillsPassengersByChanceAndSetsSurvivorsDown) {
  UnitRecord* apc = Place(FORCE_BLUE, kCarrier, 2, 200, 200);
  apc->capacity = 18;
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 2, 200, 200);
  Board(squad, apc);
  ASSERT_EQ(apc->load, 18);
  // Pin draw, the kill chance 30 %, then nine offered persons: five rolls of 1 die.
  ScriptRandom({10, 29, 0, 99, 0, 99, 0, 99, 0, 99, 0});
  // One of two elements is lost, so half of the 18 aboard, 9 persons, are at risk. A draw of 0
  // rolls 1, within the 30 %, and 99 rolls 100, above it. The script alternates them, so five die
  // and 13 are left.
  CargoLossesFromCarrierLoss(apc, 1, 50);
  // 13 survive; the remaining element has room for 9: one element (6 persons) gets off.
  EXPECT_EQ(squad->personnel, 7);
  EXPECT_EQ(squad->elements, 1);
  EXPECT_EQ(squad->carrier, apc);
  EXPECT_EQ(apc->load, 7);
  // A split-off part is linked directly behind the unit it came from, which is how the test finds
  // it.
  UnitRecord* off = squad->next;
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->personnel, 6);
  EXPECT_EQ(off->state, UNIT_ON_MAP);
  EXPECT_EQ(off->carryState & CARRY_CARRIED, 0);
  EXPECT_TRUE(PointsEqual(off->position, apc->position));
}

TEST_F(LossesTest, OnlyEnoughWholePassengersGetOffToCoverTheExcess) {
  UnitRecord* apc = Place(FORCE_BLUE, kCarrier, 2, 200, 200);
  apc->capacity = 18;
  UnitRecord* first = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  UnitRecord* second = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  Board(first, apc);
  Board(second, apc);
  // Two pin draws, a kill chance of 1 %, and rolls of 100: nobody dies.
  ScriptRandom({0, 0, 0, 99, 99, 99, 99, 99, 99, 99, 99, 99});
  // The carrier still has both elements here; the lost one is passed as an argument. Room is
  // therefore reckoned for one element, 9 of the 18. With 18 alive, the first squad's 9 cover the
  // excess and the second squad stays aboard.
  CargoLossesFromCarrierLoss(apc, 1, 50);
  EXPECT_EQ(first->carryState & CARRY_CARRIED, 0);
  EXPECT_NE(second->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(apc->load, 9);
}

TEST_F(LossesTest, CarrierInWaterKillsEveryOfferedPerson) {
  sketch::DrawTerrain({"~~~~~", "....."});
  UnitRecord* apc = Place(FORCE_BLUE, kCarrier, 2, 25, 5);
  apc->capacity = 18;
  UnitRecord* first = Place(FORCE_BLUE, kSquad, 1, 25, 5);
  UnitRecord* second = Place(FORCE_BLUE, kSquad, 1, 25, 5);
  Board(first, apc);
  Board(second, apc);
  // Every roll comes out at 100, which an ordinary chance would not reach, so the deaths below can
  // only come from certainty in water.
  FixRandom(99);
  CargoLossesFromCarrierLoss(apc, 1, 50);
  // Each squad offers 9 / 2 persons and all of them die; 10 survive for a room of 9, so the
  // first squad gets off, into the water.
  EXPECT_EQ(first->state, UNIT_OFF_MAP);
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 10);
  EXPECT_EQ(first->carryState & CARRY_CARRIED, 0);
  // 9 / 2 rounds down to 4 dead, leaving 5 in each squad. The first squad's 5 then leave the
  // carrier's load as well.
  EXPECT_EQ(second->personnel, 5);
  EXPECT_EQ(apc->load, 5);
}

TEST_F(LossesTest, BoatLosesEverythingItCarries) {
  UnitRecord* boat = Place(FORCE_BLUE, kCarrier, 2, 200, 200);
  // The class bit alone makes this carrier a boat. It loses one of its two elements, yet the whole
  // squad goes, not a half share as on land.
  boat->classFlags |= CLASS_WATERCRAFT;
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  Board(squad, boat);
  CargoLossesFromCarrierLoss(boat, 1, 50);
  EXPECT_EQ(squad->elements, 0);
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(boat->load, 0);
  EXPECT_EQ(boat->carryState & CARRY_CARRYING, 0);
}

TEST_F(LossesTest, HelicopterShotDownInTheAirTakesItsLoad) {
  UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 1, 200, 200);
  heli->altitude = ALTITUDE_NOE;
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  Board(squad, heli);
  heli->pendingLosses = 1;
  ApplyStepLosses(FORCE_BLUE, 0);
  EXPECT_EQ(heli->state, UNIT_OFF_MAP);
  EXPECT_EQ(squad->state, UNIT_OFF_MAP);
  // A passenger is off the map while it rides, so its state alone would prove little; the element
  // count shows that it was lost.
  EXPECT_EQ(squad->elements, 0);
}

TEST_F(LossesTest, HelicopterHitInTheAirKillsItsLoadUpToTheQuota) {
  UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 2, 200, 200);
  heli->altitude = ALTITUDE_NOE;
  UnitRecord* gun = Place(FORCE_BLUE, kTowedGun, 1, 200, 200);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  Board(gun, heli);
  Board(squad, heli);
  // Fixes the starting point of the sums below: 4 persons with the gun and 9 in the squad.
  ASSERT_EQ(heli->load, 13);
  FixRandom(99);  // certainty: every roll kills however high it comes
  CargoLossesFromCarrierLoss(heli, 1, 50);
  // The quota is 13 / 2 = 6: the gun's element goes with its 4 persons, then 2 of the squad.
  EXPECT_EQ(gun->elements, 0);
  EXPECT_EQ(gun->state, UNIT_OFF_MAP);
  EXPECT_EQ(squad->personnel, 7);
  EXPECT_EQ(heli->load, 7);
  EXPECT_NE(squad->carryState & CARRY_CARRIED, 0);  // 7 fit the room of 8 left
}

TEST_F(LossesTest, TowLosingAnElementSetsTowedElementsDown) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 2, 200, 200);
  UnitRecord* gun = Place(FORCE_BLUE, kTowedGun, 2, 200, 200);
  Hitch(gun, truck);
  // Goes through the whole step rather than calling the cargo code, so the tow is handled as part
  // of an ordinary element loss.
  truck->pendingLosses = 1;
  ApplyStepLosses(FORCE_BLUE, 0);
  EXPECT_EQ(truck->elements, 1);
  EXPECT_EQ(gun->elements, 1);
  EXPECT_EQ(gun->tower, truck);
  // The part set down is looked for by type along the force's list, so the test does not depend on
  // where it is linked.
  UnitRecord* set = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
    if (u->typeId == kTowedGun && u != gun) set = u;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->tower, nullptr);
  EXPECT_EQ(set->state, UNIT_ON_MAP);
  EXPECT_TRUE(PointsEqual(set->position, truck->position));
}

TEST_F(LossesTest, WeaponsDamageSplitsOffTheDamagedElement) {
  UnitRecord* tank = Place(FORCE_RED, kTank, 2, 100, 100);
  ScriptRandom({90, 10, 90});  // damage roll, then the pass: slot 0 draws 10, slot 1 draws 90
  VehicleDamageRoll(tank);
  UnitRecord* damaged = tank->next;
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(tank->elements, 1);
  EXPECT_EQ(damaged->elements, 1);
  EXPECT_NE(damaged->flags2 & FLAGS2_WEAPONS_DAMAGED, 0);
  EXPECT_EQ(damaged->weaponSlots[0], kTankGun);
  // A disabled weapon keeps its slot with the id negated, so it can still be told which weapon it
  // was. The sound element left in the original unit keeps the positive id.
  EXPECT_EQ(damaged->weaponSlots[1], -kMachineGun);
  EXPECT_EQ(tank->weaponSlots[1], kMachineGun);
  // Drawing stops at the disabled weapon: the roll, two slot draws, then the pinning of the
  // damaged element and of its fellow beside it.
  EXPECT_EQ(g_gameRandomIndex, 5);
}

TEST_F(LossesTest, UnitsMadeInCombatAreNamedAlikeOnEverySeat) {
  UnitRecord* tank = Place(FORCE_RED, kTank, 2, 100, 100);
  tank->pin = 3;
  g_ownPin = 201;  // this computer's PIN must not reach the new unit's id
  FixRandom(20);   // a mobility kill: one element splits off
  VehicleDamageRoll(tank);
  ASSERT_NE(tank->next, nullptr);
  // The upper half of the id carries the PIN of the unit that was split and the lower half the
  // next serial number. Both come from shared game data, so every computer that plays the step
  // arrives at the same id.
  EXPECT_EQ(tank->next->unitId >> 16, 3u);
  EXPECT_EQ(tank->next->unitId & 0xFFFFu, (tank->unitId & 0xFFFFu) + 1);
}

TEST_F(LossesTest, MobilityKillOnAOneElementUnitReleasesItsTow) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 200, 200);
  UnitRecord* gun = Place(FORCE_BLUE, kTowedGun, 1, 200, 200);
  Hitch(gun, truck);
  // The same draw that splits an element off a larger unit. With one element there is nothing to
  // split, so the truck itself is marked immobilized and has to let go of the gun.
  FixRandom(20);
  VehicleDamageRoll(truck);
  EXPECT_NE(truck->flags2 & FLAGS2_IMMOBILIZED, 0);
  EXPECT_EQ(gun->tower, nullptr);
  EXPECT_EQ(truck->carryState & CARRY_TOWING, 0);
  EXPECT_EQ(shown.log.back(), "letter D " + std::to_string(truck->unitId) + " 25");
}

struct BoardCase {
  const char* what;
  int transportType, transportElements;
  int unitType, unitElements;
  int expected;
};
// Used with TEST_P for the table and with TEST_F for the tests further down. The latter have no
// parameter, so they must not call GetParam.
class BoardTest : public LossesTest, public testing::WithParamInterface<BoardCase> {};
TEST_P(BoardTest, ReasonCode) {
  const BoardCase& c = GetParam();
  // A gun of 4 x 2 and weight 1 keeps the weight limits out of the way, so the table's codes come
  // from type and size.
  T(kTowedGun).lengthCm = 4;
  T(kTowedGun).widthCm = 2;
  T(kTowedGun).weightKg = 1;
  UnitRecord* t = Place(FORCE_BLUE, c.transportType, c.transportElements, 200, 200);
  UnitRecord* u = Place(FORCE_BLUE, c.unitType, c.unitElements, 200, 200);
  EXPECT_EQ(CanBoardTransport(t, u), c.expected) << c.what;
}
// Guns lie two abreast and two deep, so four fit. Raising the truck to three elements does not
// make room for the fifth, which is refused with 67.
INSTANTIATE_TEST_SUITE_P(
    Codes, BoardTest,
    testing::Values(BoardCase{"four elements fill the bay", kTruck, 2, kTowedGun, 4, 0},
                    BoardCase{"a fifth does not fit although the area does", kTruck, 3, kTowedGun,
                              5, 67},
                    BoardCase{"no vehicle carrier", kCarrier, 1, kTowedGun, 1, 69},
                    BoardCase{"longer than the cargo area", kTruck, 1, kTank, 1, 70}));

TEST_F(BoardTest, SelfAndWeightLimits) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 2, 200, 200);
  EXPECT_EQ(CanBoardTransport(truck, truck), 66);
  T(kTowedGun).lengthCm = 2;
  T(kTowedGun).widthCm = 2;
  T(kTowedGun).weightKg = 5;
  UnitRecord* load = Place(FORCE_BLUE, kTowedGun, 3, 200, 200);
  // Put aboard by hand, without the boarding checks, so that the load is there whatever they would
  // answer.
  load->carrier = truck;
  load->carryState |= CARRY_CARRIED;
  // Shrunk to 2 x 2 so that it passes the size test, and at 6 it is within the 10 a single
  // platform bears. Only the total weight can refuse it.
  T(kTank).weightKg = 6;
  T(kTank).lengthCm = 2;
  T(kTank).widthCm = 2;
  UnitRecord* six = Place(FORCE_BLUE, kTank, 1, 200, 200);
  EXPECT_EQ(CanBoardTransport(truck, six), 71);  // 15 aboard + 6 > 2 x 10
}

TEST_F(BoardTest, PlacementsInTheCargoArea) {
  T(kTowedGun).lengthCm = 4;
  T(kTowedGun).widthCm = 2;
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 2, 200, 200);
  UnitRecord* guns = Place(FORCE_BLUE, kTowedGun, 4, 200, 200);
  // Besides answering 0 for a fit, the call writes one rectangle for each element into the unit,
  // which the loop below reads.
  ASSERT_EQ(CargoAreaFits(truck, guns), 0);
  // Rectangles are top, left, bottom, right. Places are filled across the width first and then
  // along the length: the second gun lies beside the first, the third starts at 4.
  const ShortRect expected[4] = {{0, 0, 4, 2}, {0, 2, 4, 4}, {4, 0, 8, 2}, {4, 2, 8, 4}};
  for (int e = 0; e < 4; ++e) EXPECT_TRUE(RectsEqual(guns->cargoPlacement[e], expected[e])) << e;
}

TEST_F(BoardTest, HelicopterSlotsCountElementsAboard) {
  UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 2, 200, 200);
  UnitRecord* first = Place(FORCE_BLUE, kTowedGun, 1, 200, 200);
  // The slot check only answers and boards nothing, so each gun is marked as aboard by hand before
  // the next is asked about. Two helicopter elements take two guns; the third gets 36.
  first->carrier = heli;
  first->carryState |= CARRY_CARRIED;
  UnitRecord* second = Place(FORCE_BLUE, kTowedGun, 1, 200, 200);
  EXPECT_EQ(VehicleSlotsCheck(heli, second), 0);
  second->carrier = heli;
  second->carryState |= CARRY_CARRIED;
  UnitRecord* third = Place(FORCE_BLUE, kTowedGun, 1, 200, 200);
  EXPECT_EQ(VehicleSlotsCheck(heli, third), 36);
}

TEST_F(LossesTest, UnloadingInWaterKillsUnlessMarkedToBoardAgainOrInOrders) {
  sketch::DrawTerrain({"~~~~~", "....."});
  // The four combinations isolate the rule: the squad is lost only with mode 0 outside the orders
  // phase. Any other mode marks it to board again, whatever the phase.
  for (int mode : {0, 2}) {
    for (int orders : {0, 1}) {
      g_ordersPhaseRunning = uint8_t(orders);
      // Each pass places a new pair, since the squad of the first pass is lost.
      UnitRecord* apc = Place(FORCE_BLUE, kCarrier, 1, 25, 5);
      UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 25, 5);
      Board(squad, apc);
      EXPECT_EQ(UnloadAllCargo(apc, mode), 1);
      const bool lost = mode == 0 && orders == 0;
      EXPECT_EQ(squad->state == UNIT_OFF_MAP, lost) << mode << " " << orders;
      EXPECT_EQ((squad->flags3 & FLAGS3_BOARD_AGAIN) != 0, mode != 0);
      EXPECT_EQ(apc->load, 0);
    }
  }
}

}  // namespace

namespace {

// A carrier that splits sets its passengers down; those marked to board again get back on.
TEST_F(LossesTest, PassengersBoardAgainAfterTheirCarrierSplits) {
  UnitRecord* apc = Place(FORCE_BLUE, kCarrier, 2, 200, 200);
  // After the split, one element has half of this, 9 places, which is just enough for the squad to
  // get back on.
  apc->capacity = 18;
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 200, 200);
  Board(squad, apc);
  ASSERT_NE(squad->carryState & CARRY_CARRIED, 0);
  UnitRecord* part = SplitOffElement(apc);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(apc->elements, 1);
  EXPECT_NE(squad->carryState & CARRY_CARRIED, 0) << "the squad got back on";
  EXPECT_EQ(squad->carrier, apc);
  // The mark has to go once the squad is aboard, or a later load order would take it up again.
  EXPECT_EQ(squad->flags3 & FLAGS3_BOARD_AGAIN, 0);
}

}  // namespace
