// Transport: every refusal a transport can give, the special types, setting loads down on land,
// in water and on a bridge too weak for them, and the load orders.
#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "combat/movement.h"
#include "combat/sop_reactions.h"
#include "combat/unit_transport.h"
#include "gamedata/order_queue.h"
#include "fire_fixture.h"

using namespace fire;

namespace {

class TransportTest : public FireFixture {
 protected:
  void SetUp() override {
    FireFixture::SetUp();
    // A 10 x 4 bay on the truck; a towed gun of 4 x 2 and 1 weight unit.
    T(kTruck).lengthCm = 10;
    T(kTruck).widthCm = 4;
    T(kTowedGun).lengthCm = 4;
    T(kTowedGun).widthCm = 2;
    T(kTowedGun).weightKg = 1;
  }
  static UnitRecord* At(int type, int elements = 1, int h = 200, int v = 200) {
    return Place(FORCE_BLUE, type, elements, h, v);
  }
  static void Aboard(UnitRecord* p, UnitRecord* c) {
    p->carrier = c;
    p->carryState |= CARRY_CARRIED;
    c->carryState |= CARRY_CARRYING;
  }
};

struct Refusal {
  const char* what;
  int expected;
  // Builds the transport and the unit; returns them through the references.
  void (*make)(UnitRecord*& t, UnitRecord*& u);
};

TEST_F(TransportTest, EveryRefusalReasonAndTheTypesWithRulesOfTheirOwn) {
  const Refusal cases[] = {
      {"itself", 66, [](UnitRecord*& t, UnitRecord*& u) { t = u = At(kTruck); }},
      {"the small UAV boards anything", 0,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kSquad);
         u = At(kTank);
         u->typeId = 2016;
       }},
      {"a boat on a boat", 69,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         t->typeId = 1493;
         u = At(kTowedGun);
         u->typeId = 1492;
       }},
      {"a boat on a tracked carrier", 69,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kCarrier);
         u = At(kTowedGun);
         u->typeId = 1492;
       }},
      {"a boat carrying troops on a truck", 37,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         u = At(kTowedGun);
         u->typeId = 1492;
         u->carryState |= CARRY_CARRYING;
       }},
      {"a boat on a truck whose riders fill it", 60,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         UnitRecord* riders = At(kSquad);
         riders->load = 12;
         Aboard(riders, t);
         u = At(kTowedGun);
         u->typeId = 1492;
       }},
      {"a boat on a truck with its share of boats", 67,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);  // capacity 12; boats of capacity 18 have a share of 6: two boats
         for (int i = 0; i < 2; ++i) {
           UnitRecord* boat = At(kTowedGun);
           boat->typeId = 1493;
           Aboard(boat, t);
         }
         u = At(kTowedGun);
         u->typeId = 1492;
         u->capacity = 18;
       }},
      {"a boat on a helicopter", 0,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kHelicopter);
         u = At(kTowedGun);
         u->typeId = 1492;
         u->carryState |= CARRY_CARRYING;
       }},
      {"a watercraft", 69,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         u = At(kTowedGun);
         u->classFlags |= CLASS_WATERCRAFT;
       }},
      {"no vehicle carrier", 69,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kCarrier);
         u = At(kTowedGun);
       }},
      {"the logistics package boards any transport", 35,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kCarrier);  // passes the carrier test, then meets the weight capacity of 0
         u = At(kTowedGun);
         u->typeId = 1491;
       }},
      {"a heavy transporter on its own kind", 69,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         t->typeId = 1289;
         u = At(kTowedGun);
         u->typeId = 1523;
       }},
      {"an immobilized transport", 35,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         t->flags2 |= FLAGS2_IMMOBILIZED;
         u = At(kTowedGun);
       }},
      {"longer than the bay", 70,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         u = At(kTank);
       }},
      {"heavier than the platform", 68,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck);
         u = At(kTowedGun);
         T(kTowedGun).weightKg = 11;
       }},
      {"over the remaining weight", 71,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck, 2);
         T(kTowedGun).weightKg = 5;
         UnitRecord* load = At(kTowedGun, 3);
         Aboard(load, t);
         u = At(kTowedGun, 2);  // 15 aboard + 10 > 2 x 10
       }},
      {"too many elements for the helicopter", 36,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kHelicopter, 1);
         u = At(kTowedGun, 2);
       }},
      {"a helicopter without room for the load's people", 60,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kHelicopter, 2);
         t->capacity = 8;
         t->load = 2;
         u = At(kTruck, 1);
         u->typeId = 1050;  // not a boat
         u->classFlags |= CLASS_GROUND;
         u->load = 7;
         u->personnel = 1;  // room 8 - 2 + 0.8 + 0.9 -> 7, below 7 + 1
         T(kTruck).weightKg = 1;
       }},
      {"the bay is full", 67,
       [](UnitRecord*& t, UnitRecord*& u) {
         t = At(kTruck, 3);
         u = At(kTowedGun, 5);
       }},
  };
  T(kHelicopter).typeFlags6 = 0x8000;  // carries vehicles, 10 weight units an element
  T(kHelicopter).towCapacityKg = 10;
  for (const Refusal& c : cases) {
    UnitRecord* t = nullptr;
    UnitRecord* u = nullptr;
    c.make(t, u);
    EXPECT_EQ(CanBoardTransport(t, u), c.expected) << c.what;
    T(kTowedGun).weightKg = 1;
    T(kTruck).weightKg = 8000;
  }
}

