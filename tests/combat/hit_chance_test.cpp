// Hit chance from the range table and its modifiers, penetration, aspect, the hit roll with its
// casualties and element kills, and pinning.
#include "combat/hit_chance.h"

#include "combat/unit_losses.h"
#include "fire_fixture.h"
#include "reports/weapon_reference.h"

using namespace fire;

namespace {

// Checks the fire arithmetic on one Blue and one Red tank that each test starts with, 2000 m apart
// on a north-south line. The first tests read hit chance and penetration from a weapon's range
// rows, then add modifiers one at a time; the later ones feed chosen random draws into the hit
// roll and look at what it leaves on the target. The range goes to HitChance as a squared
// argument, so it need not match where the units stand; their positions still decide bearing,
// aspect and the terrain cell under the target.
class HitChanceTest : public FireFixture {
 protected:
  UnitRecord* firer = nullptr;
  UnitRecord* target = nullptr;
  void SetUp() override {
    FireFixture::SetUp();
    firer = Place(FORCE_BLUE, kTank, 1, 100, 100);
    target = Place(FORCE_RED, kTank, 1, 100, 300);  // 2000 m to the south... at 10 m a unit
    target->facing = 0;                             // facing north, toward the firer
  }
};

// A range in metres and the hit percentage expected there, with no modifier in play.
struct RangeCase {
  int meters;
  int hit;
};

class RangeTableTest : public HitChanceTest, public testing::WithParamInterface<RangeCase> {};

// The change from the lower row is truncated toward zero, not the final chance. At 50 m the fall
// is 7.5, cut to 7, so 95 becomes 88 and not 87. Between 1000 and 1500 m both rows hold 60, so
// 1200 m reads 60. The last row still counts at its own range, 20 at 3000 m, while 3010 m reads 0.
TEST_P(RangeTableTest, InterpolatesAndTruncates) {
  WeaponRecord& w = W(kTankGun);
  // 95 % at 0, 80 % at 100 m: a fall of 0.15 per metre.
  Rows(
      w,
      {{0, 95, 60}, {100, 80, 50}, {1000, 60, 40}, {1500, 60, 30}, {2000, 40, 20}, {3000, 20, 10}});
  w.sameTargetBonus = 0;
  // 1750 m: q = -0.04 in single precision is a little above -0.04, so 250 m of it truncate to
  // -9, not -10.
  target->posture = POSTURE_MOVING;
  // The posture is set to moving so that the halted-target modifier stays out; the table value
  // must come through unchanged.
  EXPECT_EQ(HitChance(0, &w, firer, target, Sq(GetParam().meters)), GetParam().hit)
      << GetParam().meters << " m";
}

INSTANTIATE_TEST_SUITE_P(Rows, RangeTableTest,
                         testing::Values(RangeCase{0, 95}, RangeCase{50, 88}, RangeCase{100, 80},
                                         RangeCase{1200, 60}, RangeCase{1750, 51},
                                         RangeCase{3000, 20}, RangeCase{3010, 0}));

TEST_F(HitChanceTest, PenetrationUsesTheSameLookup) {
  WeaponRecord& w = W(kTankGun);
  EXPECT_EQ(PenetrationAtRange(&w, Sq(500)), 55);
  EXPECT_EQ(PenetrationAtRange(&w, Sq(750)), 53);  // 55 - 2.5 truncated toward zero
  EXPECT_EQ(PenetrationAtRange(&w, Sq(3100)), 0);
}

// Every reader of a weapon's range rows, each on its own column: the plain table in metres, the
// fire arithmetic at a squared range (firing and scoring, no modifier in play) and the Weapon Data
// Base's interpolation.
struct RowReader {
  const char* name;
  bool penetration;
  // A plain function pointer, so the lambdas in the table below must stay without captures.
  // Readers that work on the weapon alone ignore the two units.
  int (*read)(const WeaponRecord* w, UnitRecord* firer, UnitRecord* target, int meters);
};
const RowReader kRowReaders[] = {
    {"RangeTableHitAtMeters", false,
     [](const WeaponRecord* w, UnitRecord*, UnitRecord*, int m) {
       return RangeTableHitAtMeters(w, m);
     }},
    {"HitChance firing", false,
     [](const WeaponRecord* w, UnitRecord* f, UnitRecord* t, int m) {
       return HitChance(0, w, f, t, Sq(m));
     }},
    {"HitChance scoring", false,
     [](const WeaponRecord* w, UnitRecord* f, UnitRecord* t, int m) {
       return HitChance(1, w, f, t, Sq(m));
     }},
    {"InterpolateHitChance", false,
     [](const WeaponRecord* w, UnitRecord*, UnitRecord*, int m) {
       return InterpolateHitChance(w, m);
     }},
    {"RangeTablePenetrationAtMeters", true,
     [](const WeaponRecord* w, UnitRecord*, UnitRecord*, int m) {
       return RangeTablePenetrationAtMeters(w, m);
     }},
    {"PenetrationAtRange", true,
     [](const WeaponRecord* w, UnitRecord*, UnitRecord*, int m) {
       return PenetrationAtRange(w, Sq(m));
     }},
    {"InterpolatePenetration", true,
     [](const WeaponRecord* w, UnitRecord*, UnitRecord*, int m) {
       return InterpolatePenetration(w, m);
     }},
};

// A weapon uses the first `rows` of these; the rows it leaves are 0, as the catalogue leaves
// them. Below the first row the line through rows 0 and 1 is read: 80 - 0.1 a metre of hit and
// 50 - 0.05 of penetration, so 90 and 55 at 0 m.
constexpr RangeRow kUsedRows[6] = {{100, 80, 50},  {300, 60, 40},  {600, 45, 30},
                                   {1000, 30, 20}, {1500, 20, 10}, {2000, 10, 5}};

// One range for a weapon that uses the first `rows` entries of kUsedRows, with the value expected
// from each column; `where` only labels a failure.
struct RowsCase {
  int rows;
  const char* where;
  int meters;
  int hit;
  int penetration;
};

class RowsInUse : public HitChanceTest, public testing::WithParamInterface<RowsCase> {};

// A distance of 0 reads as any distance below the first row, however many rows a weapon uses:
// units at one point hit each other as they do a few metres apart.
TEST_P(RowsInUse, EveryReaderReadsOnlyTheRowsAWeaponUses) {
  // Expected values follow the truncation of the change from the lower row. With three rows at 375
  // m, hit falls by 3.75 from 60, cut to 3, giving 57; penetration falls by 2.5 from 40, cut to 2,
  // giving 38. Below the first row the change is a rise: at 1 m it is 9.9 on 80, cut to 9, giving
  // 89.
  const RowsCase& c = GetParam();
  WeaponRecord& w = W(kRifle);
  // Clearing the whole record also removes the same-target bonus and the other modifiers. Without
  // that, the scoring reader would add the bonus and no longer agree with the plain table readers.
  w = WeaponRecord{};
  w.id = 1000 + kRifle;
  for (int i = 0; i < c.rows; ++i) w.rangeTable[i] = kUsedRows[i];
  w.maxRangeSq = Sq(kUsedRows[c.rows - 1].range);
  target->posture = POSTURE_MOVING;  // no halted-target modifier
  for (const RowReader& reader : kRowReaders)
    EXPECT_EQ(reader.read(&w, firer, target, c.meters), reader.penetration ? c.penetration : c.hit)
        << reader.name << ", " << c.rows << " rows, " << c.where << " (" << c.meters << " m)";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowsInUse,
    testing::Values(RowsCase{2, "0 m", 0, 90, 55}, RowsCase{2, "1 m", 1, 89, 54},
                    RowsCase{2, "first row", 100, 80, 50}, RowsCase{2, "between rows", 150, 75, 48},
                    RowsCase{2, "last row", 300, 60, 40}, RowsCase{2, "beyond", 301, 0, 0},
                    RowsCase{3, "0 m", 0, 90, 55}, RowsCase{3, "1 m", 1, 89, 54},
                    RowsCase{3, "first row", 100, 80, 50}, RowsCase{3, "between rows", 375, 57, 38},
                    RowsCase{3, "last row", 600, 45, 30}, RowsCase{3, "beyond", 601, 0, 0},
                    RowsCase{4, "0 m", 0, 90, 55}, RowsCase{4, "1 m", 1, 89, 54},
                    RowsCase{4, "first row", 100, 80, 50}, RowsCase{4, "between rows", 700, 42, 28},
                    RowsCase{4, "last row", 1000, 30, 20}, RowsCase{4, "beyond", 1001, 0, 0},
                    RowsCase{5, "0 m", 0, 90, 55}, RowsCase{5, "1 m", 1, 89, 54},
                    RowsCase{5, "first row", 100, 80, 50},
                    RowsCase{5, "between rows", 1125, 28, 18},
                    RowsCase{5, "last row", 1500, 20, 10}, RowsCase{5, "beyond", 1501, 0, 0},
                    RowsCase{6, "0 m", 0, 90, 55}, RowsCase{6, "1 m", 1, 89, 54},
                    RowsCase{6, "first row", 100, 80, 50}, RowsCase{6, "between rows", 1625, 18, 9},
                    RowsCase{6, "last row", 2000, 10, 5}, RowsCase{6, "beyond", 2001, 0, 0}));

// A first row at 0 m is read as it stands there, and a weapon without rows reads 0 everywhere.
TEST_F(HitChanceTest, AFirstRowAtZeroStandsAndNoRowsReadNothing) {
  // The slope between the two rows is -0.1 a metre for hit and -1/30 for penetration, so 150 m
  // takes 15 from 70 and 5 from 20. The maximum range is left at 0 in this record, and the rows
  // must be read all the same.
  WeaponRecord& w = W(kRifle);
  w = WeaponRecord{};
  w.rangeTable[0] = {0, 70, 20};
  w.rangeTable[1] = {300, 40, 10};
  target->posture = POSTURE_MOVING;
  for (const RowReader& reader : kRowReaders) {
    EXPECT_EQ(reader.read(&w, firer, target, 0), reader.penetration ? 20 : 70) << reader.name;
    EXPECT_EQ(reader.read(&w, firer, target, 150), reader.penetration ? 15 : 55) << reader.name;
  }
  // With every row at 0 there is no distance between rows to interpolate over; the readers must
  // still return 0, also at 0 m, where the range equals that of the empty rows.
  w = WeaponRecord{};
  for (const RowReader& reader : kRowReaders)
    for (int m : {0, 1, 100})
      EXPECT_EQ(reader.read(&w, firer, target, m), 0) << reader.name << " at " << m << " m";
}

// `arrange` changes the two units, or the ground under the target, after the common setup;
// `expected` is the final chance from a base of 75.
struct ModifierCase {
  const char* what;
  void (*arrange)(UnitRecord* firer, UnitRecord* target);
  int expected;
};

class ModifierTest : public HitChanceTest, public testing::WithParamInterface<ModifierCase> {};

TEST_P(ModifierTest, AddsTheModifier) {
  // 1000 m: base 75.
  target->position = PackedPoint{int16_t(100 + 100), 100};
  target->posture = POSTURE_MOVING;
  // The moving posture and the moving flag are separate: the posture only keeps the halted
  // modifier away, while the flag costs 10 points. Clearing the flag leaves the base at a plain
  // 75.
  target->flags2 &= uint16_t(~FLAGS2_MOVING);
  // Runs after the target has been moved, because SetCell writes to the cell under the target's
  // current position.
  GetParam().arrange(firer, target);
  EXPECT_EQ(HitChance(0, &W(kTankGun), firer, target, Sq(1000)), GetParam().expected)
      << GetParam().what;
}

// Replaces the whole cell, so features that must stand together go in one call, as CELL_WOODS |
// CELL_SMOKE does. The grid is stored row by row: with a cell size of 10, a unit at h 100, v 200
// lies in column 10 of row 20.
void SetCell(UnitRecord* u, TerrainCell bits) {
  g_terrainGrid[u->position.h / g_cellSize + (u->position.v / g_cellSize) * g_mapColumns] = bits;
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, ModifierTest,
    testing::Values(
        ModifierCase{"none", [](UnitRecord*, UnitRecord*) {}, 75},
        ModifierCase{"current target bonus", [](UnitRecord* f, UnitRecord* t) { f->target = t; },
                     85},
        ModifierCase{"halted facing the firer",
                     [](UnitRecord*, UnitRecord* t) { t->posture = POSTURE_HALTED; }, 70},
        ModifierCase{"halted facing away",
                     [](UnitRecord*, UnitRecord* t) {
                       // Facing 4 is south. The firer lies to the north, so the halted target
                       // shows its back and the 5 points for facing the firer are not taken.
                       t->posture = POSTURE_HALTED;
                       t->facing = 4;
                     },
                     75},
        ModifierCase{"dug in facing the firer",
                     [](UnitRecord*, UnitRecord* t) { t->posture = POSTURE_DUG_IN; }, 50},
        ModifierCase{"woods", [](UnitRecord*, UnitRecord* t) { SetCell(t, CELL_WOODS); }, 60},
        ModifierCase{"woods and smoke",
                     [](UnitRecord*, UnitRecord* t) { SetCell(t, CELL_WOODS | CELL_SMOKE); }, 45},
        ModifierCase{"town", [](UnitRecord*, UnitRecord* t) { SetCell(t, CELL_TOWN); }, 55},
        ModifierCase{"rough 3 takes 0.6 of cover",
                     [](UnitRecord*, UnitRecord* t) { SetCell(t, TerrainCell(3 << 11)); }, 66},
        ModifierCase{"rough 1 adds nothing",
                     [](UnitRecord*, UnitRecord* t) { SetCell(t, TerrainCell(1 << 11)); }, 75},
        ModifierCase{"target moving",
                     [](UnitRecord*, UnitRecord* t) { t->flags2 |= FLAGS2_MOVING; }, 65},
        ModifierCase{"firer moving", [](UnitRecord* f, UnitRecord*) { f->flags2 |= FLAGS2_MOVING; },
                     45},
        ModifierCase{"aircraft ignores the ground",
                     [](UnitRecord*, UnitRecord* t) {
                       t->classFlags |= CLASS_AIRCRAFT;
                       SetCell(t, CELL_WOODS);
                     },
                     75},
        ModifierCase{"never below zero",
                     [](UnitRecord* f, UnitRecord* t) {
                       f->flags2 |= FLAGS2_MOVING;
                       t->flags2 |= FLAGS2_MOVING;
                       SetCell(t, CELL_TOWN | CELL_SMOKE);
                       // The usual -30 for a moving firer would bring the sum to exactly 0 (75 -
                       // 30 - 10 - 20 - 15) and prove nothing about the floor. With -100 it goes
                       // well below, so the 0 must come from the limit.
                       g_weapons[kTankGun].firerMovingModifier = -100;
                     },
                     0}));

// The firer has no current target here. Scoring still adds the tank gun's 10 points, 75 to 85,
// where firing mode would add them only against the current target; the sniper rifle stays at its
// 30.
TEST_F(HitChanceTest, ScoringModeCountsTheBonusForAnyTargetButNotForSingleShot) {
  target->posture = POSTURE_MOVING;
  EXPECT_EQ(HitChance(1, &W(kTankGun), firer, target, Sq(1000)), 85);
  EXPECT_EQ(HitChance(1, &W(kSniperRifle), firer, target, Sq(1000)), 30);
}

TEST_F(HitChanceTest, FixedMountAndNoFireOnTheMove) {
  WeaponRecord& w = W(kTankGun);
  w.weaponFlags = WEAPON_FIXED_FORWARD;
  firer->facing = 0;  // north; the target lies south
  EXPECT_EQ(HitChance(0, &w, firer, target, Sq(1000)), 0);
  firer->facing = 4;
  EXPECT_GT(HitChance(0, &w, firer, target, Sq(1000)), 0);
  // Assigning replaces the fixed-mount flag, and the firer already faces the target, so the 0
  // below can only come from firing on the move.
  w.weaponFlags = WEAPON_NOT_WHILE_MOVING;
  firer->flags2 |= FLAGS2_MOVING;
  EXPECT_EQ(HitChance(0, &w, firer, target, Sq(1000)), 0);
}

struct AspectCase {
  int facing;
  int aspect;
};
class AspectTest : public HitChanceTest, public testing::WithParamInterface<AspectCase> {};
// Aspect 1 is the front, 2 a side and 3 the rear. Only the facing straight at the firer gives 1
// and only the one straight away gives 3; one step off either, as with 1, 3, 5 and 7, already
// counts as a side.
TEST_P(AspectTest, FoldsTheBearing) {
  target->facing = uint8_t(GetParam().facing);  // the firer lies due north of the target
  EXPECT_EQ(TargetAspect(firer, target), GetParam().aspect) << GetParam().facing;
}
INSTANTIATE_TEST_SUITE_P(Facings, AspectTest,
                         testing::Values(AspectCase{0, 1}, AspectCase{1, 2}, AspectCase{2, 2},
                                         AspectCase{3, 2}, AspectCase{4, 3}, AspectCase{5, 2},
                                         AspectCase{7, 2}));

// ApplyHit takes its random draws in a fixed order, the hit roll first, so each ScriptRandom list
// must follow that order. A draw is raised by one before it is compared with a chance: 0 counts as
// 1 and 99 as 100. The last argument decides whether a loss takes effect at once or waits in
// pendingLosses.
class ApplyHitTest : public HitChanceTest {};

TEST_F(ApplyHitTest, CasualtyThresholdPicksThePercentage) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 3, 100, 200);
  // Hit roll 0 (hits), casualty draw 20: thresholds 5, 15, 25 ... first at least 21 is i = 2.
  ScriptRandom({0, 20});
  ApplyHit(firer, squad, &W(kTankGun), 90, 90, 0);
  EXPECT_EQ(squad->personnel, 27 - 16);  // 60 % of 27 = 16.2 -> 16
  EXPECT_EQ(squad->suppression, 1);
  EXPECT_NE(squad->flags4 & FLAGS4_HIT, 0);
}

