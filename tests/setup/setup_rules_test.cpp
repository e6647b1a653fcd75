// The rules of set-up that hold without a window: where a unit may be placed, the deployment
// window's slots, what each side sees, follow-on entry points and times, mission notes, the order
// of batteries and the situation a network player gives up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/game_globals.h"
#include "gamedata/list_appenders.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/removal_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "network/situation_lists.h"
#include "setup/artillery_order.h"
#include "setup/deployment_layout.h"
#include "setup/follow_on.h"
#include "setup/force_visibility.h"
#include "setup/mine_restrictions.h"
#include "setup/mission_notes.h"
#include "setup/unit_placement.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

namespace {

// Records what the rules show instead of showing it.
class RecordingPresenter : public CombatPresenter {
 public:
  // Resolves the text through AlertText, so a test compares the words a player would read and not
  // a base and offset. Each alert adds one entry to both vectors, so the same index in alerts and
  // sounds means the same alert.
  void ShowAlert(int, int, int, int, int sound, int base, int offset, const char* text) override {
    char shown[kMaxTextLength + 1];
    AlertText(shown, base, offset, text);
    alerts.push_back(shown);
    sounds.push_back(sound);
  }
  void DeselectUnits() override { ++deselections; }
  std::vector<std::string> alerts;  // as the player reads them
  std::vector<int> sounds;
  int deselections = 0;
};

constexpr int kCell = 10;

// Gives each test a small empty map and empty forces, and routes alerts to shown_. Records that a
// test allocates and links into the force or map lists belong to the fixture: TearDown deletes
// them, so a record on the stack must not be linked there.
class SetupRules : public testing::Test {
 protected:
  void SetUp() override {
    // The program's texts: the alerts are recorded as the player reads them.
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
    saved_ = g_combatPresenter;
    // From here on the rules reach shown_ through a global pointer, so a test may assign a new
    // value to shown_ but must not replace the object itself.
    g_combatPresenter = &shown_;
    ResetForces();
    g_mapColumns = 40;
    g_mapRows = 30;
    g_cellSize = kCell;
    ASSERT_EQ(NewTerrainGrid(), 0);
    // Rectangles run top, left, bottom, right. Thirty rows of 10 give the height of 300 and forty
    // columns of 10 the width of 400; the inner rectangle leaves a margin of 10 on each side.
    g_mapRect = {0, 0, 300, 400};
    g_mapInnerRect = {10, 10, 290, 390};
    // At this scale one map unit stands for 10 m, which is what the distances in the tests rest
    // on: 5 units are 50 m, and a radius of 300 covers 30 units.
    SetMapScale(10, 10);
    g_turn = 0;
    g_umpireTools = 0;
    g_ignoreSetupLimits = 0;
    g_startHour = 6;
  }
  // FreeRecordListOf and the group loop leave each head null, so ResetForces meets no records that
  // are still allocated through those lists.
  void TearDown() override {
    for (ForceRecord& force : g_forces) {
      FreeRecordListOf(force.units);
      FreeRecordListOf(force.artillery);
      while (force.groups != nullptr) {
        TaskGroup* next = force.groups->next;
        delete force.groups;
        force.groups = next;
      }
    }
    FreeRecordListOf(g_restrictedAreas);
    FreeRecordListOf(g_minefields);
    FreeRecordListOf(g_bridges);
    FreeRecordListOf(g_trps);
    DisposeTerrainGrid();
    ResetForces();
    // The fixture, and shown_ with it, is destroyed after this; the global must not keep pointing
    // at it.
    g_combatPresenter = saved_;
    CloseProgramModule();
  }
  // Works for any record linked by next. The successor is read before the delete, and because head
  // is a reference the list itself ends up empty, so a test can also call this between cases and
  // go on adding.
  template <class R>
  static void FreeRecordListOf(R*& head) {
    while (head != nullptr) {
      R* next = head->next;
      delete head;
      head = next;
    }
  }
  // Takes map coordinates and finds the cell row by row: (300, 200) is column 30 of row 20, index
  // 30 + 20 * 40 = 830. The whole cell is overwritten, so woods or smoke set earlier in it are
  // lost.
  static void SetClass(int h, int v, int terrainClass) {
    g_terrainGrid[h / kCell + (v / kCell) * g_mapColumns] =
        TerrainCell(terrainClass << CELL_MOVE_COST_SHIFT);
  }
  // Appends at the tail, so the list keeps the order of creation; the slot checks of the
  // deployment window depend on that. The list owns the record, and the returned pointer is good
  // until the list is freed.
  static UnitRecord* Add(int force, int state = UNIT_AWAITING_SETUP, int typeId = 1001) {
    auto* u = new UnitRecord{};
    u->typeId = std::int16_t(typeId);
    u->force = std::uint8_t(force);
    u->state = std::int16_t(state);
    u->posture = POSTURE_HALTED;
    u->classFlags = CLASS_GROUND;
    UnitRecord** tail = &g_forces[force].units;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = u;
    return u;
  }
  // The arguments come as left, top, right, bottom, while PackedPoint is filled with v before h,
  // hence the swapped order in both corners.
  static void AddArea(int force, int left, int top, int right, int bottom) {
    ForceRecord& f = g_forces[force];
    f.deploymentAreas[f.deploymentAreaCount++] = {
        PackedPoint{std::int16_t(top), std::int16_t(left)},
        PackedPoint{std::int16_t(bottom), std::int16_t(right)}};
  }
  // Takes h first, as the tests read, and swaps the two for PackedPoint, which stores v first.
  static PackedPoint At(int h, int v) { return PackedPoint{std::int16_t(v), std::int16_t(h)}; }

