#include "combat/unit_transport.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "combat/cargo.h"
#include "combat/engagement_range.h"
#include "combat/unit_losses.h"
#include "gamedata/game_fixture.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "orders/towing.h"
#include "orders/unit_operations.h"
#include "tests/gamedata/catalogue_names.h"
#include "toolbox/texts.h"
#include "tools/combatrun/combat_harness.h"

namespace {

constexpr int kTruck = 1011;
constexpr int kRifleSquad = 1004;
constexpr int kTowedHowitzer = 1010;

class TransportTest : public GameFixture {};

TEST_F(TransportTest, LoadingPutsTheUnitAboardAndOffTheMap) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 400, 300);
  UnitRecord* squad = Place(FORCE_BLUE, kRifleSquad, 1, 410, 300);
  ASSERT_NE(truck, nullptr);
  ASSERT_NE(squad, nullptr);
  truck->capacity = 16;
  truck->load = 0;
  squad->personnel = 9;
  truck->pin = 7;
  squad->spottedByMask = 0x6;
  squad->orderCount = 3;
  EXPECT_EQ(LoadUnitIntoTransport(truck, squad, 1, 0), 0);
  EXPECT_EQ(squad->state, UNIT_OFF_MAP);
  EXPECT_EQ(squad->carrier, truck);
  EXPECT_TRUE(squad->carryState & CARRY_CARRIED);
  EXPECT_TRUE(truck->carryState & CARRY_CARRYING);
  EXPECT_EQ(truck->load, 9);
  EXPECT_EQ(squad->pin, 7);
  EXPECT_EQ(squad->group, truck->group);
  EXPECT_EQ(squad->orderCount, 0);
  EXPECT_EQ(squad->spottedByMask, 0);
  EXPECT_EQ(squad->position.h, -3000) << "Blue parks on the left";
  EXPECT_EQ(squad->position.v, 50);
}

TEST_F(TransportTest, LoadRefusals) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kRifleSquad, 1);
  UnitRecord* enemy = Place(FORCE_RED, kRifleSquad, 1);
  struct Case {
    const char* what;
    UnitRecord* transport;
    UnitRecord* unit;
    int capacity;
    int load;
    int personnel;
    int result;
  } cases[] = {
      {"itself", truck, truck, 10, 0, 2, 66},
      {"another force", truck, enemy, 10, 0, 2, 1},
      {"no unit", truck, nullptr, 10, 0, 2, 1},
      // Room = 10 - 3 + 1.9 truncated = 8 places for 9 people.
      {"no room", truck, squad, 10, 3, 9, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    truck->capacity = int16_t(c.capacity);
    truck->load = int16_t(c.load);
    if (c.unit) c.unit->personnel = int16_t(c.personnel);
    EXPECT_EQ(LoadUnitIntoTransport(c.transport, c.unit, 1, 0), c.result);
    EXPECT_EQ(squad->state, UNIT_ON_MAP) << "nothing boarded";
    EXPECT_EQ(truck->load, c.load);
  }
}

TEST_F(TransportTest, ItemsTakeOnePlaceAndBombsStayOffFootUnits) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kRifleSquad, 1);
  UnitRecord* package = Place(FORCE_BLUE, kRifleSquad, 1);
  package->classFlags = CLASS_ITEM;
  package->personnel = 1;
  truck->capacity = 10;
  truck->load = 12;  // full for people, yet an item has its one place
  EXPECT_EQ(LoadUnitIntoTransport(truck, package, 1, 0), 0);
  UnitRecord* bomb = Place(FORCE_BLUE, kRifleSquad, 1);
  bomb->classFlags = CLASS_ITEM;
  bomb->typeId = 1456;
  squad->classFlags = CLASS_INFANTRY;
  EXPECT_EQ(LoadUnitIntoTransport(squad, bomb, 1, 0), 69);
}

