// Fire missions: when the next salvo comes, holds and danger close, the munition fall-back and
// what a salvo spends, where it falls by observation and adjustment, and the one-salvo kind.
#include "combat/artillery_missions.h"

#include <cstdlib>

#include "artillery_fixture.h"
#include "combat/salvo_words.h"

using namespace arty;
using fire::kSquad;
using fire::kTank;

namespace {

// Runs on ArtilleryFixture, whose TearDown frees the artillery and sortie lists, so the tests
// leave the records from Battery undeleted. Battery links its record at the end of the force's
// list with nextSalvoTime equal to the clock, which is why one ProcessArtilleryTick is enough to
// make a mission due.
class FireMissionTest : public ArtilleryFixture {};

struct ScheduleCase {
  const char* name;
  // With min, max and fixed all 0, ScheduleNextSalvo takes its bounds from the battery's own
  // weapon words; a non-zero fixed value is an absolute second that overrides them.
  int kind, min, max, fixed, code, entry;
  int expected;  // seconds after the clock (100), or the fixed second
};

TEST_F(FireMissionTest, NextSalvoTimes) {
  // The upper bound is exclusive, so 0 and 30 with draw 29 give 29. Where the bounds come from
  // kHowitzerWords the draw is added to the lower one: 30 + 10 = 40 after effect fire or an
  // adjusting round, 60 + 59 = 119 for a first salvo.
  const ScheduleCase cases[] = {
      {"fixed time", SALVO_FIRST, 0, 0, 500, ARTY_HE, 0, 400},
      {"equal bounds, no draw", SALVO_FIRST, 7, 7, 0, ARTY_HE, 3, 7},
      {"0..29 s later", SALVO_FIRST, 0, 30, 0, ARTY_HE, 29, 29},
      {"after effect fire", SALVO_AFTER_FFE, 0, 0, 0, ARTY_HE, 10, 40},
      {"after an adjusting round", SALVO_AFTER_ADJUST, 0, 0, 0, 11, 10, 40},
      {"first salvo unseen", SALVO_FIRST, 0, 0, 0, ARTY_HE, 59, 119},
  };
  for (const ScheduleCase& c : cases) {
    ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), c.code);
    FixRandom(c.entry);
    ScheduleNextSalvo(r, c.kind, c.min, c.max, c.fixed);
    EXPECT_EQ(r->nextSalvoTime, 100 + c.expected) << c.name;
    // These batteries have no firing unit that could see the target, so scheduling must leave the
    // adjustment level alone.
    EXPECT_EQ(r->adjustLevel, 0) << c.name;
  }
  // Equal bounds must not advance the game's random sequence, since one extra draw would shift the
  // results of whatever draws next.
  g_gameRandomIndex = 0;
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200));
  ScheduleNextSalvo(r, SALVO_FIRST, 7, 7, 0);
  EXPECT_EQ(g_gameRandomIndex, 0) << "equal bounds make no draw";
}

TEST_F(FireMissionTest, SmokeSalvoPushedIntoTheNextMinute) {
  struct Case {
    // A smoke salvo that would fall in the clock's own minute moves to the start of the next
    // minute plus the interval: 100 + 5 = 105 is still in the minute 60..119, so it becomes 120 +
    // 5 = 125. 100 + 25 = 125 has already left that minute and stays.
    int clock, interval, expected;
  } cases[] = {{100, 5, 125}, {100, 25, 125}, {60, 0, 120}, {100, 30, 130}};
  for (const Case& c : cases) {
    g_gameClock = int16_t(c.clock);
    ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), ARTY_SMOKE);
    // Weapon word n is stored at weaponData[n - 3]. Words 26 and 27 bound the wait after effect
    // fire, and a span of one second with draw 0 makes the wait exactly the interval.
    r->weaponData[26 - 3] = int16_t(c.interval);
    r->weaponData[27 - 3] = int16_t(c.interval + 1);
    FixRandom(0);
    ScheduleNextSalvo(r, SALVO_AFTER_FFE, 0, 0, 0);
    EXPECT_EQ(r->nextSalvoTime, c.expected) << "clock " << c.clock << " + " << c.interval;
  }
}