TEST_F(TransportTest, SettingDownOnLandInWaterAndOnABridgeTooWeak) {
  // Column 0 dry land; columns 1..4 water, a bridge over column 3 holding 2000.
  sketch::DrawTerrain({".~~~~", ".~~~~"});
  g_bridges = new BridgeRecord{};
  g_bridges->rect = ShortRect{0, 30, 20, 40};
  g_bridges->capacity = 2000;
  struct Case {
    const char* what;
    int h;
    int type;  // squads weigh nothing, towed guns 3000
    bool amphibious;
    int orders;
    bool lost;
  } cases[] = {
      {"on land", 5, kTowedGun, false, 0, false},
      {"in water", 15, kSquad, false, 0, true},
      {"in water, amphibious", 15, kSquad, true, 0, false},
      {"in water in the orders phase", 15, kSquad, false, 1, false},
      {"on a bridge that holds it", 35, kSquad, false, 0, false},
      {"on a bridge too weak", 35, kTowedGun, false, 0, true},
      {"on a bridge too weak in the orders phase", 35, kTowedGun, false, 1, false},
  };
  T(kTowedGun).weightKg = 3000;
  for (const Case& c : cases) {
    g_ordersPhaseRunning = uint8_t(c.orders);
    UnitRecord* truck = At(kTruck, 1, c.h, 5);
    UnitRecord* rider = At(c.type, 1, c.h, 5);
    if (c.amphibious) rider->flags4 |= FLAGS4_AMPHIBIOUS;
    Board(rider, truck);
    UnitRecord* towed = At(c.type, 1, c.h, 5);
    if (c.amphibious) towed->flags4 |= FLAGS4_AMPHIBIOUS;
    Hitch(towed, truck);
    const int lossBefore = g_forces[FORCE_BLUE].lossValue;
    EXPECT_EQ(UnloadAllCargo(truck, 0), 1) << c.what;
    EXPECT_EQ(ReleaseTowedUnits(truck, 0), 1) << c.what;
    for (UnitRecord* u : {rider, towed}) {
      EXPECT_EQ(u->state == UNIT_OFF_MAP, c.lost) << c.what;
      EXPECT_EQ(u->carryState & (CARRY_CARRIED | CARRY_TOWED), 0) << c.what;
    }
    EXPECT_EQ(g_forces[FORCE_BLUE].lossValue - lossBefore, c.lost ? 20 : 0) << c.what;
    EXPECT_EQ(truck->carryState & (CARRY_CARRYING | CARRY_TOWING), 0) << c.what;
    EXPECT_EQ(UnloadAllCargo(truck, 0), 0) << c.what;
  }
}

