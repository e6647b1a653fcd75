// The unit life cycle over the program's own unit types: creation from each class, splits,
// removal from play and the purge, unique ids, landing and water tests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_fixture.h"
#include "gamedata/unit_life.h"
#include "setup/scenario_markers.h"

namespace {

using UnitLife = GameFixture;

TEST_F(UnitLife, CreationFromEachClassSetsItsDefaults) {
  // Tank: weapons, ranges, smoke charges, fixed defaults of every new unit.
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 3);
  ASSERT_NE(tank, nullptr);
  const UnitTypeRecord* t = UnitTypeOf(1001);
  EXPECT_EQ(tank->typeIndex, 1);
  EXPECT_EQ(tank->classFlags, t->classFlags);
  EXPECT_EQ(tank->ammunition[0], 3 * t->slots[0].roundsPerElement);
  EXPECT_EQ(tank->weaponSlots[0], t->slots[0].weaponIndex);
  EXPECT_DOUBLE_EQ(tank->engagementRange, g_weapons[t->slots[0].weaponIndex].maxRangeSq);
  EXPECT_DOUBLE_EQ(tank->maxEngagementRange, tank->engagementRange);
  EXPECT_EQ(tank->smokeCharges, 3);
  EXPECT_EQ(tank->personnel, 3 * t->personnelPerElement);
  EXPECT_EQ(tank->reserved734, 200);
  EXPECT_EQ(tank->sop.reverseDistance[3], 200);
  EXPECT_EQ(tank->roeMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(tank->posture, POSTURE_HALTED);
  EXPECT_EQ(tank->thermalSight, 1);
  EXPECT_EQ(tank->magazineFitted, 0);
  EXPECT_EQ(tank->flags2 & FLAGS2_VISIBLE, FLAGS2_VISIBLE);  // no fog of war
  EXPECT_EQ(tank->pin, 0);
  EXPECT_EQ(tank->unitId, 1u);

  // Anti-tank missile team on foot.
  UnitRecord* team = Place(FORCE_BLUE, 1005, 1);
  EXPECT_EQ(team->flags2 & FLAGS2_ATGM_FIELD, FLAGS2_ATGM_TEAM);
  EXPECT_EQ(tank->flags2 & FLAGS2_ATGM_FIELD, 0);

  // Mortar: its battery, with the weapon data of its key.
  UnitRecord* mortar = Place(FORCE_BLUE, 1007, 2);
  ArtilleryRecord* battery = mortar->artilleryRecord;
  ASSERT_NE(battery, nullptr);
  EXPECT_EQ(battery->unit, mortar);
  EXPECT_EQ(battery->weaponKey, 1003);
  EXPECT_EQ(battery->adjusts, 1);
  EXPECT_EQ(battery->heRounds, 1);
  EXPECT_EQ(battery->icmRounds, 0);
  EXPECT_EQ(battery->smokeRounds, 1);
  EXPECT_EQ(battery->weaponData[8], 28205);  // marker icon, word 11
  EXPECT_EQ(battery->planSlot, -1);
  EXPECT_EQ(battery->salvosLeft, 99);
  EXPECT_EQ(battery->id, 1);
  EXPECT_EQ(g_forces[FORCE_BLUE].artillery, battery);

  // Air units: a helicopter lands, a UAV flies at medium altitude; both move.
  UnitRecord* heli = Place(FORCE_BLUE, 1016, 2);
  EXPECT_EQ(heli->altitude, ALTITUDE_LANDED);
  EXPECT_EQ(heli->posture, POSTURE_MOVING);
  UnitRecord* uav = Place(FORCE_BLUE, 1018, 1);
  EXPECT_EQ(uav->altitude, ALTITUDE_MEDIUM);

  // An item is live and known to its own force; a bridge-layer carries its bridge.
  UnitRecord* bomb = Place(FORCE_RED, 1455, 1);
  EXPECT_EQ(bomb->itemArmed, 1);
  EXPECT_EQ(bomb->itemValue, 50);
  EXPECT_EQ(bomb->itemKnownMask, g_forceBits[FORCE_RED]);
  EXPECT_EQ(Place(FORCE_BLUE, 1363, 1)->itemValue, 1);

  // Markers.
  g_markersToConvert = 0;
  UnitRecord* flag = Place(FORCE_BLUE, 0, 5);
  EXPECT_EQ(flag->nameIndex, 47);
  EXPECT_EQ(flag->classFlags, CLASS_GROUND);
  EXPECT_EQ(flag->elements, 1);
  EXPECT_EQ(g_markersToConvert, 1);
  UnitRecord* airMarker = Place(FORCE_BLUE, 9, 1);
  EXPECT_EQ(airMarker->classFlags, CLASS_AIRCRAFT);
  EXPECT_EQ(airMarker->nameIndex, 65);

  // The list holds them in the order made.
  EXPECT_EQ(g_forces[FORCE_BLUE].units, tank);
  EXPECT_EQ(tank->next, team);
}

TEST_F(UnitLife, PinsFogAndComputerHelicopters) {
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_fogForces = g_forceBits[FORCE_RED];
  UnitRecord* red = Place(FORCE_RED, 1038, 1);
  EXPECT_EQ(red->pin, 2);
  EXPECT_EQ(red->originPin, 2);
  EXPECT_EQ(red->flags2 & FLAGS2_VISIBLE, 0);
  UnitPlacement p{};
  p.force = FORCE_BLUE;
  p.typeId = 1001;
  p.elements = 1;
  p.pin = 7;
  EXPECT_EQ(CreateUnit(p)->pin, 7);
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  EXPECT_TRUE(Place(FORCE_RED, 1052, 1)->sop.word1 & SOP_EVASIVE_ACTION);
  EXPECT_FALSE(Place(FORCE_BLUE, 1016, 1)->sop.word1 & SOP_EVASIVE_ACTION);
}

TEST_F(UnitLife, TypeIdsAndForcesFromOutsideDataAreChecked) {
  for (int typeId : {-1, 27, 1000, 2029}) EXPECT_EQ(Place(FORCE_BLUE, typeId, 1), nullptr);
  for (int force : {0, 9, 99}) EXPECT_EQ(Place(force, 1001, 1), nullptr);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].unitCounter, 0);
}

