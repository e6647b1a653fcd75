// Visibility ranges by cover, posture and motion; smoke and reconnaissance units; the spotted
// state at phase start; map objects spotted and smoke dissipating; teammates under fog.
#include "combat/visibility.h"

#include <string>

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/direct_fire.h"
#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "combat/unit_losses.h"
#include "combat_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/place_index.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "opponent/opfor_common.h"
#include "orders/unit_orders.h"
#include "setup/add_unit.h"
#include "setup/unit_placement.h"
#include "shell/map_interaction.h"
#include "shell/unit_selection.h"

using namespace combat_test;
using sketch::CellCentre;
using sketch::DrawTerrain;

namespace {

constexpr int FORCE_GREEN_FOR_TEST = 3;

class Visibility : public CombatFixture {};

void MarkSmokeCellsForTest() {
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
}

int Metres(std::int32_t squared) {
  // Every range of the tables is a whole number of map units at 10 m per unit.
  int units = 0;
  while ((units + 1) * (units + 1) <= squared) ++units;
  return units * 10;
}

struct RangeCase {
  const char* what;
  char cell;
  uint16_t classFlags;
  int posture;
  bool underWay;
  int normal;   // metres
  int thermal;  // metres
};

class RangeTable : public Visibility, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTable, ByCoverPostureAndMotion) {
  const RangeCase& c = GetParam();
  DrawTerrain({std::string(3, c.cell)});
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
  UnitRecord* u = Unit(FORCE_BLUE, TANK, CellCentre(1, 0));
  u->classFlags = c.classFlags;
  u->posture = int16_t(c.posture);
  if (c.underWay) u->flags2 |= FLAGS2_MOVING;
  UpdateUnitVisibility(u);
  EXPECT_EQ(Metres(u->visibleRange), c.normal) << c.what;
  EXPECT_EQ(Metres(u->thermalVisibleRange), c.thermal) << c.what;
}

constexpr uint16_t VEHICLE = CLASS_TRACKED;
constexpr uint16_t FOOT = CLASS_INFANTRY;
constexpr uint16_t RECON_FOOT = CLASS_INFANTRY | CLASS_RECON;

INSTANTIATE_TEST_SUITE_P(
    Ground, RangeTable,
    testing::Values(
        RangeCase{"tank halted in the open", '.', VEHICLE, POSTURE_HALTED, false, 400, 400},
        RangeCase{"tank moving in the open (caps 3000/4000)", '.', VEHICLE, POSTURE_MOVING, true,
                  3000, 4000},
        RangeCase{"tank with the moving posture, stopped", '.', VEHICLE, POSTURE_MOVING, false,
                  3000, 3000},
        RangeCase{"tank moving through woods", 'W', VEHICLE, POSTURE_MOVING, true, 1000, 1000},
        RangeCase{"tank moving through town", 'T', VEHICLE, POSTURE_MOVING, false, 400, 400},
        RangeCase{"tank dug in, woods on rough 3", '#', VEHICLE, POSTURE_DUG_IN, false, 200, 200},
        RangeCase{"tank moving on rough 1", 'r', VEHICLE, POSTURE_MOVING, true, 2000, 2000},
        RangeCase{"tank halted on rough 3", '3', VEHICLE, POSTURE_HALTED, false, 300, 300},
        RangeCase{"infantry dug in inside woods", 'W', FOOT, POSTURE_DUG_IN, false, 70, 70},
        RangeCase{"infantry halted in woods", 'W', FOOT, POSTURE_HALTED, false, 100, 100},
        RangeCase{"infantry moving in the open", '.', FOOT, POSTURE_MOVING, true, 2000, 2000},
        RangeCase{"infantry moving on rough 1, stopped", 'r', FOOT, POSTURE_MOVING, false, 500,
                  500},
        RangeCase{"halted tank in smoke", 's', VEHICLE, POSTURE_HALTED, false, 100, 400},
        RangeCase{"moving tank in smoke", 's', VEHICLE, POSTURE_MOVING, true, 120, 4000},
        RangeCase{"infantry moving in smoke", 's', FOOT, POSTURE_MOVING, true, 100, 2000},
        RangeCase{"recon moving in the open", '.', RECON_FOOT, POSTURE_MOVING, true, 400, 400},
        RangeCase{"recon moving through smoke", 's', RECON_FOOT, POSTURE_MOVING, true, 100, 400},
        RangeCase{"recon halted in smoke", 's', RECON_FOOT, POSTURE_HALTED, false, 50, 50},
        RangeCase{"recon moving on rough 1", 'r', RECON_FOOT, POSTURE_MOVING, false, 120, 120}));

