// The order queue: which units take which order kinds, the full queue, clamping of move orders
// to the map, and dropping the first order.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gamedata/order_queue.h"
#include "platform/ui/sound.h"

namespace {

// Swaps in a recording audio device so that a test can count the sounds an order makes. The device
// is handed over to the audio layer; audio_ only borrows it and must not be used once TearDown has
// replaced it with null.
class OrderQueue : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    audio_ = device.get();
    pf::SetAudioDevice(std::move(device));
  }
  void TearDown() override {
    pf::SetAudioDevice(nullptr);
    GameFixture::TearDown();
  }
  pf::RecordingAudioDevice* audio_ = nullptr;
};

// A kind the unit's type cannot take leaves orderCount at 0, an accepted one makes it 1. Type
// 1001, for instance, takes ORDER_HALT but not ORDER_LINE_CHARGE.
TEST_F(OrderQueue, KindRulesPerUnit) {
  struct {
    int typeId;
    int kind;
    bool queued;
  } cases[] = {
      {1016, ORDER_HALT, false},
      {1001, ORDER_HALT, true},
      {1016, ORDER_POP_SMOKE, false},
      {1001, ORDER_POP_SMOKE, true},
      {1371, ORDER_BUILD_MINEFIELD, true},
      {1001, ORDER_BUILD_MINEFIELD, false},
      {1363, ORDER_DEPLOY_BRIDGE, true},
      {1001, ORDER_DEPLOY_BRIDGE, false},
      {1993, ORDER_RECOVER_BRIDGE, true},
      {1004, ORDER_RECOVER_BRIDGE, false},
      {1364, ORDER_LINE_CHARGE, true},
      {1001, ORDER_LINE_CHARGE, false},
      {1004, ORDER_BREACH_OBSTACLE, true},
      {1335, ORDER_BREACH_OBSTACLE, true},
      {1001, ORDER_BREACH_OBSTACLE, false},
      {1507, ORDER_DISARM_BOMB, true},
      {1004, ORDER_DISARM_BOMB, false},
      {1016, 12, true},
  };
  for (auto& c : cases) {
    UnitRecord* unit = Place(FORCE_BLUE, c.typeId, 1);
    ASSERT_NE(unit, nullptr) << c.typeId;
    AddUnitOrder(unit, c.kind, 3, 40, 50);
    EXPECT_EQ(unit->orderCount, c.queued ? 1 : 0) << "type " << c.typeId << " kind " << c.kind;
  }
}

// The first order sits in orders[1], the second in orders[2]. The third argument goes to param for
// ORDER_BREACH_OBSTACLE and to v for kind 12, while ORDER_DISARM_BOMB keeps the point and leaves
// param alone. Values put into param beforehand show which kinds do not write it.
TEST_F(OrderQueue, EntryLayoutPerKind) {
  UnitRecord* sapper = Place(FORCE_BLUE, 1004, 1);
  sapper->orders[2].param = 77;
  AddUnitOrder(sapper, ORDER_BREACH_OBSTACLE, 9, 120, 130);
  AddUnitOrder(sapper, 12, 45, 1, 2);
  const OrderEntry& breach = sapper->orders[1];
  EXPECT_EQ(breach.kind, ORDER_BREACH_OBSTACLE);
  EXPECT_EQ(breach.param, 9);
  EXPECT_EQ(breach.h, 120);
  EXPECT_EQ(breach.v, 130);
  EXPECT_EQ(sapper->orders[2].v, 45);
  EXPECT_EQ(sapper->orders[2].param, 77);  // left as it was
  UnitRecord* eod = Place(FORCE_BLUE, 1507, 1);
  eod->orders[1].param = 5;
  AddUnitOrder(eod, ORDER_DISARM_BOMB, 9, 60, 70);
  EXPECT_EQ(eod->orders[1].h, 60);
  EXPECT_EQ(eod->orders[1].v, 70);
  EXPECT_EQ(eod->orders[1].param, 5);
}

TEST_F(OrderQueue, AFullQueueDropsTheOrderAndClicksOnlyForAPlayer) {
  // The click count is per dropped order: one when the orders phase runs and Blue is not the
  // computer's, otherwise none.
  struct {
    int ordersPhase, computer;
    size_t clicks;
  } cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  for (auto& c : cases) {
    g_ordersPhaseRunning = static_cast<uint8_t>(c.ordersPhase);
    g_computerOpponent = static_cast<int16_t>(c.computer);
    g_computerForce = FORCE_BLUE;
    UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
    for (int i = 0; i < MAX_ORDERS; ++i)
      AddMoveOrder(0, tank, ORDER_MOVE, PackedPoint{100, 100}, 1);
    // Forgets any sound made while filling the queue, so just the two drops below count, hence 2 *
    // clicks.
    audio_->Clear();
    AddMoveOrder(0, tank, ORDER_MOVE, PackedPoint{200, 200}, 1);
    AddUnitOrder(tank, 12, 1, 0, 0);
    EXPECT_EQ(tank->orderCount, MAX_ORDERS);
    EXPECT_EQ(audio_->Played().size(), 2 * c.clicks) << c.ordersPhase << c.computer;
  }
}

