// The per-minute events: timed charges, engineer work on obstacles, forgotten firing points,
// random support arrivals and casualty pick-up.
#include "combat/per_minute_events.h"

#include "gamedata/order_queue.h"
#include "gamedata/situation_header.h"
#include "mine_fixture.h"
#include "gamedata/game_globals.h"

using namespace combat_test;

namespace {

// The functions under test take little or nothing as arguments and work on global state: the
// clock, the force lists and the obstacles. Tests therefore set up globals, make one call for one
// minute's events, and read the records back.
class PerMinute : public MineFixture {
 protected:
  // The clock and the sortie lists are globals that outlive the fixture object, so a later test
  // would otherwise start with this one's time and aircraft. The base class tears down its share
  // last.
  void TearDown() override {
    g_clockHour = 0;
    g_clockMinute = 0;
    for (ForceRecord& f : g_forces) FreeRecordList(f.airSorties);
    MineFixture::TearDown();
  }
  // No work totals, worker limits or permissions are set here; a test fills in the ones its case
  // depends on.
  static ObstacleRecord* Obstacle(PackedPoint at) {
    ObstacleRecord* o = Append(g_obstacles);
    o->location = at;
    o->rect = ShortRect{int16_t(at.v - 5), int16_t(at.h - 5), int16_t(at.v + 6), int16_t(at.h + 6)};
    return o;
  }
  // The unit is put straight into the working state, without StartBreaching and its checks.
  // Elements and personnel are separate because vehicle work is counted by elements and troop work
  // by persons.
  static UnitRecord* Worker(int typeId, PackedPoint site, int elements, int personnel,
                            uint16_t classFlags2 = 0) {
    UnitRecord* u = Unit(FORCE_BLUE, typeId, site, elements);
    u->personnel = int16_t(personnel);
    // Assigned, not added to what the type gave, so with the default of 0 the unit counts as an
    // ordinary worker whatever its type.
    u->classFlags2 = classFlags2;
    u->flags3 |= FLAGS3_WORKING;
    u->workSite = site;
    return u;
  }
};

// A timer and a clock reading, each as hour and minute, with whether the charge goes off at that
// minute.
struct ChargeCase {
  const char* what;
  int timerHour, timerMinute;
  int clockHour, clockMinute;
  bool goesOff;
};

class TimedCharge : public PerMinute, public testing::WithParamInterface<ChargeCase> {};

// A charge goes off when the clock's hour is not below the timer's hour, its minute is not below
// the timer's minute, and the hours are at most 12 apart. A timer of 00:00 counts as unset.
TEST_P(TimedCharge, HourAndMinuteComparedApartAndAfterMidnightWaitsForMidnight) {
  const ChargeCase& c = GetParam();
  UnitRecord* item = Unit(FORCE_BLUE, SQUAD, P(100, 100));
  item->classFlags |= CLASS_ITEM;
  item->itemArmed = 1;
  item->timerHour = uint8_t(c.timerHour);
  item->timerMinute = uint8_t(c.timerMinute);
  g_clockHour = int16_t(c.clockHour);
  g_clockMinute = int16_t(c.clockMinute);
  DetonateTimedCharges();
  // A charge that goes off is taken out of play by its blast, its clock cleared.
  const bool wentOff = g_forces[FORCE_BLUE].unitsRemoved != 0;
  EXPECT_EQ(wentOff, c.goesOff) << c.what;
  // Checked only after a blast, since a charge that stays keeps the time it was set to.
  if (wentOff) EXPECT_TRUE(item->timerHour == 0 && item->timerMinute == 0) << c.what;
}

// For a timer of 10:50, a clock of 11:05 fails because 5 is below 50, though the hour has passed;
// 11:50 meets both. At 23:40 a timer of 00:10 is 23 hours back, so it is taken as still to come.
INSTANTIATE_TEST_SUITE_P(
    Clock, TimedCharge,
    testing::Values(ChargeCase{"on the minute", 10, 50, 10, 50, true},
                    ChargeCase{"a minute early", 10, 50, 10, 49, false},
                    ChargeCase{"later hour, earlier minute", 10, 50, 11, 5, false},
                    ChargeCase{"an hour later on the minute", 10, 50, 11, 50, true},
                    ChargeCase{"earlier hour, later minute", 11, 5, 10, 50, false},
                    // The clock wraps from 23 to 0: a charge set for just after midnight waits.
                    ChargeCase{"00:10 while the clock shows 23:40", 0, 10, 23, 40, false},
                    ChargeCase{"00:50 while the clock shows 23:50", 0, 50, 23, 50, false},
                    ChargeCase{"00:10 once the clock shows 00:10", 0, 10, 0, 10, true},
                    ChargeCase{"10:59 at 23:59, 13 hours before", 10, 59, 23, 59, false},
                    ChargeCase{"11:59 at 23:59, 12 hours before", 11, 59, 23, 59, true},
                    ChargeCase{"00:00 is no timer, at midnight", 0, 0, 0, 0, false},
                    ChargeCase{"00:00 is no timer, before midnight", 0, 0, 23, 59, false}));

// One item has a time but is not armed, the other is armed but has no time; either lack alone
// keeps a charge in place. The second is judged by itemArmed because its clock reads 0 whether or
// not it went off.
TEST_F(PerMinute, UnarmedOrUnsetChargesStay) {
  UnitRecord* unarmed = Unit(FORCE_BLUE, SQUAD, P(100, 100));
  unarmed->classFlags |= CLASS_ITEM;
  unarmed->timerHour = 1;
  UnitRecord* noClock = Unit(FORCE_BLUE, SQUAD, P(100, 100));
  noClock->classFlags |= CLASS_ITEM;
  noClock->itemArmed = 1;
  g_clockHour = 23;
  g_clockMinute = 59;
  DetonateTimedCharges();
  EXPECT_EQ(unarmed->timerHour, 1);
  EXPECT_EQ(noClock->itemArmed, 1);
}

TEST_F(PerMinute, ReleasedItemLightensItsCarrierAndStandsAlone) {
  UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, P(100, 100));
  UnitRecord* item = Unit(FORCE_BLUE, SQUAD, P(100, 100));
  item->classFlags |= CLASS_ITEM;
  item->personnel = 2;
  // The link is made by hand on both sides: the item points to its carrier and is marked carried,
  // the truck is marked carrying. Its load of 2 is the item's two persons, so release must bring
  // it to exactly 0.
  item->carrier = truck;
  item->carryState = CARRY_CARRIED;
  item->state = UNIT_OFF_MAP;
  truck->carryState = CARRY_CARRYING;
  truck->load = 2;
  // A distinct facing, so that the item's 3 afterwards can be seen to come from the truck.
  truck->facing = 3;
  Order(item, ORDER_MOVE, P(10, 10));
  EXPECT_EQ(ReleaseCarriedItem(item), truck);
  EXPECT_EQ(truck->load, 0);
  EXPECT_EQ(truck->carryState & CARRY_CARRYING, 0);
  // An order given before or during the ride must not send the item off once it is set down.
  EXPECT_EQ(item->orderCount, 0);
  EXPECT_EQ(item->posture, POSTURE_HALTED);
  EXPECT_EQ(item->facing, 3);