TEST_F(TransportTest, TakenOffTheMapParksByForceAndItemsStaySpotted) {
  UnitRecord* red = Place(FORCE_RED, kRifleSquad, 1, 600, 600);
  red->spottedByMask = 0x2;
  red->classFlags |= CLASS_ITEM;
  red->posture = POSTURE_MOVING;
  red->flags1 = FLAGS1_SPOTTED | FLAGS1_CHECKED | 0x0800;
  TakeUnitOffMap(red, 0, 1);
  EXPECT_EQ(red->state, UNIT_OFF_MAP);
  EXPECT_EQ(red->position.h, 3000);
  EXPECT_EQ(red->position.v, 50);
  EXPECT_EQ(red->spottedByMask, 0x2);
  EXPECT_EQ(red->flags1, 0);
}

// A unit fixed in place by the scenario stands on the map: taken off, its frame is drawn anew.
TEST_F(TransportTest, TakenOffTheMapFromAFixedPlaceRedrawsItsFrame) {
  struct Drawn : CombatPresenter {
    std::vector<ShortRect> areas;
    int redraws = 0;
    void InvalidateMapArea(const ShortRect& r) override { areas.push_back(r); }
    void RedrawMap() override { ++redraws; }
  };
  for (int state : {UNIT_ON_MAP, UNIT_FIXED_POSITION}) {
    SCOPED_TRACE(state);
    Drawn drawn;
    combat_harness::ScriptedHost host;
    combat_harness::ScopedCombatIo io(&drawn, &host);
    UnitRecord* u = Place(FORCE_BLUE, kRifleSquad, 1, 600, 600, state);
    u->frameRect = ShortRect{590, 590, 610, 610};
    TakeUnitOffMap(u, 0, 1);
    EXPECT_EQ(u->state, UNIT_OFF_MAP);
    ASSERT_EQ(drawn.areas.size(), 1u);
    EXPECT_EQ(drawn.areas[0].top, 590);
    EXPECT_EQ(drawn.areas[0].bottom, 610);
    EXPECT_EQ(drawn.redraws, 1);
  }
}

// Heavy transporters carry the tanks of their army, a plough, blade or roller fitted too: the
// tank boards, rides off the map and is set down again.
TEST_F(TransportTest, HeavyTransportersCarryTanks) {
  struct Case {
    int transporter, tank;
  } cases[] = {
      {1359, 1038},  // MAZ-537, T-72B
      {1359, 1397},  // MAZ-537, T-72 with mine plow
      {1289, 1001},  // M1070, M1A2
      {1523, 1001},  // M1000, M1A2
      {1289, 1333},  // M1070, M1 with mine plow
      {1289, 1335},  // M1070, M1 with dozer blade
      {1289, 1365},  // M1070, M1 with mine roller
      {1523, 1365},  // M1000, M1 with mine roller
      {1289, 1538},  // M1070, M2 with mine roller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.transporter) + " with " + std::to_string(c.tank));
    UnitRecord* het = Place(FORCE_BLUE, c.transporter, 1, 400, 300);
    UnitRecord* tank = Place(FORCE_BLUE, c.tank, 1, 410, 300);
    ASSERT_NE(het, nullptr);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(CanBoardTransport(het, tank), 0);
    EXPECT_EQ(LoadUnitIntoTransport(het, tank, 1, 0), 0);
    EXPECT_EQ(tank->carrier, het);
    EXPECT_EQ(tank->state, UNIT_OFF_MAP);
    EXPECT_NE(UnloadAllCargo(het, 0), 0);
    EXPECT_EQ(tank->state, UNIT_ON_MAP);
    EXPECT_EQ(tank->carryState & CARRY_CARRIED, 0);
  }
}

TEST_F(TransportTest, EngagementRangeSetAndReset) {
  UnitRecord* u = Place(FORCE_BLUE, kTruck, 1);
  u->weaponEngagementRange = 900.0;
  u->engagementRange = 800.0;
  SetEngagementRange(u, 400.0, 1);
  EXPECT_TRUE(u->flags1 & FLAGS1_RANGE_REDUCED);
  EXPECT_EQ(u->maxEngagementRange, 400.0);
  EXPECT_EQ(u->engagementRange, 400.0);
  SetEngagementRange(u, 0, 0);
  EXPECT_FALSE(u->flags1 & FLAGS1_RANGE_REDUCED);
  EXPECT_EQ(u->maxEngagementRange, 900.0);
  EXPECT_EQ(u->engagementRange, 400.0) << "raised only by the player";
  u->classFlags = CLASS_AIRCRAFT;
  SetEngagementRange(u, 100.0, 1);
  EXPECT_EQ(u->maxEngagementRange, 900.0);
}

