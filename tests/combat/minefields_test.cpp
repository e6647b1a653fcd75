// Minefields in play: what each force knows of a field, the strike tables, what crossing a field
// teaches, line charges, laying and deleting fields.
#include "combat/minefields.h"

#include "combat/fire_presenter.h"
#include "combat/known_minefields.h"
#include "gamedata/order_queue.h"
#include "gamedata/unit_life.h"
#include "mine_fixture.h"

using namespace combat_test;

namespace {

// Common base of the suites below, so plain and parameterised tests start from the same
// MineFixture state.
class Minefields : public MineFixture {};

// PackedPoint lists v first while P() takes h first, so this is the same point as P(100, 50). The
// distances below count 10 m to a map unit.
const PackedPoint kCentre{50, 100};  // the field covers h 95..105, v 45..55

// Knowledge is kept at two levels: knownMask for the field as a whole and a mask in each cell. The
// owner has the first from the start, but nobody has the second until cells are learnt.
TEST_F(Minefields, ScenarioFieldIsKnownToItsOwnerWhileNoCellIsLearnt) {
  UnitRecord* marker = Unit(FORCE_RED, SQUAD, kCentre);
  // The marker's type number carries the mine kind here, not a unit type from the 1000 range.
  marker->typeId = MINE_KIND_SURFACE;
  MinefieldRecord* m = NewMinefieldFromScenario(marker);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->knownMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(m->spottingDistance, 1000);
  for (int c = 0; c < MINE_GRID_SIZE; ++c) {
    for (int r = 0; r < MINE_GRID_SIZE; ++r) {
      EXPECT_EQ(m->cells[c][r][0], 0) << c << "," << r;
      EXPECT_EQ(m->cells[c][r][1], 100) << c << "," << r;
    }
  }
  // Rebuilt from the cells first, so that an empty region means no cell is learnt. Red's positive
  // answer below must therefore come from the field's own mask and not from the region.
  RebuildKnownMinefieldRegions();
  EXPECT_TRUE(g_forces[FORCE_RED].knownMinefieldRegion->Empty());
  EXPECT_EQ(HasKnownMinefieldAt(FORCE_RED, kCentre), 1);
  EXPECT_EQ(HasKnownMinefieldAt(FORCE_BLUE, kCentre), 0);
  EXPECT_EQ(PointInActiveMinefield(P(105, 55)), 1);
  EXPECT_EQ(PointInActiveMinefield(P(106, 55)), 0);  // right edge excluded
}

// One kind of mine on one terrain, given as its character in the map sketch, with the spotting
// distance expected.
struct VisibilityCase {
  int kind;
  char terrain;
  int metres;
};

class Visibility : public Minefields, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(Visibility, BySurfaceAndTerrain) {
  const VisibilityCase& c = GetParam();
  // All nine squares get the same terrain, so the result does not depend on which of them the
  // point falls in.
  sketch::DrawTerrain(std::vector<std::string>(3, std::string(3, c.terrain)));
  EXPECT_EQ(MinefieldVisibility(c.kind, P(15, 15)), c.metres);
}

// Surface and scatterable mines show at 1000 m in the open and at half that in the covered
// terrains tried; buried ones stay at 0 on both.
INSTANTIATE_TEST_SUITE_P(Kinds, Visibility,
                         testing::Values(VisibilityCase{MINE_KIND_SURFACE, '.', 1000},
                                         VisibilityCase{MINE_KIND_SURFACE, '2', 500},
                                         VisibilityCase{MINE_KIND_SCATTERABLE, '.', 1000},
                                         VisibilityCase{MINE_KIND_SCATTERABLE, '~', 500},
                                         VisibilityCase{MINE_KIND_BURIED, '.', 0},
                                         VisibilityCase{MINE_KIND_BURIED, '3', 0}));

// The first draw is the strike roll of the first element.
struct StrikeCase {
  // The attachment is a type id carried by the unit, while ownClass belongs to its type: 1 is a
  // dozer blade, 2 a plough, 3 a roller. Rows that omit ownClass get 0, none.
  const char* what;
  int typeId;
  bool known;
  bool breachingSpeed;
  uint16_t classFlags2;
  int attachment;
  int density;
  int roll;
  int expected;
  int ownClass = 0;  // the built-in attachment class of the unit's type
};

class StrikeChance : public Minefields, public testing::WithParamInterface<StrikeCase> {};

// Puts one Blue unit on the middle cell and checks both the returned strike and the flag that the
// unit stands in a known field.
TEST_P(StrikeChance, RollAgainstTheChanceOfTheCell) {
  const StrikeCase& c = GetParam();
  // The built-in class sits in the type's flags from bit 11 up, so a roller adds 3 << 11 = 0x1800.
  // It is or-ed in to keep the type's other flags.
  g_unitTypes[c.typeId - 1000].typeFlags6 |= uint16_t(c.ownClass << 11);
  MinefieldRecord* m = Field(FORCE_RED, kCentre, c.known ? g_forceBits[FORCE_BLUE] : 0);
  // The centre lies five cells from the field's west and north edges, so this is the cell whose
  // density scales the chance.
  m->cells[5][5][1] = uint8_t(c.density);
  UnitRecord* u = Unit(FORCE_BLUE, c.typeId, kCentre);
  u->personnel = 9;
  u->classFlags2 = c.classFlags2;
  u->attachmentTypeId = int16_t(c.attachment);
  if (c.breachingSpeed) u->sop.word1 |= SOP_CROSS_MINES_BREACHING_SPEED;
  // The second draw serves the result of a strike; only the first decides whether there is one.
  ScriptRandom({c.roll, 50});
  EXPECT_EQ(MineStrikeCheck(u), c.expected) << c.what;
  // A strike reveals the field, so the flag is expected even when the field was unknown before.
  // Only an unknown field that is missed leaves it clear.
  EXPECT_EQ(u->flags1 & FLAGS1_IN_KNOWN_MINEFIELD,
            c.known || c.expected ? FLAGS1_IN_KNOWN_MINEFIELD : 0)
      << c.what;
}

// A vehicle strikes when the roll is strictly below 55 times density / 100, so half density gives
// 27.5: 27 strikes and 28 does not. The reduced chances need both a known field and breaching
// speed. Clearing gear then multiplies the 55: factor 0.2 gives 11, and 0.05 gives 2.75, so 2
// strikes and 3 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, StrikeChance,
    testing::Values(
        StrikeCase{"unknown field, vehicle, below 55", TRUCK, false, false, 0, 0, 100, 54, 1},
        StrikeCase{"unknown field, vehicle, at 55", TRUCK, false, false, 0, 0, 100, 55, 0},
        StrikeCase{"half density halves the chance", TRUCK, false, false, 0, 0, 50, 28, 0},
        StrikeCase{"half density: 27.5 beats 27", TRUCK, false, false, 0, 0, 50, 27, 1},
        StrikeCase{"density 0 never strikes", TRUCK, false, false, 0, 0, 0, 0, 0},
        StrikeCase{"known, breaching speed: 1 %", TRUCK, true, true, 0, 0, 100, 0, 1},
        StrikeCase{"known, breaching speed: 1 %, missed", TRUCK, true, true, 0, 0, 100, 1, 0},
        StrikeCase{"breaching without knowing: full chance", TRUCK, false, true, 0, 0, 100, 54, 1},
        StrikeCase{"known, no breaching speed: full chance", TRUCK, true, false, 0, 0, 100, 54, 1},
        StrikeCase{"plough of factor 1.0", TRUCK, true, true, 0, 1258, 100, 54, 1},
        StrikeCase{"roller of factor 0.2", TRUCK, true, true, 0, 1246, 100, 10, 1},
        StrikeCase{"roller of factor 0.2, missed", TRUCK, true, true, 0, 1246, 100, 11, 0},
        // A plough or roller of the type's own that the rules do not name by id: as the tanks
        // they name with one of their own; a dozer blade of its own: as any other type.
        StrikeCase{"own roller: 0.05", TANK, true, true, 0, 0, 100, 2, 1, 3},
        StrikeCase{"own roller: 0.05, missed", TANK, true, true, 0, 0, 100, 3, 0, 3},
        StrikeCase{"own plough: 0.2", TANK, true, true, 0, 0, 100, 10, 1, 2},
        StrikeCase{"own plough: 0.2, missed", TANK, true, true, 0, 0, 100, 11, 0, 2},
        StrikeCase{"own dozer blade: 1 %", TANK, true, true, 0, 0, 100, 0, 1, 1},
        StrikeCase{"own dozer blade: 1 %, missed", TANK, true, true, 0, 0, 100, 1, 0, 1},
        StrikeCase{"engineers: one in 1000", SQUAD, true, true, CLASS2_CLEARS_MINES, 0, 100, 0, 1},
        StrikeCase{"engineers: one in 1000, missed", SQUAD, true, true, CLASS2_CLEARS_MINES, 0, 100,
                   1, 0}));

