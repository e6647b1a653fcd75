// The rules behind the umpire's engineering, smoke and support tools: work records and their
// rectangles, the obstacle a dialog describes, which works a seat may remove and what goes with
// them, smoke lines cell by cell, and the support records the administration windows change.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "combat/combat_phase.h"
#include "combat/fire_fixture.h"
#include "combat/smoke_clouds.h"
#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/removal_lists.h"
#include "gamedata/support_records.h"
#include "network/net_players.h"
#include "orders/ordering_force.h"
#include "setup/artillery_order.h"
#include "setup/bridges_setup.h"
#include "setup/field_works.h"
#include "setup/seat.h"
#include "setup/smoke_line.h"
#include "setup/support_admin.h"
#include "setup/work_removal.h"

using namespace fire;

namespace {

// Arguments come in reading order, across then down, while PackedPoint stores v first. At(100,
// 200) is therefore h 100, v 200, and swapping the two in the braces would mirror every position
// in these tests. Both values are narrowed to 16 bits.
PackedPoint At(int h, int v) {
  return PackedPoint{int16_t(v), int16_t(h)};
}

// The expected edges follow the order top, left, bottom, right, so the vertical pair is split by
// left. EXPECT is used rather than ASSERT so that one wrong edge does not hide the others.
void ExpectRect(const ShortRect& r, int top, int left, int bottom, int right) {
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.bottom, bottom);
  EXPECT_EQ(r.right, right);
}

// The tools under test work on global lists and mode variables rather than on arguments, so this
// fixture fixes the seat before a test and empties the lists after it. The tests choose g_gameMode
// themselves where the rule depends on it.
class FieldWorks : public FireFixture {
 protected:
  // The base set-up runs first so that nothing in it can override the values set here. Blue gives
  // the orders, from a seat that is neither umpire nor host. Both changed marks start at 0, so a 1
  // seen later comes from the test itself.
  void SetUp() override {
    FireFixture::SetUp();
    g_orderingForce = FORCE_BLUE;
    g_umpireSeat = 0;
    g_isHost = 0;
    g_minefieldsChanged = 0;
    g_mapObjectsChanged = 0;
  }
  // A failed ASSERT leaves a test early, so the lists are emptied here and not at the end of the
  // tests. Removal lists are freed by force number, the others through their head pointer. The
  // base tear-down comes last.
  void TearDown() override {
    FreeRecordList(g_obstacles);
    FreeRecordList(g_entrenchments);
    FreeRecordList(g_landingZones);
    FreeRecordList(g_minefields);
    for (int f = 0; f < FORCE_SLOTS; ++f) {
      FreeRemovalList(f);
      FreeRecordList(g_forces[f].artillery);
      FreeRecordList(g_forces[f].airSorties);
    }
    g_orderingForce = 0;
    g_umpireSeat = 0;
    g_isHost = 0;
    FireFixture::TearDown();
  }
  // Builds the record by hand and hangs it on the end of the global list, which owns it from then
  // on. The marker runs from 5 before the point to 6 after it: a field at h 200 covers 195 to 206,
  // 11 units with the point in the middle.
  static MinefieldRecord* AddMinefield(int owner, PackedPoint at) {
    MinefieldRecord* m = new MinefieldRecord{};
    m->owner = uint8_t(owner);
    m->location = at;
    m->markerRect = ShortRect{int16_t(at.v - 5), int16_t(at.h - 5), int16_t(at.v + 6),
                              int16_t(at.h + 6)};
    *ListTail(&g_minefields) = m;
    return m;
  }
  // The auto parameter makes this a template, so it counts any record type that links through
  // next. A null head gives 0.
  static int Count(const auto* head) {
    int n = 0;
    for (; head != nullptr; head = head->next) ++n;
    return n;
  }
};

TEST_F(FieldWorks, ConstructorsCentreTheirRectanglesAndAppendInClickOrder) {
  EntrenchmentRecord* e1 = NewEntrenchment(FORCE_RED, At(100, 200), g_forceBits[FORCE_RED]);
  EntrenchmentRecord* e2 = NewEntrenchment(FORCE_RED, At(300, 50), g_forceBits[FORCE_RED]);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(g_entrenchments, e1);
  EXPECT_EQ(e1->next, e2);
  // The point is h 100, v 200. Five units before and six after give top 195, left 95, bottom 206,
  // right 106, an 11-unit square whose centre unit is the click.
  ExpectRect(e1->rect, 195, 95, 206, 106);
  EXPECT_EQ(e1->sprite, 1);
  EXPECT_EQ(e1->owner, FORCE_RED);
  EXPECT_EQ(e1->drawn, 1);
  EXPECT_EQ(e1->makerPin, 0);

  LandingZoneRecord* z = NewLandingZone(FORCE_BLUE, At(100, 200), 3);
  ASSERT_NE(z, nullptr);
  // A landing zone is larger than the other works: 7 before and 8 after the point, a 15-unit
  // square. For v 200 that is 193 to 208.
  ExpectRect(z->rect, 193, 93, 208, 108);
  EXPECT_EQ(z->knownMask, 3);
  EXPECT_EQ(z->drawn, 1);

  ObstacleRecord filled{};
  filled.location = At(100, 200);
  filled.typeBits = OBSTACLE_DITCH | OBSTACLE_WIRE;
  filled.owner = FORCE_BLUE;
  filled.state = 1;  // a template's state is never copied: a new obstacle is intact
  ObstacleRecord* o = NewObstacle(filled);
  ASSERT_NE(o, nullptr);
  ExpectRect(o->rect, 195, 95, 206, 106);
  EXPECT_EQ(o->drawingKind, 4);
  EXPECT_EQ(o->drawn, 1);
  EXPECT_EQ(o->state, 0);
  // The ditch and wire bits together make 5, and the bit left over, 2, is the barricade's.
  EXPECT_EQ(o->typeBits, 5);
}