TEST_F(UnitLife, UnitIdsAreUniqueAcrossForces) {
  g_ownPin = 3;
  std::vector<UnitRecord*> made = {Place(FORCE_BLUE, 1001, 1), Place(FORCE_RED, 1038, 1),
                                   Place(3, 1494, 1), Place(FORCE_BLUE, 1004, 1),
                                   Place(FORCE_RED, 1041, 1)};
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->unitId, (i + 1) | (3u << 16));
    for (size_t j = 0; j < i; ++j) EXPECT_NE(made[i]->unitId, made[j]->unitId);
  }
  // The counters keep their meaning: each force's counter holds the low half of its last id.
  EXPECT_EQ(g_forces[FORCE_BLUE].unitCounter, 4);
  EXPECT_EQ(g_forces[FORCE_RED].unitCounter, 5);
}

TEST_F(UnitLife, SplittingDividesElementsPersonnelAndAmmunition) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 4);
  tank->ammunition[1] = 3;  // fewer rounds than elements
  tank->flags1 = FLAGS1_FIRED | FLAGS1_CHECKED;
  tank->sop.word0 = 0x1234;
  UnitRecord* part = DetachUnitElements(tank, 1);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->elements, 1);
  EXPECT_EQ(tank->elements, 3);
  EXPECT_EQ(part->ammunition[0], 40);
  EXPECT_EQ(tank->ammunition[0], 120);
  EXPECT_EQ(part->ammunition[1], 1);  // 1 x (3 / 4) = 0: the copy takes one round
  EXPECT_EQ(tank->ammunition[1], 2);
  EXPECT_EQ(part->personnel + tank->personnel, 4 * UnitTypeOf(1001)->personnelPerElement);
  EXPECT_EQ(part->flags1 & FLAGS1_FIRED, FLAGS1_FIRED);
  EXPECT_EQ(part->flags1 & FLAGS1_CHECKED, 0);  // bit 13 is never copied
  EXPECT_EQ(part->sop.word0, 0x1234);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2);
  EXPECT_NE(part->unitId, tank->unitId);
}

