// The combat phase driver: clocks and counters, the force order and its bound, due moves and
// their delays, the stop across a force, interruption, minefield timers, phase-start losses on
// water, and the missile bookkeeping.
#include "combat/combat_phase.h"

#include <algorithm>
#include <set>

#include "combat/movement.h"
#include "combat_fixture.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/missiles.h"
#include "gamedata/order_queue.h"

using namespace combat_test;
using sketch::CellCentre;
using sketch::DrawTerrain;

namespace {

// Exercises the combat phase from the outside in: whole phases and single minutes first, then the
// pieces they are built from, such as the force order draw, one tick of movement, the phase-start
// reset and the missile list. A test draws the terrain, places units and orders, then sets the
// game clock and sometimes overwrites the random table, so that the outcome of a call can be
// worked out by hand. All of this lives in globals that the fixture resets before and after a
// test. Events reach the phase through the scripted host, whose counters show when the phase
// waited or dispatched.
class CombatPhase : public CombatFixture {};

// Twelve ticks of 5 s move the game clock from 100 to 160, and the same minute carries 23:59:00
// over midnight to 0:00:00.
TEST_F(CombatPhase, OneMinuteIsFourStepsOfThreeTicks) {
  DrawTerrain({"....", "...."});
  g_gameClock = 100;
  g_turn = 3;
  g_clockHour = 23;
  g_clockMinute = 59;
  g_clockSecond = 0;
  g_elapsedMinutes = 10;
  // A marker value: it must be gone afterwards, replaced by the host's tick count.
  g_pendingRandomSeed = 99;
  host_.keyAtEveryServe = true;  // an event waits at every point the phase serves them
  RunCombatPhase();
  EXPECT_EQ(g_gameClock, 160);
  EXPECT_EQ(g_turn, 4);
  EXPECT_EQ(g_clockHour, 0);
  EXPECT_EQ(g_clockMinute, 0);
  EXPECT_EQ(g_clockSecond, 0);
  EXPECT_EQ(g_elapsedMinutes, 11);
  // The next phase gets a fresh table from the host's clock.
  EXPECT_EQ(g_pendingRandomSeed, host_.tickCount);
  EXPECT_EQ(g_gameRandomSeed, host_.tickCount);
  EXPECT_GT(host_.dispatched, 0);
  // Serving events must not draw from the game's random table, or the number of events would
  // change the course of the combat.
  EXPECT_EQ(host_.drawsDuringDispatch, 0);
  EXPECT_EQ(g_combatRunning, 0);
}

TEST_F(CombatPhase, AQuitInTheSecondTickEndsThePhaseAfterThatStep) {
  DrawTerrain({"....", "...."});
  // With three minutes to play, a clock that stops at 10 can only come from the quit, not from the
  // phase running out.
  g_minutesPerPhase = 3;
  g_turn = 0;
  g_clockSecond = 0;
  host_.keyAtEveryServe = true;
  host_.onDispatch = [](const EventRecord&) {
    // The clock starts at 0 and gains 5 a tick, so 10 is reached in the second of the step's three
    // ticks.
    if (g_gameClock == 10) g_quitRequested = 1;
  };
  RunCombatPhase();
  // The third tick is skipped, so the game clock stays at 10, while the wall clock below still
  // gains the step's full 15 s.
  EXPECT_EQ(g_gameClock, 10);
  EXPECT_EQ(g_clockSecond, 15);  // the step still ran its fire, spotting and clock
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(g_pendingRandomSeed, host_.tickCount);
}

TEST_F(CombatPhase, APausedReplayWaitsForEventsInsteadOfGoingOn) {
  g_replayState = 2;
  host_.onWait = [this] {
    // State 2 with an empty queue keeps the pump waiting, so the third wait has to supply the key
    // whose dispatch lets it finish.
    if (host_.waits == 3) host_.QueueKeys(1);
  };
  host_.onDispatch = [](const EventRecord&) { g_replayState = 1; };  // the player resumes
  PumpCombatEvents();
  EXPECT_EQ(host_.waits, 3);
  EXPECT_EQ(host_.dispatched, 1);
  // Not paused: an empty queue ends the pump at once.
  PumpCombatEvents();
  EXPECT_EQ(host_.waits, 3);
  g_replayState = 0;
}

TEST_F(CombatPhase, TheForceOrderHoldsEveryForceOnce) {
  for (int seed : {1, 2, 3, 77, 4096}) {
    SeedGameRandom(seed);
    int order[COMBAT_FORCES];
    DrawForceOrder(order);
    std::set<int> forces(order, order + COMBAT_FORCES);
    // Eight slots that yield a set of eight different forces leave no room for a duplicate.
    EXPECT_EQ(forces, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << seed;
  }
}

TEST_F(CombatPhase, TheForceOrderDrawStopsAfterOneTableAndCompletesInOrder) {
  // A table that only ever names forces 3 and 6.
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = int16_t(i % 2 ? 250 : 520);
  g_gameRandomIndex = 10;
  int order[COMBAT_FORCES];
  // A draw becomes a force as its hundreds plus one: 250 gives 3 and 520 gives 6. The index
  // advances before the read, so the first draw is entry 11, an odd one, and 3 comes first. The
  // forces never drawn follow in ascending order.
  DrawForceOrder(order);
  EXPECT_EQ(std::vector<int>(order, order + COMBAT_FORCES),
            (std::vector<int>{3, 6, 1, 2, 4, 5, 7, 8}));
  EXPECT_EQ(g_gameRandomIndex, 10);  // exactly 150 draws: the index went once round
}

TEST_F(CombatPhase, RandomForceClampsToOneToEight) {
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = int16_t(i * 213 % 32000);
  g_gameRandomIndex = 0;
  // Two full rounds of the table, with values from 0 up to 31737, so draws far above the eight
  // forces are covered too.
  for (int i = 0; i < 300; ++i) {
    const int f = RandomForce();
    EXPECT_GE(f, 1);
    EXPECT_LE(f, 8);
  }
}

TEST_F(CombatPhase, AUnitTakesAllItsDueStepsInOneTick) {
  DrawTerrain({std::string(20, '=')});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{5, 10});
  Order(u, ORDER_MOVE, PackedPoint{5, 150});
  // This only prepares the step to h 11; the unit still stands at 10. Seven due steps then bring
  // it to 17, and the eighth, due at 14, lies beyond the clock's 12.
  StepUnitOrder(u);  // the first step, 2 s on the road
  u->nextActionTime = 0;
  g_gameClock = 12;
  MoveForceUnits(FORCE_BLUE);
  EXPECT_EQ(u->position.h, 17);  // due at 0, 2, ..., 12
  EXPECT_DOUBLE_EQ(u->nextActionTime, 14.0);
}

TEST_F(CombatPhase, PinnedGroundUnitsLoseSecondsOnHighDrawsAndAircraftNever) {
  DrawTerrain({std::string(20, '=')});
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = 0;
  g_gameRandomTable[1] = 51;  // the pinned unit's first draw: waits a second
  g_gameRandomTable[2] = 50;  // its second: moves
  UnitRecord* pinned = Unit(FORCE_BLUE, TANK, PackedPoint{5, 10});
  pinned->pinnedTimer = 100;
  Order(pinned, ORDER_MOVE, PackedPoint{5, 150});
  StepUnitOrder(pinned);
  pinned->nextActionTime = 0;
  g_gameClock = 1;
  // Reset after the order is prepared, so that the first draw in the move is entry 1. The 51 puts
  // the action off from 0 to 1 s, which is still due at clock 1; the 50 then lets it move, with
  // the next step 2 s later.
  g_gameRandomIndex = 0;
  MoveForceUnits(FORCE_BLUE);
  EXPECT_EQ(pinned->position.h, 11);
  EXPECT_DOUBLE_EQ(pinned->nextActionTime, 1.0 + 2.0);

  UnitRecord* heli = Unit(FORCE_RED, HELICOPTER, PackedPoint{5, 10});
  heli->pinnedTimer = 100;
  heli->altitude = ALTITUDE_NOE;
  Order(heli, ORDER_MOVE, PackedPoint{5, 150});
  StepUnitOrder(heli);
  heli->nextActionTime = 0;
  // A draw of 99 would hold a pinned ground unit, yet the helicopter moves.
  g_gameRandomTable[4] = 99;
  g_gameRandomIndex = 3;
  g_gameClock = 0;
  MoveForceUnits(FORCE_RED);
  EXPECT_EQ(heli->position.h, 11);
}

TEST_F(CombatPhase, AStopInAForceHoldsTheUnitsAfterItForTheTick) {
  DrawTerrain({".n........", ".........."});
  // The truck must be placed before the tank, because units move in list order. It stands on the
  // last map unit of its cell, so h 10 is already no-go.
  UnitRecord* truck = Unit(FORCE_BLUE, TRUCK, PackedPoint{5, 9});
  Order(truck, ORDER_MOVE, PackedPoint{5, 90});
  truck->nextStepPoint = PackedPoint{5, 9};  // due step to where it stands; the next meets no-go
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{15, 10});
  Order(tank, ORDER_MOVE, PackedPoint{15, 90});
  tank->nextStepPoint = PackedPoint{15, 11};
  g_gameClock = 5;
  MoveForceUnits(FORCE_BLUE);
  EXPECT_EQ(truck->orderCount, 0);
  EXPECT_EQ(tank->position.h, 10);
  // The clock has not changed: the tank's step is still due, and the truck, now without orders, no
  // longer stops the force.
  MoveForceUnits(FORCE_BLUE);  // the next tick it goes
  EXPECT_GT(tank->position.h, 10);
}

