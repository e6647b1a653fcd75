// Target choice by priorities and by default, weapon choice by penetration, spotting and the
// round robin of fire opportunities.
#include "combat/direct_fire.h"

#include <string>
#include <vector>

#include "combat/air_defence.h"
#include "combat/hit_chance.h"
#include "combat/salvo_words.h"
#include "combat/unit_transport.h"
#include "fire_fixture.h"
#include "gamedata/game_fixture.h"

using namespace fire;

namespace {

class DirectFireTest : public FireFixture {
 protected:
  UnitRecord* tank = nullptr;
  FireChoice choice{};
  void SetUp() override {
    FireFixture::SetUp();
    tank = Place(FORCE_BLUE, kTank, 1, 100, 100);
    tank->facing = 4;  // south, toward the enemies below
  }
  // Spots for the tank and prepares its choice for element 0.
  void Spot() {
    choice = FireChoice{};
    choice.candidateCount = SpotTargets(tank);
    for (int s = 0; s < WEAPON_SLOTS; ++s) choice.weapon[s] = WeaponAt(tank->weaponSlots[s]);
  }
};

TEST_F(DirectFireTest, CandidatesNearestFirstAndSpottedMarks) {
  UnitRecord* far = Place(FORCE_RED, kTank, 1, 100, 250);
  UnitRecord* near = Place(FORCE_RED, kTank, 1, 100, 150);
  UnitRecord* hidden = Place(FORCE_RED, kTank, 1, 100, 200);
  hidden->flags1 |= FLAGS1_CONCEALED;
  Spot();
  ASSERT_EQ(choice.candidateCount, 2);
  EXPECT_EQ(g_fireCandidates[0], near);
  EXPECT_EQ(g_fireCandidates[1], far);
  EXPECT_NE(near->spottedByMask & g_forceBits[FORCE_BLUE], 0);
  EXPECT_NE(near->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(hidden->spottedByMask, 0);
  EXPECT_NE(tank->flags4 & FLAGS4_CONTACT, 0);
}

TEST_F(DirectFireTest, ReconSpotsPoorlyVisibleTargetsOutTo1500Metres) {
  UnitRecord* sniper = Place(FORCE_BLUE, kSniper, 1, 300, 100);
  sniper->maxEngagementRange = sniper->engagementRange = Sq(3000);
  UnitRecord* near = Place(FORCE_RED, kTank, 1, 300, 240);  // 1400 m
  UnitRecord* far = Place(FORCE_RED, kTank, 1, 300, 260);   // 1600 m
  near->visibleRange = far->visibleRange = int32_t(Sq(500));
  near->thermalVisibleRange = far->thermalVisibleRange = int32_t(Sq(500));
  EXPECT_EQ(SpotTargets(sniper), 1);
  EXPECT_EQ(g_fireCandidates[0], near);
  g_maxThermalRange = int32_t(Sq(1000));  // the thermal cap holds even so
  EXPECT_EQ(SpotTargets(sniper), 0);
  EXPECT_EQ(SpotTargets(tank), 0);  // other units see only the target's own range
}

TEST_F(DirectFireTest, CandidateListStopsAtAHundred) {
  for (int i = 0; i < 110; ++i) Place(FORCE_RED, kSquad, 1, 50 + (i % 11) * 10, 150 + (i / 11) * 5);
  tank->maxEngagementRange = tank->engagementRange = Sq(6000);
  EXPECT_EQ(SpotTargets(tank), MAX_FIRE_CANDIDATES);
  int spotted = 0;
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    spotted += (u->spottedByMask & g_forceBits[FORCE_BLUE]) != 0;
  EXPECT_EQ(spotted, MAX_FIRE_CANDIDATES);  // the later ones are not even spotted this turn
}

TEST_F(DirectFireTest, SelfDefenceOnBothSidesSpotsButNeverEngages) {
  UnitRecord* enemy = Place(FORCE_RED, kTank, 1, 100, 150);
  tank->roeMask = 0;
  enemy->roeMask = 0;
  Spot();
  EXPECT_EQ(choice.candidateCount, 0);
  EXPECT_NE(enemy->spottedByMask & g_forceBits[FORCE_BLUE], 0);
  enemy->roeMask = g_forceBits[FORCE_BLUE];  // one side willing is enough
  Spot();
  EXPECT_EQ(choice.candidateCount, 1);
}

TEST_F(DirectFireTest, WeaponChoiceByPenetration) {
  UnitRecord* enemy = Place(FORCE_RED, kTank, 1, 100, 200);  // 1000 m, seen from the front
  enemy->facing = 0;
  Spot();
  ASSERT_EQ(ChooseTargetDefault(tank, &choice), enemy);
  // The gun pierces 50 against front armour 50; the machine gun cannot.
  EXPECT_GT(choice.score[0], 0);
  EXPECT_EQ(choice.score[1], 0);
  EXPECT_EQ(BestWeaponSlot(tank, &choice), 0);
  T(kTank).armour[0] = 51;
  Spot();
  EXPECT_EQ(ChooseTargetDefault(tank, &choice), nullptr);
  enemy->facing = 4;  // now its rear (20) faces the tank
  Spot();
  EXPECT_EQ(ChooseTargetDefault(tank, &choice), enemy);
}

TEST_F(DirectFireTest, BestSlotTiesGoToTheLowerSlot) {
  choice.score[1] = 40;
  choice.score[3] = 40;
  choice.score[4] = 41;
  EXPECT_EQ(BestWeaponSlot(tank, &choice), 4);
  tank->reloadReadyAt[4][0] = int16_t(g_gameClock + 1);
  EXPECT_EQ(BestWeaponSlot(tank, &choice), 1);
}

struct ScoreCase {
  const char* what;
  void (*arrange)(UnitRecord* firer, UnitRecord* target, WeaponRecord* w);
  bool engages;
};
class EngageScoreTest : public DirectFireTest, public testing::WithParamInterface<ScoreCase> {};
TEST_P(EngageScoreTest, Engages) {
  UnitRecord* enemy = Place(FORCE_RED, kCarrier, 2, 100, 200);
  enemy->sortDistance = Sq(1000);
  WeaponRecord w = g_weapons[kAtgm];
  GetParam().arrange(tank, enemy, &w);
  EXPECT_EQ(WeaponEngageScore(0, 0, &w, tank, enemy) > 0, GetParam().engages) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(
    Rules, EngageScoreTest,
    testing::Values(
        ScoreCase{"plain", [](UnitRecord*, UnitRecord*, WeaponRecord*) {}, true},
        ScoreCase{"two inbound missiles per element",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) { t->inboundMissiles = 4; }, false},
        ScoreCase{"one short of two per element",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) { t->inboundMissiles = 3; }, true},
        ScoreCase{"inside the minimum range",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) { t->sortDistance = Sq(50); },
                  false},
        ScoreCase{"infantry modifier 99 against infantry",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) { t->classFlags = CLASS_INFANTRY; },
                  false},
        ScoreCase{"single shot against armour 4",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord* w) {
                    w->weaponFlags |= WEAPON_SINGLE_SHOT;
                    t->facing = 0;  // front chemical armour 4
                  },
                  false},
        ScoreCase{"pinned with the slot's no-fire bit",
                  [](UnitRecord* f, UnitRecord*, WeaponRecord*) {
                    f->pinnedTimer = 500;
                    f->flags1 |= 0x0008;
                  },
                  false},
        ScoreCase{"thermal only without the slot's thermal bit",
                  [](UnitRecord* f, UnitRecord*, WeaponRecord*) { f->thermalSight = 1; }, true},
        // The target lies due south of the firer (a bearing of 180).
        ScoreCase{"a fixed forward mount facing the target",
                  [](UnitRecord* f, UnitRecord*, WeaponRecord* w) {
                    w->weaponFlags |= WEAPON_FIXED_FORWARD;
                    f->facing = 4;
                  },
                  true},
        ScoreCase{"a fixed forward mount facing away",
                  [](UnitRecord* f, UnitRecord*, WeaponRecord* w) {
                    w->weaponFlags |= WEAPON_FIXED_FORWARD;
                    f->facing = 0;
                  },
                  false},
        ScoreCase{"an airborne helicopter, for a weapon without air-defence data",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) {
                    t->classFlags = CLASS_AIRCRAFT | CLASS_HELICOPTER;
                    t->altitude = 2;
                  },
                  false},
        ScoreCase{"the same in the arc of a fixed forward mount",
                  [](UnitRecord* f, UnitRecord* t, WeaponRecord* w) {
                    t->classFlags = CLASS_AIRCRAFT | CLASS_HELICOPTER;
                    t->altitude = 2;
                    w->weaponFlags |= WEAPON_FIXED_FORWARD;
                    f->facing = 4;
                  },
                  false},
        ScoreCase{"a helicopter landed, for the same weapon",
                  [](UnitRecord*, UnitRecord* t, WeaponRecord*) {
                    t->classFlags = CLASS_AIRCRAFT | CLASS_HELICOPTER;
                    t->altitude = 0;
                  },
                  true}));