TEST_F(ApplyHitTest, DugInTakesThirtyPercentAndAFractionStillKillsOne) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 1, 100, 200);
  squad->posture = POSTURE_DUG_IN;
  // InflictCasualties is called directly, so the percentage is given and no threshold is drawn.
  InflictCasualties(firer, squad, &W(kTankGun), 80);  // 24 % of 9 = 2.16 -> 2
  EXPECT_EQ(squad->personnel, 7);
  squad->personnel = 2;
  InflictCasualties(firer, squad, &W(kTankGun), 10);  // 3 % of 2 = 0.06 -> 1
  EXPECT_EQ(squad->personnel, 1);
  // 24 % of one person rounds down to nothing, but the minimum of one still applies. That empties
  // the squad, and the empty squad is booked as a pending loss.
  InflictCasualties(firer, squad, &W(kTankGun), 80);
  EXPECT_EQ(squad->personnel, 0);
  EXPECT_EQ(squad->pendingLosses, 1);
}

TEST_F(ApplyHitTest, MaximumCasualtiesPerHitCaps) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 3, 100, 200);
  // 80 % of 27 would be 21 people; the machine gun's limit stops the loss at 3.
  InflictCasualties(firer, squad, &W(kMachineGun), 80);
  EXPECT_EQ(squad->personnel, 24);
}