TEST_F(TransportTest, ATeamThatFiresFromItsCarrierLimitsTheCarriersReach) {
  ASSERT_GE(g_weaponCount, 1);
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1);
  UnitRecord* team = Place(FORCE_BLUE, kRifleSquad, 1);
  truck->capacity = 16;
  team->personnel = 3;
  WeaponRecord& w = g_weapons[1];
  const uint16_t savedFlags = w.weaponFlags;
  w.weaponFlags |= 0x0400;
  team->weaponSlots[2] = 1;  // slots hold table indexes, not weapon ids
  team->ammunition[2] = 4;
  team->weaponEngagementRange = 250.0;
  team->flags2 = (team->flags2 & ~FLAGS2_ATGM_FIELD) | FLAGS2_ATGM_TEAM;
  EXPECT_EQ(LoadUnitIntoTransport(truck, team, 1, 0), 0);
  w.weaponFlags = savedFlags;
  EXPECT_TRUE(truck->flags1 & FLAGS1_RANGE_REDUCED);
  EXPECT_EQ(truck->maxEngagementRange, 250.0);
  EXPECT_EQ(truck->flags2 & FLAGS2_ATGM_FIELD, FLAGS2_CARRIES_ATGM_TEAM);
}

TEST_F(TransportTest, TowingHooksTheLoadBehindItsTower) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 300, 300);
  UnitRecord* gun = Place(FORCE_BLUE, kTowedHowitzer, 1, 310, 300);
  truck->pin = 4;
  AttachTowedUnit(truck, gun);
  EXPECT_EQ(gun->state, UNIT_OFF_MAP);
  EXPECT_EQ(gun->tower, truck);
  EXPECT_TRUE(gun->carryState & CARRY_TOWED);
  EXPECT_TRUE(truck->carryState & CARRY_TOWING);
  EXPECT_EQ(gun->pin, 4);
  if (gun->artilleryRecord) {
    EXPECT_EQ(gun->artilleryRecord->pin, 4);
  }
  EXPECT_EQ(gun->group, truck->group);
}

// ---- Aircraft as riders, by kind

constexpr uint16_t kAircraftKinds = CLASS_AIRCRAFT | CLASS_HELICOPTER | CLASS_UAV;

std::string Named(const UnitRecord* u) {
  return TypeName(g_unitTypes[u->typeIndex]) + " (" + std::to_string(u->typeId) + ")";
}

// A ship, by the words of its type: a watercraft that keeps to the water (not a hovercraft,
// which goes ashore).
bool IsShipType(const UnitTypeRecord& t) {
  return (t.classFlags & CLASS_WATERCRAFT) != 0 && (t.typeFlags5 & TYPE5_NEAR_WATER) != 0;
}

// What the transport's tests of weight, size and room answer for the unit, as for any unit of
// its size and weight that is no aircraft.
std::pair<int, int> AnswersAsCargo(UnitRecord* t, UnitRecord* u) {
  const uint16_t saved = u->classFlags;
  u->classFlags = static_cast<uint16_t>(saved & ~kAircraftKinds);
  const std::pair<int, int> answers{CanBoardTransport(t, u), LoadRefusal(t, u)};
  u->classFlags = saved;
  return answers;
}