TEST_F(FireMissionTest, FirerThatSeesItsTargetFiresAfterItsReload) {
  UnitRecord* gun = Place(FORCE_BLUE, kTank, 2, 100, 100);
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 100));
  r->unit = gun;
  // The first salvo comes 14 s after the gun has reloaded, here 14 + 20, in place of the 60..120 s
  // of an unseen target. Seeing the target also puts the mission at adjustment level 3 straight
  // away.
  gun->reloadReadyAt[0][0] = int16_t(g_gameClock + 20);
  ScheduleNextSalvo(r, SALVO_FIRST, 0, 0, 0);
  EXPECT_EQ(r->nextSalvoTime, g_gameClock + 14 + 20);
  EXPECT_EQ(r->adjustLevel, 3);

  g_maxVisualRange = int32_t(fire::Sq(1000));  // the target lies beyond the sight cap
  // Cleared because the first call left it at 3. The gun stands 200 map units, or 2,000 m, from
  // the target, so the 1,000 m cap brings back the unseen delay of 60 + 59 and the reload time no
  // longer counts.
  r->adjustLevel = 0;
  FixRandom(59);
  ScheduleNextSalvo(r, SALVO_FIRST, 0, 0, 0);
  EXPECT_EQ(r->nextSalvoTime, g_gameClock + 60 + 59);
  EXPECT_EQ(r->adjustLevel, 0);
}

// A firer and an observer look at a point on the ground, where a thermal sight made for aircraft
// does not work: by night (300 m plain, 2,500 m thermal) it gives the firer neither the thermal
// cap nor, in smoke, a line to the target. An observer's reach stays the thermal cap whatever
// its sight: only its line of sight asks which sight works.
TEST_F(FireMissionTest, AThermalSightMadeForAircraftDoesNotWatchTheGround) {
  struct Case {
    const char* name;
    uint16_t typeFlags5;
    bool firerSees;      // the first salvo follows the firer's reload
    bool observesOpen;   // an observer 2,000 m off sees the target in the open
    bool observesSmoke;  // and in smoke
  } cases[] = {
      {"plain sight", 0, false, true, false},
      {"thermal sight", TYPE5_THERMAL_SIGHT, true, true, true},
      {"thermal sight vs air", TYPE5_THERMAL_SIGHT | TYPE5_THERMAL_VS_AIR, false, true, false},
  };
  g_maxVisualRange = int32_t(fire::Sq(300));
  g_maxThermalRange = int32_t(fire::Sq(2500));
  const PackedPoint target = At(300, 100);
  // The grid is stored row by row, so the cell index is the column plus the row times
  // g_mapColumns. A reference is kept because the smoke bit is switched in place below.
  TerrainCell& targetCell =
      g_terrainGrid[target.h / g_cellSize + target.v / g_cellSize * g_mapColumns];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T(kTank).typeFlags5 = c.typeFlags5;
    UnitRecord* gun = Place(FORCE_BLUE, kTank, 1, 100, 100);  // 2,000 m from the target
    ArtilleryRecord* r = Battery(FORCE_BLUE, target);
    r->unit = gun;
    FixRandom(59);
    // The target cell must be free of smoke here: the firer's line of sight is tested in the open,
    // and smoke would stop the plain sight for a second reason besides range.
    ScheduleNextSalvo(r, SALVO_FIRST, 0, 0, 0);
    EXPECT_EQ(r->adjustLevel, c.firerSees ? 3 : 0);
    EXPECT_EQ(r->nextSalvoTime, g_gameClock + (c.firerSees ? 14 : 60 + 59));
    for (bool smoke : {false, true}) {
      targetCell =
          smoke ? TerrainCell(targetCell | CELL_SMOKE) : TerrainCell(targetCell & ~CELL_SMOKE);
      // A fresh record at level 0 shows observation directly: DisperseSalvoAim raises it to 1 when
      // the gun, the force's one unit, observes the target, and leaves it at 0 otherwise.
      ArtilleryRecord aim{};
      aim.target = target;
      DisperseSalvoAim(&aim, FORCE_BLUE);
      EXPECT_EQ(aim.adjustLevel, (smoke ? c.observesSmoke : c.observesOpen) ? 1 : 0)
          << (smoke ? "in smoke" : "in the open");
    }
    // The smoke pass runs last, so its bit has to go before the next case schedules. Freeing the
    // units leaves the next case with a single gun as both firer and observer.
    targetCell = TerrainCell(targetCell & ~CELL_SMOKE);
    FreeRecordList(g_forces[FORCE_BLUE].units);
  }
  // T(kTank) is the shared type entry, not a copy, so the sight flags would carry over to later
  // tests.
  T(kTank).typeFlags5 = 0;
}