// The expected result is an enum because each outcome is read from different fields of the unit.
struct VehicleCase {
  const char* what;
  int typeId;
  int effect;  // the draw that picks the result
  enum { kDestroyed, kImmobilized, kSuppressed } result;
};

class VehicleStrike : public Minefields, public testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleStrike, ResultByClassAndDraw) {
  const VehicleCase& c = GetParam();
  Field(FORCE_RED, kCentre);
  UnitRecord* u = Unit(FORCE_BLUE, c.typeId, kCentre);
  // The leading 0 forces the strike, the next draw selects its result, and the 50s feed whatever
  // draws that result needs.
  ScriptRandom({0, c.effect, 50, 50, 50, 50});
  ASSERT_EQ(MineStrikeCheck(u), 1) << c.what;
  switch (c.result) {
    // The unit has a single element, so losing it takes the whole unit off the map.
    case VehicleCase::kDestroyed:
      EXPECT_EQ(u->state, UNIT_OFF_MAP) << c.what;
      break;
    case VehicleCase::kImmobilized:
      EXPECT_NE(u->flags2 & FLAGS2_IMMOBILIZED, 0) << c.what;
      EXPECT_EQ(u->state, UNIT_ON_MAP) << c.what;
      break;
    // Suppression must leave the vehicle able to move, so the immobilized flag is checked along
    // with the timer.
    case VehicleCase::kSuppressed:
      EXPECT_EQ(u->flags2 & FLAGS2_IMMOBILIZED, 0) << c.what;
      EXPECT_NE(u->pinnedTimer, 0) << c.what;
      break;
  }
  // Whatever happened, the force knows the field now.
  EXPECT_NE(g_minefields->knownMask & g_forceBits[FORCE_BLUE], 0) << c.what;
}