// Every carrier of the catalogue against every aircraft: a jet (an aircraft neither helicopter
// nor UAV) boards nothing, a helicopter only a ship, and a UAV, or a helicopter on a ship, gets
// the answers of weight, size and room alone. The boarding test and the load say the same.
TEST_F(TransportTest, EveryCarrierOfTheCatalogueTakesAircraftByTheirKind) {
  std::vector<UnitRecord*> aircraft;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    if ((g_unitTypes[i].classFlags & kAircraftKinds) == 0) continue;
    UnitRecord* u = Place(FORCE_BLUE, 1000 + i, 1, 400, 300);
    ASSERT_NE(u, nullptr) << 1000 + i;
    aircraft.push_back(u);
  }
  std::vector<std::string> wrong;
  int carriers = 0, helicoptersOnShips = 0, uavsAboard = 0;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& type = g_unitTypes[i];
    if (type.troopCapacity <= 0 && (type.typeFlags6 & TYPE6_TRANSPORT_HELICOPTER) == 0) continue;
    UnitRecord* t = Place(FORCE_BLUE, 1000 + i, 1, 400, 300);
    ASSERT_NE(t, nullptr) << 1000 + i;
    ++carriers;
    for (UnitRecord* u : aircraft) {
      if (u == t) continue;
      const bool uav = (u->classFlags & CLASS_UAV) != 0;
      const bool helicopter = !uav && (u->classFlags & CLASS_HELICOPTER) != 0;
      const std::pair<int, int> got{CanBoardTransport(t, u), LoadRefusal(t, u)};
      std::pair<int, int> want{69, 69};
      if (uav || (helicopter && IsShipType(type))) want = AnswersAsCargo(t, u);
      if (got != want)
        wrong.push_back(Named(t) + " takes " + Named(u) + ": " + std::to_string(got.first) + "/" +
                        std::to_string(got.second) + ", not " + std::to_string(want.first) + "/" +
                        std::to_string(want.second));
      if (got == std::pair<int, int>{0, 0}) (uav ? uavsAboard : helicoptersOnShips) += 1;
    }
    FreeUnit(t);
  }
  EXPECT_GT(carriers, 100);
  EXPECT_GT(helicoptersOnShips, 0) << "some ship takes a helicopter";
  EXPECT_GT(uavsAboard, 0) << "some carrier takes a UAV";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " pairs, the first: " << wrong.front();
}

// The pairs a player met: each aircraft stays on the map, refused with "This unit can not load
// that type of unit."; a helicopter still lands on a ship and a UAV still rides.
TEST_F(TransportTest, JetsAndHelicoptersBoardNoHelicopterOrHovercraft) {
  struct Case {
    int carrier, aircraft, result;
  } cases[] = {
      {1633, 1019, 69},  // CH-53E, A-10C
      {1633, 1151, 69},  // CH-53E, F-35A
      {1633, 1465, 69},  // CH-53E, F-16C
      {1633, 1631, 69},  // CH-53E, AV-8B
      {1633, 1336, 69},  // CH-53E, CH-47F
      {1336, 1631, 69},  // CH-47F, AV-8B
      {1336, 1016, 69},  // CH-47F, AH-64D
      {1222, 1465, 69},  // LCAC, F-16C
      {1222, 1017, 69},  // LCAC, UH-60L: a hovercraft is no ship
      {1325, 1062, 69},  // Mi-26, Su-25
      {1541, 1019, 69},  // Dock Landing Ship, A-10C
      {1541, 1017, 0},   // Dock Landing Ship, UH-60L
      {1633, 1373, 0},   // CH-53E, RQ-11 Raven
  };
  for (const Case& c : cases) {
    UnitRecord* t = Place(FORCE_BLUE, c.carrier, 1, 400, 300);
    UnitRecord* u = Place(FORCE_BLUE, c.aircraft, 1, 410, 300);
    ASSERT_TRUE(t && u);
    SCOPED_TRACE(Named(t) + " takes " + Named(u));
    EXPECT_EQ(CanBoardTransport(t, u), c.result);
    EXPECT_EQ(LoadUnitIntoTransport(t, u, 1, 0), c.result);
    EXPECT_EQ(u->carrier, c.result == 0 ? t : nullptr);
    EXPECT_EQ(u->state, c.result == 0 ? UNIT_OFF_MAP : UNIT_ON_MAP);
  }
  char text[256] = {};
  LoadText(text, 8069, 0);
  EXPECT_STREQ(text, "This unit can not load that type of unit.");
}