TEST_F(FireMissionTest, HoldDefersOnlyItsOwnRecord) {
  // The held record comes first in the list, so a hold that ended the whole tick instead of
  // skipping one record would show as the two later batteries not firing.
  ArtilleryRecord* held = Battery(FORCE_BLUE, At(300, 200));
  held->salvosLeft = ARTY_HOLD_SALVOS;
  ArtilleryRecord* firing = Battery(FORCE_BLUE, At(300, 300));
  ArtilleryRecord* once = Battery(FORCE_BLUE, At(300, 100));
  once->salvosLeft = 1;
  ProcessArtilleryTick(FORCE_BLUE);
  EXPECT_EQ(held->salvosFired, 0);
  // A hold moves the record 0..29 s ahead instead of leaving it due. The draw is not fixed here,
  // so the test checks the range.
  EXPECT_GE(held->nextSalvoTime, g_gameClock);
  EXPECT_LT(held->nextSalvoTime, g_gameClock + 30);
  EXPECT_EQ(firing->salvosFired, 1);
  // ARTY_CONTINUOUS_SALVOS is not counted down by firing, while a finite count is: once goes from
  // 1 to 0 and stays active.
  EXPECT_EQ(firing->salvosLeft, ARTY_CONTINUOUS_SALVOS);
  EXPECT_EQ(once->salvosFired, 1);
  EXPECT_EQ(once->salvosLeft, 0);

  // The next due tick holds the spent record too.
  g_gameClock = once->nextSalvoTime;
  ProcessArtilleryTick(FORCE_BLUE);
  EXPECT_EQ(once->salvosFired, 1);
  EXPECT_EQ(once->active, 1);
}

TEST_F(FireMissionTest, DangerCloseBlocksOnlyFireThatHurts) {
  // g_sqRange100 is 10 map units squared at 10 m a unit.
  struct Case {
    int code, friendOffset, sop;
    bool fires;
  } cases[] = {
      {ARTY_HE, 9, 0, false}, {ARTY_ICM, 9, 0, false}, {ARTY_SMOKE, 9, 0, true}, {11, 9, 0, true},
      {ARTY_HE, 10, 0, true}, {ARTY_ICM, 10, 0, true}, {ARTY_HE, 9, 1, true},
  };
  for (const Case& c : cases) {
    UnitRecord* friendly = Place(FORCE_BLUE, kSquad, 1, 300 + c.friendOffset, 200);
    if (c.sop) friendly->sop.word0 |= SOP_FIRE_SUPPORT_ON_OWN_POSITION;
    ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), c.code);
    ProcessArtilleryTick(FORCE_BLUE);
    EXPECT_EQ(r->salvosFired, c.fires ? 1 : 0)
        << "code " << c.code << ", friend " << c.friendOffset << " units away, SOP " << c.sop;
    if (!c.fires) {
      EXPECT_LT(r->nextSalvoTime, g_gameClock + 30);
    }
    // Takes this case's friend and battery out of play. A friend left at 9 units would block the
    // later cases, and an old battery could fire again in their ticks.
    friendly->state = UNIT_OFF_MAP;
    r->active = 0;
  }
}

TEST_F(FireMissionTest, DangerCloseRangeOfTheCaller) {
  // The friend is 15 units away, 225 squared, which is outside g_sqRange100 but inside
  // g_sqRange200. Red's call is clear even with the wider range because the unit near the target
  // is Blue's.
  Place(FORCE_BLUE, kSquad, 1, 300, 215);
  EXPECT_EQ(DangerCloseClear(FORCE_BLUE, At(300, 200), 0), 1);
  EXPECT_EQ(DangerCloseClear(FORCE_BLUE, At(300, 200), g_sqRange200), 0);
  EXPECT_EQ(DangerCloseClear(FORCE_RED, At(300, 200), g_sqRange200), 1);
}

TEST_F(FireMissionTest, AdjustedMissionWaitsForEffectFire) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), 11);
  // At ARTY_MAX_ADJUST another adjusting round would gain nothing, so the tick fires none and sets
  // the next salvo 30 + 10 s ahead, with the mission still active.
  r->adjustLevel = ARTY_MAX_ADJUST;
  FixRandom(10);
  ProcessArtilleryTick(FORCE_BLUE);
  EXPECT_EQ(r->salvosFired, 0);
  EXPECT_EQ(r->nextSalvoTime, g_gameClock + 30 + 10);
  EXPECT_EQ(r->active, 1);
}