// The marker kind is 15 plus a tenth of the class, so class 40 gives 19. Capacity is the class
// times 1000 up to class 90, but class 100 is pinned at 1000000, so a single product cannot
// replace the table.
TEST_F(FieldWorks, BridgeButtonsGiveLoadClassMarkerKindAndCapacity) {
  struct Case {
    int button, loadClass, kind, capacity;
  } cases[] = {{201, 10, 16, 10000}, {202, 20, 17, 20000}, {203, 30, 18, 30000},
               {204, 40, 19, 40000}, {205, 50, 20, 50000}, {206, 60, 21, 60000},
               {207, 70, 22, 70000}, {208, 80, 23, 80000}, {209, 90, 24, 90000},
               {210, 100, 25, 1000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(BridgeLoadClassOfButton(c.button), c.loadClass);
    BridgeRecord* b = NewBridge(0, FORCE_BLUE, At(100, 100), c.loadClass, 1, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sprite, c.kind) << c.button;
    EXPECT_EQ(b->capacity, c.capacity) << c.button;
  }
}

TEST_F(FieldWorks, ObstacleNameKeepsFifteenCharactersAndItsTerminator) {
  ObstacleRecord filled{};
  // A name filling the whole field with no terminator.
  std::memcpy(filled.reserved48, "ABCDEFGHIJKLMNOPQRST", 16);
  // Sixteen letters with no end mark go in, A to P. The new record must drop the P to make room
  // for the terminator, which leaves the fifteen letters A to O.
  ObstacleRecord* o = NewObstacle(filled);
  ASSERT_NE(o, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(o->reserved48), "ABCDEFGHIJKLMNO");

  ObstacleDialogValues v;
  // The typed name has 25 characters, so the dialog's own buffer must hold at least 26 bytes. The
  // cut to fifteen happens on the way into the record, not in the dialog values.
  std::strcpy(v.name, "A very long obstacle name");
  ObstacleRecord from{};
  ObstacleFromDialogValues(v, FORCE_BLUE, &from);
  EXPECT_STREQ(reinterpret_cast<const char*>(from.reserved48), "A very long obs");
}

// Each row sets the type boxes and lists what the defaults must become. Wire lowers the dismounted
// figure from 50 to 10, the bridge box goes with a ditch, and the line charge box goes with wire
// alone. The labour defaults are the same for all five rows.
TEST_F(FieldWorks, ObstacleDefaultsByType) {
  struct Case {
    int ditch, barricade, wireOnly, ditchWire, barricadeWire;
    int tracked, wheeled, dismounted, lineCharge, bridge;
  } cases[] = {
      {1, 0, 0, 1, 0, 0, 0, 10, 0, 1},    // ditch with wire
      {1, 0, 0, 0, 0, 0, 0, 50, 0, 1},    // ditch
      {0, 1, 0, 0, 1, 0, 0, 10, 0, 0},    // barricade with wire
      {0, 1, 0, 0, 0, 0, 0, 50, 0, 0},    // barricade
      {0, 0, 1, 0, 0, 50, 25, 10, 1, 0},  // wire only
  };
  for (const Case& c : cases) {
    ObstacleDialogValues v;
    v.ditch = c.ditch;
    v.barricade = c.barricade;
    v.wireOnly = c.wireOnly;
    v.ditchWire = c.ditchWire;
    v.barricadeWire = c.barricadeWire;
    // Seven is no default value, so finding it again afterwards shows that the limit was left
    // alone.
    v.manpowerLimit = 7;
    ApplyObstacleDefaults(&v);
    EXPECT_EQ(v.tracked, c.tracked);
    EXPECT_EQ(v.wheeled, c.wheeled);
    EXPECT_EQ(v.dismounted, c.dismounted);
    EXPECT_EQ(v.manual, 1);
    // Hours and minutes are compared as one total, so 1 hour 0 minutes and 0 hours 60 minutes both
    // pass.
    EXPECT_EQ(v.squadHours * 60 + v.squadMinutes, 60);
    EXPECT_EQ(v.vehicle, 1);
    EXPECT_EQ(v.vehicleHours * 60 + v.vehicleMinutes, 30);
    EXPECT_EQ(v.lineCharge, c.lineCharge);
    EXPECT_EQ(v.bridge, c.bridge);
    EXPECT_EQ(v.manpowerLimit, 7);  // the limits are not the type's
  }
  // No type chosen: nothing changes.
  ObstacleDialogValues none;
  // With no type box set, 33 must survive. It matches none of the defaults in the table, so an
  // overwrite could not go unnoticed.
  none.tracked = 33;
  ApplyObstacleDefaults(&none);
  EXPECT_EQ(none.tracked, 33);
  EXPECT_EQ(none.manual, 0);
}

TEST_F(FieldWorks, ObstacleLabourTotalsAndLimits) {
  // Squad work is the typed minutes times ten: 60 gives 600, and 2 hours 30 gives 1500. Vehicle
  // minutes count once, so 1 hour 15 gives 75. Zero time counts as one minute, hence 10 and 1. A
  // limit of 0 stays 0, -4 becomes 1, and 200 vehicles come down to 125.
  struct Case {
    int squadHours, squadMinutes, manpower, vehicleHours, vehicleMinutes, vehicles;
    float manual, vehicle;
    int maxMen, maxVehicles;
  } cases[] = {
      {0, 60, 20, 0, 30, 2, 600, 30, 20, 2},       // the defaults
      {0, 0, 20, 0, 0, 2, 10, 1, 20, 2},           // nothing typed: the least work
      {0, 500, 0, 0, 500, 200, 1800, 500, 0, 125},  // squad minutes stop at 180, vehicle ones not
      {2, 30, -4, 1, 15, 125, 1500, 75, 1, 125},
  };
  for (const Case& c : cases) {
    ObstacleDialogValues v;
    v.ditch = 1;
    v.ditchWire = 1;
    v.tracked = 0;
    v.wheeled = 0;
    v.dismounted = 10;
    v.manual = 1;
    v.squadHours = c.squadHours;
    v.squadMinutes = c.squadMinutes;
    v.manpowerLimit = c.manpower;
    v.vehicle = 1;
    v.vehicleHours = c.vehicleHours;
    v.vehicleMinutes = c.vehicleMinutes;
    v.vehicleLimit = c.vehicles;
    v.bridge = 1;
    v.knownMask = 1;
    ObstacleRecord o{};
    ObstacleFromDialogValues(v, FORCE_BLUE, &o);
    EXPECT_EQ(o.typeBits, 5);
    EXPECT_EQ(o.troopWorkNeeded, c.manual);
    // A new obstacle has had no work done on it, so the work left must equal the work needed, for
    // squads and vehicles alike.
    EXPECT_EQ(o.troopWorkLeft, c.manual);
    EXPECT_EQ(o.vehicleWorkNeeded, c.vehicle);
    EXPECT_EQ(o.vehicleWorkLeft, c.vehicle);
    EXPECT_EQ(o.maxTroopWorkers, c.maxMen);
    EXPECT_EQ(o.maxVehicleWorkers, c.maxVehicles);
    EXPECT_EQ(o.personsCanWork, 1);
    EXPECT_EQ(o.vehiclesCanWork, 1);
    EXPECT_EQ(o.bridgeable, 1);
    EXPECT_EQ(o.lineChargeBreaches, 0);
    EXPECT_EQ(o.crossingInfantry, 10);
    EXPECT_EQ(o.owner, FORCE_BLUE);
  }
  // Neither labour box: nothing for engineers to work off, the limits stay 0.
  ObstacleDialogValues v;
  v.barricade = 1;
  // These limits are filled in although neither labour box is set. The conversion has to drop
  // them, which the zero maximums below confirm.
  v.manpowerLimit = 20;
  v.vehicleLimit = 2;
  v.lineCharge = 1;
  ObstacleRecord o{};
  ObstacleFromDialogValues(v, FORCE_RED, &o);
  EXPECT_EQ(o.typeBits, 2);
  EXPECT_EQ(o.personsCanWork, 0);
  EXPECT_EQ(o.vehiclesCanWork, 0);
  EXPECT_EQ(o.troopWorkNeeded, 0.0f);
  EXPECT_EQ(o.maxTroopWorkers, 0);
  EXPECT_EQ(o.maxVehicleWorkers, 0);
  EXPECT_EQ(o.lineChargeBreaches, 1);
}

// A blue seat may take away only its own minefields and entrenchments, while obstacles, bridges
// and landing zones go whoever owns them. The umpire seat and solitaire play lift the ownership
// test. Play by mail keeps it.
TEST_F(FieldWorks, WhoMayRemoveWhichWork) {
  struct Case {
    int16_t mode;
    int umpire;
    WorkKind kind;
    int owner;
    int removed;
  } cases[] = {
      {MODE_HOT_SEAT, 0, WORK_MINEFIELD, FORCE_RED, 0},
      {MODE_HOT_SEAT, 0, WORK_MINEFIELD, FORCE_BLUE, 1},
      {MODE_HOT_SEAT, 0, WORK_ENTRENCHMENT, FORCE_RED, 0},
      {MODE_HOT_SEAT, 0, WORK_ENTRENCHMENT, FORCE_BLUE, 1},
      {MODE_HOT_SEAT, 0, WORK_OBSTACLE, FORCE_RED, 1},
      {MODE_HOT_SEAT, 0, WORK_BRIDGE, FORCE_RED, 1},
      {MODE_HOT_SEAT, 0, WORK_LANDING_ZONE, FORCE_RED, 1},
      {MODE_HOT_SEAT, 1, WORK_MINEFIELD, FORCE_RED, 1},
      {MODE_SOLITAIRE, 0, WORK_ENTRENCHMENT, FORCE_RED, 1},
      {MODE_PBM, 0, WORK_MINEFIELD, FORCE_RED, 0},
  };
  for (const Case& c : cases) {
    g_gameMode = c.mode;
    g_umpireSeat = int16_t(c.umpire);
    const PackedPoint p = At(200, 200);
    switch (c.kind) {
      case WORK_MINEFIELD:
        AddMinefield(c.owner, p);
        break;
      case WORK_ENTRENCHMENT:
        NewEntrenchment(c.owner, p, 0);
        break;
      case WORK_OBSTACLE: {
        ObstacleRecord o{};
        o.location = p;
        o.owner = uint8_t(c.owner);
        NewObstacle(o);
        break;
      }
      case WORK_BRIDGE:
        NewBridge(0, c.owner, p, 40, 0, 1);
        break;
      case WORK_LANDING_ZONE:
        NewLandingZone(c.owner, p, 0);
        break;
    }
    // The click lies 3 right of the centre and 2 above it, so the case depends on the rectangle
    // and not on an exact hit.
    EXPECT_EQ(RemoveWorkAt(c.kind, At(203, 198)), c.removed)
        << "mode " << c.mode << " kind " << c.kind << " owner " << c.owner;
    // A second click must find nothing, either because the work has gone or because the seat is
    // refused again.
    EXPECT_EQ(RemoveWorkAt(c.kind, At(203, 198)), 0);
    // A refused work is still on its list. Without this clean-up it would lie under the next
    // case's click and could be removed in place of the new one.
    FreeRecordList(g_minefields);
    FreeRecordList(g_entrenchments);
    FreeRecordList(g_obstacles);
    FreeRecordList(g_bridges);
    FreeRecordList(g_landingZones);
  }
  // Away from any work nothing goes.
  g_gameMode = MODE_SOLITAIRE;
  // The rectangle runs from 195 to 206 with its right edge excluded: 206 misses and 205 is the
  // last column that hits. The miss has to be tried first, since the hit uses up the record.
  NewEntrenchment(FORCE_BLUE, At(200, 200), 0);
  EXPECT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(206, 200)), 0);
  EXPECT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(205, 200)), 1);
}

