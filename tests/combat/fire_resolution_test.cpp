// One shot: reload, firing signature, marks, shared mounts, what the seat is shown; missiles
// launched, in flight and arriving; the sniper's shot; bursts.
#include "combat/fire_resolution.h"

#include <algorithm>

#include "combat/bursts.h"
#include "combat/missile_flight.h"
#include "fire_fixture.h"
#include "toolbox/resources.h"

using namespace fire;

namespace {

class FireWeaponTest : public FireFixture {
 protected:
  UnitRecord* tank = nullptr;
  UnitRecord* enemy = nullptr;
  void SetUp() override {
    FireFixture::SetUp();
    tank = Place(FORCE_BLUE, kTank, 1, 100, 100);
    enemy = Place(FORCE_RED, kCarrier, 2, 100, 200);
    enemy->sortDistance = Sq(1000);
    tank->firingPosition = PackedPoint{};
  }
  int Count(const std::string& prefix) const {
    return int(std::count_if(shown.log.begin(), shown.log.end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(FireWeaponTest, ReloadSignatureAndMarks) {
  FixRandom(99);  // the shot misses
  FireWeapon(0, &W(kTankGun), tank, enemy, 0, 0);
  EXPECT_EQ(tank->reloadReadyAt[0][0], g_gameClock + 10);
  EXPECT_EQ(tank->firingSignatureTimer, 60);
  EXPECT_NE(tank->flags1 & FLAGS1_CONCEALED, 0);  // unspotted, away from its last firing point
  EXPECT_TRUE(PointsEqual(tank->firingPosition, tank->position));
  EXPECT_NE(tank->flags1 & FLAGS1_FIRED, 0);
  EXPECT_NE(tank->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_NE(enemy->flags3 & FLAGS3_FIRED_ON, 0);
  EXPECT_NE(enemy->flags4 & FLAGS4_CONTACT, 0);
  EXPECT_NE(enemy->spottedByMask & g_forceBits[FORCE_BLUE], 0);
  EXPECT_EQ(tank->ammunition[0], 39);
  EXPECT_EQ(Count("sound 19100"), 1);
  EXPECT_EQ(Count("line"), 2);  // drawn and erased
}

TEST_F(FireWeaponTest, SharedMountPausesTheOtherSlot) {
  T(kTank).slotInterlock = 1 << 8;  // a shot of slot 0 holds slot 1
  FixRandom(99);
  FireWeapon(0, &W(kTankGun), tank, enemy, 0, 0);
  EXPECT_EQ(tank->reloadReadyAt[1][0], g_gameClock + 15);
  EXPECT_EQ(tank->reloadReadyAt[1][1], 0);
}

TEST_F(FireWeaponTest, AlwaysSpottedSettingMarksTheFirer) {
  g_perGamePrefs.firingUnitsAlwaysSpotted = 1;
  FixRandom(99);
  FireWeapon(0, &W(kTankGun), tank, enemy, 0, 0);
  EXPECT_NE(tank->spottedByMask & g_forceBits[FORCE_RED], 0);
}

TEST_F(FireWeaponTest, TaskGroupMarksWhereTheOpponentReadsThem) {
  TaskGroup mine{}, theirs{};
  tank->group = &mine;
  tank->taskCode = 12;
  enemy->group = &theirs;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  enemy->taskCode = 15;
  T(kCarrier).speed = 10.0f;
  FixRandom(99);
  FireWeapon(0, &W(kTankGun), tank, enemy, 0, 0);
  EXPECT_EQ(mine.flags2, 0x2000);
  EXPECT_EQ(mine.flags, 0x0080);
  EXPECT_EQ(theirs.flags2, 0x0001);
  ASSERT_EQ(enemy->orderCount, 2);
  EXPECT_EQ(enemy->orders[1].kind, 29);
  EXPECT_EQ(enemy->orders[2].kind, 21);
}

TEST_F(FireWeaponTest, AirDefenceWeaponMayFailToGetItsShotOffAtAHelicopter) {
  UnitRecord* aa = Place(FORCE_BLUE, kAaVehicle, 1, 100, 100);
  UnitRecord* heli = Place(FORCE_RED, kHelicopter, 1, 100, 200);
  heli->altitude = ALTITUDE_MEDIUM;
  heli->sortDistance = Sq(1000);
  aa->flags2 |= FLAGS2_MOVING;  // 55 %
  FixRandom(55);                // 56 > 55: no shot, no trace
  FireWeapon(WEAPON_AIR_DEFENCE, &W(kAaGun), aa, heli, 0, 0);
  EXPECT_EQ(aa->reloadReadyAt[0][0], 0);
  EXPECT_EQ(heli->flags3 & FLAGS3_FIRED_ON, 0);
  FixRandom(54);
  FireWeapon(WEAPON_AIR_DEFENCE, &W(kAaGun), aa, heli, 0, 0);
  EXPECT_NE(aa->reloadReadyAt[0][0], 0);
  EXPECT_EQ(Count("muzzle"), 1);
}

TEST_F(FireWeaponTest, AnAirDefenceShotIsHeardWhetherOrNotItsFiringIsShown) {
  // A seat of neither side: Blue's air-defence gun fires at a Red helicopter; under fog of war
  // on Blue the seat is not shown the firing, but still hears the gun.
  struct Case {
    const char* what;
    uint16_t fog;
    int muzzles;
  } cases[] = {
      {"the firing is shown: the muzzle flash plays the sound", 0, 1},
      {"Blue under fog: the sound alone", uint16_t(g_forceBits[FORCE_BLUE]), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.log.clear();
    g_ownForce = 3;
    g_fogForces = c.fog;
    UnitRecord* aa = Place(FORCE_BLUE, kAaVehicle, 1, 100, 100);
    UnitRecord* heli = Place(FORCE_RED, kHelicopter, 1, 100, 200);
    heli->altitude = ALTITUDE_MEDIUM;
    heli->sortDistance = Sq(1000);
    FixRandom(0);  // the crew gets its shot off
    FireWeapon(WEAPON_AIR_DEFENCE, &W(kAaGun), aa, heli, 0, 0);
    ASSERT_NE(aa->reloadReadyAt[0][0], 0);
    EXPECT_EQ(Count("muzzle"), c.muzzles);
    EXPECT_EQ(Count("sound 19103"), 1);
  }
}

TEST_F(FireWeaponTest, ReportLineNamesTargetAspectAndRange) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  char line[256] = {};
  // Unit and weapon names come with the content tables: point at texts no table holds.
  tank->nameIndex = 31700;
  enemy->nameIndex = 31701;
  W(kTankGun).nameIndex = 28700;
  BuildFireReport(line, &W(kTankGun), tank, enemy, 1000, 2);
  EXPECT_STREQ(line, "  vs  [SIDE] at 1000 meters.");
  BuildFireReport(line, &W(kTankGun), tank, enemy, 24, 3);
  EXPECT_STREQ(line, "  vs  [REAR] at  point blank range ");
  BuildFireReport(line, &W(kTankGun), tank, enemy, 25, 0);
  EXPECT_STREQ(line, "  vs  at 25 meters.");
  BuildFireReport(line, &W(kTankGun), tank, nullptr, 25, 0);
  EXPECT_STREQ(line, " ");
  CloseProgramModule();
}

TEST_F(FireWeaponTest, MissileWithinFifteenSecondsHitsInTheStep) {
  UnitRecord* team = Place(FORCE_BLUE, kAtgmTeam, 1, 100, 100);
  enemy->sortDistance = Sq(3000);  // 15 s at 200 m/s
  FixRandom(50);                   // hits, kills, and the kill takes an element
  FireWeapon(0, &W(kAtgm), team, enemy, 0, 0);
  EXPECT_EQ(g_missilesInFlight, nullptr);  // spent at once and swept
  EXPECT_EQ(enemy->inboundMissiles, 0);
  EXPECT_EQ(Count("sound 19011"), 1);
  EXPECT_EQ(Count("text 6001"), 1);
  EXPECT_EQ(enemy->pendingLosses, 1);
  EXPECT_EQ(team->guidingTimer, g_gameClock + 15);
  EXPECT_EQ(team->ammunition[0], 5);
}

TEST_F(FireWeaponTest, LongerFlightKeepsTheLauncherGuidingAndWaiting) {
  UnitRecord* team = Place(FORCE_BLUE, kAtgmTeam, 1, 100, 100);
  enemy->position = PackedPoint{500, 100};
  enemy->sortDistance = Sq(4000);  // 20 s
  FixRandom(0);
  FireWeapon(0, &W(kAtgm), team, enemy, 0, 0);
  MissileInFlight* m = g_missilesInFlight;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->secondsToImpact, 5);
  EXPECT_EQ(m->firer, team);
  EXPECT_EQ(m->target, enemy);
  EXPECT_EQ(m->weaponIndex, kAtgm);
  EXPECT_EQ(team->guidingTimer, g_gameClock + 20);
  for (int s = 0; s < WEAPON_SLOTS; ++s) EXPECT_EQ(team->reloadReadyAt[s][0], g_gameClock + 35);
  EXPECT_EQ(team->firingSignatureTimer, 65);
  EXPECT_EQ(enemy->inboundMissiles, 1);
  EXPECT_EQ(enemy->pendingLosses, 0);
  EXPECT_EQ(Count("sound 19011"), 0);
}

TEST_F(FireWeaponTest, ArrivingMissileHitsOnlyWhatTheLauncherStillSees) {
  UnitRecord* team = Place(FORCE_BLUE, kAtgmTeam, 1, 100, 100);
  MissileInFlight* m = AddMissileInFlight(kAtgm, team, enemy);
  ASSERT_NE(m, nullptr);
  g_terrainGrid[10 + 15 * g_mapColumns] = CELL_WOODS;  // between them
  FixRandom(50);
  ResolveMissileArrival(m);
  EXPECT_EQ(enemy->elements, 2);
  EXPECT_EQ(Count("sound 19011"), 0);
  g_terrainGrid[10 + 15 * g_mapColumns] = 0;
  ResolveMissileArrival(m);
  EXPECT_EQ(enemy->elements, 1);  // immediate: the element goes now
  EXPECT_EQ(team->target, enemy);
  EXPECT_EQ(Count("report"), 1);
  team->position = PackedPoint{196, 100};  // 40 m: inside the minimum range now
  ResolveMissileArrival(m);
  EXPECT_EQ(enemy->elements, 1);
}

TEST_F(FireWeaponTest, ArrivingMissileMeetsAnAircraftWithItsAirDefenceChance) {
  // A SAM launched at 4,000 m arrives a tick later. Its air-defence record gives 40 % in that
  // band against a moving helicopter, and kill 10 + the type's 40: a draw of 40 hits and kills,
  // 41 misses. (Its ground range table gives nothing.)
  for (const int draw : {39, 40}) {
    SCOPED_TRACE(draw);
    UnitRecord* team = Place(FORCE_BLUE, kSamTeam, 1, 100, 100);
    UnitRecord* heli = Place(FORCE_RED, kHelicopter, 1, 500, 100);
    heli->altitude = ALTITUDE_MEDIUM;
    heli->flags2 |= FLAGS2_MOVING;
    MissileInFlight* m = AddMissileInFlight(kSam, team, heli);
    ASSERT_NE(m, nullptr);
    FixRandom(draw);
    ResolveMissileArrival(m);
    EXPECT_EQ(InPlay(heli), draw != 39);
  }
}

TEST_F(FireWeaponTest, SniperKillsOnePersonAtOnceAndHidesWhenItMoved) {
  UnitRecord* sniper = Place(FORCE_BLUE, kSniper, 1, 100, 100);
  UnitRecord* squad = Place(FORCE_RED, kSquad, 1, 100, 130);
  squad->sortDistance = Sq(300);
  sniper->firingPosition = PackedPoint{};
  FixRandom(0);
  FireWeapon(0, &W(kSniperRifle), sniper, squad, 0, 0);
  EXPECT_EQ(squad->personnel, 8);
  EXPECT_NE(sniper->flags1 & FLAGS1_CONCEALED, 0);
  EXPECT_EQ(sniper->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(Count("line"), 0);  // a concealed sniper shows no fire line
  EXPECT_EQ(sniper->reloadReadyAt[1][0], sniper->reloadReadyAt[0][0]);
}

// Whether a sniper gives itself away hangs on where it stands against its last firing point: a
// fresh point 100 m or more away hides it, a short move keeps things as they were, and only a
// sniper that stands at its point (or is already spotted) and is not hidden is marked spotted.
TEST_F(FireWeaponTest, SniperIsSpottedOnlyWhereItStaysAtItsFiringPoint) {
  struct Case {
    const char* what;
    int movedMeters;  // from the recorded firing point, straight east
    bool concealed;   // before the shot
    bool spotted;     // this step, before the shot
    bool wantConcealed;
    bool wantSpotted;
  };
  const Case cases[] = {
      {"moved 50 m", 50, false, false, false, false},
      {"moved 50 m, hidden", 50, true, false, true, false},
      {"moved 150 m", 150, false, false, true, false},
      {"stayed", 0, false, false, false, true},
      {"stayed, hidden", 0, true, false, true, false},
      {"moved 150 m, spotted", 150, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* sniper = Place(FORCE_BLUE, kSniper, 1, 100, 100);
    UnitRecord* squad = Place(FORCE_RED, kSquad, 1, 100, 130);
    squad->sortDistance = Sq(300);
    sniper->firingPosition = PackedPoint{100, 100};
    sniper->position.h = int16_t(100 + c.movedMeters / g_metersPerUnit);
    if (c.concealed) sniper->flags1 |= FLAGS1_CONCEALED;
    if (c.spotted) sniper->flags1 |= FLAGS1_SPOTTED;
    FixRandom(99);
    FireWeapon(0, &W(kSniperRifle), sniper, squad, 0, 0);
    EXPECT_EQ((sniper->flags1 & FLAGS1_CONCEALED) != 0, c.wantConcealed);
    EXPECT_EQ((sniper->flags1 & FLAGS1_SPOTTED) != 0, c.wantSpotted);
  }
}

TEST_F(FireWeaponTest, FiringAtADugInUnitRevealsItsEntrenchmentOnEverySeat) {
  EntrenchmentRecord hole{};
  hole.rect = ShortRect{195, 95, 206, 106};
  hole.owner = FORCE_RED;
  hole.knownMask = g_forceBits[FORCE_RED];
  g_entrenchments = &hole;
  enemy->posture = POSTURE_DUG_IN;
  g_ownForce = 3;  // a seat that is shown neither unit
  g_fogForces = g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED];
  FixRandom(99);
  FireWeapon(0, &W(kTankGun), tank, enemy, 0, 0);
  g_entrenchments = nullptr;
  EXPECT_EQ(Count("line"), 0);
  EXPECT_NE(hole.knownMask & g_forceBits[FORCE_BLUE], 0);
}

TEST_F(FireWeaponTest, RocketPodsFireASalvoWithItsBurstDraws) {
  WeaponRecord pods = W(kTankGun);
  pods.id = 1032;
  const int16_t before = g_gameRandomIndex;
  FireWeapon(0, &pods, tank, enemy, 0, 0);
  // The large burst's three moved showings, then the salvo's roll for each of the carrier's
  // two elements.
  EXPECT_EQ(g_gameRandomIndex - before, 12 + 2);
  EXPECT_EQ(Count("async 29563"), 1);
  EXPECT_EQ(Count("burst 1"), 18);
  EXPECT_NE(enemy->flags3 & FLAGS3_IN_BLAST, 0);  // the salvo's effects, not a direct hit
  EXPECT_EQ(enemy->pendingLosses, 0);
  EXPECT_EQ(Count("line"), 2);
}

TEST_F(FireWeaponTest, ArtilleryUnitFiresItsAreaWeaponAsAMission) {
  ArtilleryRecord record{};
  tank->artilleryRecord = &record;
  tank->classFlags |= CLASS_INDIRECT_FIRE;
  tank->elements = 2;
  WeaponRecord howitzer = W(kTankGun);
  howitzer.weaponFlags = WEAPON_ARTILLERY_AREA;
  FireWeapon(0, &howitzer, tank, enemy, 0, 0);
  EXPECT_EQ(tank->target, enemy);
  EXPECT_EQ(record.adjustLevel, 1);
  EXPECT_EQ(tank->reloadReadyAt[0][0], g_gameClock + 30);
  EXPECT_EQ(tank->reloadReadyAt[0][1], g_gameClock + 30);
  EXPECT_EQ(Count("sound 31363"), 1);
  FireWeapon(0, &howitzer, tank, enemy, 0, 0);
  EXPECT_EQ(record.adjustLevel, 2);  // the same target again: one level further
  tank->artilleryRecord = nullptr;
}

TEST_F(FireWeaponTest, ShownToTheSeatByForceAndFog) {
  g_ownForce = 3;  // a seat of neither side
  EXPECT_EQ(FiringShownToViewer(tank, enemy), 1);
  g_fogForces = g_forceBits[FORCE_BLUE];
  EXPECT_EQ(FiringShownToViewer(tank, enemy), 0);
  EXPECT_EQ(TargetShownToViewer(tank, enemy), 1);
  g_ownForce = FORCE_BLUE;
  EXPECT_EQ(FiringShownToViewer(tank, enemy), 1);
  g_gameMode = MODE_TEAMS_NETWORK;
  g_ownForce = 3;
  g_ownPin = 7;
  enemy->pin = 7;
  EXPECT_EQ(FiringShownToViewer(tank, enemy), 1);
}

TEST_F(FireWeaponTest, BurstDrawsAreMadeWhateverTheSeatShows) {
  SeedGameRandom(5);
  SetFirePresenter(nullptr);
  AnimateBurstAt(SOUND_ROCKET_POD_BURST, PackedPoint{100, 100});
  EXPECT_EQ(g_gameRandomIndex, 12);  // three repetitions of four draws
  AnimateBurstAt(SOUND_SMALL_BURST, PackedPoint{100, 100});
  AnimateBurstAt(19001, PackedPoint{100, 100});
  EXPECT_EQ(g_gameRandomIndex, 12);
  SetFirePresenter(&shown);
  ShowBurstAt(PackedPoint{100, 100}, SOUND_SMALL_BURST);
  EXPECT_EQ(Count("burst 0"), 6);
  EXPECT_EQ(Count("async 19014"), 1);
}

}  // namespace