// Every way a unit comes to ride in another holds to the kinds: whichever way a jet is put aboard
// a helicopter, it is not aboard after, and the helicopter carries nothing.
TEST_F(TransportTest, NoWayAboardPutsAJetInAHelicopter) {
  using Board = void (*)(UnitRecord*& helicopter, UnitRecord*& jet);
  struct Way {
    const char* what;
    Board board;  // may make the two units itself and hand them back
  } ways[] = {
      {"the player's load",
       [](UnitRecord*& h, UnitRecord*& j) {
         EXPECT_EQ(RunUnitOperation(UNIT_OP_LOAD, h, j, UnitOpFrom::kOwnPlayer), 69);
       }},
      {"a load a peer sends",
       [](UnitRecord*& h, UnitRecord*& j) {
         EXPECT_EQ(RunUnitOperation(UNIT_OP_LOAD, h, j, UnitOpFrom::kPeer), 69);
       }},
      {"the load order", [](UnitRecord*& h, UnitRecord*&) { LoadNearbyUnits(h); }},
      {"units marked to board again",
       [](UnitRecord*& h, UnitRecord*& j) {
         j->flags3 |= FLAGS3_BOARD_AGAIN;
         LoadMarkedUnits(h);
       }},
      {"split passengers boarding again",
       [](UnitRecord*& h, UnitRecord*& j) {
         j->flags3 |= FLAGS3_BOARD_AGAIN;
         h->mark2 = 3;
         ReboardSplitPassengers(FORCE_BLUE);
       }},
      {"a scenario's carried unit stays where the scenario puts it",
       [](UnitRecord*& h, UnitRecord*& j) {
         FreeUnit(h);
         FreeUnit(j);
         std::vector<ScenarioUnitRecord> records(2);
         const int16_t carrier[] = {1633, UNIT_ON_MAP, 0, OOB_CARRIES_OTHERS, 2, 0, 0, 400, 300,
                                    1, 0};
         const int16_t carried[] = {1019, UNIT_ON_MAP, 0, OOB_CARRIED, 2, 0, 0, 420, 300, 1, 0};
         std::copy(std::begin(carrier), std::end(carrier), records[0].words);
         std::copy(std::begin(carried), std::end(carried), records[1].words);
         ASSERT_EQ(ReadOobUnits(FORCE_BLUE, records), 2);
         h = g_forces[FORCE_BLUE].units;
         j = h->next;
         EXPECT_EQ(j->state, UNIT_ON_MAP);
         EXPECT_EQ(j->position.h, 420);
       }},
      {"a saved game's link sets the rider down at its side's edge",
       [](UnitRecord*& h, UnitRecord*& j) {
         j->carrier = h;
         j->carryState |= CARRY_CARRIED;
         h->carryState |= CARRY_CARRYING;
         h->load = j->personnel;
         UnitRefsToIds();
         UnitIdsToRefs();
         EXPECT_EQ(j->state, UNIT_ON_MAP);
         EXPECT_EQ(j->position.h, g_mapInnerRect.left + 40);
         EXPECT_EQ(j->position.v, g_mapInnerRect.top + 40);
       }},
  };
  g_turn = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    UnitRecord* helicopter = Place(FORCE_BLUE, 1633, 1, 400, 300);  // CH-53E
    UnitRecord* jet = Place(FORCE_BLUE, 1019, 1, 400, 300);         // A-10C
    ASSERT_TRUE(helicopter && jet);
    way.board(helicopter, jet);
    EXPECT_EQ(jet->carrier, nullptr);
    EXPECT_EQ(jet->carryState & CARRY_CARRIED, 0);
    EXPECT_EQ(helicopter->carryState & CARRY_CARRYING, 0);
    EXPECT_EQ(helicopter->load, 0);
    while (g_forces[FORCE_BLUE].units != nullptr) FreeUnit(g_forces[FORCE_BLUE].units);
  }
}

}  // namespace