TEST_F(FireMissionTest, OneSalvoBatteryEndsAfterEffectFireAndKeepsItsPlan) {
  ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200), ARTY_HE);
  // Replaces the howitzer words Battery wrote. Words 26 and 27 are both 480, so the plan lock
  // below is exactly 480 s with no draw.
  SetWords(r, kRocketWords);
  r->planSlot = 4;
  g_computerForce = FORCE_RED;
  r->computerPlanned = 1;
  ProcessArtilleryTick(FORCE_RED);
  EXPECT_EQ(r->salvosFired, 1);
  EXPECT_EQ(r->active, 0);
  EXPECT_EQ(r->computerFired, 0);  // cleared with the mission
  EXPECT_EQ(r->planSlot, 4);
  EXPECT_EQ(r->planLockUntil, g_gameClock + 480);
  // The spent battery keeps its plan slot until the lock runs out at 100 + 480 = 580; the tick at
  // that second clears both the lock and the slot.
  g_gameClock = r->planLockUntil;
  ProcessArtilleryTick(FORCE_RED);
  EXPECT_EQ(r->planLockUntil, 0);
  EXPECT_EQ(r->planSlot, -1);
}

TEST_F(FireMissionTest, ComputerMarksItsFiredMission) {
  ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200));
  g_computerForce = FORCE_RED;
  // The mark needs both a computer-run force and a mission that force planned. It survives here
  // because a howitzer's mission goes on after effect fire.
  r->computerPlanned = 1;
  ProcessArtilleryTick(FORCE_RED);
  EXPECT_EQ(r->computerFired, 1);
}

TEST_F(FireMissionTest, MunitionFallBack) {
  struct Case {
    const char* name;
    int code, he, icm, smoke;
    bool computer;
    int result, code2;  // CheckMissionAmmunition's result and the code after it
  } cases[] = {
      {"HE out, ICM left", ARTY_HE, 0, 5, 5, false, 1, ARTY_ICM},
      {"HE and ICM out", ARTY_HE, 0, 0, 5, false, 0, ARTY_HE},
      {"ICM out, HE left", ARTY_ICM, 5, 0, 5, false, 1, ARTY_HE},
      {"smoke out: adjust ICM", ARTY_SMOKE, 5, 5, 0, false, 1, 13},
      {"smoke out, computer: ICM", ARTY_SMOKE, 5, 5, 0, true, 1, ARTY_ICM},
      {"smoke and ICM out: adjust HE", ARTY_SMOKE, 5, 0, 0, false, 1, 11},
      {"all out", ARTY_SMOKE, 0, 0, -2, false, 0, ARTY_SMOKE},
      {"adjusting: no test", 11, 0, 0, 0, false, 1, 11},
  };
  for (const Case& c : cases) {
    g_computerOpponent = c.computer ? 1 : 0;
    g_computerForce = c.computer ? FORCE_BLUE : 0;
    ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), c.code);
    r->heRounds = int16_t(c.he);
    r->icmRounds = int16_t(c.icm);
    r->smokeRounds = int16_t(c.smoke);
    EXPECT_EQ(CheckMissionAmmunition(FORCE_BLUE, r), c.result) << c.name;
    EXPECT_EQ(r->missionCode, c.code2) << c.name;
    EXPECT_EQ(r->active, c.result) << c.name;
    EXPECT_GE(r->smokeRounds, 0) << c.name;
  }
}