// Each axis is clamped by itself to 2 inside the inner rectangle: v 1200 becomes 988 and h 2500
// becomes 1988. Exit side 0 leaves low v open and side 2 high h, while side 8 opens none of the
// edges tried here. Points are written v first.
TEST_F(OrderQueue, MoveOrdersAreClampedToTheMapExceptOnTheExitSide) {
  const ShortRect& r = g_mapInnerRect;  // top 10, left 10, bottom 990, right 1990
  struct {
    int exitSide, mayLeave, computer;
    PackedPoint to;
    PackedPoint expected;
  } cases[] = {
      {0, 0, 0, {-50, 500}, {-50, 500}},  // north is open
      {0, 0, 0, {500, -50}, {500, int16_t(r.left + 2)}},
      {8, 0, 0, {-50, -50}, {int16_t(r.top + 2), int16_t(r.left + 2)}},
      {8, 0, 0, {1200, 2500}, {int16_t(r.bottom - 2), int16_t(r.right - 2)}},
      {2, 0, 0, {1200, 2500}, {int16_t(r.bottom - 2), 2500}},
      {8, 1, 0, {-50, -50}, {-50, -50}},  // the player may leave the map
      {8, 1, 1, {-50, -50}, {int16_t(r.top + 2), int16_t(r.left + 2)}},  // the computer may not
      {6, 0, 0, {500, 500}, {500, 500}},                                 // inside: untouched
  };
  for (auto& c : cases) {
    g_forces[FORCE_BLUE].exitSide = static_cast<int16_t>(c.exitSide);
    g_computerOpponent = static_cast<int16_t>(c.computer);
    g_computerForce = FORCE_BLUE;
    UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
    AddMoveOrder(c.mayLeave, tank, ORDER_MOVE, c.to, 3);
    ASSERT_EQ(tank->orderCount, 1);
    EXPECT_EQ(tank->orders[1].v, c.expected.v) << c.to.v << "," << c.to.h;
    EXPECT_EQ(tank->orders[1].h, c.expected.h) << c.to.v << "," << c.to.h;
    EXPECT_EQ(tank->currentMoveMode(), 3);
  }
}

// A speed of 0 or the immobilized flag keeps a move order out of the queue. The formation offset
// is added to the target as it is stored: v 100 + 10 = 110, h 100 - 20 = 80.
TEST_F(OrderQueue, MovesNeedAMobileUnitAndTakeTheFormationOffset) {
  UnitRecord* gun = Place(FORCE_BLUE, 1010, 1);  // towed: speed 0
  AddMoveOrder(1, gun, ORDER_MOVE, PackedPoint{100, 100}, 1);
  EXPECT_EQ(gun->orderCount, 0);
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
  tank->flags2 |= FLAGS2_IMMOBILIZED;
  AddMoveOrder(1, tank, ORDER_MOVE, PackedPoint{100, 100}, 1);
  EXPECT_EQ(tank->orderCount, 0);
  // Assigned, not or-ed in, so the immobilized flag set above goes away; otherwise the next order
  // would be refused too.
  tank->flags2 = FLAGS2_FORMATION_OFFSET;
  tank->formationOffsetV = 10;
  tank->formationOffsetH = -20;
  AddMoveOrder(1, tank, ORDER_MOVE_REVERSE, PackedPoint{100, 100}, 2);
  EXPECT_EQ(tank->orders[1].v, 110);
  EXPECT_EQ(tank->orders[1].h, 80);
  EXPECT_EQ(tank->orders[1].kind, ORDER_MOVE_REVERSE);
}

// Dropping the first order moves the rest down one slot, and the new first move sets the current
// move mode, facing and altitude. With the queue empty the mode returns to 0.
TEST_F(OrderQueue, DropFirstOrder) {
  UnitRecord* heli = Place(FORCE_BLUE, 1016, 1, 500, 500);
  EXPECT_EQ(DropFirstOrder(heli), heli);  // empty: nothing happens
  AddUnitOrder(heli, 12, 1, 0, 0);
  AddMoveOrder(1, heli, ORDER_MOVE, PackedPoint{500, 900}, 4);  // due east
  AddMoveOrder(1, heli, ORDER_MOVE, PackedPoint{100, 500}, 6);
  ASSERT_EQ(heli->orderCount, 3);
  // Moves queued behind another order leave the helicopter on the ground; it lifts only when a
  // move comes first.
  ASSERT_EQ(heli->altitude, ALTITUDE_LANDED);
  DropFirstOrder(heli);
  EXPECT_EQ(heli->orderCount, 2);
  EXPECT_EQ(heli->orders[1].h, 900);
  EXPECT_EQ(heli->currentMoveMode(), 4);
  EXPECT_EQ(heli->altitude, ALTITUDE_NOE);  // lifted for the move
  EXPECT_EQ(heli->facing, DirectionSector(ORDER_MOVE, heli->position, PackedPoint{500, 900}));
  DropFirstOrder(heli);
  EXPECT_EQ(heli->currentMoveMode(), 6);
  DropFirstOrder(heli);
  EXPECT_EQ(heli->orderCount, 0);
  EXPECT_EQ(heli->currentMoveMode(), 0);
}

TEST(CopiedOrdersBuffer, ClearEmptiesAllSlots) {
  g_copiedOrders.slots[20].kind = 5;
  g_copiedOrders.slots[0].v = 3;
  ClearCopiedOrders();
  uint8_t image[COPIED_ORDERS_SIZE];
  // Checking the encoded bytes covers the whole image, not just the two fields set above.
  EncodeCopiedOrders(g_copiedOrders, image);
  for (uint8_t b : image) EXPECT_EQ(b, 0);
}

}  // namespace