TEST_F(FieldWorks, OverlappingWorksGoOldestFirstOnePerClick) {
  g_gameMode = MODE_SOLITAIRE;
  // The first two cover 195 to 206 and 199 to 210, so a click at 202 lies in both. The third is
  // far away and must outlast all three clicks.
  EntrenchmentRecord* first = NewEntrenchment(FORCE_BLUE, At(200, 200), 1);
  NewEntrenchment(FORCE_BLUE, At(204, 200), 1);
  EntrenchmentRecord* third = NewEntrenchment(FORCE_BLUE, At(300, 300), 1);
  ASSERT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(202, 200)), 1);
  // Only the address is compared here. The record has been removed by now, so do not read through
  // this pointer.
  EXPECT_NE(g_entrenchments, first);
  EXPECT_EQ(g_entrenchments->point.h, 204);
  ASSERT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(202, 200)), 1);
  EXPECT_EQ(g_entrenchments, third);
  EXPECT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(202, 200)), 0);
  // Two works have gone and the value is still 1, so this is a mark that something changed and not
  // a count.
  EXPECT_EQ(g_mapObjectsChanged, 1);
}

TEST_F(FieldWorks, RemovingAnEntrenchmentHaltsTheUnitDugInThere) {
  g_gameMode = MODE_SOLITAIRE;
  NewEntrenchment(FORCE_BLUE, At(200, 200), 1);
  NewEntrenchment(FORCE_BLUE, At(400, 200), 1);
  // One unit stands a step off the centre of the first entrenchment, still inside its rectangle.
  // The other stands on the second entrenchment, which stays, and shows that units with cover keep
  // their posture.
  UnitRecord* exposed = Place(FORCE_BLUE, kSquad, 1, 201, 199);
  UnitRecord* covered = Place(FORCE_BLUE, kSquad, 1, 400, 200);
  exposed->posture = POSTURE_DUG_IN;
  covered->posture = POSTURE_DUG_IN;
  ASSERT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(200, 200)), 1);
  RevertUnentrenchedUnits();
  EXPECT_EQ(exposed->posture, POSTURE_HALTED);
  EXPECT_EQ(covered->posture, POSTURE_DUG_IN);
}