TEST_F(DirectFireTest, ThermalOnlyNeedsTheSlotsThermalBit) {
  UnitRecord* enemy = Place(FORCE_RED, kTank, 1, 100, 200);
  enemy->sortDistance = Sq(1000);
  tank->thermalSight = 1;
  EXPECT_EQ(WeaponEngageScore(1, 0, &W(kTankGun), tank, enemy), 0);
  tank->flags4 |= 0x8000;
  EXPECT_GT(WeaponEngageScore(1, 0, &W(kTankGun), tank, enemy), 0);
}

TEST_F(DirectFireTest, ArmourPriorityDefersDistantInfantry) {
  tank->flags2 |= FLAGS2_PREFERS_ARMOUR;
  UnitRecord* squad = Place(FORCE_RED, kSquad, 1, 100, 150);  // 500 m
  UnitRecord* apc = Place(FORCE_RED, kCarrier, 1, 100, 180);
  Spot();
  EXPECT_EQ(ChooseTargetDefault(tank, &choice), apc);
  apc->state = UNIT_OFF_MAP;
  Spot();
  EXPECT_EQ(ChooseTargetDefault(tank, &choice), squad);  // the only one: still engaged
}

TEST_F(DirectFireTest, PriorityTargetFirstThenTheOthers) {
  UnitRecord* near = Place(FORCE_RED, kCarrier, 1, 100, 150);
  UnitRecord* far = Place(FORCE_RED, kCarrier, 1, 100, 200);
  tank->priorityTarget = far;
  Spot();
  EXPECT_EQ(ChooseTargetBySop(tank, &choice), far);
  far->pendingLosses = 1;  // spent: "low priority" falls through to nothing here
  EXPECT_EQ(ChooseTargetBySop(tank, &choice), nullptr);
  EXPECT_EQ(ChooseTargetDefault(tank, &choice), near);
}