// The draws sit on both sides of each limit: tracked vehicles are destroyed below 10 and only
// suppressed above 90; wheeled ones are destroyed below 20 and immobilized from there up to 99.
INSTANTIATE_TEST_SUITE_P(
    Table, VehicleStrike,
    testing::Values(VehicleCase{"tracked, 9", TANK, 9, VehicleCase::kDestroyed},
                    VehicleCase{"tracked, 10", TANK, 10, VehicleCase::kImmobilized},
                    VehicleCase{"tracked, 90", TANK, 90, VehicleCase::kImmobilized},
                    VehicleCase{"tracked, 91", TANK, 91, VehicleCase::kSuppressed},
                    VehicleCase{"wheeled, 19", TRUCK, 19, VehicleCase::kDestroyed},
                    VehicleCase{"wheeled, 20", TRUCK, 20, VehicleCase::kImmobilized},
                    VehicleCase{"wheeled, 99", TRUCK, 99, VehicleCase::kImmobilized}));

struct ItemCase {
  int itemClass;
  int draw;
  bool lost;
};

class ItemTakesTheBlast : public Minefields, public testing::WithParamInterface<ItemCase> {};

// With whole-number division, class 1 is lost below 100 / 1 - 5 = 95, and class 6 below 100 / 6 -
// 5 = 16 - 5 = 11.
TEST_P(ItemTakesTheBlast, LostBelowAHundredOverItsClassLessFive) {
  const ItemCase& c = GetParam();
  Field(FORCE_RED, kCentre);
  UnitRecord* u = Unit(FORCE_BLUE, TANK, kCentre);
  u->attachmentTypeId = 1246;
  // The attachment's class is held in flags3 from bit 2 up, next to the working flag. The unit is
  // set to work and given an order so that the loss of its item has something to cancel.
  u->flags3 = uint16_t((c.itemClass << 2) | FLAGS3_WORKING);
  u->workSite = kCentre;
  Order(u, ORDER_MOVE, P(100, 10));
  ScriptRandom({0, 5, c.draw});  // strike, destroyed, item roll
  ASSERT_EQ(MineStrikeCheck(u), 1);
  // The draw of 5 would destroy a tracked vehicle, but the item takes the blast: the tank survives
  // whether or not the item is lost.
  EXPECT_EQ(u->state, UNIT_ON_MAP);
  EXPECT_EQ(u->elements, 1);
  // Losing the item clears its type id, its class, the working flag and the queued order together;
  // keeping it leaves all four as they were.
  EXPECT_EQ(u->attachmentTypeId, c.lost ? 0 : 1246);
  EXPECT_EQ((u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2, c.lost ? 0 : c.itemClass);
  EXPECT_EQ(u->flags3 & FLAGS3_WORKING, c.lost ? 0 : FLAGS3_WORKING);
  EXPECT_EQ(u->orderCount, c.lost ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Classes, ItemTakesTheBlast,
                         testing::Values(ItemCase{1, 94, true}, ItemCase{1, 95, false},
                                         ItemCase{6, 10, true}, ItemCase{6, 11, false}));

TEST_F(Minefields, InfantryStopsRollingAfterItsFirstStrikeAndVehiclesRollEveryElement) {
  Field(FORCE_RED, kCentre);
  UnitRecord* squad = Unit(FORCE_BLUE, SQUAD, kCentre, 3);
  squad->personnel = 27;
  FixRandom(0);  // every roll strikes; the worst wound: 60 % of the persons
  ASSERT_EQ(MineStrikeCheck(squad), 1);
  // 60 % of 27 is 16.2, cut to 16. A second strike from the remaining elements would take more, so
  // this figure shows that the rolling stopped.
  EXPECT_EQ(squad->personnel, 27 - 16);

  // A three-vehicle unit destroyed element by element: the loop re-reads the elements left.
  UnitRecord* trucks = Unit(FORCE_BLUE, TRUCK, kCentre, 3);
  FixRandom(0);
  ASSERT_EQ(MineStrikeCheck(trucks), 1);
  // The first pass leaves two trucks and the second leaves one; the next index, 2, is then no
  // longer below the count, so the last truck never rolls.
  EXPECT_EQ(trucks->elements, 1);
  EXPECT_EQ(trucks->state, UNIT_ON_MAP);
}

// MarkMineCellsKnown changes three things at once: the cells' masks, their densities and the
// force's region.
TEST_F(Minefields, CrossingTeachesTheStripBehindTheUnitAndThinsItsMines) {
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* u = Unit(FORCE_BLUE, TRUCK, kCentre);
  // Facing 0 is north and v grows southwards, so the strip behind the unit runs towards larger v.
  u->facing = 0;
  FixRandom(0);
  MarkMineCellsKnown(u, kCentre, 0);
  // Facing 0: h - 2 .. h + 2, v .. v + 2, i.e. columns 3..7, rows 5..7.
  for (int c = 0; c < MINE_GRID_SIZE; ++c) {
    for (int r = 0; r < MINE_GRID_SIZE; ++r) {
      const bool strip = c >= 3 && c <= 7 && r >= 5 && r <= 7;
      EXPECT_EQ(m->cells[c][r][0], strip ? g_forceBits[FORCE_BLUE] : 0) << c << "," << r;
      EXPECT_EQ(m->cells[c][r][1], strip ? 75 : 100) << c << "," << r;
    }
  }
  // The crossing adds its strip to the region at once as one rectangle, 98..102 by 50..52, without
  // waiting for a rebuild.
  const pf::Region& known = *g_forces[FORCE_BLUE].knownMinefieldRegion;
  EXPECT_TRUE(known.Contains(98, 50));
  EXPECT_TRUE(known.Contains(101, 51));
  EXPECT_FALSE(known.Contains(102, 50));  // the region's rectangle leaves out its far edges
  EXPECT_FALSE(known.Contains(100, 52));
  // After a rebuild the region holds exactly the learnt cells.
  RebuildKnownMinefieldRegions();
  // Column 7 and row 7 are learnt cells, so the rebuild brings in the corner the rectangle left
  // out. The region is fetched anew through g_forces, which holds even if the rebuild replaces the
  // object.
  EXPECT_TRUE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(102, 52));
  EXPECT_FALSE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(102, 53));
  EXPECT_TRUE(g_forces[FORCE_RED].knownMinefieldRegion->Empty());
}