// A passenger is weighed against the bridge under its carrier with what it carries and tows
// itself, by every way it gets off there: the unload order and the unload reaction are not carried
// out while a passenger is too heavy for the bridge, and a passenger set down outside the orders
// phase (a carrier that must let its load off) is lost there.
TEST_F(TransportTest, APassengerMeetsTheBridgeWithItsOwnLoadsHoweverItGetsOff) {
  // Column 0 dry land; columns 1..4 water, a bridge over column 3 holding 10000.
  sketch::DrawTerrain({".~~~~", ".~~~~"});
  g_bridges = new BridgeRecord{};
  g_bridges->rect = ShortRect{0, 30, 20, 40};
  g_bridges->capacity = 10000;
  T(kTruck).weightKg = 8000;
  T(kTowedGun).weightKg = 3000;
  T(kSquad).weightKg = 900;
  struct Case {
    const char* what;
    int gunsTowed;     // by the passenger truck
    int squadsAboard;  // of 3 elements each, in the passenger truck
    bool tooHeavy;
  } cases[] = {
      {"a truck alone: 8000", 0, 0, false},
      {"a truck with a squad of 3 aboard: 8000 + 2700", 0, 1, true},
      {"a truck towing a gun: 8000 + 3000", 1, 0, true},
  };
  enum Way { kUnloadOrder, kUnloadReaction, kSetDown };
  for (const Case& c : cases) {
    for (Way way : {kUnloadOrder, kUnloadReaction, kSetDown}) {
      SCOPED_TRACE(std::string(c.what) + ", way " + std::to_string(int(way)));
      g_ordersPhaseRunning = 0;
      UnitRecord* carrier = At(kCarrier, 1, 35, 5);
      UnitRecord* truck = At(kTruck, 1, 35, 5);
      Board(truck, carrier);
      for (int i = 0; i < c.gunsTowed; ++i) Hitch(At(kTowedGun, 1, 35, 5), truck);
      for (int i = 0; i < c.squadsAboard; ++i) Board(At(kSquad, 3, 35, 5), truck);
      const int lossBefore = g_forces[FORCE_BLUE].lossValue;
      switch (way) {
        case kUnloadOrder:
          carrier->orderCount = 1;
          carrier->orders[1].kind = ORDER_UNLOAD;
          DoUnitSpecialAction(carrier);
          break;
        case kUnloadReaction: {
          int out = 0, done = 0;
          DoSopReaction(SOP_UNLOAD, SOP_FIELD_HIT, &out, carrier, &done, nullptr);
          break;
        }
        case kSetDown:
          UnloadAllCargo(carrier, 0);
          break;
      }
      const bool aboard = RidesIn(truck, carrier);
      const bool lost = !aboard && truck->state == UNIT_OFF_MAP;
      if (way == kSetDown) {
        EXPECT_FALSE(aboard);
        EXPECT_EQ(lost, c.tooHeavy);
        EXPECT_EQ(g_forces[FORCE_BLUE].lossValue > lossBefore, c.tooHeavy);
      } else {
        EXPECT_EQ(aboard, c.tooHeavy) << "the unload is not carried out";
        EXPECT_FALSE(lost);
        EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, lossBefore);
      }
    }
  }
}

TEST_F(TransportTest, AReleaseValueMarksTheTowedUnitAndSparesItInWater) {
  sketch::DrawTerrain({"~~~~~"});
  UnitRecord* truck = At(kTruck, 1, 15, 5);
  UnitRecord* gun = At(kTowedGun, 1, 15, 5);
  Hitch(gun, truck);
  EXPECT_EQ(ReleaseTowedUnits(truck, 3), 1);
  EXPECT_EQ(gun->mark2, 3);
  EXPECT_EQ(gun->state, UNIT_ON_MAP);
}

TEST_F(TransportTest, LoadOrdersTakeUpMarkedAndNearbyUnits) {
  UnitRecord* truck = At(kTruck, 1, 200, 200);
  truck->capacity = 12;
  UnitRecord* marked = At(kSquad, 1, 400, 300);  // anywhere: a mark is enough
  marked->personnel = 4;
  marked->flags3 |= FLAGS3_BOARD_AGAIN;
  UnitRecord* tooFull = At(kSquad, 1, 400, 300);
  tooFull->personnel = 40;
  tooFull->flags3 |= FLAGS3_BOARD_AGAIN;
  LoadMarkedUnits(truck);
  EXPECT_EQ(marked->flags3 & FLAGS3_BOARD_AGAIN, 0);
  EXPECT_EQ(tooFull->flags3 & FLAGS3_BOARD_AGAIN, 0);  // unmarked whatever the load answered

  UnitRecord* near = At(kSquad, 1, 205, 205);  // 70 m away
  near->personnel = 4;
  UnitRecord* far = At(kSquad, 1, 215, 200);  // 150 m away
  far->personnel = 4;
  UnitRecord* gun = At(kTowedGun, 1, 200, 210);  // 100 m: it may board the truck
  UnitRecord* tank = At(kTank, 1, 200, 205);     // too long for the bay
  UnitRecord* enemy = Place(FORCE_RED, kSquad, 1, 200, 200);
  enemy->personnel = 4;
  EXPECT_EQ(marked->carrier, truck);
  EXPECT_EQ(tooFull->carrier, nullptr);
  LoadNearbyUnits(truck);
  EXPECT_EQ(near->carrier, truck);
  EXPECT_EQ(gun->carrier, truck);
  EXPECT_EQ(far->carrier, nullptr);
  EXPECT_EQ(tank->carrier, nullptr);
  EXPECT_EQ(enemy->carrier, nullptr);
  EXPECT_EQ(near->state, UNIT_OFF_MAP);
}

}  // namespace