TEST_F(Visibility, FiringSignatureAndAirUnits) {
  DrawTerrain({"...", "..."});
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange6000;
  UnitRecord* squad = Unit(FORCE_BLUE, SQUAD, CellCentre(0, 0));
  squad->firingSignatureTimer = 60;
  UpdateUnitVisibility(squad);
  EXPECT_EQ(squad->visibleRange, g_sqRange3000);
  EXPECT_EQ(squad->thermalVisibleRange, g_sqRange6000);

  UnitRecord* heli = Unit(FORCE_BLUE, HELICOPTER, CellCentre(1, 0));
  heli->altitude = ALTITUDE_LANDED;
  UpdateUnitVisibility(heli);  // ground tables: halted in the open
  EXPECT_EQ(heli->visibleRange, g_sqRange400);
  heli->altitude = ALTITUDE_NOE;
  UpdateUnitVisibility(heli);
  EXPECT_EQ(heli->visibleRange, g_sqRange3000);
  EXPECT_EQ(heli->thermalVisibleRange, g_sqRange6000);
  heli->classFlags = CLASS_AIRCRAFT | CLASS_UAV;
  UpdateUnitVisibility(heli);
  EXPECT_EQ(heli->visibleRange, g_sqRange1500);

  UnitRecord* item = Unit(FORCE_BLUE, TANK, CellCentre(2, 1));
  item->classFlags = CLASS_ITEM;
  g_maxVisualRange = 1;
  UpdateUnitVisibility(item);  // no caps for items
  EXPECT_EQ(item->visibleRange, g_sqRange50);

  UnitRecord* off = Unit(FORCE_BLUE, TANK, CellCentre(2, 1));
  off->state = UNIT_OFF_MAP;
  off->visibleRange = 7;
  UpdateUnitVisibility(off);
  EXPECT_EQ(off->visibleRange, 7);
  UnitRecord* outside = Unit(FORCE_BLUE, TANK, CellCentre(9, 9));
  outside->visibleRange = 7;
  UpdateUnitVisibility(outside);
  EXPECT_EQ(outside->visibleRange, 7);
}

// Every way a unit comes to stand somewhere or changes height leaves it with the ranges and the
// sight elevation a fresh look at it gives: a helicopter that may not stay landed in woods is
// lifted, and is then seen as a unit in the air, not as one on the ground; one forced down by a
// hit is seen, and sees, as a unit on the ground; a unit the umpire adds sees from its place,
// not from the map's corner where it was made.
enum class Way {
  kSetUpPlacement,
  kUmpirePlacing,
  kUnloading,
  kEdgeEntry,
  kAltitudeControl,
  kDisabled,       // a one-element unit in the air over town is immobilized by a hit
  kDisabledSplit,  // the same with two elements: one is split off immobilized, the unit lands
  kUmpireAdded,    // made by the umpire's Add Unit at the corner, then placed on high ground
};
enum class Kind { kHelicopter, kUav, kGround };

struct WayCase {
  const char* what;
  Way way;
  Kind kind;
  int altitude;  // afterwards
};

void PrintTo(const WayCase& c, std::ostream* os) {
  *os << c.what;
}

class RangesAfterAWay : public Visibility, public testing::WithParamInterface<WayCase> {
 protected:
  void TearDown() override {
    g_turn = 0;
    g_umpireTools = 0;
    DeselectAllUnits();
    Visibility::TearDown();
  }
  // A unit of the kind, landed, halted, where the way finds it before it is moved.
  static UnitRecord* Make(Kind kind, PackedPoint at, int elements = 1) {
    UnitRecord* u = Unit(FORCE_BLUE, kind == Kind::kGround ? TANK : HELICOPTER, at, elements);
    if (kind == Kind::kUav) u->classFlags = CLASS_AIRCRAFT | CLASS_UAV;
    u->altitude = ALTITUDE_LANDED;
    UpdateUnitVisibility(u);
    return u;
  }
  static void Select(UnitRecord* u) {
    u->flags1 |= FLAGS1_SELECTED;
    g_selectionCount = 1;
  }
};