// The unit kind follows from three inputs: its type, its class flags and the class of the item it
// carries.
struct BaseCase {
  const char* what;
  int typeId;
  uint16_t classFlags2;
  int itemClass;
  int density;  // after a crossing with every draw 0
};

class ThinningByKind : public Minefields, public testing::WithParamInterface<BaseCase> {};

TEST_P(ThinningByKind, BaseOfTheUnitKind) {
  const BaseCase& c = GetParam();
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* u = Unit(FORCE_BLUE, c.typeId, kCentre);
  u->classFlags2 = c.classFlags2;
  // Only the class bits are set and no attachment type id, so the plough is recognised by its
  // class alone.
  u->flags3 = uint16_t(c.itemClass << 2);
  FixRandom(0);
  MarkMineCellsKnown(u, kCentre, 4);
  EXPECT_EQ(m->cells[5][5][1], c.density) << c.what;
}

// From a full density of 100, the better a unit clears mines the fewer it leaves; a plough moves a
// tank from 75 to 10.
INSTANTIATE_TEST_SUITE_P(Kinds, ThinningByKind,
                         testing::Values(BaseCase{"mine-clearing engineers", SQUAD,
                                                  CLASS2_CLEARS_MINES, 0, 5},
                                         BaseCase{"a vehicle with a plough", TANK, 0, 2, 10},
                                         BaseCase{"other infantry", SQUAD, 0, 0, 50},
                                         BaseCase{"other vehicles", TANK, 0, 0, 75}));