TEST_F(ApplyHitTest, SingleShotKillsOnePerson) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 1, 100, 200);
  FixRandom(0);
  ApplyHit(firer, squad, &W(kSniperRifle), 90, 90, 1);
  EXPECT_EQ(squad->personnel, 8);
}

TEST_F(ApplyHitTest, MissLeavesNoMark) {
  FixRandom(99);  // 100 is above any hit chance, also one above 99
  ApplyHit(firer, target, &W(kTankGun), 150, 150, 0);
  EXPECT_EQ(target->suppression, 0);
  EXPECT_EQ(target->pendingLosses, 0);
}

TEST_F(ApplyHitTest, VehicleKillIsCountedUntilTheStepEnds) {
  target->elements = 2;
  ScriptRandom({0, 50, 50});  // hit, kill (51 > 5), element lost (50 > 10)
  ApplyHit(firer, target, &W(kTankGun), 90, 90, 0);
  // With the last argument 0 the loss is only noted, and the element count stays at 2.
  EXPECT_EQ(target->pendingLosses, 1);
  EXPECT_EQ(target->elements, 2);
}

// The same hit and kill draws as above, but with the last argument 1: the only element goes at
// once, the unit leaves the map and a wreck is added.
TEST_F(ApplyHitTest, ImmediateKillDestroysAOneElementVehicle) {
  ScriptRandom({0, 50, 50, 30});
  ApplyHit(firer, target, &W(kTankGun), 90, 90, 1);
  EXPECT_EQ(target->state, UNIT_OFF_MAP);
  EXPECT_EQ(target->elements, 0);
  ASSERT_NE(g_wrecks, nullptr);
}