// All six works are removed, but only three entries reach the force's removal list, in the order
// of the clicks.
TEST_F(FieldWorks, PlayByMailRecordsOnlyMinefieldAndEntrenchmentRemovals) {
  g_gameMode = MODE_PBM;
  AddMinefield(FORCE_BLUE, At(100, 100));
  AddMinefield(FORCE_BLUE, At(100, 100));  // the same rectangle twice: two removals
  NewEntrenchment(FORCE_BLUE, At(200, 100), 1);
  ObstacleRecord o{};
  o.location = At(300, 100);
  NewObstacle(o);
  NewBridge(0, FORCE_BLUE, At(400, 100), 30, 1, 1);
  NewLandingZone(FORCE_BLUE, At(500, 100), 1);
  const struct {
    WorkKind kind;
    int h;
  } clicks[] = {{WORK_MINEFIELD, 100},   {WORK_MINEFIELD, 100},    {WORK_ENTRENCHMENT, 200},
                {WORK_OBSTACLE, 300},    {WORK_BRIDGE, 400},       {WORK_LANDING_ZONE, 500}};
  // ASSERT stops at the first failed click, because the count and order checked below make sense
  // only if all six went through.
  for (const auto& c : clicks) ASSERT_EQ(RemoveWorkAt(c.kind, At(c.h, 100)), 1) << c.kind;
  // Two minefields were removed, yet the value is 1: this too is a mark, not a count.
  EXPECT_EQ(g_minefieldsChanged, 1);
  const RemovalRecord* r = g_forces[FORCE_BLUE].removals;
  ASSERT_EQ(Count(r), 3);
  EXPECT_EQ(r->kind, REMOVAL_MINEFIELD);
  EXPECT_EQ(r->next->kind, REMOVAL_MINEFIELD);
  EXPECT_EQ(r->next->next->kind, REMOVAL_ENTRENCHMENT);
  // Blue both owns the works and gives the orders here, so this check cannot tell which of the two
  // the word holds.
  EXPECT_EQ(r->word18, FORCE_BLUE);
  ExpectRect(r->rect, 95, 95, 106, 106);
  // The entry identifies the work by its rectangle, and its position field stays zero.
  EXPECT_EQ(r->position.h, 0);
  ExpectRect(r->next->next->rect, 95, 195, 106, 206);
  // Outside play by mail no record is made.
  g_gameMode = MODE_HOT_SEAT;
  // The three entries made above must go first, or the null check at the end would find them.
  FreeRemovalList(FORCE_BLUE);
  NewEntrenchment(FORCE_BLUE, At(200, 100), 1);
  ASSERT_EQ(RemoveWorkAt(WORK_ENTRENCHMENT, At(200, 100)), 1);
  EXPECT_EQ(g_forces[FORCE_BLUE].removals, nullptr);
}