class LineCharges : public Minefields {
 protected:
  // A unit able to fire a line charge: its type is marked as mine-clearing and slot 0 holds the
  // weapon. Two rounds let a test tell one shot from none. The mark goes on the shared type, so it
  // applies to every TANK.
  UnitRecord* Breacher(PackedPoint at) {
    g_unitTypes[TANK - 1000].typeFlags6 |= TYPE6_MINE_CLEARING_VEHICLE;
    UnitRecord* u = Unit(FORCE_BLUE, TANK, at);
    u->weaponSlots[0] = 135;  // a line-charge weapon
    u->ammunition[0] = 2;
    return u;
  }
};

// The lane runs along the line of fire through the whole depth of the field, five columns wide
// around the centre.
TEST_F(LineCharges, FromDueSouthClearAndTeachTheMiddleColumns) {
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* u = Breacher(P(100, 62));  // 120 m south
  FixRandom(0);
  FireLineCharge(u, kCentre);
  EXPECT_EQ(u->ammunition[0], 1);
  for (int c = 0; c < MINE_GRID_SIZE; ++c) {
    for (int r = 0; r < MINE_GRID_SIZE; ++r) {
      const bool lane = c >= 3 && c <= 7;
      EXPECT_EQ(m->cells[c][r][1], lane ? 25 : 100) << c << "," << r;
      EXPECT_EQ(m->cells[c][r][0], lane ? g_forceBits[FORCE_BLUE] : 0) << c << "," << r;
    }
  }
  // h 98 is column 3, the lane's first, and 97 is the column beside it. The region already holds
  // the lane with no rebuild asked for.
  EXPECT_TRUE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(98, 45));
  EXPECT_FALSE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(97, 45));
}