TEST_F(CombatPhase, TimersCountDownAndGuidingUnitsWait) {
  DrawTerrain({"....", "...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(1, 0));
  u->smokeCooldown = 3;
  u->pinnedTimer = 10;
  u->guidingTimer = 12;
  u->firingSignatureTimer = 5;
  // A marker that shows whether the range was recomputed.
  u->visibleRange = 1;
  u->spottedByMask = 6;
  u->nextActionTime = 0;
  Order(u, ORDER_MOVE, CellCentre(3, 0));
  g_gameClock = 10;
  MoveForceUnits(FORCE_BLUE);
  // The smoke cooldown loses the tick's 5 s without a floor, 3 to -2, while the pinned and
  // signature timers end at 0. The guiding timer is not counted down by this call.
  EXPECT_EQ(u->smokeCooldown, -2);
  EXPECT_EQ(u->pinnedTimer, 0);
  EXPECT_EQ(u->guidingTimer, 12);
  EXPECT_EQ(u->firingSignatureTimer, 0);
  EXPECT_EQ(u->visibleRange, g_sqRange400);  // the signature ended: ranges recomputed
  EXPECT_EQ(u->spottedByMask, 0);
  EXPECT_DOUBLE_EQ(u->nextActionTime, 5.0);  // guiding: moved on 5 s, nothing else
  EXPECT_TRUE(PointsEqual(u->position, CellCentre(1, 0)));
}

TEST_F(CombatPhase, MinefieldsArmThenCountTowardSelfDestruct) {
  DrawTerrain({"....", "...."});
  MinefieldRecord* field = Append(g_minefields);
  field->armingMinutes = 1;
  field->selfDestructMinutes = 2;
  field->active = 0;
  RunCombatMinute();
  EXPECT_EQ(field->active, 1);
  // The arming minute does not count toward self-destruction; that countdown starts with the next
  // minute.
  EXPECT_EQ(field->selfDestructMinutes, 2);
  RunCombatMinute();
  EXPECT_EQ(field->selfDestructMinutes, 1);
}

TEST_F(CombatPhase, UnitsOnWaterAtPhaseStartAreLostUnlessTheyCanSwimOrFly) {
  DrawTerrain({"~~~~", "...."});
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  UnitRecord* amphibian = Unit(FORCE_BLUE, AMPHIBIAN, CellCentre(1, 0));
  // The flag is set by hand because the fixture's units take only their class flags from the type.
  amphibian->flags4 |= FLAGS4_AMPHIBIOUS;
  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, CellCentre(2, 0));
  UnitRecord* dry = Unit(FORCE_BLUE, TANK, CellCentre(0, 1));
  ResetUnitsForCombatPhase(FORCE_BLUE);
  EXPECT_EQ(tank->state, UNIT_OFF_MAP);
  EXPECT_EQ(g_forces[FORCE_BLUE].unitsRemoved, 1);
  EXPECT_EQ(amphibian->state, UNIT_ON_MAP);
  EXPECT_EQ(heli->state, UNIT_ON_MAP);
  EXPECT_EQ(dry->state, UNIT_ON_MAP);
}

TEST_F(CombatPhase, PhaseStartCarriesThisPhasesMarksIntoThePrevious) {
  DrawTerrain({"....", "...."});
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  u->flags3 = FLAGS3_FIRED_ON | FLAGS3_IN_BLAST;
  u->flags1 = FLAGS1_FIRED | FLAGS1_CHECKED;
  u->flags4 = FLAGS4_HIT | FLAGS4_CONTACT | FLAGS4_AMPHIBIOUS;
  u->sop.word1 = 0xFFFF;
  u->mark1 = 4;
  u->pendingLosses = 2;
  Order(u, ORDER_MOVE_REVERSE, CellCentre(0, 3));  // reversing south: faces north
  ResetUnitsForCombatPhase(FORCE_BLUE);
  // Being fired on moves from flags3 to flags1 and firing becomes its last-phase mark, while the
  // checked mark is dropped.
  EXPECT_EQ(u->flags1, FLAGS1_FIRED_ON_LAST_PHASE | FLAGS1_FIRED_LAST_PHASE);
  EXPECT_EQ(u->flags3, 0);
  // Hit and contact belong to one phase; swimming is a lasting ability and must survive the reset.
  EXPECT_EQ(u->flags4, FLAGS4_AMPHIBIOUS);
  // Clears bits 6 to 12 and leaves the others: 0xFFFF becomes 0xE03F.
  EXPECT_EQ(u->sop.word1, 0xFFFF & ~0x1FC0);
  EXPECT_EQ(u->mark1, 0);
  EXPECT_EQ(u->pendingLosses, 0);
  EXPECT_EQ(u->facing, 0);
}

TEST_F(CombatPhase, MissilesCountDownArriveAndAreSweptOut) {
  DrawTerrain({"....", "...."});
  UnitRecord* launcher = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  UnitRecord* target = Unit(FORCE_RED, TANK, CellCentre(3, 1));
  target->inboundMissiles = 1;
  MissileInFlight* near = Append(g_missilesInFlight);
  near->firer = launcher;
  near->target = target;
  near->weaponIndex = 3;
  near->secondsToImpact = 5;
  MissileInFlight* far = Append(g_missilesInFlight);
  far->firer = launcher;
  far->target = target;
  far->weaponIndex = 3;
  far->secondsToImpact = 12;
  // One tick takes 5 s off both missiles: the near one reaches 0, arrives and is freed, so its
  // pointer must not be used afterwards, and the far one drops from 12 to 7.
  AdvanceMissilesInFlight();
  ASSERT_EQ(g_missilesInFlight, far);
  EXPECT_EQ(far->next, nullptr);
  EXPECT_EQ(far->secondsToImpact, 7);
  EXPECT_EQ(target->inboundMissiles, 0);
  EXPECT_EQ(g_missileSweepNeeded, 0);
  // Spending it again never takes the count below zero.
  DeactivateMissile(far, 0);
  EXPECT_EQ(target->inboundMissiles, 0);
  EXPECT_EQ(far->target, nullptr);
  EXPECT_EQ(far->weaponIndex, 0);
}

TEST_F(CombatPhase, TheSweepFreesEverySpentRecordAndKeepsTheOrderOfTheRest) {
  UnitRecord* a = Unit(FORCE_BLUE, TANK, PackedPoint{5, 5});
  UnitRecord* b = Unit(FORCE_RED, TANK, PackedPoint{5, 9});
  b->inboundMissiles = 0;
  MissileInFlight* records[5];
  for (MissileInFlight*& m : records) {
    m = Append(g_missilesInFlight);
    m->firer = a;
    m->target = b;
    m->weaponIndex = 2;
  }
  // The spent records are the first, the middle and the last, so the sweep has to relink the head,
  // an inner link and the tail.
  records[0]->weaponIndex = 0;  // spent although its links stand
  records[2]->firer = nullptr;
  DeactivateMissile(records[4], MISSILE_TARGET_UNRESOLVED);
  EXPECT_EQ(b->inboundMissiles, 0);
  SweepMissilesInFlight();
  ASSERT_EQ(g_missilesInFlight, records[1]);
  ASSERT_EQ(records[1]->next, records[3]);
  EXPECT_EQ(records[3]->next, nullptr);
  MissileInFlight stranger{};
  // A record that is not in the list is refused with 0 and not freed, which matters here because
  // this one lives on the stack.
  EXPECT_EQ(FreeMissileInFlight(&stranger), 0);
  EXPECT_EQ(FreeMissileInFlight(records[3]), 1);
  EXPECT_EQ(records[1]->next, nullptr);
}

TEST_F(CombatPhase, EndOfGameHaltsEveryOrder) {
  UnitRecord* u = Unit(FORCE_BLUE, TANK, PackedPoint{5, 5});
  Order(u, ORDER_MOVE, PackedPoint{5, 50});
  g_elapsedMinutes = 42;
  HaltAllActivity();
  EXPECT_EQ(u->orderCount, 0);
  // The time limit is pulled to the minutes already played, and the end-of-game check then returns
  // 1.
  EXPECT_EQ(g_timeLimit, 42);
  EXPECT_EQ(EndGame(), 1);
}

}  // namespace