TEST_F(UnitLife, CopyUnitStateAmmunitionRules) {
  struct {
    int fromElements, fromRounds, n, take, copyGets, sourceKeeps;
  } cases[] = {
      {2, 3, 1, 1, 1, 2},  // 1 x (3 / 2)
      {1, 1, 0, 1, 0, 1},  // nothing divides: one round kept when it is the last
      {1, 1, 0, 0, 1, 1},  // without taking, the copy gets all of them
      {3, 2, 1, 1, 1, 1},  // 2 / 3 = 0: the copy takes one
      {3, 2, 1, 0, 2, 2},   {4, 100, -5, 1, 25, 75},  // a negative count counts as 1
      {0, 10, 1, 1, 10, 0},                           // no elements: taken as 1
  };
  for (auto& c : cases) {
    UnitRecord from{}, to{};
    from.elements = static_cast<uint8_t>(c.fromElements);
    from.ammunition[2] = c.fromRounds;
    CopyUnitState(&from, &to, c.n, c.take, 0);
    EXPECT_EQ(to.ammunition[2], c.copyGets) << c.fromElements << "/" << c.fromRounds;
    EXPECT_EQ(from.ammunition[2], c.sourceKeeps) << c.fromElements << "/" << c.fromRounds;
  }
  // A transfer to another force leaves the PINs and the split-only fields behind.
  UnitRecord from{}, to{};
  from.force = 1;
  from.elements = 1;
  from.pin = 4;
  from.routePlanId = 12;
  to.pin = 9;
  CopyUnitState(&from, &to, 1, 0, 3);
  EXPECT_EQ(to.force, 3);
  EXPECT_EQ(to.pin, 0);
  EXPECT_EQ(to.routePlanId, 0);
}

TEST_F(UnitLife, RemovalKeepsTheUnitListedUntilThePurge) {
  UnitRecord* truck = Place(FORCE_BLUE, 1011, 1, 500, 500, UNIT_OFF_MAP);
  UnitRecord* squad = Place(FORCE_BLUE, 1004, 1, 0, 0, UNIT_OFF_MAP);
  squad->carrier = truck;
  squad->carryState = CARRY_CARRIED;
  truck->carryState = CARRY_CARRYING;
  UnitRecord* enemy = Place(FORCE_RED, 1038, 1);
  enemy->target = truck;
  enemy->priorityTarget = truck;
  enemy->flags2 |= FLAGS2_PRIORITY_TARGET;
  auto* missile = new MissileInFlight{};
  missile->firer = enemy;
  missile->target = truck;
  missile->weaponIndex = 21;
  g_missilesInFlight = missile;

  RemoveUnitFromPlay(truck, 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].unitsRemoved, 1);
  EXPECT_EQ(truck->position.h, -999);
  EXPECT_EQ(truck->position.v, -999);
  EXPECT_EQ(truck->state, UNIT_OFF_MAP);
  EXPECT_EQ(truck->elements, 0);
  EXPECT_EQ(truck->smokeCooldown, 999);
  EXPECT_DOUBLE_EQ(truck->nextActionTime, 100.0);
  // Its passenger is put on the map at Blue's corner.
  EXPECT_EQ(squad->state, UNIT_ON_MAP);
  EXPECT_EQ(squad->position.h, g_mapInnerRect.left + 40);
  EXPECT_EQ(squad->position.v, g_mapInnerRect.top + 40);
  EXPECT_EQ(squad->carrier, nullptr);
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
  // Nothing names it any more.
  EXPECT_EQ(enemy->target, nullptr);
  EXPECT_EQ(enemy->priorityTarget, nullptr);
  EXPECT_EQ(enemy->flags2 & FLAGS2_PRIORITY_TARGET, 0);
  EXPECT_EQ(missile->target, nullptr);
  EXPECT_EQ(missile->firer, nullptr);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2);

  PurgeRemovedUnits(FORCE_BLUE);
  EXPECT_EQ(g_forces[FORCE_BLUE].unitsRemoved, 0);
  ASSERT_EQ(CountUnits(FORCE_BLUE), 1);
  EXPECT_EQ(g_forces[FORCE_BLUE].units, squad);
}