TEST_F(FieldWorks, TheHostTellsTheOtherComputersOfARemoval) {
  g_gameMode = MODE_SOLITAIRE;
  g_isHost = 1;
  // The serial starts at the top of its 16-bit range. One removal takes it to 1 and not to 0, so
  // the wrap skips zero. The second removal, made while not host, must leave it at 1.
  g_settingsSerial = 65535;
  NewLandingZone(FORCE_RED, At(100, 100), 2);
  ASSERT_EQ(RemoveWorkAt(WORK_LANDING_ZONE, At(100, 100)), 1);
  EXPECT_EQ(g_settingsSerial, 1);
  g_isHost = 0;
  NewLandingZone(FORCE_RED, At(100, 100), 2);
  ASSERT_EQ(RemoveWorkAt(WORK_LANDING_ZONE, At(100, 100)), 1);
  EXPECT_EQ(g_settingsSerial, 1);
}

TEST_F(FieldWorks, MarkerUnitTypesOfEachTool) {
  std::set<int> seen;
  const struct {
    WorkKind kind;
    std::set<int> types;
  } tools[] = {{WORK_MINEFIELD, {2, 5, 7}},
               {WORK_ENTRENCHMENT, {1}},
               {WORK_OBSTACLE, {4}},
               {WORK_BRIDGE, {16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
               {WORK_LANDING_ZONE, {26}}};
  for (const auto& t : tools) {
    // Running through all types from 0 to 29 checks refusals as well as matches. The bridge set,
    // 16 to 25, is the same range of kinds that the bridge buttons produce.
    for (int type = 0; type < 30; ++type) {
      EXPECT_EQ(IsToolMarkerType(t.kind, type), t.types.count(type) ? 1 : 0) << type;
    }
  }
}

// ---- Smoke -------------------------------------------------------------------------------

TEST_F(FieldWorks, SmokeLineWalksEachCellOnce) {
  // The grid is 60 columns by 40 rows of 10 map units.
  struct Case {
    // The ends are in map units while the cells are column and row, ten units to a cell. The line
    // steps along its longer side: from cell 5,5 to 2,11 it takes six row steps, and the column
    // falls by half a cell each time, giving 5, 4, 4, 3, 3, 2, 2. An end off the grid, such as 605
    // in column 60, cancels the whole line and does not clip it.
    PackedPoint start, end;
    std::vector<std::pair<int, int>> cells;  // column, row
  } cases[] = {
      {At(5, 5), At(95, 8), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                             {8, 0}, {9, 0}}},
      {At(15, 15), At(55, 55), {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {At(101, 101), At(109, 108), {{10, 10}}},
      {At(50, 50), At(20, 110), {{5, 5}, {4, 6}, {4, 7}, {3, 8}, {3, 9}, {2, 10}, {2, 11}}},
      {At(50, 50), At(605, 50), {}},   // the end beyond the last column
      {At(-15, 50), At(50, 50), {}},   // the start a cell left of the map
      {At(50, 50), At(50, 400), {}},   // below the last row
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    // In the returned points h is a column and v a row, not map units.
    for (PackedPoint cell : SmokeLineCells(c.start, c.end)) got.emplace_back(cell.h, cell.v);
    EXPECT_EQ(got, c.cells) << c.start.h << "," << c.start.v << " to " << c.end.h << ","
                            << c.end.v;
  }
}

TEST_F(FieldWorks, SmokeLineLaysOneLastingCloudPerCell) {
  LaySmokeLine(At(5, 5), At(95, 8));
  ASSERT_EQ(Count(g_smokeClouds), 10);
  // The clouds must be listed in walking order, so the expected corner moves ten units, one cell,
  // with each record.
  int h = 0;
  std::set<int> expiries;
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next, h += 10) {
    // At 10 m per map unit a 200 m cloud reaches 10 units each way from the cell's corner.
    EXPECT_EQ(c->point.h, h);
    EXPECT_EQ(c->point.v, 0);
    ExpectRect(c->rect, -10, h - 10, 10, h + 10);
    EXPECT_EQ(c->thermalOpaque, 0);
    // The lifetime is 420 plus 0 to 59, so both ends of the range are allowed.
    EXPECT_GE(c->expiry, g_gameClock + 420);
    EXPECT_LE(c->expiry, g_gameClock + 479);
    expiries.insert(c->expiry);
  }
  EXPECT_GT(expiries.size(), 1u);  // each cloud draws its own time
  // The ten clouds are cleared so that the count after the next line belongs to that line alone.
  // Its start and end are the same point, which still lays one cloud.
  FreeRecordList(g_smokeClouds);
  g_perGamePrefs.artySmokeDefeatsThermal = 1;  // a line is plain smoke all the same
  LaySmokeLine(At(55, 55), At(55, 55));
  ASSERT_EQ(Count(g_smokeClouds), 1);
  EXPECT_EQ(g_smokeClouds->thermalOpaque, 0);
}

TEST_F(FieldWorks, DeletedSmokeLeavesTheOverlapSmokyAndStackedCloudsGoOnePerClick) {
  // Takes cell numbers, not map units. The grid is stored row by row, hence the row times the
  // number of columns.
  const auto smoky = [](int column, int row) {
    return (g_terrainGrid[column + row * g_mapColumns] & CELL_SMOKE) != 0;
  };
  AddSmokeLineCloud(100, 100);  // cells 9..10 x 9..10
  AddSmokeLineCloud(110, 100);  // cells 10..11 x 9..10
  // The clouds cover 90 to 110 and 100 to 120 across, so a click at 95 can hit only the first. Its
  // own cells lose their smoke at the marking, before the purge is called.
  ASSERT_EQ(MarkSmokeCloudAt(At(95, 95)), 1);
  EXPECT_FALSE(smoky(9, 9));
  EXPECT_EQ(PurgeMarkedSmokeClouds(), 1);
  ASSERT_EQ(Count(g_smokeClouds), 1);
  // The shared cell is checked after the purge, once both steps are done. Clearing the deleted
  // cloud's cells without regard to its neighbour would leave a hole in the smoke here.
  EXPECT_TRUE(smoky(10, 9));  // shared with the cloud that stays
  EXPECT_FALSE(smoky(9, 9));
  EXPECT_EQ(PurgeMarkedSmokeClouds(), 0);

  AddSmokeLineCloud(110, 100);  // stacked on the one left
  ASSERT_EQ(MarkSmokeCloudAt(At(112, 102)), 1);
  ASSERT_EQ(MarkSmokeCloudAt(At(112, 102)), 1);
  // Both stacked clouds are already marked, and a marked cloud no longer answers a click, so the
  // third finds nothing.
  EXPECT_EQ(MarkSmokeCloudAt(At(112, 102)), 0);
  // Two clouds go and the result is still 1: it says whether anything was purged, not how many.
  EXPECT_EQ(PurgeMarkedSmokeClouds(), 1);
  EXPECT_EQ(g_smokeClouds, nullptr);
  EXPECT_FALSE(smoky(10, 9));
}

// ---- Support administration ---------------------------------------------------------------

TEST_F(FieldWorks, OffMapBatteriesComeFirstInTheirOrder) {
  UnitRecord* gun = Place(FORCE_BLUE, kSquad, 1, 100, 100);
  const struct {
    const char* order;  // o off-map, u on-map, by number
    const char* after;
  } cases[] = {{"u1 o2 u3 o4", "2 4 1 3"}, {"o1 o2", "1 2"}, {"u1 u2", "1 2"},
               {"u1 o2", "2 1"},           {"o1 u2 o3", "1 3 2"}, {"", ""}};
  for (const auto& c : cases) {
    FreeRecordList(g_forces[FORCE_BLUE].artillery);
    // Each entry is a letter, a digit and a space, so the step is three characters.
    for (const char* p = c.order; *p != '\0'; p += 3) {
      ArtilleryRecord* r = new ArtilleryRecord{};
      r->unit = p[0] == 'u' ? gun : nullptr;
      r->number = int16_t(p[1] - '0');
      *ListTail(&g_forces[FORCE_BLUE].artillery) = r;
      // The last entry has no space after it. Stopping here keeps the step of three from carrying
      // the pointer past the end of the string.
      if (p[2] == '\0') break;
    }
    // The sort keeps the order inside both groups: u1 o2 u3 o4 becomes 2 4 1 3. The numbers travel
    // with their records, which is what lets the string below show the new order, until the
    // renumbering counts from 1 again.
    OrderOffMapArtilleryFirst(FORCE_BLUE);
    std::string after;
    for (const ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r; r = r->next) {
      after += (after.empty() ? "" : " ") + std::to_string(r->number);
    }
    EXPECT_EQ(after, c.after) << c.order;
    RenumberForceArtillery(FORCE_BLUE);
    int n = 0;
    for (const ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r; r = r->next) {
      EXPECT_EQ(r->number, ++n);
    }
  }
  for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r; r = r->next) r->unit = nullptr;
}

TEST_F(FieldWorks, BatteryDetailsGoToTheirWeaponWordsAndStopAtTheWordsLimit) {
  ArtilleryRecord r{};
  ArtilleryDetails d;
  d.icm = 4;
  // Cut to 16 bits, 99999 would read as -31073. Storing it must stop at 32767 instead, and the
  // smoke figure, exactly on that limit, must pass unchanged.
  d.he = 99999;  // would turn negative in its word
  d.smoke = 32767;
  for (int i = 0; i < 8; ++i) d.timing[i] = 100 + i;
  StoreArtilleryDetails(d, &r);
  EXPECT_EQ(r.icmRounds, 4);
  EXPECT_EQ(r.heRounds, 32767);
  EXPECT_EQ(r.smokeRounds, 32767);
  // Fields 320..327 are weapon words 20, 21, 24, 25, 26, 27, 22, 23.
  const int words[8] = {20, 21, 24, 25, 26, 27, 22, 23};
  // The array starts at weapon word 3, hence the minus 3. The third field belongs to word 24, so
  // element 21 must hold 102. The fields do not follow the order of the words, so a plain run of
  // eight copies would misplace them.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.weaponData[words[i] - 3], 100 + i);
  const ArtilleryDetails back = GetArtilleryDetails(r);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back.timing[i], 100 + i);
  EXPECT_EQ(back.he, 32767);
  EXPECT_EQ(ClampSupportChance(30), 25);
  EXPECT_EQ(ClampSupportChance(-3), 0);
  EXPECT_EQ(ClampSupportChance(12), 12);
}