TEST_F(DirectFireTest, HighPriorityTargetThatCannotBeEngagedHoldsFire) {
  UnitRecord* apc = Place(FORCE_RED, kCarrier, 1, 100, 150);
  UnitRecord* heavy = Place(FORCE_RED, kTank, 1, 100, 340);  // 2400 m, front on: not pierced
  heavy->facing = 0;
  tank->priorityTarget = heavy;
  tank->flags2 |= FLAGS2_PRIORITY_TARGET;
  FixRandom(99);
  FireUnit(tank);
  EXPECT_EQ(tank->flags1 & FLAGS1_FIRED, 0);
  tank->flags2 &= uint16_t(~FLAGS2_PRIORITY_TARGET);  // "Low Priority": the default choice
  FireUnit(tank);
  EXPECT_NE(apc->flags3 & FLAGS3_FIRED_ON, 0);
}

TEST_F(DirectFireTest, TrpAndTypePassesInOrder) {
  UnitRecord* inTrpWrongType = Place(FORCE_RED, kSquad, 1, 100, 150);
  UnitRecord* rightTypeAway = Place(FORCE_RED, kCarrier, 1, 100, 250);
  UnitRecord* both = Place(FORCE_RED, kCarrier, 1, 110, 160);
  tank->dfTrpPoint = PackedPoint{155, 105};
  tank->dfTrpRadius = 200;
  tank->priorityTargetType = CLASS_CARRIER;
  Spot();
  EXPECT_EQ(ChooseTargetBySop(tank, &choice), both);
  both->state = UNIT_OFF_MAP;
  Spot();
  EXPECT_EQ(ChooseTargetBySop(tank, &choice), inTrpWrongType);  // pass 2: in the TRP
  tank->flags2 |= FLAGS2_PRIORITY_TYPE;  // "High Priority" type: the squad is excluded
  EXPECT_EQ(ChooseTargetBySop(tank, &choice), rightTypeAway);
}

