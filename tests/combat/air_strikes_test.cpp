// Air strikes: what the aircraft attacks, the ground it spots, the fire it takes and what that
// does to the sortie, bombs and their spread, air-to-air combat, and the temporary aircraft
// leaving nothing behind.
#include "combat/air_strikes.h"

#include <cstdlib>
#include <string>

#include "artillery_fixture.h"
#include "combat/bridges.h"
#include "combat/engagement_range.h"
#include "combat/fire_resolution.h"
#include "gamedata/missiles.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "toolbox/resources.h"

using namespace arty;
using fire::kAaVehicle;
using fire::kCarrier;
using fire::kHelicopter;
using fire::kSamTeam;
using fire::kSquad;
using fire::kTank;

namespace {

// The flags2 bit that tests here set by hand on units that are to fire at the aircraft.
constexpr uint16_t kHasAirDefenceWeapons = 0x0008;

class AirStrikeTest : public ArtilleryFixture {
 protected:
  // A search that may start only at position 0 is a prefix test, so "letter A" counts an entry
  // whatever text follows it.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& s : shown.log) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // A Red sortie over the point; Blue is the enemy.
  AirSortieRecord* RedSortie(PackedPoint at, int aircraftType = 700) {
    // The sortie is linked into Red's list, so a test can tell a kept sortie from a used-up one by
    // looking at g_forces[FORCE_RED].airSorties.
    return Sortie(FORCE_RED, at, aircraftType);
  }
};

// Checks the thresholds between the four outcomes, 0 to 3, for several table rows. In row 0, for
// example, a roll of 75 still gives 0, 76 gives 1, 91 gives 2 and 96 gives 3; in row 3 a roll of
// 81 is already enough for 3.
TEST_F(AirStrikeTest, HitOutcomeByRow) {
  static AawpRecord profile{};
  WeaponRecord gun{};
  gun.aawp = &profile;
  struct Case {
    int id, row, d;
    int outcome;
  } cases[] =
      {
          {1001, 0, 75, 0},  {1001, 0, 76, 1},  {1001, 0, 91, 2}, {1001, 0, 95, 2},
          {1001, 0, 96, 3},  {1001, 3, 35, 0},  {1001, 3, 65, 1}, {1001, 3, 81, 3},
          {1001, 9, 81, 3},                      // a row off the table reads the last one
          {1001, -2, 76, 1}, {1012, 3, 100, 2},  // this missile never brings one down
      };
  for (const Case& c : cases) {
    profile.id = int16_t(c.id);
    profile.modifiers[2] = int16_t(c.row);
    // Rolls run from 1 to 100 while the random source counts from 0, so a roll of 76 needs a fixed
    // draw of 75.
    FixRandom(c.d - 1);
    EXPECT_EQ(AircraftHitOutcome(&gun), c.outcome) << "row " << c.row << ", roll " << c.d;
  }
  profile.id = 1013;
  profile.modifiers[2] = 3;
  // For 1013 a roll of 100 is not final: a second draw follows. A 5 there leaves the outcome at 3,
  // and a 0 lowers it to 2.
  ScriptRandom({99, 5});
  EXPECT_EQ(AircraftHitOutcome(&gun), 3);
  ScriptRandom({99, 0});
  EXPECT_EQ(AircraftHitOutcome(&gun), 2);
}

TEST_F(AirStrikeTest, EndingAMissionEarly) {
  AirSortieRecord* s = RedSortie(At(300, 200));
  // The arrival is 630 seconds ahead. Whole minutes are kept and the odd 30 seconds dropped, which
  // gives the 10 expected in groundAlertMinutes.
  s->arrivalTime = int16_t(g_gameClock + 10 * 60 + 30);
  s->computerMark = 1;
  EndAirMission(s);
  EXPECT_EQ(s->active, 0);
  EXPECT_EQ(s->arrivalTime, 0);
  EXPECT_EQ(s->computerMark, 0);
  EXPECT_EQ(s->alertState, AIR_ALERT_DELAYED);
  EXPECT_EQ(s->initialAlertState, AIR_ALERT_DELAYED);
  EXPECT_EQ(s->groundAlertMinutes, 10);

  AirSortieRecord* soon = RedSortie(At(300, 200));
  soon->alertState = AIR_ON_GROUND_ALERT;
  // With 299 seconds left, just under five minutes, a sortie on ground alert goes to air alert
  // with 20 minutes, not to the delayed state with its remaining time.
  soon->arrivalTime = int16_t(g_gameClock + 4 * 60 + 59);
  EndAirMission(soon);
  EXPECT_EQ(soon->alertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(soon->groundAlertMinutes, 20);
  // A null sortie must be accepted; returning without a crash is the whole check.
  EndAirMission(nullptr);
}

TEST_F(AirStrikeTest, FriendNearTheTargetSendsTheSortieBack) {
  // Ten metres make one map unit, so this friendly squad stands 50 m from the target point, where
  // the enemy carrier is.
  Place(FORCE_RED, kSquad, 1, 305, 200);
  UnitRecord* enemy = Place(FORCE_BLUE, kCarrier, 1, 300, 200);
  AirSortieRecord* s = RedSortie(At(300, 200));
  s->arrivalTime = int16_t(g_gameClock + 1);  // a second late, as a strike always is
  g_gameClock = int16_t(g_gameClock + 1);
  RunAirStrikesDue(FORCE_RED);
  // Being sent back differs from being used up: the record stays in the force's list, inactive and
  // on air alert, and no bombs fall.
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, s);
  EXPECT_EQ(s->active, 0);
  EXPECT_EQ(s->alertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(enemy->flags3 & FLAGS3_IN_BLAST, 0);
}

TEST_F(AirStrikeTest, BombsTheNearestGroundUnitAndIsUsedUp) {
  // The nearest to the target is chosen; the bombs fall on it within 20 m and reach 100 m.
  UnitRecord* near = Place(FORCE_BLUE, kCarrier, 2, 330, 200);
  // The aim point is at most 2 map units off the nearest carrier on either axis. This one, 5 units
  // further on, is then at most about 73 m from it and inside the 100 m reach; the one at 345 is
  // at least 130 m away and outside.
  UnitRecord* beside = Place(FORCE_BLUE, kCarrier, 2, 335, 200);
  UnitRecord* far = Place(FORCE_BLUE, kCarrier, 2, 345, 200);
  UnitRecord* behind = Place(FORCE_BLUE, kCarrier, 2, 300, 300);
  AirSortieRecord* s = RedSortie(At(300, 200));
  g_gameRandomIndex = 0;
  RunAirStrike(FORCE_RED, s);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
  EXPECT_NE(near->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_NE(beside->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(far->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(behind->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(Count("sound 11929"), 1);
  EXPECT_EQ(Count("async 29563"), 1);
}

// Pins the limit between aborting and losing the aircraft. With 5 points the sortie survives,
// inactive and with 2 points left; with 6 it is removed and the letter A is shown. Both cases drop
// no bombs and write one report line.
TEST_F(AirStrikeTest, DamageDecidesTheSortiesFate) {
  struct Case {
    int damage;
    bool deleted;
    int active, damageAfter;
  } cases[] = {{5, false, 0, 2}, {6, true, 0, 0}};
  for (const Case& c : cases) {
    UnitRecord* enemy = Place(FORCE_BLUE, kCarrier, 1, 300, 200);
    AirSortieRecord* s = RedSortie(At(300, 200));
    s->damagePoints = int16_t(c.damage);
    // The counts below are exact, so entries from the previous case must go first.
    shown.log.clear();
    RunAirStrike(FORCE_RED, s);
    EXPECT_EQ(enemy->flags3 & FLAGS3_IN_BLAST, 0) << c.damage << ": no bombs";
    EXPECT_EQ(Count("report "), 1) << c.damage << ": the abort line";
    if (c.deleted) {
      EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
      EXPECT_EQ(Count("letter A"), 1);
    } else {
      ASSERT_EQ(g_forces[FORCE_RED].airSorties, s);
      EXPECT_EQ(s->active, c.active);
      EXPECT_EQ(s->damagePoints, c.damageAfter);
      EXPECT_EQ(Count("letter A"), 0);
      // The surviving sortie would still head the list in the next case, which expects an empty
      // list after its own is removed. The head is cleared as well because the delete leaves it
      // dangling.
      delete s;
      g_forces[FORCE_RED].airSorties = nullptr;
    }
    enemy->state = UNIT_OFF_MAP;
  }
}

// Two limits hold the spread for each damage level. No offset on either axis may pass the bound,
// and the widest of 40 seeds must pass half of it, so aim that hardly moves fails too. For 1 point
// the bound is 25 and 25 / 2 is 12, so the widest offset must lie between 13 and 25 map units.
TEST_F(AirStrikeTest, BombSpreadGrowsWithDamage) {
  struct Case {
    int damage, bound;
  } cases[] = {{0, 2}, {1, 25}, {2, 25}, {3, 50}, {9, 50}};
  for (const Case& c : cases) {
    int widest = 0;
    for (int seed = 1; seed <= 40; ++seed) {
      AirSortieRecord s{};
      s.target = At(300, 200);
      s.damagePoints = int16_t(c.damage);
      SeedGameRandom(seed);
      DisperseBombAim(&s);
      widest = std::max({widest, std::abs(s.aim.v - 200), std::abs(s.aim.h - 300)});
    }
    EXPECT_LE(widest, c.bound) << c.damage << " damage points";
    EXPECT_GT(widest, c.bound / 2) << c.damage << " damage points";
  }
}

TEST_F(AirStrikeTest, SmokeHidesUnitsFromTheAircraft) {
  std::vector<std::string> rows(40, std::string(60, '.'));
  rows[20][30] = 's';  // the cell of (300, 200)
  sketch::DrawTerrain(rows);
  UnitRecord* hidden = Place(FORCE_BLUE, kCarrier, 1, 300, 200);
  UnitRecord* open = Place(FORCE_BLUE, kCarrier, 1, 330, 200);
  UnitRecord* aircraft = NewStrikeAircraft(FORCE_RED, RedSortie(At(300, 200)));
  ASSERT_NE(aircraft, nullptr);
  AirSortieRecord* s = g_forces[FORCE_RED].airSorties;
  // The carrier on the target point is passed over because its cell is in smoke, and the one 300 m
  // away is taken. Choosing also moves both the sortie's target and the aircraft onto that unit,
  // as the next two checks show.
  EXPECT_EQ(ChooseStrikeTarget(aircraft, s), open);
  EXPECT_TRUE(PointsEqual(s->target, open->position));
  EXPECT_TRUE(PointsEqual(aircraft->position, open->position));
  EXPECT_EQ(AircraftArrival(aircraft), 1);
  EXPECT_EQ(hidden->spottedByMask & g_forceBits[FORCE_RED], 0);
  EXPECT_NE(open->spottedByMask & g_forceBits[FORCE_RED], 0);
  EXPECT_TRUE(PointsEqual(open->lastSeenAt[FORCE_RED], open->position));
  // A strike aircraft is in no force list, so whoever makes one has to free it.
  FreeStrikeAircraft(aircraft);
}

TEST_F(AirStrikeTest, BridgeAtTheTargetDrawsTheBombs) {
  Bridge(At(300, 200), 20, 0);
  Place(FORCE_BLUE, kCarrier, 1, 340, 200);
  AirSortieRecord* s = RedSortie(At(300, 200));
  // The reach is not a circle: a point 6 units off on both axes, about 8.5 away, finds the bridge,
  // while one 8 units off along a single axis does not.
  EXPECT_NE(BridgeAtPoint(At(306, 206)), nullptr);
  EXPECT_EQ(BridgeAtPoint(At(308, 200)), nullptr);
  FixRandom(0);  // the bombs fall on the aim point
  RunAirStrike(FORCE_RED, s);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
  EXPECT_EQ(Count("async 29563"), 1);
}

TEST_F(AirStrikeTest, BombedBridgeIsTakenOutOfTheMapPicture) {
  // The bridge is drawn in the map picture: only a rebuilt picture (and situation map) loses it.
  struct Told : CombatPresenter {
    // These counters replace the drawing, so the test can require one rebuild of each picture when
    // the bridge falls and none when it stands.
    int pictures = 0;
    int situationMaps = 0;
    void RebuildMapPicture() override { ++pictures; }
    void DrawSituationMap() override { ++situationMaps; }
  };
  for (const int roll : {0, 99}) {  // 1 brings the bridge down, 100 does not
    SCOPED_TRACE(roll);
    Told told;
    CombatPresenter* was = g_combatPresenter;
    g_combatPresenter = &told;
    Bridge(At(300, 200), 20, 0);
    FixRandom(roll);
    ApplyBombEffects(RedSortie(At(300, 200)), 1);
    // The global must be put back before the local presenter goes out of scope, or later calls
    // would reach a dead object.
    g_combatPresenter = was;
    const int fell = g_bridges == nullptr ? 1 : 0;
    EXPECT_EQ(fell, roll == 0 ? 1 : 0);
    EXPECT_EQ(told.pictures, fell);
    EXPECT_EQ(told.situationMaps, fell);
    // After a roll of 100 the bridge is still in the list and is freed here; after a roll of 1 the
    // list is already empty.
    FreeRecordList(g_bridges);
  }
}

// Air-to-air combat takes the place of the bombing: the two-element helicopter 800 m away is shot
// off the map, with sound 19010 logged twice, while the carrier right on the target point is left
// alone.
TEST_F(AirStrikeTest, EnemyHelicopterDrawsAirToAirCombat) {
  UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 2, 380, 200);
  heli->altitude = ALTITUDE_NOE;
  UnitRecord* ground = Place(FORCE_BLUE, kCarrier, 1, 300, 200);
  AirSortieRecord* s = RedSortie(At(300, 200));
  FixRandom(0);  // every pass hits
  RunAirStrike(FORCE_RED, s);
  EXPECT_EQ(Count("sound 19010"), 2);
  EXPECT_EQ(heli->state, UNIT_OFF_MAP);
  EXPECT_EQ(ground->flags3 & FLAGS3_IN_BLAST, 0);
  // 1 is not above 5: the sortie is used up.
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
}

// With no enemy on the map the draw alone settles the sortie's fate: 50 keeps it in the list but
// inactive, 5 uses it up.
TEST_F(AirStrikeTest, NothingToAttack) {
  AirSortieRecord* s = RedSortie(At(300, 200));
  FixRandom(50);
  RunAirStrike(FORCE_RED, s);
  ASSERT_EQ(g_forces[FORCE_RED].airSorties, s);
  EXPECT_EQ(s->active, 0);
  FixRandom(5);
  // The first run cleared this, so the sortie is made active again before it flies a second time.
  s->active = 1;
  RunAirStrike(FORCE_RED, s);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties, nullptr);
}

TEST_F(AirStrikeTest, AirDefenceFiresAtTheAircraft) {
  UnitRecord* aa = Place(FORCE_BLUE, kAaVehicle, 3, 320, 200);
  aa->flags2 |= kHasAirDefenceWeapons;
  // Ranges are held as squared distances, hence Sq; both the current and the maximum range are set
  // so that the aircraft 200 m away is within them.
  aa->engagementRange = fire::Sq(3000);
  aa->maxEngagementRange = fire::Sq(3000);
  AirSortieRecord* s = RedSortie(At(300, 200));
  FixRandom(0);
  RunAirStrike(FORCE_RED, s);
  EXPECT_GE(Count("sound 19103"), 1);
  // The damage total is a global that outlasts the strike, so it can be read after the temporary
  // aircraft is gone.
  EXPECT_GT(g_strikeDamage, 0);
}

TEST_F(AirStrikeTest, MissilesAimedAtTheAircraftDieWithIt) {
  W(fire::kSam).soundId = MISSILE_SOUND_ID;  // a missile that flies to its target
  W(fire::kSam).missileSpeed = 20;           // slow enough to be in flight when the strike ends
  UnitRecord* team = Place(FORCE_BLUE, kSamTeam, 2, 370, 200);  // beyond its 500 m minimum
  team->flags2 |= kHasAirDefenceWeapons;
  team->engagementRange = fire::Sq(5000);
  team->maxEngagementRange = fire::Sq(5000);
  AirSortieRecord* s = RedSortie(At(300, 200));
  // A unit on the target point keeps the aircraft there, 700 m from the team; without it the
  // aircraft would move onto the team, the only other unit it could choose.
  Place(FORCE_BLUE, kCarrier, 1, 300, 200);
  FixRandom(0);
  RunAirStrike(FORCE_RED, s);
  ASSERT_NE(g_missilesInFlight, nullptr) << "the team launched at the aircraft";
  // Missiles still in flight stay in the list, but must let go of the aircraft, which no longer
  // exists once the strike ends. Their target is nulled and their time set to 0, and the team that
  // fired drops its target as well.
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
    EXPECT_EQ(m->target, nullptr);
    EXPECT_EQ(m->secondsToImpact, 0);
  }
  EXPECT_EQ(team->target, nullptr);
}

// The program's own unit types and weapons on the fire tests' battlefield: what a player fields.
class CatalogueAirStrikeTest : public AirStrikeTest {
 protected:
  void SetUp() override {
    AirStrikeTest::SetUp();
    std::string error;
    // The module must be open before the two loads. ASSERT_TRUE returns from SetUp when opening
    // fails, so neither load runs and the test body is skipped.
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
    LoadUnitTypes();
    LoadWeaponTables();
  }
  void TearDown() override {
    AirStrikeTest::TearDown();  // frees the tables it holds
    FreeUnitTypeTables();
    CloseProgramModule();
  }
};

// The aircraft is over its target for the strike only: a surface-to-air missile launched at it
// from 3,200 or 4,000 m reaches it before the strike ends, and its hit damages the aircraft (the
// letter H on it) rather than dying in flight with it.
TEST_F(CatalogueAirStrikeTest, SurfaceToAirMissilesReachAStrikeAircraftBeforeItLeaves) {
  const struct {
    int typeId, weaponId, meters;
  } cases[] = {{1020, 1009, 3200}, {1020, 1009, 4000}, {1135, 1139, 3200}, {1135, 1139, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.typeId) + " at " + std::to_string(c.meters) + " m");
    // Dividing metres by 10 gives map units: 3,200 m puts the launcher at 420, which is 320 units
    // from the strike point at 100.
    UnitRecord* launcher = Place(FORCE_BLUE, c.typeId, 1, 100 + c.meters / 10, 200);
    // Weapon slots hold the id less 1000, so weapon 1009 appears as 9. The check stops the test if
    // the type's first weapon is not the one the case is about.
    ASSERT_EQ(1000 + launcher->weaponSlots[0], c.weaponId);
    const int rounds = launcher->ammunition[0];
    shown.log.clear();
    FixRandom(0);  // every roll passes
    RunAirStrike(FORCE_RED, RedSortie(At(100, 200)));
    EXPECT_EQ(launcher->ammunition[0], rounds - 1) << "one missile fired";
    EXPECT_GT(g_strikeDamage, 0) << "the missile hit the aircraft";
    EXPECT_EQ(Count("letter H"), 1);
    // An empty list shows that the missile finished its flight during the strike and was not
    // merely cancelled at the end.
    EXPECT_EQ(g_missilesInFlight, nullptr);
    launcher->state = UNIT_OFF_MAP;  // the next case fires alone
    // A damaged sortie may still be in the list, and the next case brings its own.
    FreeRecordList(g_forces[FORCE_RED].airSorties);
  }
}

TEST_F(AirStrikeTest, ACarriersRangeReturnsWhenItsLastTeamFiresItsLastMissileAtTheAircraft) {
  // The one team aboard fires its last missile at the strike aircraft from its carrier: the
  // carrier's range is that of its own weapons again, for the plain SAM and the launcher pair.
  for (const int weaponId : {1000 + fire::kSam, 1079}) {
    SCOPED_TRACE(weaponId);
    W(fire::kSam).id = int16_t(weaponId);
    // The second case stands 100 map units to the side. Its tank sits exactly on its strike point
    // at 400, so the units left over from the first case are not the nearest target.
    const int h = weaponId == 1079 ? 470 : 370;
    UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, h, 300);
    UnitRecord* team = Place(FORCE_BLUE, kSamTeam, 1, h, 300);
    fire::Board(team, carrier);
    team->flags2 |= kHasAirDefenceWeapons;  // fires from its carrier
    team->ammunition[0] = team->ammunition[1] = 1;
    carrier->weaponEngagementRange = fire::Sq(1000);
    SetEngagementRange(carrier, fire::Sq(5000), 1);  // as loading the team sets it
    carrier->engagementRange = fire::Sq(5000);
    Place(FORCE_BLUE, kTank, 1, h - 70, 200);  // the aircraft's target
    FixRandom(0);
    RunAirStrike(FORCE_RED, RedSortie(At(h - 70, 200)));
    EXPECT_EQ(team->ammunition[0], 0) << "the team fired its missile";
    // The flag is set while the carrier holds its teams' longer range, here 5,000 m. Once the last
    // missile is gone it must be cleared together with the return to the carrier's own 1,000 m.
    EXPECT_EQ(carrier->flags1 & FLAGS1_RANGE_REDUCED, 0);
    EXPECT_EQ(carrier->maxEngagementRange, fire::Sq(1000));
  }
}

// Starting from 85, movement takes off 30 and pinning another 50, which leaves 5. Town and woods
// take 5 each and add up to 75 when both apply, while smoke without a thermal sight gives 0
// outright.
TEST_F(AirStrikeTest, ExposureOfTheFirer) {
  struct Case {
    const char* name;
    char cell;
    bool moving, pinned;
    int chance;
    bool alsoTown = false;
  } cases[] = {
      {"halted vehicle in the open", '.', false, false, 85},
      {"moving", '.', true, false, 55},
      {"pinned and moving", '.', true, true, 5},
      {"in town", 'T', false, false, 80},
      {"in woods", 'W', false, false, 80},
      {"in woods and town: both rules", 'W', false, false, 75, true},
      {"in smoke without a thermal sight", 's', false, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(40, std::string(60, '.'));
    rows[20][32] = c.cell;  // the firer's cell only
    sketch::DrawTerrain(rows);
    // A sketch cell holds one character, so the second terrain kind is added as a bit to the same
    // cell, column 32 of row 20.
    if (c.alsoTown) g_terrainGrid[32 + 20 * g_mapColumns] |= CELL_TOWN;
    UnitRecord* aircraft = NewStrikeAircraft(FORCE_RED, RedSortie(At(300, 200)));
    UnitRecord* u = Place(FORCE_BLUE, kAaVehicle, 1, 320, 200);
    if (c.moving) u->flags2 |= FLAGS2_MOVING;
    if (c.pinned) u->pinnedTimer = 100;
    EXPECT_EQ(AircraftExposure(u, aircraft), c.chance) << c.name;
    FreeStrikeAircraft(aircraft);
    u->state = UNIT_OFF_MAP;
  }
}

TEST_F(AirStrikeTest, FireControlRestrictions) {
  UnitRecord* aircraft = NewStrikeAircraft(FORCE_RED, RedSortie(At(300, 200)));
  UnitRecord* other = Place(FORCE_RED, kTank, 1, 10, 10);
  UnitRecord* f = Place(FORCE_BLUE, kAaVehicle, 1, 320, 200);
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 1);
  f->flags2 |= FLAGS2_PRIORITY_TARGET;
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 1) << "no target named: not active";
  f->priorityTarget = other;
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 0);
  // Each restriction is cleared before the next is set, so that every answer comes from one rule
  // alone.
  f->flags2 = 0;
  f->priorityTarget = nullptr;
  f->flags2 |= FLAGS2_TRP_PRIORITY;
  f->dfTrpPoint = At(300, 200);
  f->dfTrpRadius = 100;
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 1);
  // This point is about 224 map units from the aircraft at (300, 200), outside the radius of 100,
  // so the same unit may no longer fire.
  f->dfTrpPoint = At(100, 100);
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 0);
  f->flags2 = FLAGS2_PRIORITY_TYPE;
  f->dfTrpRadius = 0;
  // The type rule compares classes: the strike aircraft carries CLASS_AIRCRAFT alone, so a unit
  // told to prefer helicopters is refused and one told to prefer aircraft is allowed.
  f->priorityTargetType = CLASS_HELICOPTER;
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 0);
  f->priorityTargetType = CLASS_AIRCRAFT;
  EXPECT_EQ(AirTargetAllowed(f, aircraft), 1);
  FreeStrikeAircraft(aircraft);
}