TEST_F(FireMissionTest, WhatASalvoSpends) {
  // Off-map: one salvo of the munition, then the fall-back; adjusting rounds are free.
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200), ARTY_HE);
  // The last HE round is spent, so the code changes to ICM within the same call and the mission
  // continues with one salvo left.
  r->heRounds = 1;
  r->salvosLeft = 2;
  ExpendSalvo(FORCE_BLUE, r);
  EXPECT_EQ(r->heRounds, 0);
  EXPECT_EQ(r->missionCode, ARTY_ICM);
  EXPECT_EQ(r->salvosLeft, 1);
  r->missionCode = 13;
  ExpendSalvo(FORCE_BLUE, r);
  EXPECT_EQ(r->icmRounds, 20);
  EXPECT_EQ(r->salvosLeft, 1);
  // With no HE to fall back on, spending the last ICM round ends the mission.
  r->missionCode = ARTY_ICM;
  r->icmRounds = 1;
  r->heRounds = 0;
  ExpendSalvo(FORCE_BLUE, r);
  EXPECT_EQ(r->active, 0);

  // On-map: the unit's rounds, three a tube for effect and one to adjust.
  UnitRecord* gun = Place(FORCE_BLUE, kTank, 2, 100, 100);
  // The unit's own strength of 2 counts as the tubes, not the battery's word of 6: 2 x 3 = 6
  // rounds leave 4, and the adjusting round takes one more. The battery's own heRounds stay at 20.
  gun->ammunition[0] = 10;
  ArtilleryRecord* own = Battery(FORCE_BLUE, At(300, 200), ARTY_HE);
  own->unit = gun;
  ExpendSalvo(FORCE_BLUE, own);
  EXPECT_EQ(gun->ammunition[0], 4);
  EXPECT_EQ(own->heRounds, 20);
  own->missionCode = 11;
  ExpendSalvo(FORCE_BLUE, own);
  EXPECT_EQ(gun->ammunition[0], 3);
  // Three rounds are left for a salvo of six, so the count stops at 0, the mission ends and the
  // unit's firing flag is cleared.
  own->missionCode = ARTY_HE;
  gun->carryState |= CARRY_FIRING_ARTILLERY;
  ExpendSalvo(FORCE_BLUE, own);
  EXPECT_EQ(gun->ammunition[0], 0);
  EXPECT_EQ(own->active, 0);
  EXPECT_EQ(gun->carryState & CARRY_FIRING_ARTILLERY, 0);

  // The computer opponent's guns spend nothing.
  g_computerOpponent = 1;
  g_computerForce = FORCE_BLUE;
  gun->ammunition[0] = 10;
  // Set again because running dry ended the mission just above.
  own->active = 1;
  ExpendSalvo(FORCE_BLUE, own);
  EXPECT_EQ(gun->ammunition[0], 10);
  EXPECT_EQ(own->active, 1);
}

TEST_F(FireMissionTest, DispersionByObservationAndAdjustment) {
  struct Case {
    const char* name;
    bool observer, forward;
    int level;
    int bound;  // map units either way (10 m a unit)
    int levelAfter;
  } cases[] = {
      {"unobserved, unadjusted", false, false, 0, 50, 0},
      {"unobserved, adjusted to 1", false, false, 1, 25, 0},
      {"unobserved, adjusted to 3", false, false, 3, 7, 2},
      {"observed, unadjusted", true, false, 0, 25, 1},
      {"observed, adjusted to 1", true, false, 1, 7, 2},
      {"observed, adjusted to 3", true, false, 3, 2, 4},
      {"forward observer, unadjusted", true, true, 0, 7, 2},
      {"forward observer at 4", true, true, 4, 2, 5},
  };
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 40; ++seed) {
      ResetForces();
      if (c.observer) {
        UnitRecord* o = Place(FORCE_BLUE, kSquad, 1, 100, 200);
        T(kSquad).typeFlags6 = c.forward ? TYPE6_ARTILLERY_DIRECTION : 0;
        (void)o;
      }
      // This record is in no force's list; DisperseSalvoAim needs just its target, its level and
      // the force whose units may observe.
      ArtilleryRecord r{};
      r.target = At(300, 200);
      r.adjustLevel = int16_t(c.level);
      SeedGameRandom(seed);
      DisperseSalvoAim(&r, FORCE_BLUE);
      ASSERT_LE(std::abs(r.aimPoint.v - 200), c.bound) << c.name << ", seed " << seed;
      ASSERT_LE(std::abs(r.aimPoint.h - 300), c.bound) << c.name << ", seed " << seed;
      ASSERT_EQ(r.adjustLevel, c.levelAfter) << c.name;
      // The observer is deleted after each seed, so units do not pile up over the 40 draws.
      for (ForceRecord& f : g_forces) {
        while (f.units != nullptr) {
          UnitRecord* n = f.units->next;
          delete f.units;
          f.units = n;
        }
      }
    }
  }
  T(kSquad).typeFlags6 = 0;
}