TEST_F(FieldWorks, DeletingAnOffMapBatteryCountsOnlyBatteriesWithoutAUnit) {
  UnitRecord* gun = Place(FORCE_RED, kSquad, 1, 100, 100);
  ArtilleryRecord* onMap = new ArtilleryRecord{};
  onMap->unit = gun;
  g_forces[FORCE_RED].artillery = onMap;
  ArtilleryTypeSummary type{};
  type.words[ATS_KEY] = 1012;
  type.words[ATS_ICM] = 4;
  // The on-map battery already heads the list. Both new ones go behind it, and the type's filled
  // words become their starting rounds while its zero words give 0.
  ArtilleryRecord* first = AddOffMapBattery(FORCE_RED, type);
  ArtilleryRecord* second = AddOffMapBattery(FORCE_RED, type);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->icmRounds, 4);
  EXPECT_EQ(first->heRounds, 0);
  EXPECT_EQ(first->salvosLeft, 99);
  EXPECT_EQ(first->planSlot, -1);
  EXPECT_EQ(first->force, FORCE_RED);
  EXPECT_EQ(first->pin, 0);
  EXPECT_EQ(second->id & 0xffff, (first->id & 0xffff) + 1);
  // Positions count from 1 and pass over batteries with a unit, so the first off-map battery is
  // the second record of the list.
  EXPECT_EQ(NthOffMapArtillery(FORCE_RED, 1), first);
  EXPECT_EQ(NthOffMapArtillery(FORCE_RED, 3), nullptr);
  // Being active does not protect a battery: it is deleted all the same.
  second->active = 1;
  DeleteOffMapArtillery(FORCE_RED, 2);
  EXPECT_EQ(NthOffMapArtillery(FORCE_RED, 2), nullptr);
  EXPECT_EQ(g_forces[FORCE_RED].artillery, onMap);
  EXPECT_EQ(onMap->next, first);
  onMap->unit = nullptr;
  // In a two-player network game a new battery carries its force's PIN.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  EXPECT_EQ(AddOffMapBattery(FORCE_RED, type)->pin, FORCE_RED);
}