  RecordingPresenter shown_;
  CombatPresenter* saved_ = nullptr;
};

TEST_F(SetupRules, PlacementRulesRefuseInOrderWithTheirTexts) {
  AddArea(FORCE_BLUE, 20, 20, 100, 100);
  SetClass(50, 50, TERRAIN_CLASS_WATER);
  SetClass(300, 200, TERRAIN_CLASS_WATER);
  struct Case {
    const char* what;
    int state, turn, umpire, ignoreLimits;
    std::uint16_t classFlags, flags4;
    int typeId;
    PackedPoint point;
    // A result of 1 with alert 0 stands for a refusal without any message; otherwise alert is the
    // number of the text that must appear.
    int result, alert;
    // Kept apart from alert because the two don't always go together: the refusal for standing too
    // far from water shows its text but leaves the selection alone.
    bool deselected;
  } cases[] = {
      {"placed inside the area", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, 0, 1001, At(30, 30),
       0, 0, false},
      {"off the grid: silent", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, 0, 1001, At(500, 30), 1,
       0, false},
      {"in the margin: silent", UNIT_AWAITING_SETUP, 0, 0, 1, CLASS_GROUND, 0, 1001, At(5, 30), 1,
       0, false},
      {"water at set-up is allowed", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, 0, 1001,
       At(50, 50), 0, 0, false},
      {"water after turn 0", UNIT_ON_MAP, 2, 0, 0, CLASS_GROUND, 0, 1001, At(50, 50), 1, 8010,
       true},
      {"water with umpire tools", UNIT_ON_MAP, 2, 1, 0, CLASS_GROUND, 0, 1001, At(50, 50), 0, 0,
       false},
      {"amphibious in water", UNIT_ON_MAP, 2, 0, 0, CLASS_GROUND, FLAGS4_AMPHIBIOUS, 1001,
       At(50, 50), 0, 0, false},
      {"fixed position", UNIT_FIXED_POSITION, 0, 0, 0, CLASS_GROUND, 0, 1001, At(30, 30), 1, 8024,
       true},
      {"must stand near water", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, FLAGS4_NEAR_WATER,
       1001, At(30, 90), 1, 11001, false},
      {"near water, 50 m off", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, FLAGS4_NEAR_WATER, 1001,
       At(50, 45), 0, 0, false},
      {"outside the areas", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_GROUND, 0, 1001, At(200, 150), 1,
       7509, true},
      {"recon may stand anywhere", UNIT_AWAITING_SETUP, 0, 0, 0, CLASS_RECON, 0, 1001,
       At(200, 150), 0, 0, false},
      {"limits ignored", UNIT_AWAITING_SETUP, 0, 0, 1, CLASS_GROUND, 0, 1001, At(200, 150), 0, 0,
       false},
      {"limits ignored, water still counts", UNIT_ON_MAP, 3, 0, 1, CLASS_GROUND, 0, 1001,
       At(300, 200), 1, 8010, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case recorded. The address stays the same, so g_combatPresenter
    // remains valid.
    shown_ = RecordingPresenter{};
    g_turn = std::int16_t(c.turn);
    g_umpireTools = std::int16_t(c.umpire);
    g_ignoreSetupLimits = std::int16_t(c.ignoreLimits);
    UnitRecord* u = Add(FORCE_BLUE, c.state, c.typeId);
    u->classFlags = c.classFlags;
    u->flags4 = c.flags4;
    u->orderCount = 3;
    // A start point that no case uses as its target, so a refused unit that was moved anyway would
    // be noticed. The order count of 3 serves the same end: success must clear it, refusal must
    // keep it.
    const PackedPoint before{7, 7};
    u->position = before;
    EXPECT_EQ(PlaceUnitAtPoint(u, c.point), c.result);
    if (c.result == 0) {
      EXPECT_EQ(u->state, UNIT_ON_MAP);
      EXPECT_EQ(u->position.h, c.point.h);
      EXPECT_EQ(u->position.v, c.point.v);
      EXPECT_NE(u->flags2 & FLAGS2_VISIBLE, 0);
      EXPECT_EQ(u->orderCount, 0);
      EXPECT_TRUE(shown_.alerts.empty());
    } else {
      EXPECT_EQ(u->state, c.state);
      EXPECT_EQ(u->position.h, before.h);
      EXPECT_EQ(u->orderCount, 3);
      if (c.alert == 0) {
        EXPECT_TRUE(shown_.alerts.empty());
      } else {
        ASSERT_EQ(shown_.alerts.size(), 1u);
        // Without this check, two empty strings would satisfy the comparison that follows.
        EXPECT_FALSE(shown_.alerts[0].empty());
        EXPECT_EQ(shown_.alerts[0], LoadTextString(c.alert));
        EXPECT_EQ(shown_.sounds[0], 13071);
      }
    }
    EXPECT_EQ(shown_.deselections != 0, c.deselected);
  }
}

// No AddArea call is made here, so the force has no deployment areas; a point that would lie
// outside any small area is then accepted.
TEST_F(SetupRules, AForceWithoutAreasPlacesAnywhereAndDugInUnitsHaltAwayFromWorks) {
  UnitRecord* u = Add(FORCE_RED);
  u->posture = POSTURE_DUG_IN;
  EXPECT_EQ(PlaceUnitAtPoint(u, At(350, 250)), 0);
  EXPECT_EQ(u->posture, POSTURE_HALTED);
  // A landed helicopter is never refused: where it may not land it flies low.
  UnitRecord* heli = Add(FORCE_RED, UNIT_ON_MAP);
  heli->classFlags = CLASS_HELICOPTER | CLASS_AIRCRAFT;
  heli->altitude = ALTITUDE_LANDED;
  // Cell (5, 5) covers 50 to 59 in both directions, so the landing point (55, 55) falls into the
  // woods.
  g_terrainGrid[5 + 5 * g_mapColumns] = CELL_WOODS;
  EXPECT_EQ(PlaceUnitAtPoint(heli, At(55, 55)), 0);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
}

// While a scenario has entrenchment markers, a dug-in unit keeps its posture on a marker of its
// force that stands on the map, the scenario's fixed ones too; a marker still waiting for set-up
// or off the map gives no cover. Placing a unit and reverting the units after a work is removed
// judge alike.
TEST_F(SetupRules, DugInUnitsKeepTheirPostureOnPlacedEntrenchmentMarkers) {
  g_entrenchmentMarkersExist = 1;
  const struct {
    const char* what;
    int markerState;
    bool staysDugIn;
  } cases[] = {
      {"a marker set up on the map", UNIT_ON_MAP, true},
      {"a marker the scenario fixed", UNIT_FIXED_POSITION, true},
      {"a marker awaiting set-up", UNIT_AWAITING_SETUP, false},
      {"a marker off the map", UNIT_OFF_MAP, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* marker = Add(FORCE_RED, c.markerState, 1);
    marker->position = At(200, 150);
    // The rectangle surrounds the marker's position, v 145 to 156 and h 195 to 206, so the unit
    // standing at (201, 151) is on the marker without sharing its exact point.
    marker->symbolRect = ShortRect{145, 195, 156, 206};
    UnitRecord* placed = Add(FORCE_RED);
    placed->posture = POSTURE_DUG_IN;
    EXPECT_EQ(PlaceUnitAtPoint(placed, At(200, 150)), 0);
    EXPECT_EQ(placed->posture, c.staysDugIn ? POSTURE_DUG_IN : POSTURE_HALTED) << "placed";
    // Set directly on the map, bypassing PlaceUnitAtPoint, so that its posture is judged by
    // RevertUnentrenchedUnits alone.
    UnitRecord* standing = Add(FORCE_RED, UNIT_ON_MAP);
    standing->position = At(201, 151);
    standing->posture = POSTURE_DUG_IN;
    RevertUnentrenchedUnits();
    EXPECT_EQ(standing->posture, c.staysDugIn ? POSTURE_DUG_IN : POSTURE_HALTED) << "reverted";
    // A marker left over from an earlier case would still give cover at the same point and spoil
    // the cases that expect none.
    FreeRecordListOf(g_forces[FORCE_RED].units);
  }
  // Neither SetUp nor TearDown touches this flag, so it must be put back here or later tests would
  // run with markers in force.
  g_entrenchmentMarkersExist = 0;
}

// A return of 0 allows the mines and 1 refuses them. An area permits them when the point lies
// within its radius and its flags hold both a bit for the force and a bit for the marker type;
// failing any one of these is enough for a refusal.
TEST_F(SetupRules, MineMarkersObeyTheRestrictedAreasOfTheirForce) {
  auto* area = new RestrictedArea{};
  area->centre = At(100, 100);
  area->radius = 300;  // 30 map units
  // As the checks below show, 0x40 admits the blue force and 0x02 admits marker types 2 and 5.
  // Type 7 needs 0x04, and force 0 needs 0x80.
  area->flags = 0x40 | 0x02;
  g_restrictedAreas = area;
  // The point is 10 off in each direction, about 14 units from the centre and well inside 30;
  // (140, 140) is about 57 away.
  EXPECT_EQ(CheckRestrictedAreaForMines(FORCE_BLUE, 2, At(110, 110)), 0);
  EXPECT_EQ(CheckRestrictedAreaForMines(FORCE_BLUE, 5, At(110, 110)), 0);
  EXPECT_EQ(CheckRestrictedAreaForMines(FORCE_BLUE, 7, At(110, 110)), 1);  // no 0x04
  EXPECT_EQ(CheckRestrictedAreaForMines(FORCE_BLUE, 2, At(140, 140)), 1);  // outside
  EXPECT_EQ(CheckRestrictedAreaForMines(0, 2, At(110, 110)), 1);           // not force 0's
  area->flags = 0x80 | 0x04;
  EXPECT_EQ(CheckRestrictedAreaForMines(0, 7, At(110, 110)), 0);
  // A refused marker stays where it was.
  UnitRecord* marker = Add(FORCE_RED, UNIT_AWAITING_SETUP, 7);
  // Type 7 is now admitted and the marker goes to the very centre, so the force bit is what
  // remains to refuse it.
  area->flags = 0x40 | 0x04;
  EXPECT_EQ(PlaceUnitAtPoint(marker, At(100, 100)), 1);
  EXPECT_EQ(marker->state, UNIT_AWAITING_SETUP);
}

// Units that are carried or already on the map take no slot: 25 units are added and 23 count.
TEST_F(SetupRules, TheDeploymentWindowHoldsTenAUnitARow) {
  for (int i = 0; i < 23; ++i) Add(FORCE_BLUE);
  UnitRecord* carried = Add(FORCE_BLUE);
  carried->carryState = CARRY_CARRIED;
  Add(FORCE_BLUE, UNIT_ON_MAP);
  EXPECT_EQ(CountUnitsAwaitingSetup(FORCE_BLUE), 23);
  // Rows are rounded up, but a full row opens no further one: 23 units need 3, 20 need 2 and none
  // need 0.
  EXPECT_EQ(DeploymentRows(23), 3);
  EXPECT_EQ(DeploymentRows(20), 2);
  EXPECT_EQ(DeploymentRows(0), 0);
  int width = 0, height = 0;
  // For symbols 24 wide and 16 high the window is 310 by 99.
  DeploymentWindowSize(23, 24, 16, &width, &height);
  EXPECT_EQ(width, 10 * 24 + 70);
  EXPECT_EQ(height, 3 * (16 + 5) + 8 + 28);
  EXPECT_EQ(LayOutWaitingUnits(FORCE_BLUE, 24, 16), 23);
  std::vector<PackedPoint> slots;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_AWAITING_SETUP && u->carryState == 0) slots.push_back(u->position);
  }
  ASSERT_EQ(slots.size(), 23u);
  // Slots are 24 + 5 = 29 apart. Half of that, cut to 14, plus 10 puts the first centre at 24, and
  // the tenth at 24 + 261 = 285, inside the width of 310.
  EXPECT_EQ(slots[0].h, 29 / 2 + 10);
  EXPECT_EQ(slots[0].v, 8 + 28);
  EXPECT_EQ(slots[9].h, slots[0].h + 9 * 29);
  EXPECT_EQ(slots[10].h, slots[0].h);
  EXPECT_EQ(slots[10].v, slots[0].v + 21);
  // Index 22 falls in the third row, two steps of 16 + 5 = 21 below the first: 36 + 42 = 78.
  EXPECT_EQ(slots[22].v, slots[0].v + 42);
  UnitRecord* first = g_forces[FORCE_BLUE].units;
  // Top 30, left 20, bottom 46, right 44: the point (30, 35) is inside, while h 60 is past the
  // right side.
  first->symbolRect = {30, 20, 46, 44};
  EXPECT_EQ(WaitingUnitAt(FORCE_BLUE, At(30, 35)), first);
  EXPECT_EQ(WaitingUnitAt(FORCE_BLUE, At(60, 35)), nullptr);
}

TEST_F(SetupRules, VisibilityCoversPlacedUnitsAndTheForcesWorksButNotTheMapsBridges) {
  UnitRecord* placed = Add(FORCE_RED, UNIT_ON_MAP);
  UnitRecord* offMap = Add(FORCE_RED, UNIT_OFF_MAP);
  auto* mines = new MinefieldRecord{};
  mines->owner = FORCE_RED;
  g_minefields = mines;
  auto* own = new BridgeRecord{};
  own->owner = FORCE_RED;
  auto* map = new BridgeRecord{};
  // Owner 255 marks a bridge of the map, not of a force. It shares the list with the force's own
  // bridge and starts drawn, so hiding the force's works must pass it by.
  map->owner = 255;
  map->drawn = 1;
  own->next = map;
  g_bridges = own;
  SetForceUnitsVisible(FORCE_RED, 1);
  EXPECT_NE(placed->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(offMap->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(mines->drawn, 1);
  EXPECT_EQ(own->drawn, 1);
  SetForceUnitsVisible(FORCE_RED, 0);
  EXPECT_EQ(placed->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(mines->drawn, 0);
  EXPECT_EQ(own->drawn, 0);
  EXPECT_EQ(map->drawn, 1);
}

TEST_F(SetupRules, FollowOnEntryPointsMustLieNearTheirEdgeOffTheFrame) {
  // Lives on the stack and is deliberately not linked into a force, since TearDown would delete
  // it.
  TaskGroup group{};
  struct Case {
    int edge, h, v, refusal;
  } cases[] = {
      {EDGE_NORTH, 200, 30, 0},   // 20 from the top
      {EDGE_NORTH, 200, 31, kEntryTooFarFromEdge},
      {EDGE_NORTH, 200, 10, kEntryOnMapFrame},  // the outermost unit is the frame
      {EDGE_NORTH, 200, 11, 0},
      {EDGE_SOUTH, 200, 270, 0},
      {EDGE_SOUTH, 200, 269, kEntryTooFarFromEdge},
      {EDGE_SOUTH, 200, 289, kEntryOnMapFrame},
      {EDGE_EAST, 370, 100, 0},
      {EDGE_EAST, 369, 100, kEntryTooFarFromEdge},
      {EDGE_WEST, 30, 100, 0},
      {EDGE_WEST, 31, 100, kEntryTooFarFromEdge},
      {EDGE_WEST, 5, 100, kEntryOnMapFrame},  // the margin outside play
      {4, 200, 150, 0},  // no edge named: anywhere on the map
  };
  // The limits follow from the inner rectangle: 20 units inward gives 30 for north and west, 290 -
  // 20 = 270 for south and 390 - 20 = 370 for east. The frame check wins over the distance check,
  // as v 10 and v 289 are near their edges and still refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edge << " " << c.h << "," << c.v);
    group.taskValue4 = std::int16_t(c.edge);
    EXPECT_EQ(FollowOnPointRefusal(&group, At(c.h, c.v)), c.refusal);
  }
}

TEST_F(SetupRules, FollowOnTimesAndTheChosenEntryPoint) {
  auto* group = new TaskGroup{};
  group->taskValue4 = EDGE_WEST;
  group->flags = GROUP_TASK_VALUE4_SET;
  g_forces[FORCE_BLUE].groups = group;
  EXPECT_TRUE(IsPendingFollowOnGroup(group));
  UnitRecord* a = Add(FORCE_BLUE, UNIT_OFF_MAP);
  UnitRecord* b = Add(FORCE_BLUE, UNIT_OFF_MAP);
  UnitRecord* cargo = Add(FORCE_BLUE, UNIT_OFF_MAP);
  UnitRecord* other = Add(FORCE_BLUE, UNIT_OFF_MAP);
  for (UnitRecord* u : {a, b, cargo}) u->group = group;
  cargo->carryState = CARRY_CARRIED;
  // If it counted, the first call would give 60 and not 1.
  cargo->nextActionTime = 60;  // carried: not counted
  auto* battery = new ArtilleryRecord{};
  b->artilleryRecord = battery;
  g_forces[FORCE_BLUE].artillery = battery;
  int hour = 0, minute = 0;
  char text[8] = {};
  // Every unit at 0: the time of second 1.
  EXPECT_EQ(EarliestGroupEntryTime(FORCE_BLUE, group, &hour, &minute, text), 1);
  EXPECT_EQ(std::string(text), "0600");
  // Once a unit has a time, units at 0 no longer decide the result. The fraction is dropped, and
  // 7260 seconds are 2 hours and 1 minute after the start at 6.
  a->nextActionTime = 7260.7;
  b->nextActionTime = 0;
  EXPECT_EQ(EarliestGroupEntryTime(FORCE_BLUE, group, &hour, &minute, text), 7260);
  EXPECT_EQ(hour, 8);
  EXPECT_EQ(minute, 1);
  EXPECT_EQ(std::string(text), "0801");
  // Minutes are cut, not rounded: one second before 7 o'clock still reads 0659.
  FormatEntryTime(3599.0, text);
  EXPECT_EQ(std::string(text), "0659");

  // Choosing the point settles the group, so it is no longer pending. Its units get a move order
  // to the point and the pin number 2.
  SetFollowOnEntryPoint(FORCE_BLUE, group, At(15, 120), 2);
  EXPECT_FALSE(IsPendingFollowOnGroup(group));
  for (UnitRecord* u : {a, b}) {
    EXPECT_EQ(u->orderCount, 1);
    // Orders are counted from 1, so with an orderCount of 1 the order sits at index 1.
    EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[1].h, 15);
    EXPECT_EQ(u->orders[1].v, 120);
    EXPECT_EQ(u->nextStepPoint.h, 15);
    EXPECT_EQ(u->pin, 2);
  }
  EXPECT_EQ(battery->pin, 2);
  // Carried cargo takes the pin with the rest of its group but gets no move order of its own.
  EXPECT_EQ(cargo->pin, 2);
  EXPECT_EQ(cargo->orderCount, 0);
  EXPECT_EQ(other->orderCount, 0);
  EXPECT_EQ(other->pin, 0);
}

// Within each half the former order is kept: 1, 3, 4 are off the map and move ahead of 0 and 2.
TEST_F(SetupRules, OffMapBatteriesComeFirstInTheirOrder) {
  UnitRecord* gun = Add(FORCE_BLUE, UNIT_ON_MAP);
  std::vector<ArtilleryRecord*> made;
  const bool onMap[] = {true, false, true, false, false};
  ArtilleryRecord** tail = &g_forces[FORCE_BLUE].artillery;
  for (int i = 0; i < 5; ++i) {
    auto* r = new ArtilleryRecord{};
    r->number = std::int16_t(i);
    // A battery without a unit is the one that counts as off the map.
    r->unit = onMap[i] ? gun : nullptr;
    *tail = r;
    tail = &r->next;
  }
  OrderOffMapArtilleryFirst(FORCE_BLUE);
  std::vector<int> order;
  for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next) {
    order.push_back(r->number);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 0, 2}));
}