TEST_F(DirectFireTest, CurrentTargetComesFirstEvenWhenANearerEnemyExists) {
  UnitRecord* near = Place(FORCE_RED, kCarrier, 1, 100, 150);
  UnitRecord* current = Place(FORCE_RED, kCarrier, 1, 100, 200);
  tank->target = current;
  FixRandom(0);
  FireUnit(tank);
  EXPECT_NE(current->flags3 & FLAGS3_FIRED_ON, 0);
  EXPECT_EQ(near->flags3 & FLAGS3_FIRED_ON, 0);
}

TEST_F(DirectFireTest, TargetOutOfEngagementRangeIsDroppedWithoutAShot) {
  UnitRecord* current = Place(FORCE_RED, kCarrier, 1, 100, 200);
  Place(FORCE_RED, kCarrier, 1, 100, 150);
  tank->target = current;
  tank->engagementRange = Sq(800);
  FireUnit(tank);
  EXPECT_EQ(tank->target, nullptr);
  EXPECT_EQ(tank->flags1 & FLAGS1_FIRED, 0);
}

TEST_F(DirectFireTest, InfantryFiresEveryReadySlotVehiclesOnlyTheBest) {
  T(kSquad).slots[1] = WeaponSlotData{kMachineGun, 100};
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 300, 100);
  UnitRecord* enemy = Place(FORCE_RED, kSquad, 3, 300, 130);  // 300 m
  FixRandom(99);                                              // every shot misses
  FireUnit(squad);
  EXPECT_GT(squad->reloadReadyAt[0][0], g_gameClock);
  EXPECT_GT(squad->reloadReadyAt[1][0], g_gameClock);
  EXPECT_EQ(squad->target, enemy);
  FireUnit(tank);  // the tank sees the squad at 360 m: gun or machine gun, one of them
  const int fired =
      (tank->reloadReadyAt[0][0] > g_gameClock) + (tank->reloadReadyAt[1][0] > g_gameClock);
  EXPECT_EQ(fired, 1);
}

TEST_F(DirectFireTest, UnitWithoutATargetYieldsOnHighDrawsAndTheRoundsEnd) {
  UnitRecord* enemy = Place(FORCE_RED, kTank, 1, 100, 200);  // 1000 m
  FixRandom(60);
  // Forces 1..8 in order, and every draw of 100 is 50 or more.
  for (int i = 0; i < 8; ++i) g_gameRandomTable[i + 1] = int16_t(100 * i + 50);
  RunFireRounds();
  EXPECT_EQ(tank->flags1 & FLAGS1_FIRED, 0);
  EXPECT_EQ(enemy->flags1 & FLAGS1_FIRED, 0);
  tank->target = enemy;  // with a target the same draw fires
  g_gameRandomIndex = 0;
  RunFireRounds();
  EXPECT_NE(tank->flags1 & FLAGS1_FIRED, 0);
}

TEST_F(DirectFireTest, EveryUnitOfALargeForceFiresInTheStep) {
  // 1,200 tanks, each with its own target in sight: a bound on the rounds once left the units
  // after the thousandth without a turn. The targets are trucks that take no turn of their own.
  T(kTruck).typeFlags7 = 0;
  std::vector<UnitRecord*> firers{tank};
  for (int i = 1; i < 1200; ++i)
    firers.push_back(Place(FORCE_BLUE, kTank, 1, 10 + (i % 40) * 14, 20 + (i / 40) * 4));
  for (size_t i = 0; i < firers.size(); ++i) {
    UnitRecord* target = Place(FORCE_RED, kTruck, 1, 10 + (i % 40) * 14, 260 + (i / 40) * 4);
    firers[i]->target = target;
    firers[i]->facing = 4;
  }
  RunFireRounds();
  int fired = 0;
  for (UnitRecord* u : firers) fired += (u->flags1 & FLAGS1_FIRED) != 0 ? 1 : 0;
  EXPECT_EQ(fired, 1200);
  EXPECT_NE(firers.back()->flags1 & FLAGS1_FIRED, 0);
}