TEST_F(UnitLife, RemovalFreesTheBatteryAndPurgeHandlesRuns) {
  UnitRecord* a = Place(FORCE_RED, 1045, 1);
  UnitRecord* b = Place(FORCE_RED, 1047, 1);
  UnitRecord* c = Place(FORCE_RED, 1041, 1);
  ASSERT_NE(a->artilleryRecord, nullptr);
  ASSERT_NE(b->artilleryRecord, nullptr);
  ArtilleryRecord* kept = b->artilleryRecord;
  RemoveUnitFromPlay(a, 1);
  EXPECT_EQ(a->artilleryRecord, nullptr);
  EXPECT_EQ(g_forces[FORCE_RED].artillery, kept);
  EXPECT_EQ(kept->next, nullptr);
  RemoveUnitFromPlay(b, 0);
  PurgeRemovedUnits(FORCE_RED);
  EXPECT_EQ(g_forces[FORCE_RED].units, c);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_EQ(g_forces[FORCE_RED].artillery, nullptr);
  // Freeing a record that is not in its list does nothing.
  UnitRecord stray{};
  stray.force = FORCE_RED;
  FreeUnit(&stray);
  EXPECT_EQ(g_forces[FORCE_RED].units, c);
  TrpRecord trp{};
  EXPECT_EQ(FreeTrpRecord(&trp), 0);
}