  // Nobody carries it any more: it is set down without touching anyone.
  UnitRecord* lost = Unit(FORCE_BLUE, SQUAD, P(100, 100));
  lost->classFlags |= CLASS_ITEM;
  lost->carryState = CARRY_CARRIED;
  EXPECT_EQ(ReleaseCarriedItem(lost), nullptr);
  EXPECT_EQ(lost->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(lost->posture, POSTURE_HALTED);
}

// The eight engineers take 8 of the 10 places and count double, 16; two of the four ordinary
// soldiers fill the rest, making 18. The limit is on persons, not on work done. The pinned squad
// adds nothing, though its nine engineers are marked as working.
TEST_F(PerMinute, EngineersCountDoubleUpToTheCapacity) {
  ObstacleRecord* o = Obstacle(P(100, 100));
  o->personsCanWork = 1;
  o->maxTroopWorkers = 10;
  o->troopWorkNeeded = o->troopWorkLeft = 100;
  Worker(SQUAD, o->location, 1, 8, CLASS2_CLEARS_MINES);
  Worker(SQUAD, o->location, 1, 4);
  UnitRecord* pinned = Worker(SQUAD, o->location, 1, 9, CLASS2_CLEARS_MINES);
  pinned->pinnedTimer = 50;
  EngineerWork();
  EXPECT_FLOAT_EQ(o->troopWorkLeft, 100 - 18);
  EXPECT_EQ(o->state, 0);
}

// One of the two vehicles fits and counts double, so vehicle work falls from 50 to 48. No troops
// work, so the troop work is not reduced but set from the vehicles' progress: 100 * 48/50 + 0.5 =
// 96.5.
TEST_F(PerMinute, VehicleWorkAloneSetsTheTroopWorkInProportion) {
  ObstacleRecord* o = Obstacle(P(100, 100));
  o->personsCanWork = 1;
  o->vehiclesCanWork = 1;
  o->maxVehicleWorkers = 1;
  o->troopWorkNeeded = o->troopWorkLeft = 100;
  o->vehicleWorkNeeded = o->vehicleWorkLeft = 50;
  Worker(TANK, o->location, 2, 0, CLASS2_CLEARS_MINES);  // two engineer vehicles, capacity 1
  EngineerWork();
  EXPECT_FLOAT_EQ(o->vehicleWorkLeft, 48);
  EXPECT_FLOAT_EQ(o->troopWorkLeft, 100 * (48.0f / 50) + 0.5f);
}

// Work of one kind is converted by the ratio of the two totals, 100 to 50. Five vehicles are worth
// 10 of troop work, so 100 - 20 = 80 is left; ten soldiers are worth 5 of vehicle work, so 50 - 10
// = 40 is left.
TEST_F(PerMinute, BothKindsOfWorkAdvanceEachOther) {
  ObstacleRecord* o = Obstacle(P(100, 100));
  o->personsCanWork = 1;
  o->vehiclesCanWork = 1;
  o->maxTroopWorkers = 10;
  o->maxVehicleWorkers = 10;
  o->troopWorkNeeded = o->troopWorkLeft = 100;
  o->vehicleWorkNeeded = o->vehicleWorkLeft = 50;
  Worker(SQUAD, o->location, 1, 10);
  Worker(TANK, o->location, 5, 0);
  EngineerWork();
  EXPECT_FLOAT_EQ(o->troopWorkLeft, 100 - (10 + 5 * 2));
  EXPECT_FLOAT_EQ(o->vehicleWorkLeft, 50 - (5 + 10 * 0.5f));
}

// One tank does the single unit of vehicle work left, which finishes the obstacle. Its crossings
// all go to 100, and the worker loses both its flag and its site, so it is free for other work.
TEST_F(PerMinute, FinishedWorkClearsTheObstacleAndFreesItsWorkers) {
  ObstacleRecord* o = Obstacle(P(100, 100));
  o->personsCanWork = 1;
  o->vehiclesCanWork = 1;
  o->maxTroopWorkers = 10;
  o->troopWorkNeeded = 0;  // a kind of work with no total gives no proportion
  o->troopWorkLeft = 0;
  o->vehicleWorkNeeded = o->vehicleWorkLeft = 1;
  o->maxVehicleWorkers = 2;
  UnitRecord* w = Worker(TANK, o->location, 1, 0);
  EngineerWork();
  EXPECT_EQ(o->state, 1);
  EXPECT_EQ(o->crossingTracked, 100);
  EXPECT_EQ(o->crossingWheeled, 100);
  EXPECT_EQ(o->crossingInfantry, 100);
  EXPECT_EQ(w->flags3 & FLAGS3_WORKING, 0);
  // An h of 0 stands for no site.
  EXPECT_EQ(w->workSite.h, 0);
}

// With totals of 0 there is no fraction to carry over. Vehicle work still falls by the tank's 1,
// from 50 to 49, and the troop work is set to 1, not 0, so the obstacle is not finished by
// vehicles that have 49 still to do.
TEST_F(PerMinute, WorkWithAZeroTotalNeverDividesByZero) {
  ObstacleRecord* o = Obstacle(P(100, 100));
  o->personsCanWork = 1;
  o->vehiclesCanWork = 1;
  o->maxTroopWorkers = 10;
  o->maxVehicleWorkers = 10;
  o->troopWorkNeeded = 0;
  o->troopWorkLeft = 5;
  o->vehicleWorkNeeded = 0;
  o->vehicleWorkLeft = 50;
  Worker(TANK, o->location, 1, 0);
  EngineerWork();
  EXPECT_FLOAT_EQ(o->vehicleWorkLeft, 49);
  EXPECT_FLOAT_EQ(o->troopWorkLeft, 1);
  // Three soldiers exceed the 1 of troop work left. Finishing one kind finishes the obstacle, so
  // the vehicle work drops to 0 although far more than one minute of it remained.
  Worker(SQUAD, o->location, 1, 3);
  EngineerWork();  // both kinds at once: neither conversion is made, the troop work is done
  EXPECT_EQ(o->state, 1);
  EXPECT_FLOAT_EQ(o->vehicleWorkLeft, 0);
}

// The tank is hostile to red, but red has no units, so nothing keeps the position. An h of 0
// stands for no position.
TEST_F(PerMinute, FiringPositionIsForgottenWhenNoEnemyIsInSight) {
  UnitRecord* u = Unit(FORCE_BLUE, TANK, P(100, 100));
  u->roeMask = g_forceBits[FORCE_RED];
  u->firingPosition = P(100, 100);
  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, P(100, 100));
  heli->firingPosition = P(100, 100);
  ResetConcealedFirePoints(FORCE_BLUE);
  EXPECT_EQ(u->firingPosition.h, 0);
  EXPECT_EQ(heli->firingPosition.h, 100);  // helicopters keep theirs
}