TEST_F(AirStrikeTest, StrikeAircraftOfTheSortie) {
  // This must be set before the aircraft is made, which takes over the force's default mask when
  // it is created.
  g_forces[FORCE_RED].defaultRoeMask = g_forceBits[FORCE_BLUE];
  AirSortieRecord* s = RedSortie(At(300, 200), 693);
  s->pin = 4;
  UnitRecord* a = NewStrikeAircraft(FORCE_RED, s);
  ASSERT_NE(a, nullptr);
  // The type id comes from the force, not from the sortie; the sortie's aircraft type, 693, is
  // kept in nameIndex.
  EXPECT_EQ(a->typeId, FORCE_RED + 7);
  EXPECT_EQ(a->typeIndex, 0);
  EXPECT_EQ(a->nameIndex, 693);
  EXPECT_EQ(a->classFlags, CLASS_AIRCRAFT);
  EXPECT_EQ(a->pin, 4);
  EXPECT_EQ(a->originPin, 4);
  EXPECT_EQ(a->elements, 1);
  EXPECT_EQ(a->altitude, ALTITUDE_NOE);
  EXPECT_EQ(a->roeMask, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(a->visibleRange, g_maxVisualRange);
  EXPECT_NE(a->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_NE(a->flags2 & FLAGS2_MOVING, 0);
  EXPECT_EQ(g_forces[FORCE_RED].units, nullptr) << "in no force list";
  FreeStrikeAircraft(a);
}

}  // namespace