TEST_F(FireMissionTest, WideDispersionReachesItsBound) {
  // Unobserved and unadjusted salvos spread well beyond the observed class's 70 m.
  int widest = 0;
  // The dispersion test checks upper limits alone and would pass if nothing scattered. Here some
  // seed must exceed 25 units, the bound of the next narrower class.
  for (int seed = 1; seed <= 40; ++seed) {
    ArtilleryRecord r{};
    r.target = At(300, 200);
    SeedGameRandom(seed);
    DisperseSalvoAim(&r, FORCE_BLUE);
    widest = std::max({widest, std::abs(r.aimPoint.v - 200), std::abs(r.aimPoint.h - 300)});
  }
  EXPECT_GT(widest, 25);
}

TEST_F(FireMissionTest, PassengerForwardObserverDirectsItsCarrier) {
  UnitRecord* carrier = Place(FORCE_BLUE, fire::kCarrier, 1, 100, 200);
  UnitRecord* fo = Place(FORCE_BLUE, kSquad, 1, 100, 200);
  fire::Board(fo, carrier);
  T(kSquad).typeFlags6 = TYPE6_ARTILLERY_DIRECTION;
  ArtilleryRecord r{};
  r.target = At(300, 200);
  DisperseSalvoAim(&r, FORCE_BLUE);
  // The rise of 2 can only come from the passenger: the carrier observing as an ordinary unit
  // would give 1.
  EXPECT_EQ(r.adjustLevel, 2);
  T(kSquad).typeFlags6 = 0;
}

TEST_F(FireMissionTest, EndingAMission) {
  UnitRecord* gun = Place(FORCE_BLUE, kTank, 1, 100, 100);
  gun->carryState |= CARRY_FIRING_ARTILLERY;
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200));
  r->unit = gun;
  r->planSlot = 2;
  r->umpireMark = 1;
  r->computerPlanned = 1;
  EndArtilleryMission(r);
  EXPECT_EQ(r->active, 0);
  EXPECT_EQ(r->planSlot, -1);
  EXPECT_EQ(r->umpireMark, 0);
  EXPECT_EQ(r->computerPlanned, 0);
  EXPECT_EQ(gun->carryState & CARRY_FIRING_ARTILLERY, 0);
  // A null record is accepted and ignored.
  EndArtilleryMission(nullptr);

  // A one-salvo battery that fired keeps its planning mark; one that did not loses it.
  ArtilleryRecord* rockets = Battery(FORCE_BLUE, At(300, 200));
  SetWords(rockets, kRocketWords);
  rockets->planSlot = 3;
  // The same record is ended twice: salvosFired alone decides whether the slot is kept. The kept
  // slot is what the plan lock holds on to after a one-salvo battery has fired.
  EndArtilleryMission(rockets);
  EXPECT_EQ(rockets->planSlot, -1);
  rockets->planSlot = 3;
  rockets->salvosFired = 1;
  EndArtilleryMission(rockets);
  EXPECT_EQ(rockets->planSlot, 3);
}

TEST_F(FireMissionTest, FiringUnitIsRevealed) {
  UnitRecord* gun = Place(FORCE_BLUE, kTank, 1, 100, 100);
  UnitRecord* watcher = Place(FORCE_RED, kSquad, 1, 150, 100);
  (void)watcher;
  // The seat is Red's and Blue is under fog, so the visible flag on the gun has to come from Red's
  // watcher 50 units away.
  g_ownForce = FORCE_RED;
  g_fogForces = g_forceBits[FORCE_BLUE];
  ArtilleryRecord* r = Battery(FORCE_BLUE, At(300, 200));
  r->unit = gun;
  RevealFiringUnit(r);
  EXPECT_EQ(gun->firingSignatureTimer, 60);
  EXPECT_NE(gun->flags2 & FLAGS2_VISIBLE, 0);

  // The gun is seen within its own visibility range of a unit of this seat's force.
  UnitRecord* far = Place(FORCE_BLUE, kTank, 1, 550, 350);
  // Both ranges are cut, otherwise the thermal one could still show the tank. The watcher then
  // sees it from 5 units and not from 20.
  far->visibleRange = 100;
  far->thermalVisibleRange = 100;
  watcher->position = At(545, 350);
  EXPECT_EQ(UnitSeenByViewer(far), 1);
  watcher->position = At(530, 350);
  EXPECT_EQ(UnitSeenByViewer(far), 0);
  // In hot seat the same tank counts as seen although the watcher has not moved back into range.
  g_gameMode = MODE_HOT_SEAT;
  EXPECT_EQ(UnitSeenByViewer(far), 1);
}

}  // namespace