TEST_F(PerMinute, FiringPositionIsKeptWhileAHostileUnitIsInSightAndRange) {
  // Both globals hold squared distances in map units, ready to be compared with a squared distance
  // without taking a root.
  g_sqRange6000 = 600 * 600;
  g_maxThermalRange = 200 * 200;  // the smaller of the two ranges counts
  UnitRecord* u = Unit(FORCE_BLUE, TANK, P(100, 100));
  u->firingPosition = P(100, 100);
  UnitRecord* enemy = Unit(FORCE_RED, TANK, P(250, 100));
  // The blue tank's own mask is left alone: a red unit that may fire on blue is enough to count as
  // hostile.
  enemy->roeMask = g_forceBits[FORCE_BLUE];  // hostile from its side only
  ResetConcealedFirePoints(FORCE_BLUE);
  EXPECT_EQ(u->firingPosition.h, 100);
  // The enemy was 150 units away, within the 200; now it is 201 away, and 201 * 201 = 40401
  // exceeds 40000. It is still far inside the 600 range, so the thermal range alone decides.
  enemy->position = P(301, 100);  // beyond the thermal range
  ResetConcealedFirePoints(FORCE_BLUE);
  EXPECT_EQ(u->firingPosition.h, 0);
}

// Draws are made even for chances of 0, so the random sequence used by later events does not shift
// with the chances a scenario sets.
TEST_F(PerMinute, RandomArrivalsDrawSixTimesWhateverTheChances) {
  SeedGameRandom(7);
  const int before = g_gameRandomIndex;
  RandomSupportArrivals();
  // The index can wrap round the table during the draws. Adding the table size before the
  // remainder keeps the difference from going negative: from size - 2 to 4 still gives 6.
  EXPECT_EQ((g_gameRandomIndex - before + kGameRandomTableSize) % kGameRandomTableSize, 6);
  EXPECT_EQ(g_forces[FORCE_BLUE].airSorties, nullptr);
}