TEST_F(FieldWorks, AdminFlightsTakeTheTypesDefaultsAndClampedTimes) {
  int last = -1;
  AircraftTypeEntry* table = LoadAircraftTypeList(0, &last);
  ASSERT_NE(table, nullptr);
  // The output is the index of the last entry, so 1 means two types.
  EXPECT_EQ(last, 1);
  EXPECT_EQ(AircraftTypeName(table[0]), "Aircraft");
  EXPECT_EQ(AircraftTypeName(table[1]), "Aircraft WW2");
  // A zero state or time asks for the default, taken from the type for the times: 4 and 4 for the
  // first entry, 5 and 5 for the second. The third flight passes real values, and these must win.
  AirSortieRecord* modern = AddAdminAirSortie(FORCE_BLUE, table[0], 0, 0, 0, 0);
  AirSortieRecord* old = AddAdminAirSortie(FORCE_BLUE, table[1], 0, 0, 0, 0);
  AirSortieRecord* typed = AddAdminAirSortie(FORCE_BLUE, table[0], AIR_ON_GROUND_ALERT,
                                             AIR_ON_GROUND_ALERT, 12, 3);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(modern->aircraftType, 693);
  EXPECT_EQ(modern->alertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(modern->initialAlertState, AIR_ON_AIR_ALERT);
  EXPECT_EQ(modern->groundAlertMinutes, 4);
  EXPECT_EQ(modern->airAlertMinutes, 4);
  EXPECT_EQ(modern->restrictedAreaCode, 7);
  EXPECT_EQ(old->aircraftType, 799);
  EXPECT_EQ(old->groundAlertMinutes, 5);
  EXPECT_EQ(old->airAlertMinutes, 5);
  EXPECT_EQ(typed->alertState, AIR_ON_GROUND_ALERT);
  EXPECT_EQ(typed->groundAlertMinutes, 12);
  EXPECT_EQ(typed->airAlertMinutes, 3);
  EXPECT_EQ(g_forces[FORCE_BLUE].airSorties, modern);
  EXPECT_EQ(modern->next, old);

  // For a change the times are held between 0 and 120, so -5 becomes 0 and 200 becomes 120.
  ChangeAirSortie(modern, 0, -5, 200);
  EXPECT_EQ(modern->groundAlertMinutes, 0);
  EXPECT_EQ(modern->airAlertMinutes, 120);
  // A flight on its way loses that mission and takes the new alert state and far time.
  old->active = 1;
  old->arrivalTime = int16_t(g_gameClock + 600);
  ChangeAirSortie(old, AIR_ALERT_DELAYED, 9, 5);
  EXPECT_EQ(old->active, 0);
  EXPECT_EQ(old->arrivalTime, 0);
  EXPECT_EQ(old->alertState, AIR_ALERT_DELAYED);
  EXPECT_EQ(old->initialAlertState, AIR_ALERT_DELAYED);
  EXPECT_EQ(old->groundAlertMinutes, 9);
  // The flights were appended as modern, old, typed, so counting from 1 makes the last one number
  // 3.
  RenumberForceSorties(FORCE_BLUE);
  EXPECT_EQ(typed->number, 3);
  // The type list comes from an array new and belongs to the caller, so it is released here and
  // not by the tear-down.
  delete[] table;
}

}  // namespace