TEST_P(RangesAfterAWay, AreThoseAFreshLookGives) {
  const WayCase& c = GetParam();
  // Woods in the first two columns, open ground to the east, then town and high ground.
  DrawTerrain({"WW....TH", "WW....TH", "WW....TH"});
  g_mapInnerRect = ShortRect{0, 0, 30, 80};
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
  const PackedPoint woods = CellCentre(1, 1);
  const PackedPoint open = CellCentre(4, 1);
  const PackedPoint town = CellCentre(6, 1);  // a helicopter of the test's size may land here
  const PackedPoint high = CellCentre(7, 1);
  UnitRecord* u = nullptr;
  UnitRecord* splitOff = nullptr;
  const auto inTheAir = [&](int elements) {
    UnitRecord* a = Make(c.kind, town, elements);
    if (c.kind != Kind::kGround) {
      a->altitude = c.kind == Kind::kUav ? ALTITUDE_MEDIUM : ALTITUDE_NOE;
      UpdateUnitElevation(a);
      UpdateUnitVisibility(a);
    }
    return a;
  };
  switch (c.way) {
    case Way::kSetUpPlacement:  // from the set-up window onto woods
      u = Make(c.kind, PackedPoint{0, 0});
      u->state = UNIT_AWAITING_SETUP;
      g_turn = 0;
      Select(u);
      PlaceSelectedUnitsAt(FORCE_BLUE, woods);
      break;
    case Way::kUmpirePlacing:  // moved by the umpire from the open into the woods
      u = Make(c.kind, open);
      g_turn = 5;
      g_umpireTools = 1;
      Select(u);
      PlaceSelectedUnitsAt(FORCE_BLUE, woods);
      break;
    case Way::kUnloading: {  // set down beside its carrier in the woods
      UnitRecord* carrier = Unit(FORCE_BLUE, TRUCK, woods);
      carrier->carryState = CARRY_CARRYING;
      u = Make(c.kind, woods);
      u->state = UNIT_OFF_MAP;
      u->carryState = CARRY_CARRIED;
      u->carrier = carrier;
      UnloadPassenger(u, carrier);
      break;
    }
    case Way::kEdgeEntry:  // comes on at the west edge, in the woods
      u = Make(c.kind, PackedPoint{15, -40});
      u->state = UNIT_OFF_MAP;
      u->nextStepPoint = PackedPoint{15, -40};
      BringUnitOntoMap(u);
      break;
    case Way::kAltitudeControl:  // takes off from the open
      u = Make(c.kind, open);
      ChooseAltitude(u, ALTITUDE_NOE);
      break;
    case Way::kDisabled:
      u = inTheAir(1);
      ImmobilizeElement(u, 0);
      break;
    case Way::kDisabledSplit:
      u = inTheAir(2);
      ImmobilizeElement(u, 0);
      if (c.kind != Kind::kUav) {
        splitOff = u->next;
        ASSERT_NE(splitOff, nullptr) << c.what;
        EXPECT_NE(splitOff->flags2 & FLAGS2_IMMOBILIZED, 0) << c.what;
      }
      break;
    case Way::kUmpireAdded: {
      if (c.kind == Kind::kUav) {
        g_unitTypes[HELICOPTER - 1000].classFlags = CLASS_AIRCRAFT | CLASS_UAV;
      }
      g_turn = 5;
      g_umpireTools = 1;
      u = CreateAddedUnit(FORCE_BLUE, c.kind == Kind::kGround ? TANK : HELICOPTER, 1, 2, 1,
                          nullptr);
      ASSERT_NE(u, nullptr) << c.what;
      PrepareAddedUnitAt(u, high);
      EXPECT_EQ(PlaceUnitAtPoint(u, high), 0) << c.what;
      break;
    }
  }
  ASSERT_NE(u, nullptr);
  for (UnitRecord* x : {u, splitOff}) {
    if (x == nullptr) continue;
    const std::string what = std::string(c.what) + (x == splitOff ? " (the element split off)" : "");
    EXPECT_EQ(x->state, UNIT_ON_MAP) << what;
    EXPECT_EQ(x->altitude, c.altitude) << what;
    const std::int32_t normal = x->visibleRange, thermal = x->thermalVisibleRange;
    const int elevation = x->sightElevation;
    UpdateUnitElevation(x);
    UpdateUnitVisibility(x);
    EXPECT_EQ(x->altitude, c.altitude) << what << ": a fresh look changes its altitude";
    EXPECT_EQ(normal, x->visibleRange) << what;
    EXPECT_EQ(thermal, x->thermalVisibleRange) << what;
    EXPECT_EQ(elevation, x->sightElevation) << what << ": sight elevation";
    if (c.kind == Kind::kHelicopter && c.altitude != ALTITUDE_LANDED) {
      EXPECT_EQ(normal, g_sqRange3000) << what << ": seen as a helicopter in the air";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WaysAndKinds, RangesAfterAWay,
    testing::Values(
        WayCase{"helicopter placed from the set-up window", Way::kSetUpPlacement,
                Kind::kHelicopter, ALTITUDE_NOE},
        WayCase{"UAV placed from the set-up window", Way::kSetUpPlacement, Kind::kUav,
                ALTITUDE_NOE},
        WayCase{"tank placed from the set-up window", Way::kSetUpPlacement, Kind::kGround,
                ALTITUDE_LANDED},
        WayCase{"helicopter placed by the umpire", Way::kUmpirePlacing, Kind::kHelicopter,
                ALTITUDE_NOE},
        WayCase{"UAV placed by the umpire", Way::kUmpirePlacing, Kind::kUav, ALTITUDE_NOE},
        WayCase{"tank placed by the umpire", Way::kUmpirePlacing, Kind::kGround,
                ALTITUDE_LANDED},
        WayCase{"helicopter unloaded beside its carrier", Way::kUnloading, Kind::kHelicopter,
                ALTITUDE_NOE},
        WayCase{"UAV unloaded beside its carrier", Way::kUnloading, Kind::kUav, ALTITUDE_NOE},
        WayCase{"tank unloaded beside its carrier", Way::kUnloading, Kind::kGround,
                ALTITUDE_LANDED},
        WayCase{"helicopter entering at an edge", Way::kEdgeEntry, Kind::kHelicopter,
                ALTITUDE_NOE},
        WayCase{"UAV entering at an edge", Way::kEdgeEntry, Kind::kUav, ALTITUDE_NOE},
        WayCase{"tank entering at an edge", Way::kEdgeEntry, Kind::kGround, ALTITUDE_LANDED},
        WayCase{"helicopter taking off with the altitude control", Way::kAltitudeControl,
                Kind::kHelicopter, ALTITUDE_NOE},
        WayCase{"UAV taking off with the altitude control", Way::kAltitudeControl, Kind::kUav,
                ALTITUDE_NOE},
        WayCase{"helicopter disabled in the air", Way::kDisabled, Kind::kHelicopter,
                ALTITUDE_LANDED},
        WayCase{"UAV hit in the air (not disabled)", Way::kDisabled, Kind::kUav,
                ALTITUDE_MEDIUM},
        WayCase{"tank disabled", Way::kDisabled, Kind::kGround, ALTITUDE_LANDED},
        WayCase{"two helicopters, one disabled, in the air", Way::kDisabledSplit,
                Kind::kHelicopter, ALTITUDE_LANDED},
        WayCase{"two UAVs hit in the air (not disabled)", Way::kDisabledSplit, Kind::kUav,
                ALTITUDE_MEDIUM},
        WayCase{"two tanks, one disabled", Way::kDisabledSplit, Kind::kGround,
                ALTITUDE_LANDED},
        WayCase{"helicopter added by the umpire", Way::kUmpireAdded, Kind::kHelicopter,
                ALTITUDE_LANDED},
        WayCase{"UAV added by the umpire", Way::kUmpireAdded, Kind::kUav, ALTITUDE_MEDIUM},
        WayCase{"tank added by the umpire", Way::kUmpireAdded, Kind::kGround,
                ALTITUDE_LANDED}));

TEST_F(Visibility, InitialSpottingKeepsOnlyUnitsAnEnemyStillSees) {
  DrawTerrain({"..........", "......WW..", ".........."});
  UnitRecord* seen = Unit(FORCE_BLUE, TANK, CellCentre(8, 0));
  UnitRecord* hidden = Unit(FORCE_BLUE, TANK, CellCentre(8, 1));
  UnitRecord* unspotted = Unit(FORCE_BLUE, TANK, CellCentre(8, 2));
  UnitRecord* far = Unit(FORCE_BLUE, SQUAD, CellCentre(9, 2));
  for (UnitRecord* u : {seen, hidden, unspotted, far}) {
    u->visibleRange = g_sqRange400;
    u->thermalVisibleRange = g_sqRange400;
    u->spottedByMask = g_forceBits[FORCE_RED];
    u->flags1 |= FLAGS1_SPOTTED;
  }
  unspotted->spottedByMask = 0;
  far->visibleRange = g_sqRange50;
  far->thermalVisibleRange = g_sqRange100;
  Unit(FORCE_RED, TANK, CellCentre(5, 0));
  Unit(FORCE_RED, TANK, CellCentre(5, 1));
  Unit(FORCE_RED, TANK, CellCentre(5, 2));
  InitialSpotting(FORCE_BLUE);
  EXPECT_NE(seen->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(hidden->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(unspotted->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(far->flags1 & FLAGS1_SPOTTED, 0);
  // A reconnaissance observer sees ordinary units out to 1500 m.
  Unit(FORCE_GREEN_FOR_TEST, SCOUT_TEAM, CellCentre(5, 2));
  InitialSpotting(FORCE_BLUE);
  EXPECT_NE(far->flags1 & FLAGS1_SPOTTED, 0);
}

TEST_F(Visibility, MinefieldsAreSpottedWithinTheirSightingDistance) {
  DrawTerrain({std::string(80, '.'), std::string(80, '.')});
  MinefieldRecord* field = Append(g_minefields);
  field->owner = FORCE_RED;
  field->location = PackedPoint{5, 100};
  field->spottingDistance = 150;  // 15 units: 225
  field->knownMask = g_forceBits[FORCE_RED];
  UnitRecord* blue = Unit(FORCE_BLUE, TANK, PackedPoint{5, 116});
  g_ownForce = FORCE_BLUE;
  g_gameMode = 0;
  SpotMapObjects();
  EXPECT_EQ(field->knownMask & g_forceBits[FORCE_BLUE], 0);
  blue->position.h = 115;
  SpotMapObjects();
  EXPECT_NE(field->knownMask & g_forceBits[FORCE_BLUE], 0);
  EXPECT_EQ(field->drawn, 1);
  // A reconnaissance observer adds 500 m squared: 2725, about 522 m.
  UnitRecord* scout = Unit(FORCE_GREEN_FOR_TEST, SCOUT_TEAM, PackedPoint{5, 153});
  SpotMapObjects();
  EXPECT_EQ(field->knownMask & g_forceBits[FORCE_GREEN_FOR_TEST], 0);
  scout->position.h = 152;
  SpotMapObjects();
  EXPECT_NE(field->knownMask & g_forceBits[FORCE_GREEN_FOR_TEST], 0);
  EXPECT_EQ(field->drawn, 1);
}

TEST_F(Visibility, ObstaclesNeedALineOfSightAndOwnersLearnNothing) {
  DrawTerrain({"..........", "........W."});
  ObstacleRecord* wire = Append(g_obstacles);
  wire->owner = FORCE_RED;
  wire->location = CellCentre(9, 1);
  BridgeRecord* bridge = Append(g_bridges);
  bridge->owner = FORCE_RED;
  bridge->point = CellCentre(9, 0);
  Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  Unit(FORCE_RED, TANK, CellCentre(8, 0));
  SpotMapObjects();
  EXPECT_EQ(wire->knownMask, 0);
  EXPECT_EQ(bridge->knownMask, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(wire->drawn, 0);  // not this seat's force
}

TEST_F(Visibility, ExpiredSmokeDissipatesOnADrawAboveFifty) {
  DrawTerrain({"....", "...."});
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  SmokeCloud* old = Append(g_smokeClouds);
  old->rect = ShortRect{0, 0, 10, 20};
  old->expiry = 30;
  SmokeCloud* fresh = Append(g_smokeClouds);
  fresh->rect = ShortRect{0, 10, 10, 30};
  fresh->expiry = 500;
  fresh->thermalOpaque = 1;
  MarkSmokeCellsForTest();
  UpdateUnitVisibility(tank);
  EXPECT_EQ(tank->visibleRange, g_sqRange100);
  g_gameClock = 30;
  g_gameRandomTable[1] = 50;   // stays
  g_gameRandomTable[2] = 151;  // 51: dissipates
  g_gameRandomIndex = 0;
  SpotMapObjects();
  EXPECT_EQ(g_smokeClouds, old);
  EXPECT_EQ(g_gameRandomIndex, 1);  // the unexpired cloud draws nothing
  SpotMapObjects();
  ASSERT_EQ(g_smokeClouds, fresh);
  EXPECT_EQ(fresh->next, nullptr);
  EXPECT_EQ(g_terrainGrid[0], 0);
  // The overlapping cell keeps the remaining cloud's smoke.
  EXPECT_EQ(g_terrainGrid[1], CELL_SMOKE | CELL_THERMAL_SMOKE);
  EXPECT_EQ(tank->visibleRange, g_sqRange400);  // recomputed for every unit
}

TEST_F(Visibility, TeammatesUnitsOnlyShowWhenThisPlayersUnitsSeeThem) {
  DrawTerrain({"..........", "........W."});
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_ownForce = FORCE_BLUE;
  g_ownPin = 3;
  UnitRecord* mine = Unit(FORCE_BLUE, TANK, CellCentre(0, 0));
  mine->pin = 3;
  UnitRecord* seenMate = Unit(FORCE_BLUE, TANK, CellCentre(9, 0));
  seenMate->pin = 4;
  UnitRecord* hiddenMate = Unit(FORCE_BLUE, TANK, CellCentre(9, 1));
  hiddenMate->pin = 4;
  hiddenMate->flags2 |= FLAGS2_VISIBLE;
  UpdateTeammateVisibility();
  EXPECT_NE(mine->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_NE(seenMate->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(hiddenMate->flags2 & FLAGS2_VISIBLE, 0);
  hiddenMate->position = CellCentre(9, 0);
  UpdateTeammateVisibility();
  EXPECT_NE(hiddenMate->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(hiddenMate->mark1, 0);
  // Observers and umpires see everything as it is.
  g_ownPin = 201;
  hiddenMate->flags2 = 0;
  UpdateTeammateVisibility();
  EXPECT_EQ(hiddenMate->flags2 & FLAGS2_VISIBLE, 0);
}

}  // namespace

namespace {

TEST_F(Visibility, AShotRevealsTheEntrenchmentsItLandsIn) {
  DrawTerrain({"....", "...."});
  EntrenchmentRecord* theirs = Append(g_entrenchments);
  theirs->owner = FORCE_RED;
  theirs->rect = ShortRect{0, 0, 10, 10};
  EntrenchmentRecord* own = Append(g_entrenchments);
  own->owner = FORCE_BLUE;
  own->rect = ShortRect{0, 0, 10, 10};
  EntrenchmentRecord* elsewhere = Append(g_entrenchments);
  elsewhere->owner = FORCE_RED;
  elsewhere->rect = ShortRect{10, 10, 20, 20};
  g_gameMode = 0;
  g_ownForce = FORCE_RED;
  RevealEntrenchmentAt(FORCE_BLUE, PackedPoint{5, 5});
  EXPECT_EQ(theirs->knownMask, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(theirs->drawn, 0);  // shown only to the force that learnt it
  EXPECT_EQ(own->knownMask, 0);
  EXPECT_EQ(elsewhere->knownMask, 0);
  g_ownForce = FORCE_BLUE;
  RevealEntrenchmentAt(FORCE_BLUE, PackedPoint{5, 5});
  EXPECT_EQ(theirs->drawn, 1);
}

TEST_F(Visibility, EntrenchmentsAreSeenCloseAndByScoutsFarther) {
  DrawTerrain({std::string(40, '.')});
  EntrenchmentRecord* hole = Append(g_entrenchments);
  hole->owner = FORCE_RED;
  hole->point = PackedPoint{5, 5};
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, PackedPoint{5, 16});  // 11 units: beyond 100 m
  SpotMapObjects();
  EXPECT_EQ(hole->knownMask, 0);
  tank->position.h = 15;
  SpotMapObjects();
  EXPECT_EQ(hole->knownMask, g_forceBits[FORCE_BLUE]);
  Unit(FORCE_GREEN_FOR_TEST, SCOUT_TEAM, PackedPoint{5, 105});  // 100 units: 1000 m
  SpotMapObjects();
  EXPECT_NE(hole->knownMask & g_forceBits[FORCE_GREEN_FOR_TEST], 0);
}

}  // namespace

// ---- Which sight an observer looks through ---------------------------------------------------
//
// An air-defence thermal sight works only against aircraft, landed or in the air: against
// anything else its unit sees as with a plain sight, to the plain range and through smoke only
// close in. The table sets one observer 1,000 m from one target, by day (caps 3,000 m plain,
// 4,000 m thermal), by night (300 m, 2,500 m) and by day with the target in smoke, and reads the
// range each spotting rule uses and whether the spotting passes see the target.

namespace {

constexpr int AIR_DEFENCE_VEHICLE = 1100;  // tracked; its thermal sight works against aircraft
constexpr int UAV_TYPE = 1101;

enum class Observer { kPlain, kThermal, kThermalVsAir, kScoutTeam };
enum class Target { kVehicle, kTeam, kLandedHelicopter, kFlyingHelicopter, kStrikeAircraft, kUav };
enum class Light { kDay, kNight, kSmoke };

const char* Name(Observer o) {
  static const char* const names[] = {"plain sight", "thermal sight", "thermal sight vs air",
                                      "scout team"};
  return names[int(o)];
}
const char* Name(Target t) {
  static const char* const names[] = {
      "vehicle under way",     "team under way",  "landed helicopter that fired",
      "helicopter in the air", "strike aircraft", "UAV"};
  return names[int(t)];
}
const char* Name(Light l) {
  static const char* const names[] = {"day", "night", "day, target in smoke"};
  return names[int(l)];
}

struct Seen {
  int metres;  // the squared range used, in metres
  bool spotted;
};
struct SightCase {
  Target target;
  Light light;
  Seen by[4];  // by each Observer
};

// The ranges are the target's own (its plain and thermal ranges under the caps); the observer
// picks one. A scout team lifts a small range to 1,500 m but keeps its plain sight's line. A
// vehicle in smoke is seen at 125 m, 12 whole map units here: 120 m.
const SightCase kSightCases[] = {
    //                                  plain          thermal        vs air         scout team
    {Target::kVehicle, Light::kDay, {{3000, true}, {4000, true}, {3000, true}, {3000, true}}},
    {Target::kVehicle, Light::kNight, {{300, false}, {2500, true}, {300, false}, {1500, true}}},
    {Target::kVehicle, Light::kSmoke, {{120, false}, {4000, true}, {120, false}, {1500, false}}},
    {Target::kTeam, Light::kDay, {{2000, true}, {2000, true}, {2000, true}, {2000, true}}},
    {Target::kTeam, Light::kNight, {{300, false}, {2000, true}, {300, false}, {1500, true}}},
    {Target::kTeam, Light::kSmoke, {{100, false}, {2000, true}, {100, false}, {1500, false}}},
    {Target::kLandedHelicopter,
     Light::kDay,
     {{3000, true}, {4000, true}, {4000, true}, {3000, true}}},
    {Target::kLandedHelicopter,
     Light::kNight,
     {{300, false}, {2500, true}, {2500, true}, {1500, true}}},
    {Target::kLandedHelicopter,
     Light::kSmoke,
     {{120, false}, {4000, true}, {4000, true}, {1500, false}}},
    {Target::kFlyingHelicopter,
     Light::kDay,
     {{3000, true}, {4000, true}, {4000, true}, {3000, true}}},
    {Target::kFlyingHelicopter,
     Light::kNight,
     {{300, false}, {2500, true}, {2500, true}, {1500, true}}},
    // Masking is read at the low end of a line to the air: smoke round the helicopter hides
    // nothing.
    {Target::kFlyingHelicopter,
     Light::kSmoke,
     {{3000, true}, {4000, true}, {4000, true}, {3000, true}}},
    {Target::kStrikeAircraft,
     Light::kDay,
     {{3000, true}, {4000, true}, {4000, true}, {3000, true}}},
    {Target::kStrikeAircraft,
     Light::kNight,
     {{300, false}, {2500, true}, {2500, true}, {1500, true}}},
    // A strike aircraft flies low: the line to it is walked, and only a thermal sight pierces
    // the smoke.
    {Target::kStrikeAircraft,
     Light::kSmoke,
     {{3000, false}, {4000, true}, {4000, true}, {3000, false}}},
    {Target::kUav, Light::kDay, {{1500, true}, {1500, true}, {1500, true}, {1500, true}}},
    {Target::kUav, Light::kNight, {{300, false}, {1500, true}, {1500, true}, {1500, true}}},
    {Target::kUav, Light::kSmoke, {{1500, true}, {1500, true}, {1500, true}, {1500, true}}},
};

class SightChoice : public Visibility {
 protected:
  void SetUp() override {
    Visibility::SetUp();
    UnitTypeRecord& ad = g_unitTypes[AIR_DEFENCE_VEHICLE - 1000];
    ad.typeId = AIR_DEFENCE_VEHICLE;
    ad.classFlags = CLASS_TRACKED | CLASS_GROUND | CLASS_AIR_DEFENCE;
    ad.typeFlags5 = TYPE5_THERMAL_SIGHT | TYPE5_THERMAL_VS_AIR;
    UnitTypeRecord& uav = g_unitTypes[UAV_TYPE - 1000];
    uav.typeId = UAV_TYPE;
    uav.classFlags = CLASS_AIRCRAFT | CLASS_UAV;
  }

  void SetLight(Light light) {
    const bool night = light == Light::kNight;
    g_maxVisualRange = night ? g_sqRange300 : g_sqRange3000;
    g_maxThermalRange = night ? MetersToSquaredUnits(2500) : g_sqRange4000;
    std::string row(20, '.');
    if (light == Light::kSmoke) row[10] = 's';
    DrawTerrain({row, std::string(20, '.')});
  }

  static UnitRecord* MakeObserver(Observer o) {
    static const int types[] = {TANK, TANK, AIR_DEFENCE_VEHICLE, SCOUT_TEAM};
    UnitRecord* u = Unit(FORCE_BLUE, types[int(o)], CellCentre(0, 0));
    u->thermalSight = o == Observer::kThermal || o == Observer::kThermalVsAir ? 1 : 0;
    return u;
  }

  // The target 1,000 m east of the observer, its ranges set as the game sets them.
  static UnitRecord* MakeTarget(Target t) {
    const PackedPoint at = CellCentre(10, 0);
    if (t == Target::kStrikeAircraft) {
      AirSortieRecord sortie{};
      sortie.target = at;
      UnitRecord* a = NewStrikeAircraft(FORCE_RED, &sortie);
      UnitRecord** link = &g_forces[FORCE_RED].units;
      while (*link != nullptr) link = &(*link)->next;
      *link = a;
      return a;
    }
    static const int types[] = {TANK, SQUAD, HELICOPTER, HELICOPTER, 0, UAV_TYPE};
    UnitRecord* u = Unit(FORCE_RED, types[int(t)], at);
    u->posture = POSTURE_MOVING;
    u->flags2 |= FLAGS2_MOVING;
    u->altitude = t == Target::kLandedHelicopter          ? ALTITUDE_LANDED
                  : (u->classFlags & CLASS_AIRCRAFT) != 0 ? ALTITUDE_MEDIUM
                                                          : ALTITUDE_LANDED;
    if (t == Target::kLandedHelicopter) {
      u->posture = POSTURE_HALTED;
      u->flags2 = 0;
      u->firingSignatureTimer = 60;
    }
    UpdateUnitElevation(u);
    UpdateUnitVisibility(u);
    return u;
  }
};

int MetresOf(std::int64_t squared) {
  return int(SquaredToMeters(std::int32_t(squared)) + 0.5);
}

TEST_F(SightChoice, EachObserverUsesTheSightThatWorksAgainstTheTarget) {
  const uint16_t blue = g_forceBits[FORCE_BLUE];
  for (const SightCase& c : kSightCases) {
    for (Observer o :
         {Observer::kPlain, Observer::kThermal, Observer::kThermalVsAir, Observer::kScoutTeam}) {
      SCOPED_TRACE(std::string(Name(o)) + " against a " + Name(c.target) + ", " + Name(c.light));
      const Seen& expected = c.by[int(o)];
      SetLight(c.light);
      UnitRecord* observer = MakeObserver(o);
      UnitRecord* target = MakeTarget(c.target);
      const bool scout = o == Observer::kScoutTeam;

      // The range: what the fire segment, the phase start and the computer's orders read.
      std::int64_t range = SeenRange(observer, target);
      if (scout && target->visibleRange < g_sqRange1500)
        range = std::min(g_sqRange1500, g_maxThermalRange);  // the scouts' own rule on top
      EXPECT_EQ(MetresOf(range), expected.metres);
      EXPECT_EQ(opfor::SeenWithin(observer, target), SeenRange(observer, target));

      // The fire segment's spotting, from the force lists and from the place index, with the
      // sight lines kept or not.
      for (int pass = 0; pass < 2; ++pass) {
        target->spottedByMask = 0;
        target->spottedByMask2 = 0;
        target->flags1 = 0;
        if (pass == 0) {
          SpotTargets(observer);
        } else {
          const PlaceIndexScope places;
          const SightLineMemoScope lines;
          SpotTargets(observer);
        }
        EXPECT_EQ((target->spottedByMask & blue) != 0, expected.spotted) << "fire pass " << pass;
      }

      // The phase start: whether an enemy still sees the unit.
      target->spottedByMask = blue;
      InitialSpotting(FORCE_RED);
      EXPECT_EQ((target->flags1 & FLAGS1_SPOTTED) != 0, expected.spotted) << "phase start";

      // This seat's view of the enemy under fog (no scouts' rule there).
      if (!scout) {
        g_gameMode = 0;
        g_ownForce = FORCE_BLUE;
        g_fogForces = g_forceBits[FORCE_RED];
        EXPECT_EQ(UnitSeenByViewer(target), expected.spotted ? 1 : 0) << "viewer";
        g_gameMode = MODE_HOT_SEAT;
        g_ownForce = 0;
        g_fogForces = 0;
      }
      FreeRecordList(g_forces[FORCE_BLUE].units);
      FreeRecordList(g_forces[FORCE_RED].units);
    }
  }
}

// Map objects are points on the ground: a minefield in smoke 300 m off is seen through a thermal
// sight, not through one made for aircraft.
TEST_F(SightChoice, MapObjectsInSmokeAreSeenOnlyThroughAThermalSightForTheGround) {
  DrawTerrain({"...s", "...."});
  for (Observer o : {Observer::kThermal, Observer::kThermalVsAir, Observer::kPlain}) {
    SCOPED_TRACE(Name(o));
    MinefieldRecord* field = Append(g_minefields);
    field->owner = FORCE_RED;
    field->location = CellCentre(3, 0);
    field->spottingDistance = 500;
    MakeObserver(o);
    SpotMapObjects();
    EXPECT_EQ((field->knownMask & g_forceBits[FORCE_BLUE]) != 0, o == Observer::kThermal);
    FreeRecordList(g_forces[FORCE_BLUE].units);
    FreeRecordList(g_minefields);
  }
}

}  // namespace
