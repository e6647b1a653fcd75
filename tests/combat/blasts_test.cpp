// Blasts: the bands of effect by protection class and distance, units on one point, riders on a
// tank and passengers of other carriers, aircraft, bridges under the charge, detonation and the
// disarm that fails.
#include "combat/blasts.h"

#include <algorithm>

#include "combat/smoke_clouds.h"
#include "fire_fixture.h"

using namespace fire;

namespace {

class BlastTest : public FireFixture {
 protected:
  static constexpr int kItem = kSniper;  // a type of our own turned into a charge below

  // A charge of the radius on the map, on force 2's list so blue's units are blasted first.
  static UnitRecord* Charge(int radius, int h = 300, int v = 200) {
    UnitRecord* item = Place(FORCE_RED, kItem, 1, h, v);
    item->classFlags = CLASS_ITEM;
    item->itemValue = int16_t(radius);
    return item;
  }
  static UnitRecord* Vehicle(int protection, int elements, int h, int v = 200) {
    T(kTank).vehicleClass = int16_t(protection);
    return Place(FORCE_BLUE, kTank, elements, h, v);
  }
  int Count(const std::string& line) const {
    return int(std::count(shown.log.begin(), shown.log.end(), line));
  }
};

TEST_F(BlastTest, EffectBandsByProtectionClassAndDistance) {
  // Radius 200 m at 10 m a map unit. Every draw gives `draw`, so a hit needs draw + 1 <= e and
  // a hit element is lost (second draw >= 11).
  struct Case {
    const char* what;
    int protection;
    int metres;
    bool dugIn;
    int draw;
    int affected;
    int pending;  // of 2 elements
  } cases[] = {
      {"soft, inside half the radius", 0, 100, false, 99, 1, 2},
      {"soft, half way out: e 50, hit", 0, 150, false, 49, 1, 2},
      {"soft, half way out: e 50, missed", 0, 150, false, 50, 1, 0},
      {"soft, at the radius: e 0", 0, 200, false, 0, 1, 0},
      {"soft, beyond the radius", 0, 210, false, 0, 0, 0},
      {"class 1, inside a quarter", 1, 50, false, 99, 1, 2},
      {"class 1 at 120: e 53.3", 1, 120, false, 52, 1, 2},
      {"class 1 at 120: e 53.3, missed", 1, 120, false, 53, 1, 0},
      {"hard, inside an eighth", 3, 20, false, 99, 1, 2},
      {"hard at 60: e 53.3", 5, 60, false, 52, 1, 2},
      {"hard, beyond half the radius", 2, 110, false, 0, 0, 0},
      {"soft but dug in counts as class 4", 0, 110, true, 0, 0, 0},
      {"class 99 is never touched", 99, 0, false, 0, 0, 0},
      {"unknown class", 6, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UnitRecord* item = Charge(200);
    UnitRecord* u = Vehicle(c.protection, 2, 300 + c.metres / 10);
    if (c.dugIn) u->posture = POSTURE_DUG_IN;
    FixRandom(c.draw);
    EXPECT_EQ(BlastEffectOnUnit(item, u), c.affected) << c.what;
    EXPECT_EQ(u->pendingLosses, c.pending) << c.what;
    EXPECT_EQ((u->flags3 & FLAGS3_IN_BLAST) != 0, c.protection != 99) << c.what;
    const bool pinned = c.affected == 1 && !(c.pending == 2 && c.draw == 99);
    EXPECT_EQ(u->suppression, pinned ? 1 : 0) << c.what;
  }
}

TEST_F(BlastTest, EveryElementIsRolledAlsoAfterADamagedOneSplitsOff) {
  UnitRecord* item = Charge(200);
  UnitRecord* u = Vehicle(0, 3, 315);  // 150 m: e 50
  // Every draw 0: each element is hit and damaged (0 is below 11), and the damage immobilises
  // it (0 is not above 50), which splits it off while the unit keeps more than one.
  FixRandom(0);
  EXPECT_EQ(BlastEffectOnUnit(item, u), 1);
  int units = 0, immobilised = 0;
  for (UnitRecord* p = g_forces[FORCE_BLUE].units; p != nullptr; p = p->next) {
    ++units;
    if ((p->flags2 & FLAGS2_IMMOBILIZED) != 0) immobilised += p->elements;
  }
  EXPECT_EQ(units, 3);
  EXPECT_EQ(immobilised, 3) << "all three elements were rolled for";
}

TEST_F(BlastTest, AnElementSplitOffByTheBlastIsNotBlastedAgainByIt) {
  // The damaged elements split off go to the end of the force's list, in the blast square: the
  // force's pass meets them there, and must not roll them a second time.
  UnitRecord* item = Charge(200);
  UnitRecord* u = Vehicle(0, 3, 315);  // 150 m: e 50
  FixRandom(0);                        // every element hit, damaged and immobilised
  ApplyBlast(item, nullptr);
  int units = 0;
  for (UnitRecord* p = g_forces[FORCE_BLUE].units; p != nullptr; p = p->next) {
    ++units;
    EXPECT_NE(p->flags2 & FLAGS2_IMMOBILIZED, 0);
  }
  EXPECT_EQ(units, 3);
  int damaged = 0;
  for (const std::string& line : shown.log) damaged += line.rfind("letter D", 0) == 0;
  EXPECT_EQ(damaged, 3) << "one damage letter for each element the vehicle had";
  EXPECT_EQ(u->elements, 1);
}

TEST_F(BlastTest, PersonnelAreDestroyedInTheFullBandAndTakeCasualtiesBeyond) {
  UnitRecord* item = Charge(200);
  UnitRecord* near = Place(FORCE_BLUE, kSquad, 2, 305, 200);
  near->personnel = 18;
  UnitRecord* far = Place(FORCE_BLUE, kSquad, 2, 315, 200);  // 150 m: e 50
  far->personnel = 18;
  EXPECT_EQ(BlastEffectOnUnit(item, near), 1);
  EXPECT_EQ(near->pendingLosses, 2);
  EXPECT_EQ(near->suppression, 0);
  EXPECT_EQ(BlastEffectOnUnit(item, far), 1);
  EXPECT_EQ(far->personnel, 9);
  EXPECT_EQ(far->suppression, 1);
}

TEST_F(BlastTest, UnitsOnOnePointShowOneLetterAndTheOthersFlashBriefly) {
  UnitRecord* item = Charge(200);
  std::vector<UnitRecord*> stack;
  for (int i = 0; i < 3; ++i) {
    stack.push_back(Vehicle(0, 1, 315));
    stack.back()->flags2 |= FLAGS2_VISIBLE;
  }
  FixRandom(99);  // e 50: every element missed, every unit pinned
  ApplyBlast(item, nullptr);
  int letters = 0;
  for (const std::string& line : shown.log) letters += line.rfind("letter S", 0) == 0;
  EXPECT_EQ(letters, 1);
  EXPECT_EQ(Count("flash " + std::to_string(stack[0]->unitId) + " 5"), 1);
  EXPECT_EQ(Count("flash " + std::to_string(stack[1]->unitId) + " 1"), 1);
  EXPECT_EQ(Count("flash " + std::to_string(stack[2]->unitId) + " 1"), 1);
  EXPECT_TRUE(PointsEqual(g_lastBlastLetterPoint, stack[0]->position));
}

TEST_F(BlastTest, RidersOnATankAreBlastedButPassengersOfOtherCarriersAreNot) {
  UnitRecord* item = Charge(200);
  // The riders come first in the list, so the force's pass meets them only while they ride.
  UnitRecord* riders = Place(FORCE_BLUE, kSquad, 1, 315, 200);
  UnitRecord* tank = Vehicle(99, 1, 315);  // the tank itself shrugs the blast off
  riders->personnel = 9;
  Board(riders, tank);
  T(kCarrier).vehicleClass = 99;
  UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, 315, 200);
  UnitRecord* inside = Place(FORCE_BLUE, kSquad, 1, 315, 200);
  inside->personnel = 9;
  Board(inside, carrier);
  FixRandom(99);
  ApplyBlast(item, nullptr);
  // 150 m from a 200 m charge (e 50): the riders, set down beside the tank, lose half their men.
  EXPECT_EQ(riders->personnel, 4);
  EXPECT_NE(riders->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(inside->personnel, 9);
  EXPECT_EQ(inside->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_NE(inside->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(tank->state, UNIT_ON_MAP);
  EXPECT_EQ(carrier->state, UNIT_ON_MAP);
}

TEST_F(BlastTest, RidersTheBlastDestroysDoNotBoardAgain) {
  UnitRecord* item = Charge(200);
  // Set down 50 m from a 200 m charge, the squad is destroyed (its persons untouched); a team
  // riding with it, of a class the blast never touches, is met last. The tank shrugs it off.
  UnitRecord* riders = Place(FORCE_BLUE, kSquad, 1, 305, 200);
  UnitRecord* team = Place(FORCE_BLUE, kAtgmTeam, 1, 305, 200);
  UnitRecord* tank = Vehicle(99, 1, 305);
  T(kAtgmTeam).vehicleClass = 99;
  riders->personnel = 9;
  team->personnel = 3;
  Board(riders, tank);
  Board(team, tank);
  tank->capacity = 20;
  FixRandom(99);
  ApplyBlast(item, nullptr);
  EXPECT_FALSE(InPlay(riders));
  EXPECT_EQ(riders->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(riders->elements, 0);
  EXPECT_EQ(tank->load, team->personnel) << "only the team rides on";
  EXPECT_NE(team->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(tank->state, UNIT_ON_MAP);
}

TEST_F(BlastTest, ARiderTheBlastDestroysIsBlastedOnce) {
  // Riders listed after their tank: the one the blast destroys stays set down beside the tank
  // until its force's losses are taken, where the force's pass meets it again.
  UnitRecord* item = Charge(200);
  UnitRecord* tank = Vehicle(99, 1, 305);
  tank->flags2 |= FLAGS2_VISIBLE;
  tank->capacity = 20;
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 305, 200);  // 50 m: destroyed
  squad->personnel = 9;
  Board(squad, tank);
  FixRandom(99);
  ApplyBlast(item, nullptr);
  EXPECT_FALSE(InPlay(squad));
  EXPECT_EQ(Count("flash " + std::to_string(squad->unitId) + " 5") +
                Count("flash " + std::to_string(squad->unitId) + " 1"),
            1);
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 10);  // one element of the squad
  EXPECT_EQ(tank->state, UNIT_ON_MAP);
}

TEST_F(BlastTest, AVehicleDestroyedOutrightTakesItsLoadsWithIt) {
  UnitRecord* item = Charge(200);
  T(kCarrier).vehicleClass = 0;
  UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, 305, 200);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 305, 200);
  squad->personnel = 9;
  Board(squad, carrier);
  EXPECT_EQ(BlastEffectOnUnit(item, carrier), 1);
  EXPECT_EQ(carrier->pendingLosses, 1);
  EXPECT_EQ(squad->pendingLosses, 1);
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(carrier->carryState & CARRY_CARRYING, 0);
}

TEST_F(BlastTest, AircraftAloftAreSparedUnlessTheyCarriedTheCharge) {
  UnitRecord* item = Charge(200);
  UnitRecord* aloft = Place(FORCE_BLUE, kHelicopter, 1, 300, 205);
  aloft->altitude = ALTITUDE_NOE;
  UnitRecord* landed = Place(FORCE_BLUE, kHelicopter, 1, 305, 200);
  UnitRecord* uav = Vehicle(0, 1, 300, 195);
  uav->classFlags |= CLASS_UAV;
  for (UnitRecord* u : {aloft, landed, uav}) u->flags2 |= FLAGS2_VISIBLE;
  const auto blasted = [&](UnitRecord* u) {
    return Count("flash " + std::to_string(u->unitId) + " 5") +
           Count("flash " + std::to_string(u->unitId) + " 1");
  };
  ApplyBlast(item, nullptr);
  EXPECT_EQ(blasted(aloft), 0);
  EXPECT_EQ(blasted(landed), 1);
  EXPECT_EQ(blasted(uav), 0);
  ApplyBlast(item, aloft);
  EXPECT_EQ(blasted(aloft), 1);
}

TEST_F(BlastTest, AZeroRadiusStrikesOnlyItsOwnPointAndDividesByNothing) {
  UnitRecord* item = Charge(0);
  UnitRecord* on = Vehicle(0, 1, 300);
  UnitRecord* hard = Vehicle(3, 1, 300);
  UnitRecord* beside = Vehicle(0, 1, 300, 199);
  EXPECT_EQ(BlastDiameter(item), 0);
  ApplyBlast(item, nullptr);  // the square is at least 2 map units
  EXPECT_EQ(on->state, UNIT_OFF_MAP);
  EXPECT_EQ(hard->state, UNIT_OFF_MAP);
  EXPECT_EQ(beside->state, UNIT_ON_MAP);
  EXPECT_NE(beside->flags3 & FLAGS3_IN_BLAST, 0);
}

TEST_F(BlastTest, BridgesUnderTheChargeGoWithNinetyFivePercent) {
  UnitRecord* item = Charge(100);
  BridgeRecord** link = &g_bridges;
  for (int i = 0; i < 3; ++i) {
    *link = new BridgeRecord{};
    (*link)->rect = i < 2 ? ShortRect{190, 290, 210, 310} : ShortRect{0, 0, 10, 10};
    link = &(*link)->next;
  }
  BridgeRecord* farBridge = g_bridges->next->next;
  ScriptRandom({94, 95});  // 95: destroyed; 96: stands
  BlastDestroysBridges(item);
  ASSERT_NE(g_bridges, nullptr);
  EXPECT_EQ(g_bridges->next, farBridge);
  EXPECT_EQ(g_gameRandomIndex, 2);  // the bridge away from the charge draws nothing
  ScriptRandom({94});
  BlastDestroysBridges(item);
  EXPECT_EQ(g_bridges, farBridge);
}

TEST_F(BlastTest, DetonationBlastsLeavesDustAndTakesTheChargeAway) {
  UnitRecord* item = Charge(200);
  UnitRecord* tank = Vehicle(0, 2, 305);
  FixRandom(99);
  DetonateCharge(item, nullptr);
  EXPECT_EQ(item->state, UNIT_OFF_MAP);
  EXPECT_EQ(tank->state, UNIT_OFF_MAP);  // losses applied at once
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 20);
  ASSERT_NE(g_smokeClouds, nullptr);
  EXPECT_EQ(g_smokeClouds->rect.right - g_smokeClouds->rect.left, 40);
  EXPECT_EQ(g_smokeClouds->thermalOpaque, 0);
  EXPECT_EQ(g_smokeClouds->expiry, 100 + 120 + 99 % 60);
  EXPECT_EQ(Count("async 29563"), 1);
}

TEST_F(BlastTest, DisarmingRemovesTheChargeOrSetsItOffWithOnePercent) {
  UnitRecord* sapper = Place(FORCE_BLUE, kSquad, 1, 300, 200);
  sapper->personnel = 9;
  UnitRecord* item = Charge(100);
  DisarmBombAt(sapper, PackedPoint{201, 300});  // nothing there: no draw
  EXPECT_EQ(g_gameRandomIndex, 0);
  EXPECT_EQ(item->state, UNIT_ON_MAP);
  // A sapper that did not reach the charge (510 m away) does nothing to it.
  UnitRecord* away = Place(FORCE_BLUE, kSquad, 1, 351, 200);
  DisarmBombAt(away, item->position);
  EXPECT_EQ(g_gameRandomIndex, 0);
  EXPECT_EQ(item->state, UNIT_ON_MAP);
  EXPECT_EQ(Count("sound 3001"), 0);

  FixRandom(1);
  DisarmBombAt(sapper, item->position);
  EXPECT_EQ(item->state, UNIT_OFF_MAP);
  EXPECT_EQ(sapper->personnel, 9);
  EXPECT_EQ(Count("sound 3001"), 1);
  EXPECT_EQ(g_smokeClouds, nullptr);

  UnitRecord* second = Charge(100);
  FixRandom(0);
  DisarmBombAt(sapper, second->position);
  EXPECT_EQ(second->state, UNIT_OFF_MAP);
  EXPECT_EQ(Count("sound 3009"), 1);
  EXPECT_EQ(sapper->state, UNIT_OFF_MAP);  // at the charge: in the full band
  EXPECT_NE(g_smokeClouds, nullptr);
}

}  // namespace