TEST_F(ApplyHitTest, LowSecondDrawDamagesInsteadOfKillingExceptFragileTargets) {
  // Hit, kill, draw 5: vehicle damage; the damage roll 80 picks weapons, the pass draws 90.
  ScriptRandom({0, 50, 5, 80, 90});
  ApplyHit(firer, target, &W(kTankGun), 90, 90, 0);
  EXPECT_EQ(target->pendingLosses, 0);
  EXPECT_NE(target->flags2 & FLAGS2_WEAPONS_DAMAGED, 0);
  // A damaged weapon stays in its slot as the negative of its index, so the slot still tells which
  // weapon it was.
  EXPECT_EQ(target->weaponSlots[0], -kTankGun);

  UnitRecord* heli = Place(FORCE_RED, kHelicopter, 2, 100, 200);
  // The same first three draws that only damaged the tank cost the helicopter an element.
  ScriptRandom({0, 50, 5});
  ApplyHit(firer, heli, &W(kTankGun), 90, 90, 0);
  EXPECT_EQ(heli->pendingLosses, 1);
}

TEST_F(ApplyHitTest, AirborneHelicopterDiesByTheKillChance) {
  UnitRecord* heli = Place(FORCE_RED, kHelicopter, 1, 100, 200);
  heli->altitude = ALTITUDE_NOE;
  ScriptRandom({0, 40, 50});  // hit; draw 40 + 1 is above a kill of 40: only the letter H
  ApplyHit(firer, heli, &W(kAaGun), 90, 40, 0);
  EXPECT_EQ(heli->pendingLosses, 0);
  // 39 + 1 just meets the kill chance of 40, one draw below the case that left the helicopter
  // alive.
  ScriptRandom({0, 39, 50});
  ApplyHit(firer, heli, &W(kAaGun), 90, 40, 0);
  EXPECT_EQ(heli->pendingLosses, 1);
}