TEST_F(UnitLife, ValuesLineChargesAndGroups) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 3);
  int value = UnitTypeOf(1001)->valuePerElement;
  AddUnitValue(1, tank, 99);  // the whole element count, whatever is passed
  EXPECT_EQ(g_forces[FORCE_BLUE].exitedValue, 3 * value);
  AddUnitValue(2, tank, 2);
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 2 * value);
  EXPECT_EQ(g_forces[FORCE_RED].enemyLossValue, 2 * value);

  UnitRecord* breacher = Place(FORCE_BLUE, 1364, 1);
  int present = 0, disabled = 0, loaded = 0, slot = -1;
  EXPECT_EQ(HasLineChargeWeapon(breacher, &present, &disabled, &loaded, &slot), 1);
  EXPECT_EQ(slot, 1);  // its machine gun in the first slot, the charge in the second
  breacher->weaponSlots[1] = static_cast<int16_t>(-breacher->weaponSlots[1]);
  EXPECT_EQ(HasLineChargeWeapon(breacher, &present, &disabled, &loaded, &slot), 0);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(present, 1);

  // A truck towing a line-charge trailer finds the trailer's charge.
  UnitRecord* truck = Place(FORCE_BLUE, 1011, 1);
  UnitRecord* trailer = Place(FORCE_BLUE, 1153, 1, 0, 0, UNIT_OFF_MAP);
  trailer->tower = truck;
  trailer->carryState = CARRY_TOWED;
  truck->carryState = CARRY_TOWING;
  UnitRecord* charge = nullptr;
  int found = 0;
  EXPECT_EQ(FindMineClearingCharge(truck, &charge, &found, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(charge, trailer);
  EXPECT_EQ(FindMineClearingCharge(tank, &charge, &found, nullptr, nullptr, nullptr), 0);

  TaskGroup group{};
  group.groupKey = 7;
  g_forces[FORCE_BLUE].groups = &group;
  AttachUnitToGroup(tank, 7);
  EXPECT_EQ(tank->group, &group);
  AttachUnitToGroup(tank, 99);
  EXPECT_EQ(tank->group, nullptr);
  AttachUnitToGroup(tank, 8);
  EXPECT_EQ(tank->group, nullptr);
  g_forces[FORCE_BLUE].groups = nullptr;
}

// Landing over a small grid: road through woods at column 1, woods at 2, water at 3, town at 4.
TEST_F(UnitLife, LandingAndWater) {
  std::vector<TerrainCell> grid(6 * 3, 0);
  auto cell = [&](int c) -> TerrainCell& { return grid[c]; };
  cell(1) = CELL_WOODS | CELL_ROAD;
  cell(2) = CELL_WOODS;
  cell(3) = TerrainCell(TERRAIN_CLASS_WATER << CELL_MOVE_COST_SHIFT);
  cell(4) = CELL_TOWN;
  g_terrainGrid = grid.data();
  g_mapColumns = 5;
  g_mapRows = 2;
  g_cellSize = 10;
  UnitRecord* heli = Place(FORCE_BLUE, 1016, 1, 5, 5);
  UnitRecord* quad = Place(FORCE_BLUE, 2016, 1, 5, 5);
  auto at = [](int column) { return PackedPoint{5, static_cast<int16_t>(10 * column + 5)}; };
  EXPECT_EQ(CannotLandHere(heli, at(0), 0), 0);
  EXPECT_EQ(CannotLandHere(heli, at(1), 0), 0);  // a road through woods
  EXPECT_EQ(CannotLandHere(heli, at(2), 0), 1);
  EXPECT_EQ(CannotLandHere(heli, at(3), 0), 1);
  EXPECT_EQ(CannotLandHere(heli, at(4), 0), 1);  // too large for a town
  EXPECT_EQ(CannotLandHere(quad, at(2), 0), 0);
  EXPECT_EQ(CannotLandHere(quad, at(4), 0), 0);
  EXPECT_EQ(CannotLandHere(quad, at(3), 0), 1);
  EXPECT_EQ(CannotLandHere(heli, at(9), 0), 1);  // off the grid
  EXPECT_EQ(CannotLandHere(nullptr, at(0), 0), 1);
  LandingZoneRecord lz{};
  lz.rect = ShortRect{0, 20, 10, 30};
  g_landingZones = &lz;
  EXPECT_EQ(CannotLandHere(heli, at(2), 0), 0);
  heli->state = UNIT_AWAITING_SETUP;
  EXPECT_EQ(CannotLandHere(heli, at(3), 0), 0);

  UnitRecord* boat = Place(FORCE_BLUE, 1492, 1, 35, 5);
  EXPECT_EQ(UnitInWater(boat, 0, nullptr), 1);
  BridgeRecord bridge{};
  bridge.rect = ShortRect{0, 30, 10, 40};
  g_bridges = &bridge;
  BridgeRecord* found = nullptr;
  EXPECT_EQ(UnitInWater(boat, 0, &found), 0);
  EXPECT_EQ(found, &bridge);
  g_bridges = nullptr;
  g_landingZones = nullptr;
  g_terrainGrid = nullptr;
  g_mapColumns = g_mapRows = 0;

  // Landing is refused where the unit cannot land; lifting off always works.
  heli->state = UNIT_ON_MAP;
  heli->altitude = ALTITUDE_NOE;
  SetAltitudeState(heli, ALTITUDE_LANDED);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);  // off the grid now
}

TEST_F(UnitLife, ResetOfTheForces) {
  g_forces[3].unitCounter = 9;
  std::strcpy(g_forces[FORCE_BLUE].name, "Alpha");
  ResetForces();
  EXPECT_EQ(g_forces[3].unitCounter, 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].name[0], '\0');
  EXPECT_EQ(g_forces[FORCE_BLUE].defaultRoeMask, 2);
  EXPECT_EQ(g_forces[FORCE_RED].defaultRoeMask, 1);
  EXPECT_EQ(g_forces[3].defaultRoeMask, 0);
  EXPECT_EQ(g_forces[0].knownMinefieldRegion, nullptr);
  ASSERT_NE(g_forces[5].knownMinefieldRegion, nullptr);
}

}  // namespace