TEST_F(DirectFireTest, FixedMountArcIncludesItsEnds) {
  UnitRecord* enemy = Place(FORCE_RED, kTank, 1, 100, 100);
  tank->position = PackedPoint{100, 100};
  tank->facing = 0;
  enemy->position = PackedPoint{0, 100};  // due north
  EXPECT_EQ(InFixedMountArc(tank, enemy), 1);
  enemy->position = PackedPoint{0, 158};  // about 30 degrees east of north
  EXPECT_EQ(InFixedMountArc(tank, enemy), Bearing(tank->position, enemy->position) <= 30);
  enemy->position = PackedPoint{100, 200};  // due east
  EXPECT_EQ(InFixedMountArc(tank, enemy), 0);
  tank->facing = 2;
  EXPECT_EQ(InFixedMountArc(tank, enemy), 1);
}

// The catalogue's own types on open ground: an M-ATV (grenade launcher in slot 0, which has no
// air-defence profile and so never fires at aircraft) carrying a drone-jammer team, whose
// air-defence weapon (slot 0 too) is a gun, not a missile that fires from the carrier.
class CarriedGunTeamTest : public GameFixture {
 protected:
  static constexpr int kCarrier = 1849;
  static constexpr int kJammerTeam = 1762;
  static constexpr int kAttackHelicopter = 1016;
  void SetUp() override {
    GameFixture::SetUp();
    sketch::DrawTerrain(std::vector<std::string>(40, std::string(60, '.')));
    g_gameClock = 100;
    g_maxThermalRange = int32_t(Sq(4000));
    g_maxVisualRange = int32_t(Sq(3000));
  }
  void TearDown() override {
    DisposeTerrainGrid();
    GameFixture::TearDown();
  }
};

TEST_F(CarriedGunTeamTest, CarrierFiresNoSlotOnTheTeamsScoreAgainstAHelicopter) {
  // Neither the carrier's own weapon (which cannot reach aircraft) nor a disabled slot fires in
  // the team's place; the carrier's turn passes without a shot. The jammer scores nothing against
  // a manned aircraft, so the team here has a gun that does: the 23 mm air-defence gun.
  static constexpr int kAirDefenceGun23 = 1025;
  g_unitTypes[kJammerTeam - 1000].slots[0].weaponIndex = kAirDefenceGun23 - 1000;
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "the carrier's gun disabled" : "the carrier's gun working");
    const int h = disabled ? 300 : 100;
    UnitRecord* carrier = Place(FORCE_BLUE, kCarrier, 1, h, 100);
    UnitRecord* team = Place(FORCE_BLUE, kJammerTeam, 1, h, 100);
    ASSERT_EQ(LoadUnitIntoTransport(carrier, team, 0, 0), 0);
    ASSERT_NE(carrier->flags1 & FLAGS1_RANGE_REDUCED, 0);
    ASSERT_NE(team->flags2 & FLAGS2_FIRES_FROM_CARRIER, 0);
    ASSERT_GT(carrier->weaponSlots[0], 0);
    if (disabled) carrier->weaponSlots[0] = int16_t(-carrier->weaponSlots[0]);
    UnitRecord* heli = Place(FORCE_RED, kAttackHelicopter, 1, h, 130);  // 300 m
    heli->altitude = ALTITUDE_MEDIUM;
    heli->visibleRange = heli->thermalVisibleRange = int32_t(Sq(3000));
    int slot = -1;
    ASSERT_EQ(FindCarriedSamTeam(carrier, 1, &slot), team);
    int useTeam = -1, hit = 0, kill = 0;
    heli->sortDistance = Sq(300);
    AirDefenceHitChance(WeaponAt(team->weaponSlots[slot]), carrier, heli, heli->sortDistance,
                        &useTeam, &hit, &kill);
    ASSERT_GT(hit * kill / 100, 0) << "the team's gun scores against the helicopter";
    ASSERT_EQ(useTeam, 0);
    carrier->target = heli;
    FireUnit(carrier);
    for (int s = 0; s < WEAPON_SLOTS; ++s) EXPECT_EQ(carrier->reloadReadyAt[s][0], 0) << s;
    EXPECT_EQ(team->reloadReadyAt[slot][0], 0);
    EXPECT_EQ(carrier->flags1 & FLAGS1_FIRED, 0);
  }
}

