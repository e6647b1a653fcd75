// The computer's fire support: target-list squares and draws, spacing and the one-salvo battery,
// ammunition substitutions, shifts within the turn's limit, the smoke screen and its lock, the
// re-tasking rolls, HE to ICM and air strikes.
#include "combat/artillery_missions.h"
#include "combat/salvo_words.h"
#include "opfor_fixture.h"
#include "opponent/fire_support.h"

namespace {

using namespace opfor_test;

class OpforFire : public OpforFixture {
 protected:
  // An active HE or smoke mission of Red at the point.
  ArtilleryRecord* Firing(PackedPoint at, int code) {
    ArtilleryRecord* r = Battery();
    r->active = 1;
    r->planSlot = -2;
    r->missionCode = int16_t(code);
    r->target = at;
    return r;
  }
  static void MakeOneSalvo(ArtilleryRecord* r) { r->weaponData[19 - 3] = ONE_SHOT_SOUND_ID; }
};

TEST_F(OpforFire, TargetSquareIds) {
  g_mapRect.bottom = 2000;
  UnitRecord* u = Red(nullptr, TANK, 1250, 300);
  int16_t id = 0;
  TargetSquareId(&id, u);
  EXPECT_EQ(id, 2217);
  u->position = P(0, 1999);
  TargetSquareId(&id, u);
  EXPECT_EQ(id, 1000);
}

TEST_F(OpforFire, TargetListsCutTheirCountAndSkipEmptyLists) {
  // The lead's square (500, 400) on a 1000-high map: 1000 + 500 + 6 = 1506.
  Use(ModuleBuilder()
          .Add("TRGT", 1506, Words({5, 410, 510, 420, 520}))  // says 5, holds 2
          .Add("TRGT", 1306, Words({0})));
  UnitRecord* lead = Red(nullptr, TANK, 500, 400);
  PackedPoint p{};
  ScriptRandom({3});
  CountDraws();
  ASSERT_EQ(TargetListPoint(lead, &p), 1);
  EXPECT_EQ(g_draws, 1);
  EXPECT_TRUE(PointsEqual(p, P(520, 420)));  // 3 % 2 = 1
  lead->position = P(300, 400);
  CountDraws();
  EXPECT_EQ(TargetListPoint(lead, &p), 0);
  EXPECT_EQ(g_draws, 0);
  lead->position = P(700, 400);  // no list at all
  EXPECT_EQ(TargetListPoint(lead, &p), 0);
}

TEST_F(OpforFire, TargetListFiresDrawPointCodeAndStartTime) {
  Use(ModuleBuilder().Add("TRGT", 1506, Words({2, 410, 510, 600, 700})));
  TaskGroup* g = Group(TASK_HOLD);
  Red(g, TANK, 500, 400);
  ArtilleryRecord* battery = Battery();
  g_gameClock = 60;
  // First: point 0, code roll 90 (ICM), start 5 + 10. Second: point 1, then no free battery.
  ScriptRandom({0, 90, 10, 1, 30});
  CountDraws();
  EXPECT_EQ(FireTargetLists(FORCE_RED, FORCE_BLUE, 0), 1);
  EXPECT_EQ(g_draws, 5);
  EXPECT_EQ(battery->missionCode, ARTY_ICM);
  EXPECT_TRUE(PointsEqual(battery->target, P(510, 410)));
  EXPECT_EQ(battery->nextSalvoTime, 75);
  // A smoke roll without the smoke settings is HE; with them smoke (adjustment level 4).
  EndArtilleryMission(battery);
  ScriptRandom({0, 20, 0, 0, 20, 0});
  FireTargetLists(FORCE_RED, FORCE_BLUE, 0);
  EXPECT_EQ(battery->missionCode, ARTY_HE);
  EndArtilleryMission(battery);
  g_perGamePrefs.artySmokeDefeatsThermal = 1;
  ScriptRandom({0, 20, 0});
  FireTargetLists(FORCE_RED, FORCE_BLUE, 0);
  EXPECT_EQ(battery->missionCode, ARTY_SMOKE);
  EXPECT_EQ(battery->adjustLevel, 4);
}

TEST_F(OpforFire, Spacing) {
  struct Case {
    int oldCode, newCode, metres;
    bool allowed;
  };
  const Case cases[] = {
      {ARTY_HE, ARTY_HE, 70, false},       {ARTY_HE, ARTY_HE, 80, true},
      {ARTY_HE, ARTY_SMOKE, 70, true},     {ARTY_SMOKE, ARTY_HE, 10, true},
      {ARTY_SMOKE, ARTY_SMOKE, 400, false}, {ARTY_SMOKE, ARTY_SMOKE, 510, true},
      {ARTY_ICM, ARTY_HE, 70, false},
  };
  for (const Case& c : cases) {
    ArtilleryRecord* old = Firing(P(500, 500), c.oldCode);
    ArtilleryRecord* r = Battery();
    const PackedPoint at = P(500 + c.metres / 10, 500);
    EXPECT_EQ(StartTargetListMission(FORCE_RED, FORCE_BLUE, r, at, 0, c.newCode) != 0, c.allowed)
        << c.oldCode << " " << c.newCode << " " << c.metres;
    // Skipping the spacing always starts.
    ArtilleryRecord* s = Battery();
    EXPECT_EQ(StartMissionAt(FORCE_RED, FORCE_BLUE, nullptr, s, at, 1, c.newCode), 1);
    FreeRecordList(g_forces[FORCE_RED].artillery);
    (void)old;
  }
}

TEST_F(OpforFire, OneSalvoBatteryNeedsEnemiesAndNoFriends) {
  ArtilleryRecord* r = Battery();
  MakeOneSalvo(r);
  const PackedPoint target = P(500, 500);
  UnitRecord* friendly = Red(nullptr, TANK, 545, 500);  // 450 m
  Blue(TANK, 510, 500);
  Blue(TANK, 490, 500);
  EXPECT_EQ(StartMissionAt(FORCE_RED, FORCE_BLUE, nullptr, r, target, 0, ARTY_HE), 0);
  friendly->position = P(560, 500);  // 600 m
  EXPECT_EQ(StartMissionAt(FORCE_RED, FORCE_BLUE, nullptr, r, target, 0, ARTY_HE), 1);
  EXPECT_EQ(r->adjustLevel, 2);
  EndArtilleryMission(r);
  r->planSlot = -1;
  g_forces[FORCE_BLUE].units->state = UNIT_OFF_MAP;  // one enemy left near
  EXPECT_EQ(StartTargetListMission(FORCE_RED, FORCE_BLUE, r, target, 0, ARTY_HE), 0);
}

TEST_F(OpforFire, AmmunitionSubstitutions) {
  // Target lists skip a battery without smoke for a smoke request.
  ArtilleryRecord* noSmoke = Battery(10, 0, 0);
  EXPECT_EQ(PlanTargetListMission(FORCE_RED, FORCE_BLUE, P(500, 500), 0, ARTY_SMOKE), 0);
  EXPECT_EQ(noSmoke->active, 0);
  // Missions at a point fire HE instead, or ICM when there is no HE.
  EXPECT_EQ(PlanMissionAt(FORCE_RED, FORCE_BLUE, nullptr, P(500, 500), 0, ARTY_SMOKE), 1);
  EXPECT_EQ(noSmoke->missionCode, ARTY_HE);
  EXPECT_EQ(noSmoke->adjustLevel, 0);
  ArtilleryRecord* icmOnly = Battery(0, 0, 5);
  EXPECT_EQ(PlanMissionAt(FORCE_RED, FORCE_BLUE, nullptr, P(700, 500), 0, ARTY_SMOKE), 1);
  EXPECT_EQ(icmOnly->missionCode, ARTY_ICM);
  // Target lists: ICM without ICM rounds fires HE; HE without HE rounds fires ICM.
  FreeRecordList(g_forces[FORCE_RED].artillery);
  ArtilleryRecord* he = Battery(10, 0, 0);
  EXPECT_EQ(PlanTargetListMission(FORCE_RED, FORCE_BLUE, P(500, 500), 0, ARTY_ICM), 1);
  EXPECT_EQ(he->missionCode, ARTY_HE);
  ArtilleryRecord* icm = Battery(0, 0, 10);
  EXPECT_EQ(PlanTargetListMission(FORCE_RED, FORCE_BLUE, P(700, 500), 0, ARTY_HE), 1);
  EXPECT_EQ(icm->missionCode, ARTY_ICM);
  // Batteries with an owning unit or an umpire mark are not planned.
  FreeRecordList(g_forces[FORCE_RED].artillery);
  ArtilleryRecord* marked = Battery();
  marked->umpireMark = 1;
  ArtilleryRecord* onMap = Battery();
  onMap->unit = Red(nullptr, TANK, 100, 100);
  EXPECT_EQ(PlanMissionAt(FORCE_RED, FORCE_BLUE, nullptr, P(500, 500), 0, ARTY_HE), 0);
}

TEST_F(OpforFire, ShiftsStayWithinTheTurnsFirstTarget) {
  ArtilleryRecord* r = Firing(P(500, 500), ARTY_HE);
  r->adjustLevel = 2;
  EXPECT_EQ(ShiftArtilleryTarget(P(560, 500), r, 1000), 1);
  EXPECT_TRUE(PointsEqual(r->firstTarget, P(500, 500)));
  EXPECT_TRUE(PointsEqual(r->aimPoint, P(560, 500)));
  EXPECT_EQ(r->adjustLevel, 1);
  EXPECT_EQ(r->markerRect.left, 545);
  EXPECT_EQ(r->markerRect.bottom, 514);
  EXPECT_EQ(ShiftArtilleryTarget(P(620, 500), r, 1000), 0);  // 1200 m from the first target
  EXPECT_TRUE(PointsEqual(r->target, P(560, 500)));
  EXPECT_EQ(ShiftArtilleryTarget(P(-5, 500), r, 100000), 0);  // off the map
  // Sorties: 1500 m.
  AirSortieRecord* s = Sortie();
  s->active = 1;
  s->target = P(500, 500);
  EXPECT_EQ(ShiftAirTarget(P(600, 500), s, 1500), 1);
  EXPECT_EQ(ShiftAirTarget(P(660, 500), s, 1500), 0);
  s->computerMark = 1;
  EXPECT_EQ(ShiftAirTarget(P(510, 500), s, 1500), 0);
}

TEST_F(OpforFire, SmokeScreenPointsAndTheLock) {
  for (int i = 0; i < 5; ++i) Battery();
  ArtilleryRecord* busy = g_forces[FORCE_RED].artillery;
  busy->active = 1;
  busy->planSlot = -2;
  busy->missionCode = ARTY_HE;
  busy->target = P(100, 100);
  ScriptRandom({10});  // not wide
  const int started = StartSmokeScreen(FORCE_RED, FORCE_BLUE, P(400, 500));
  EXPECT_EQ(started, 4);
  EXPECT_EQ(g_opponentState, 4);
  std::vector<PackedPoint> targets;
  for (ArtilleryRecord* r = g_forces[FORCE_RED].artillery; r != nullptr; r = r->next)
    if (r->active != 0) {
      targets.push_back(r->target);
      EXPECT_EQ(r->missionCode, ARTY_SMOKE);
      EXPECT_EQ(r->computerPlanned, 1);
      EXPECT_EQ(r->adjustLevel, 4);
    }
  // The battery that was firing was ended and took the first screen point.
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_TRUE(PointsEqual(targets[0], P(400, 515)));
  EXPECT_TRUE(PointsEqual(targets[1], P(400, 480)));
  EXPECT_TRUE(PointsEqual(targets[2], P(435, 550)));
  EXPECT_TRUE(PointsEqual(targets[3], P(435, 445)));

  // While locked: no smoke on the enemy, no cancelling, no switch to ICM, no new screen.
  UnitRecord* x = Blue(TANK, 400, 515, true, 3);
  g_perGamePrefs.artySmokeDefeatsThermal = 1;
  CountDraws();
  SmokeOnEnemy(FORCE_RED, FORCE_BLUE, x, P(100, 100));
  CancelMissionsInArea(FORCE_RED, FORCE_BLUE, ShortRect{0, 0, 1000, 1000});
  EXPECT_EQ(SwitchHeToIcm(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(g_draws, 0);
  EXPECT_EQ(busy->active, 1);

  // Not yet fired: pending. Once fired: each is re-aimed on the spotted enemy and turns HE, or
  // ends; the lock opens when none is pending.
  EXPECT_EQ(RetaskArtillery(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(g_opponentState, 4);
  int k = 0;
  for (ArtilleryRecord* r = g_forces[FORCE_RED].artillery; r != nullptr; r = r->next)
    if (r->active != 0 && k++ < 3) r->computerFired = 1;
  EXPECT_EQ(RetaskArtillery(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(g_opponentState, 4);
  for (ArtilleryRecord* r = g_forces[FORCE_RED].artillery; r != nullptr; r = r->next)
    if (r->active != 0 && r->computerPlanned != 0) r->computerFired = 1;
  x->state = UNIT_OFF_MAP;  // nobody to re-aim on: the last one ends
  EXPECT_EQ(RetaskArtillery(FORCE_RED, FORCE_BLUE), 1);
  EXPECT_EQ(g_opponentState, 0);
  int heMissions = 0;
  for (ArtilleryRecord* r = g_forces[FORCE_RED].artillery; r != nullptr; r = r->next)
    if (r->active != 0) {
      EXPECT_EQ(r->missionCode, ARTY_HE);
      EXPECT_EQ(r->computerPlanned, 0);
      EXPECT_TRUE(PointsEqual(r->target, P(400, 515)));
      ++heMissions;
    }
  EXPECT_EQ(heMissions, 3);
}

TEST_F(OpforFire, ScreenGoesWestOfTheWestmostCandidate) {
  g_perGamePrefs.opforTankThermal = 1;
  for (int i = 0; i < 4; ++i) Battery();
  TaskGroup* g = Group(TASK_HOLD);
  Red(g, TANK, 600, 500);
  Red(g, TANK, 450, 520);
  Red(g, SQUAD, 100, 520);  // dismounted infantry are no candidates
  // The westward offset, then the width roll (60: wide).
  ScriptRandom({70, 60});
  CountDraws();
  int a = 0, b = 0;
  EXPECT_EQ(PlanSmokeScreen(FORCE_RED, FORCE_BLUE, 2, &a, &b), 1);
  EXPECT_EQ(g_draws, 2 + 4);  // and the first-salvo draws of the four missions
  EXPECT_EQ(b, 4);
  EXPECT_TRUE(PointsEqual(g_forces[FORCE_RED].artillery->target, P(380, 535)));
  // Locked: no candidate is looked for, nothing is drawn.
  CountDraws();
  EXPECT_EQ(PlanSmokeScreen(FORCE_RED, FORCE_BLUE, 2, &a, &b), 0);
  EXPECT_EQ(g_draws, 0);
}

TEST_F(OpforFire, RetaskingRollsOnlyWhereNoSpottedEnemyIsNear) {
  ArtilleryRecord* kept = Firing(P(500, 500), ARTY_HE);
  ArtilleryRecord* hidden = Firing(P(560, 500), ARTY_HE);
  ArtilleryRecord* empty = Firing(P(900, 500), ARTY_SMOKE);
  empty->salvosFired = 1;
  Blue(TANK, 503, 500);
  Blue(TANK, 563, 500, false);
  // hidden: 71 > 70 re-aims onto the spotted tank (within 1000 m). empty: 40 (not above 40) keeps.
  ScriptRandom({71, 40});
  CountDraws();
  EXPECT_EQ(RetaskArtillery(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(g_draws, 2);
  EXPECT_TRUE(PointsEqual(kept->target, P(500, 500)));
  EXPECT_TRUE(PointsEqual(hidden->target, P(503, 500)));
  EXPECT_EQ(empty->missionCode, ARTY_HE);  // a smoke mission that fired turns HE
  EXPECT_EQ(empty->active, 1);
  // Too far to shift: ended.
  ScriptRandom({99});
  empty->target = P(50, 900);
  kept->umpireMark = 1;
  hidden->umpireMark = 1;
  EXPECT_EQ(RetaskArtillery(FORCE_RED, FORCE_BLUE), 1);
  EXPECT_EQ(empty->active, 0);
}

TEST_F(OpforFire, HeTurnsIcmOnVehiclesOfMoreThanOneElement) {
  ArtilleryRecord* r = Firing(P(500, 500), ARTY_HE);
  UnitRecord* x = Blue(TANK, 501, 500, false, 1);
  ScriptRandom({51, 51});
  EXPECT_EQ(SwitchHeToIcm(FORCE_RED, FORCE_BLUE), 0);
  x->elements = 3;
  EXPECT_EQ(SwitchHeToIcm(FORCE_RED, FORCE_BLUE), 1);
  EXPECT_EQ(r->missionCode, ARTY_ICM);
  r->missionCode = ARTY_HE;
  ScriptRandom({50});
  CountDraws();
  EXPECT_EQ(SwitchHeToIcm(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(g_draws, 1);
}

TEST_F(OpforFire, AtgmTeamsDrawTheBatteriesOnTheUnitsFiringThem) {
  UnitRecord* gun = Red(nullptr, TANK, 100, 100);
  ArtilleryRecord* r = Firing(P(500, 500), ARTY_SMOKE);
  r->unit = gun;
  r->salvosFired = 2;
  r->adjustLevel = 1;
  gun->artilleryRecord = r;
  gun->carryState |= CARRY_FIRING_ARTILLERY;
  UnitRecord* team = Blue(SQUAD, 560, 500);
  team->flags2 |= FLAGS2_ATGM_TEAM;
  EXPECT_EQ(ReaimBatteriesOnAtgmTeams(FORCE_RED, FORCE_BLUE), 0);
  EXPECT_EQ(r->missionCode, ARTY_HE);
  EXPECT_TRUE(PointsEqual(r->target, P(560, 500)));
  team->state = UNIT_OFF_MAP;
  EXPECT_EQ(ReaimBatteriesOnAtgmTeams(FORCE_RED, FORCE_BLUE), 1);
  EXPECT_EQ(r->active, 0);
}

TEST_F(OpforFire, AirStrikesOnObjectivesThenSpottedEnemies) {
  AirSortieRecord* a = Sortie();
  AirSortieRecord* b = Sortie();
  AirSortieRecord* c = Sortie();
  c->computerMark = 1;
  TaskGroup* g = Group(TASK_MOVE);
  g->taskPoint = P(600, 600);
  UnitRecord* x = Blue(TANK, 605, 600);
  Blue(TANK, 900, 300);
  EXPECT_EQ(PlanAirStrikes(FORCE_RED, FORCE_BLUE), 2);
  EXPECT_EQ(a->active, 1);
  EXPECT_TRUE(PointsEqual(a->target, x->position));
  // The second skips the first enemy (a strike aims near it) and takes the next.
  EXPECT_EQ(b->active, 1);
  EXPECT_TRUE(PointsEqual(b->target, P(900, 300)));
  EXPECT_EQ(c->active, 0);
  EXPECT_EQ(SortieNear(FORCE_RED, P(604, 600)), 1);
  // Only unspotted enemies near a sortie's target: over 75 re-aims, else it flies on.
  ScriptRandom({76});
  x->flags1 &= uint16_t(~FLAGS1_SPOTTED);
  g_forces[FORCE_BLUE].units->next->state = UNIT_OFF_MAP;
  b->active = 0;
  EXPECT_EQ(RetaskAirSorties(FORCE_RED, FORCE_BLUE), 1);  // nobody spotted to re-aim on
  EXPECT_EQ(a->active, 0);
}

}  // namespace
