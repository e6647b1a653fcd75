// Air-defence range bands, hit and kill chances, the chance to get a shot off, and teams firing
// from the carrier they ride in.
#include "combat/air_defence.h"

#include "combat/engagement_range.h"

#include "fire_fixture.h"

using namespace fire;

namespace {

class AirDefenceTest : public FireFixture {
 protected:
  UnitRecord* gun = nullptr;
  UnitRecord* heli = nullptr;
  void SetUp() override {
    FireFixture::SetUp();
    gun = Place(FORCE_BLUE, kAaVehicle, 1, 100, 100);
    heli = Place(FORCE_RED, kHelicopter, 1, 100, 200);
    heli->altitude = ALTITUDE_MEDIUM;
    heli->flags2 |= FLAGS2_MOVING;
  }
  struct Chance {
    int team, hit, kill;
  };
  Chance Roll(int weapon, const UnitRecord* firer, const UnitRecord* target, int meters) {
    Chance c{};
    AirDefenceHitChance(&W(weapon), firer, target, Sq(meters), &c.team, &c.hit, &c.kill);
    return c;
  }
  // A two-element carrier with two surface-to-air teams aboard, both firing from it.
  struct TeamsAboard {
    UnitRecord *carrier, *first, *second;
  };
  static TeamsAboard TwoTeamsFiringFromACarrier() {
    TeamsAboard a{Place(FORCE_BLUE, kCarrier, 2, 300, 100), Place(FORCE_BLUE, kSamTeam, 2, 300, 100),
                  Place(FORCE_BLUE, kSamTeam, 2, 300, 100)};
    for (UnitRecord* t : {a.first, a.second}) {
      Board(t, a.carrier);
      t->flags2 |= FLAGS2_FIRES_FROM_CARRIER;
    }
    a.carrier->flags1 |= FLAGS1_RANGE_REDUCED;  // as loading a team sets it
    return a;
  }
};

TEST_F(AirDefenceTest, RangeBands) {
  const int cases[][2] = {{0, 0},    {499, 0},  {500, 1},  {1999, 3}, {2000, 4},
                          {2999, 4}, {3000, 5}, {4999, 6}, {6000, 7}, {20000, 7}};
  for (const auto& c : cases) EXPECT_EQ(AirDefenceRangeBand(Sq(c[0])), c[1]) << c[0] << " m";
}

TEST_F(AirDefenceTest, HelicopterUavAndStrikeAircraft) {
  Chance c = Roll(kAaGun, gun, heli, 1200);  // band 2: 45
  EXPECT_EQ(c.hit, 45);
  EXPECT_EQ(c.kill, 40);  // the helicopter type's exposure
  heli->flags2 &= uint16_t(~FLAGS2_MOVING);
  EXPECT_EQ(Roll(kAaGun, gun, heli, 1200).hit, 50);
  gun->pinnedTimer = 300;
  EXPECT_EQ(Roll(kAaGun, gun, heli, 1200).hit, 30);
  gun->pinnedTimer = 0;

  heli->classFlags = CLASS_AIRCRAFT | CLASS_UAV;
  c = Roll(kAaGun, gun, heli, 1200);
  EXPECT_EQ(c.hit, 11);  // a quarter, truncated
  EXPECT_EQ(c.kill, 100);
  EXPECT_EQ(Roll(kSam, gun, heli, 1200).hit, 0);  // a SAM never hits a UAV

  heli->classFlags = CLASS_AIRCRAFT;  // a strike aircraft
  c = Roll(kAaGun, gun, heli, 1200);
  EXPECT_EQ(c.hit, 35);  // strike-aircraft modifier -10
  EXPECT_EQ(c.kill, 50);
}

TEST_F(AirDefenceTest, MinimumRangeHoldsOnlyAgainstHelicopters) {
  EXPECT_EQ(Roll(kSam, gun, heli, 400).hit, 0);
  heli->classFlags = CLASS_AIRCRAFT;
  EXPECT_GT(Roll(kSam, gun, heli, 400).hit, 0);
  EXPECT_EQ(Roll(kSam, gun, heli, 5100).hit, 0);  // beyond the maximum for everyone
}

TEST_F(AirDefenceTest, RecordOf1012CannotEngageNapOfTheEarth) {
  AawpRecord low = *W(kAaGun).aawp;
  low.id = 1012;
  WeaponRecord w = W(kAaGun);
  w.aawp = &low;
  heli->altitude = ALTITUDE_NOE;
  int team = 0, hit = 0, kill = 0;
  AirDefenceHitChance(&w, gun, heli, Sq(1000), &team, &hit, &kill);
  EXPECT_EQ(hit, 0);
  heli->altitude = ALTITUDE_MEDIUM;
  AirDefenceHitChance(&w, gun, heli, Sq(1000), &team, &hit, &kill);
  EXPECT_GT(hit, 0);
}

struct FireChanceCase {
  const char* what;
  void (*arrange)(UnitRecord* team, UnitRecord* carrier);
  int expected;
};
class FireChanceTest : public AirDefenceTest, public testing::WithParamInterface<FireChanceCase> {};
TEST_P(FireChanceTest, Chance) {
  UnitRecord* team = Place(FORCE_BLUE, kSamTeam, 1, 300, 100);
  UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, 300, 100);
  GetParam().arrange(team, carrier);
  EXPECT_EQ(AirDefenceFireChance(team, heli), GetParam().expected) << GetParam().what;
}
void SetCell(UnitRecord* u, TerrainCell bits) {
  g_terrainGrid[u->position.h / g_cellSize + (u->position.v / g_cellSize) * g_mapColumns] = bits;
}
INSTANTIATE_TEST_SUITE_P(
    Crews, FireChanceTest,
    testing::Values(FireChanceCase{"on foot, halted", [](UnitRecord*, UnitRecord*) {}, 85},
                    FireChanceCase{"on foot, moving, pinned",
                                   [](UnitRecord* t, UnitRecord*) {
                                     t->flags2 |= FLAGS2_MOVING;
                                     t->pinnedTimer = 1;
                                   },
                                   5},
                    FireChanceCase{"riding in a moving carrier",
                                   [](UnitRecord* t, UnitRecord* c) {
                                     Board(t, c);
                                     c->flags2 |= FLAGS2_MOVING;
                                   },
                                   15},
                    FireChanceCase{"riding in a halted carrier with hits",
                                   [](UnitRecord* t, UnitRecord* c) {
                                     Board(t, c);
                                     c->suppression = 1;
                                   },
                                   5},
                    FireChanceCase{"in smoke without a thermal sight",
                                   [](UnitRecord* t, UnitRecord*) { SetCell(t, CELL_SMOKE); }, 0},
                    FireChanceCase{"in smoke with a thermal sight, in woods",
                                   [](UnitRecord* t, UnitRecord*) {
                                     t->thermalSight = 1;
                                     SetCell(t, CELL_SMOKE | CELL_WOODS);
                                   },
                                   30}));