// The near tank stands 30 m from the target and the far one 100 m, so the pinning distance must
// lie between them. A pinned timer holds the clock time at which it ends, not a duration, and 0
// means not pinned.
TEST_F(ApplyHitTest, SuppressionPinsFellowsNearby) {
  UnitRecord* near = Place(FORCE_RED, kTank, 1, 103, 300);
  UnitRecord* far = Place(FORCE_RED, kTank, 1, 110, 300);
  target->target = firer;
  FixRandom(30);
  SuppressUnit(target, 1);
  EXPECT_EQ(target->target, nullptr);
  EXPECT_EQ(target->pinnedTimer, g_gameClock + 90);
  EXPECT_NE(near->pinnedTimer, 0);
  EXPECT_EQ(far->pinnedTimer, 0);
}

TEST_F(ApplyHitTest, SuppressedInfantryWaitsToReload) {
  UnitRecord* squad = Place(FORCE_RED, kSquad, 2, 100, 200);
  squad->reloadReadyAt[0][0] = int16_t(g_gameClock + 5);
  squad->reloadReadyAt[1][0] = int16_t(g_gameClock + 5);
  squad->posture = POSTURE_MOVING;
  squad->orderCount = 2;
  FixRandom(0);
  SuppressUnit(squad, 0);
  // The second index is the element. The wait already running for the first element in slot 0
  // grows by 15, from 5 to 20; the other two checked entries end 15 after the present clock,
  // whether they had a wait before or not.
  EXPECT_EQ(squad->reloadReadyAt[0][0], g_gameClock + 20);
  EXPECT_EQ(squad->reloadReadyAt[1][0], g_gameClock + 15);
  EXPECT_EQ(squad->reloadReadyAt[0][1], g_gameClock + 15);
  EXPECT_EQ(squad->posture, POSTURE_HALTED);
  EXPECT_EQ(squad->orderCount, 0);
}

TEST_F(ApplyHitTest, EvasiveHelicopterFliesAwayFromTheFirer) {
  UnitRecord* heli = Place(FORCE_RED, kHelicopter, 1, 300, 300);
  heli->altitude = ALTITUDE_MEDIUM;
  heli->sop.word1 |= SOP_EVASIVE_ACTION;
  firer->position = PackedPoint{300, 100};  // due west of the helicopter
  // The draw makes the shot miss, 100 against a chance of 50; being fired at is enough to set off
  // the evasion.
  FixRandom(99);
  ApplyHit(firer, heli, &W(kAaGun), 50, 50, 0);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
  ASSERT_EQ(heli->orderCount, 1);
  // Orders count from 1, so the only order is orders[1]. 3000 m is 300 units, which would put h at
  // 600, past the edge; v stays as it was because the flight is due east.
  EXPECT_EQ(heli->orders[1].h, g_mapInnerRect.right - 1);  // 3000 m east, kept inside the map
  EXPECT_EQ(heli->orders[1].v, 300);
}

}  // namespace