// Records what the firing shows and plays. A sector still at -1 means that no rocket was drawn.
class RocketWatch : public FirePresenter {
 public:
  std::vector<int> sounds;
  int sector = -1;
  int frames = 0;
  void PlaySound(int id) override { sounds.push_back(id); }
  void LineChargeRocket(int s, PackedPoint) override { sector = s; }
  void BurstFrame(int, int, PackedPoint, int, int) override { ++frames; }
};

// Only the pictures depend on the firing unit being visible; the two sounds come in the same order
// either way.
TEST_F(LineCharges, AVisibleFiringShowsTheRocketOfItsDirectionAndTheBlast) {
  Field(FORCE_RED, kCentre);
  RocketWatch watch;
  SetFirePresenter(&watch);
  UnitRecord* seen = Breacher(P(88, 50));  // west of the field: fired east
  seen->flags2 |= FLAGS2_VISIBLE;
  FireLineCharge(seen, kCentre);
  EXPECT_EQ(watch.sector, 2);
  EXPECT_EQ(watch.frames, 6);
  EXPECT_EQ(watch.sounds, (std::vector<int>{19005, 19000}));
  RocketWatch unseen;
  // A second recorder starts from empty counts, so nothing from the visible firing can leak into
  // the checks below.
  SetFirePresenter(&unseen);
  FireLineCharge(Breacher(P(88, 50)), kCentre);
  EXPECT_EQ(unseen.sector, -1);
  EXPECT_EQ(unseen.frames, 0);
  EXPECT_EQ(unseen.sounds, (std::vector<int>{19005, 19000}));
  // The presenter is held by pointer and both recorders are locals, so it must be taken out before
  // they go.
  SetFirePresenter(nullptr);
}

TEST_F(LineCharges, DiagonalLanes) {
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* u = Breacher(P(90, 60));  // south-west of the field: fired north-east
  FixRandom(0);
  FireLineCharge(u, kCentre);
  for (int c = 0; c < MINE_GRID_SIZE; ++c) {
    for (int r = 0; r < MINE_GRID_SIZE; ++r) {
      // Rows grow southwards, so the line from south-west to north-east joins cells with c + r =
      // 10, and the lane takes in sums up to 2 away. Cell 4,4 is in with 8; cell 3,4 is out with
      // 7.
      const bool lane = c + r >= 8 && c + r <= 12;
      EXPECT_EQ(m->cells[c][r][1], lane ? 25 : 100) << c << "," << r;
    }
  }
}

// Three refusals in turn: a target that is no field's centre, a range that is too long, and an
// empty weapon slot.
TEST_F(LineCharges, WithoutATargetOrOutOfRangeNothingIsSpent) {
  MinefieldRecord* m = Field(FORCE_RED, kCentre);
  UnitRecord* near = Breacher(P(100, 62));
  // The point lies inside the field, one cell east of its centre, so being within the field is not
  // enough.
  FireLineCharge(near, P(101, 50));        // not a field's own point
  UnitRecord* far = Breacher(P(100, 66));  // 160 m
  FireLineCharge(far, kCentre);
  near->ammunition[0] = 0;  // no charge left
  FireLineCharge(near, kCentre);
  EXPECT_EQ(far->ammunition[0], 2);
  // Both units fire from the south, where a lane would run down columns 3..7. Row 5 crosses all of
  // these, so one row is enough to show that no lane was cleared.
  for (int c = 0; c < MINE_GRID_SIZE; ++c) EXPECT_EQ(m->cells[c][5][1], 100);
}