// A utility helicopter in the air 300 m off: the rifles, machine guns, cannon, tank guns and
// missiles of the ground units turn on it by their own air-defence profiles; a vehicle armed
// only with a grenade launcher, which has none, lets it pass.
TEST_F(CarriedGunTeamTest, GroundUnitsFireTheirOwnWeaponsAtAHelicopterOverhead) {
  static constexpr int kUtilityHelicopter = 1017;
  const struct {
    int typeId;
    const char* what;
    bool fires;
  } cases[] = {{1004, "rifle squad", true},
               {1001, "tank", true},
               {1002, "infantry fighting vehicle", true},
               {1012, "machine-gun vehicle", true},
               {1005, "anti-tank missile team", true},
               {kCarrier, "grenade-launcher vehicle", false}};
  int h = -40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h += 90;  // 900 m between the pairs
    UnitRecord* firer = Place(FORCE_BLUE, c.typeId, 1, h, 100);
    UnitRecord* heli = Place(FORCE_RED, kUtilityHelicopter, 1, h, 130);
    heli->altitude = ALTITUDE_MEDIUM;
    heli->visibleRange = heli->thermalVisibleRange = int32_t(Sq(3000));
    heli->sortDistance = Sq(300);
    firer->target = heli;
    FireUnit(firer);
    EXPECT_EQ((firer->flags1 & FLAGS1_FIRED) != 0, c.fires);
  }
}

// An M113A3 carrying the jammer team and then a Stinger team, a Mi-24 in the air 1,000 m off: the
// Stinger fires from the carrier, and the jammer listed before it takes none of its shots.
TEST_F(CarriedGunTeamTest, AMissileTeamFiresFromTheCarrierWhenAGunTeamIsListedFirst) {
  static constexpr int kM113 = 1003;
  static constexpr int kStingerTeam = 1020;
  static constexpr int kMi24 = 1052;
  UnitRecord* m113 = Place(FORCE_BLUE, kM113, 1, 100, 100);
  UnitRecord* jammer = Place(FORCE_BLUE, kJammerTeam, 1, 100, 100);
  UnitRecord* stinger = Place(FORCE_BLUE, kStingerTeam, 1, 100, 100);
  ASSERT_EQ(LoadUnitIntoTransport(m113, jammer, 0, 0), 0);
  ASSERT_EQ(LoadUnitIntoTransport(m113, stinger, 0, 0), 0);
  int jammerSlot = -1, stingerSlot = -1;
  ASSERT_EQ(FindCarriedSamTeam(m113, 1, &jammerSlot), jammer);
  ASSERT_EQ(FindAirDefenceSlot(stinger, &stingerSlot), 1);
  const int32_t missiles = stinger->ammunition[stingerSlot];
  const int32_t jams = jammer->ammunition[jammerSlot];
  UnitRecord* heli = Place(FORCE_RED, kMi24, 1, 100, 200);
  heli->altitude = ALTITUDE_MEDIUM;
  heli->visibleRange = heli->thermalVisibleRange = int32_t(Sq(3000));
  for (int16_t& v : g_gameRandomTable) v = 0;  // every team shot goes off
  g_gameRandomIndex = 0;
  FireUnit(m113);
  EXPECT_GT(stinger->reloadReadyAt[stingerSlot][0], g_gameClock);
  EXPECT_EQ(stinger->ammunition[stingerSlot], missiles - 1);
  EXPECT_EQ(jammer->reloadReadyAt[jammerSlot][0], 0);
  EXPECT_EQ(jammer->ammunition[jammerSlot], jams);
}