TEST_F(AirDefenceTest, CarrierWithTwoElementsLetsTwoTeamShotsGo) {
  const auto [carrier, first, second] = TwoTeamsFiringFromACarrier();
  int slot = -1;
  EXPECT_EQ(FindCarriedSamTeam(carrier, 1, &slot), first);
  EXPECT_EQ(slot, 0);
  heli->sortDistance = Sq(2000);
  FixRandom(0);  // every shot goes off
  CarriedTeamAirDefenceFire(carrier, heli);
  EXPECT_GT(first->reloadReadyAt[0][0], g_gameClock);
  EXPECT_GT(first->reloadReadyAt[0][1], g_gameClock);
  EXPECT_EQ(second->reloadReadyAt[0][0], 0);
  EXPECT_EQ(first->ammunition[0], 8 - 2);
  EXPECT_EQ(heli->inboundMissiles, 2);
  EXPECT_EQ(carrier->firingSignatureTimer, 60);
  EXPECT_NE(heli->spottedByMask & g_forceBits[FORCE_BLUE], 0);
  EXPECT_NE(carrier->spottedByMask & g_forceBits[FORCE_RED], 0);
}

TEST_F(AirDefenceTest, EachTeamShotNeedsARoundOfItsOwn) {
  // The first team's two elements hold one missile between them: it fires once, and the
  // carrier's second shot passes to the next team aboard.
  const auto [carrier, first, second] = TwoTeamsFiringFromACarrier();
  first->ammunition[0] = 1;
  heli->sortDistance = Sq(2000);
  FixRandom(0);  // every shot goes off
  CarriedTeamAirDefenceFire(carrier, heli);
  EXPECT_EQ(first->ammunition[0], 0);
  EXPECT_GT(first->reloadReadyAt[0][0], g_gameClock);
  EXPECT_EQ(first->reloadReadyAt[0][1], 0);
  EXPECT_GT(second->reloadReadyAt[0][0], g_gameClock);
  EXPECT_EQ(second->ammunition[0], 8 - 1);
  EXPECT_EQ(heli->inboundMissiles, 2);
}

TEST_F(AirDefenceTest, TheCarriersRangeReturnsWhenTheLastTeamAboardRunsOut) {
  // A one-element team fires its last missile from its carrier. The launcher pair (1079 with
  // 1080) keeps one count in both its slots; a plain SAM in its own slot. Once no team aboard
  // holds a missile, the carrier's range is that of its own weapons again; while another team
  // still holds one, the carrier keeps the teams' range.
  struct Case {
    const char* what;
    int weaponId;
    bool anotherTeamHolds;
  } cases[] = {
      {"the SAM 1007, the last team aboard", 1000 + kSam, false},
      {"the launcher pair 1079/1080, the last team aboard", 1079, false},
      {"the SAM 1007, another team aboard holds missiles", 1000 + kSam, true},
      {"the launcher pair 1079/1080, another team aboard holds missiles", 1079, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    W(kSam).id = int16_t(c.weaponId);
    const auto [carrier, first, second] = TwoTeamsFiringFromACarrier();
    carrier->elements = 1;  // one shot
    carrier->weaponEngagementRange = Sq(1000);
    SetEngagementRange(carrier, Sq(5000), 1);  // as loading the teams sets it
    first->elements = 1;
    first->ammunition[0] = first->ammunition[1] = 1;
    if (!c.anotherTeamHolds) second->ammunition[0] = second->ammunition[1] = 0;
    heli->sortDistance = Sq(2000);
    FixRandom(0);  // every shot goes off
    CarriedTeamAirDefenceFire(carrier, heli);
    EXPECT_GT(first->reloadReadyAt[0][0], g_gameClock) << "the team fired";
    EXPECT_EQ(first->ammunition[0], 0);
    EXPECT_EQ(first->ammunition[1], c.weaponId == 1079 ? 0 : 1);
    if (c.anotherTeamHolds) {
      EXPECT_NE(carrier->flags1 & FLAGS1_RANGE_REDUCED, 0);
      EXPECT_EQ(carrier->maxEngagementRange, Sq(5000));
    } else {
      EXPECT_EQ(carrier->flags1 & FLAGS1_RANGE_REDUCED, 0);
      EXPECT_EQ(carrier->maxEngagementRange, Sq(1000));
    }
    for (UnitRecord* u : {carrier, first, second}) u->state = UNIT_OFF_MAP;
    first->carrier = second->carrier = nullptr;  // out of the next case's way
  }
}

}  // namespace