TEST_F(SetupRules, AClearedSituationLeavesNoListsAndNoSmoke) {
  Add(FORCE_BLUE, UNIT_ON_MAP);
  Add(FORCE_RED, UNIT_ON_MAP);
  // TearDown frees neither receivedUnits nor g_incomingTrps, so ClearSituationLists has to release
  // them itself.
  g_forces[FORCE_RED].receivedUnits = new UnitRecord{};
  g_trps = new TrpRecord{};
  g_incomingTrps = new TrpRecord{};
  g_minefields = new MinefieldRecord{};
  // Both kinds of smoke must go while the woods in the same cell stay, so the cell can't simply be
  // zeroed.
  g_terrainGrid[3] = TerrainCell(CELL_SMOKE | CELL_THERMAL_SMOKE | CELL_WOODS);
  ClearSituationLists(0);
  for (const ForceRecord& f : g_forces) {
    EXPECT_EQ(f.units, nullptr);
    EXPECT_EQ(f.receivedUnits, nullptr);
  }
  EXPECT_EQ(g_trps, nullptr);
  EXPECT_EQ(g_incomingTrps, nullptr);
  EXPECT_EQ(g_minefields, nullptr);
  EXPECT_EQ(g_terrainGrid[3], CELL_WOODS);
}

// Passes the length along with the bytes, so the end of the notes is given by the size.
std::vector<std::string> Wrap(const std::string& text) {
  return WrapMissionNotes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(MissionNotes, RowsEndAtLineBreaksOrAtTheWordThatReaches69Characters) {
  const std::string exact(69, 'a');
  // The break after exactly 69 characters is consumed whole; it neither stays in the row nor
  // leaves an empty row behind.
  EXPECT_EQ(Wrap(exact + "\r\nnext"), (std::vector<std::string>{exact, "next"}));
  // A longer line runs to the end of its word and keeps the space after it.
  const std::string start(65, 'b');
  // The space at column 65 comes too early to end the row. The word then runs over columns 66 to
  // 71, and the space at 72 is the first place to break.
  EXPECT_EQ(Wrap(start + " cccccc dd"), (std::vector<std::string>{start + " cccccc ", "dd"}));
  // A word of 20 starting at column 60 makes one row of 80.
  const std::string head(59, 'e');
  const std::string word(20, 'f');
  EXPECT_EQ(Wrap(head + " " + word + " g"), (std::vector<std::string>{head + " " + word + " ", "g"}));
  // Before column 69 a lone LF is an ordinary character; after it, it ends the row.
  EXPECT_EQ(Wrap("a\nb\r\n"), (std::vector<std::string>{"a\nb"}));
  // A '/' ends a long row too; a lone CR still ends the row.
  EXPECT_EQ(Wrap(start + "xxxx/yy\rz"), (std::vector<std::string>{start + "xxxx/", "yy", "z"}));
  // A word too long for any row is cut at 255.
  const std::vector<std::string> cut = Wrap(std::string(300, 'h'));
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].size(), kNotesRowMax);
  // 300 - 255 = 45: the rest of the word goes on in the next row and nothing is lost.
  EXPECT_EQ(cut[1].size(), 45u);
  EXPECT_TRUE(Wrap("").empty());
}

}  // namespace