// The catalogue's batteries lay their tube, the area weapon in their first slot, on an enemy they
// see: the computer's 2S1 howitzer and 82 mm mortar team (whose batteries its fire planner never
// plans) each lay one salvo on a squad inside their reach and beyond their minimum range, and
// spend no rounds of it; inside the 2S1's minimum its tube stays silent. The player's M1064 and
// M110A2 lay one as well and spend a salvo's rounds. The salvo line names each battery's weapon.
class BatteryLayTest : public GameFixture {
 protected:
  Recorder shown;
  void SetUp() override {
    GameFixture::SetUp();
    SetFirePresenter(&shown);
    sketch::DrawTerrain(std::vector<std::string>(40, std::string(60, '.')));
    g_gameClock = 100;
    g_maxThermalRange = int32_t(Sq(4000));
    g_maxVisualRange = int32_t(Sq(4000));
    g_computerOpponent = 1;
    g_computerForce = FORCE_RED;
  }
  void TearDown() override {
    SetFirePresenter(nullptr);
    g_computerOpponent = 0;
    g_computerForce = 0;
    DisposeTerrainGrid();
    GameFixture::TearDown();
  }
};

TEST_F(BatteryLayTest, BatteriesLayASalvoOnWhatTheySeeBeyondTheirMinimum) {
  constexpr int kM1064 = 1008, kM110A2 = 1481, k2S1 = 1047, kMortar82Team = 1045;
  constexpr int kRifleSquad = 1004, kMotorRifleSquad = 1041;
  struct Case {
    const char* what;
    int force;
    int type;
    int metres;
    const char* salvoLine;  // null: no salvo
  } cases[] = {
      {"the computer's 2S1 at 2,500 m", FORCE_RED, k2S1, 2500, "Red Howitzer 122mm HE"},
      {"the computer's 82 mm mortar team at 2,500 m", FORCE_RED, kMortar82Team, 2500,
       "Red Mortar 82mm HE"},
      {"the computer's 2S1 inside its 1,500 m minimum", FORCE_RED, k2S1, 1000, nullptr},
      {"the player's M1064 at 3,000 m", FORCE_BLUE, kM1064, 3000, "Blue Mortar 120mm HE"},
      {"the player's M110A2 at 3,000 m", FORCE_BLUE, kM110A2, 3000, "Blue Howitzer 8 inch HE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int enemy = c.force == FORCE_RED ? FORCE_BLUE : FORCE_RED;
    UnitRecord* gun = PlaceUnit(c.force, c.type, 2, 300, 20);
    UnitRecord* squad = PlaceUnit(enemy, enemy == FORCE_BLUE ? kRifleSquad : kMotorRifleSquad, 1,
                                  300, 20 + c.metres / g_metersPerUnit);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(squad, nullptr);
    squad->visibleRange = squad->thermalVisibleRange = int32_t(Sq(4000));
    ArtilleryRecord* r = gun->artilleryRecord;
    ASSERT_NE(r, nullptr);
    ASSERT_NE(WeaponAt(gun->weaponSlots[0])->weaponFlags & WEAPON_ARTILLERY_AREA, 0);
    const int32_t rounds = gun->ammunition[0];
    for (int16_t& v : g_gameRandomTable) v = 0;
    g_gameRandomIndex = 0;
    shown.log.clear();
    FireUnit(gun);
    const bool lays = c.salvoLine != nullptr;
    EXPECT_EQ(r->salvosFired, lays ? 1 : 0);
    EXPECT_EQ(r->active, 0) << "a salvo laid directly is a mission of its own, over at once";
    std::vector<std::string> reports;
    for (const std::string& line : shown.log)
      if (line.rfind("report ", 0) == 0) reports.push_back(line.substr(7));
    if (lays) {
      EXPECT_EQ(reports, std::vector<std::string>{c.salvoLine});
      EXPECT_EQ(gun->target, squad);
      EXPECT_EQ(gun->reloadReadyAt[0][0], g_gameClock + 30);
      EXPECT_NE(squad->flags3 & FLAGS3_FIRED_ON, 0);
    } else {
      EXPECT_EQ(gun->reloadReadyAt[0][0], 0) << "the tube stays silent";
    }
    const int spent = lays && c.force == FORCE_BLUE ? RoundsPerTube(*r) * gun->elements : 0;
    EXPECT_EQ(gun->ammunition[0], rounds - spent);
    gun->state = squad->state = UNIT_OFF_MAP;
  }
}

}  // namespace