TEST_F(Minefields, DispenserLaysAScatterableFieldThatArmsLater) {
  UnitRecord* u = Unit(FORCE_BLUE, DISPENSER, kCentre);
  u->weaponSlots[1] = 163;
  u->ammunition[1] = 3;
  // Red sees the dispenser at work, so Red is expected in the new field's known mask beside the
  // owner.
  u->spottedByMask = g_forceBits[FORCE_RED];
  LayMinefield(u, 240);
  ASSERT_NE(g_minefields, nullptr);
  const MinefieldRecord& m = *g_minefields;
  EXPECT_EQ(m.kind, MINE_KIND_SCATTERABLE);
  EXPECT_EQ(m.armingMinutes, 3);
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.selfDestructMinutes, 240);
  EXPECT_EQ(m.knownMask, g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  EXPECT_EQ(m.spottingDistance, 1000);
  EXPECT_EQ(u->ammunition[1], 2);
  // Until the arming time has run out the field is in the list but inactive, so its own centre
  // does not count as mined.
  EXPECT_EQ(PointInActiveMinefield(kCentre), 0);

  // Another type lays nothing.
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, P(200, 50));
  LayMinefield(tank, 240);
  // The list still ends after the dispenser's field.
  EXPECT_EQ(g_minefields->next, nullptr);
}

// The deleted field is the middle one of three, so the link from its predecessor to its successor
// has to be mended.
TEST_F(Minefields, DeleteUnlinksOnlyAFieldOfTheListAndRebuildsTheRegions) {
  MinefieldRecord* a = Field(FORCE_RED, P(50, 50));
  MinefieldRecord* b = Field(FORCE_RED, kCentre);
  MinefieldRecord* c = Field(FORCE_RED, P(150, 50));
  // This is the only cell Blue knows, so Blue's region can be empty at the end only if the
  // deletion rebuilt it.
  b->cells[0][0][0] = uint8_t(g_forceBits[FORCE_BLUE]);
  RebuildKnownMinefieldRegions();
  ASSERT_FALSE(g_forces[FORCE_BLUE].knownMinefieldRegion->Empty());
  MinefieldRecord stranger{};
  MinefieldRecord* outside = &stranger;
  // The call takes the address of the caller's pointer: it sets the pointer to null after a
  // deletion and leaves it as it was for a record outside the list.
  DeleteMinefield(&outside);
  EXPECT_EQ(outside, &stranger);
  DeleteMinefield(&b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(g_minefields, a);
  EXPECT_EQ(a->next, c);
  EXPECT_TRUE(g_forces[FORCE_BLUE].knownMinefieldRegion->Empty());
}

// Both fields share one centre, so a single detection meets them together. The Red one gains
// Blue's bit and is drawn, while the mask of Blue's own field stays at Blue alone.
TEST_F(Minefields, DetectionTeachesOnlyOtherForcesFields) {
  MinefieldRecord* red = Field(FORCE_RED, kCentre);
  MinefieldRecord* own = Field(FORCE_BLUE, kCentre);
  UnitRecord* u = Unit(FORCE_BLUE, TANK, kCentre);
  MinefieldDetected(u, kCentre);
  EXPECT_NE(red->knownMask & g_forceBits[FORCE_BLUE], 0);
  EXPECT_EQ(red->drawn, 1);
  EXPECT_EQ(own->knownMask, g_forceBits[FORCE_BLUE]);
}

}  // namespace