TEST_F(PerMinute, RandomSortieJoinsTheEndOfTheListAndTheListIsRenumbered) {
  // A sortie already in the list, with no number set, shows both that the new one is linked after
  // it and that the whole list is numbered afresh from 1.
  AirSortieRecord* first = Append(g_forces[FORCE_BLUE].airSorties);
  first->force = FORCE_BLUE;
  g_forces[FORCE_BLUE].randomSortieChanceB = 10;
  // One value for each of the six draws. The third is the one held against blue's chance B, and 9
  // is below 10; the 50s bring nothing.
  ScriptRandom({50, 50, 9, 50, 50, 50});
  RandomSupportArrivals();
  AirSortieRecord* added = first->next;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->aircraftType, 799);
  EXPECT_EQ(added->alertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(added->initialAlertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(added->groundAlertMinutes, 4);
  EXPECT_EQ(added->airAlertMinutes, 4);
  EXPECT_EQ(added->restrictedAreaCode, 7);
  EXPECT_EQ(added->force, FORCE_BLUE);
  EXPECT_EQ(first->number, 1);
  EXPECT_EQ(added->number, 2);
  EXPECT_EQ(g_supportArrived[0][0], 1);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
}

// A chance of 100 makes the delivery certain, so no draws are scripted. A battery receives 4 HE, 2
// ICM and 1 smoke, each only if it can fire that munition.
TEST_F(PerMinute, ResupplyReachesOnlyOffMapBatteriesByTheirMunitions) {
  g_forces[FORCE_RED].resupplyChance = 100;
  ArtilleryRecord* offMap = Append(g_forces[FORCE_RED].artillery);
  offMap->heCapable() = 1;
  offMap->icmCapable() = 1;
  offMap->smokeCapable() = 1;
  ArtilleryRecord* heOnly = Append(g_forces[FORCE_RED].artillery);
  heOnly->heCapable() = 1;
  ArtilleryRecord* onMap = Append(g_forces[FORCE_RED].artillery);
  onMap->heCapable() = 1;
  // The linked unit is what makes a battery on-map; the two above have none. This one can fire HE
  // and still gets no rounds.
  onMap->unit = Unit(FORCE_RED, TANK, P(10, 10));
  RandomSupportArrivals();
  EXPECT_EQ(offMap->heRounds, 4);
  EXPECT_EQ(offMap->icmRounds, 2);
  EXPECT_EQ(offMap->smokeRounds, 1);
  EXPECT_EQ(heOnly->heRounds, 4);
  EXPECT_EQ(heOnly->icmRounds, 0);
  EXPECT_EQ(onMap->heRounds, 0);
  // The batteries are freed here because this fixture's TearDown frees only the sorties itself.
  // The next pointer is read before the delete, and the list head is cleared afterwards so that
  // nothing follows it into freed records.
  for (ArtilleryRecord* a = g_forces[FORCE_RED].artillery; a != nullptr;) {
    ArtilleryRecord* next = a->next;
    delete a;
    a = next;
  }
  g_forces[FORCE_RED].artillery = nullptr;
}

// One red squad near a blue casualty; takes tells whether the casualty is gone after the minute.
struct PickUpCase {
  const char* what;
  int distance;  // map units, 10 m each
  bool hasOrders;
  bool hostile;
  bool takes;
};

class PickUp : public PerMinute, public testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUp, StationaryHostileUnitWithinFiftyMetres) {
  const PickUpCase& c = GetParam();
  UnitRecord* casualty = Unit(FORCE_BLUE, CASUALTY, P(100, 100));
  UnitRecord* squad = Unit(FORCE_RED, SQUAD, P(100 + c.distance, 100));
  // Hostility is set on the squad's side only; the casualty's own mask is not touched.
  if (c.hostile) squad->roeMask = g_forceBits[FORCE_BLUE];
  if (c.hasOrders) Order(squad, ORDER_MOVE, P(10, 10));
  PickUpCasualties();
  // The casualty is the only blue unit, so an empty list already means it is gone. The list is
  // tested first, and the casualty's record is read only while the list still holds a unit.
  const bool gone = g_forces[FORCE_BLUE].units == nullptr || casualty->state == UNIT_OFF_MAP;
  EXPECT_EQ(gone, c.takes) << c.what;
}

// The limit includes its end: 5 units (50 m) takes the casualty and 6 does not. The last two rows
// repeat the 40 m case with one condition changed each, so distance cannot be what stops them.
INSTANTIATE_TEST_SUITE_P(Table, PickUp,
                         testing::Values(PickUpCase{"40 m, no orders", 4, false, true, true},
                                         PickUpCase{"50 m", 5, false, true, true},
                                         PickUpCase{"60 m", 6, false, true, false},
                                         PickUpCase{"still has orders", 4, true, true, false},
                                         PickUpCase{"not hostile", 4, false, false, false}));

}  // namespace
