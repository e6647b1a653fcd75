// Copy and paste of orders: the buffer's header, the paste by order kind (a line charge only to
// a type that carries one) with one posture entry before the first move of a halted unit, pasted
// moves without a mode byte, appending, the empty buffer, and the forces and players a paste
// never crosses.
#include <gtest/gtest.h>

#include <vector>

#include "gamedata/game_fixture.h"
#include "gamedata/order_queue.h"
#include "gamedata/situation_header.h"
#include "orders/copy_orders.h"
#include "setup/seat.h"

namespace {

// Builds a source queue by hand, puts it through the shared copy buffer and checks what reaches
// the target. A paste reads only the buffer, so each test copies first and then pastes; the second
// paste argument is the Alt key, 1 to append and 0 to replace. The return value tells whether the
// paste was allowed at all, while the target's queue shows which entries passed the rules for its
// own type, posture, force and player. Both the buffer and the umpire seat are globals, so the
// fixture resets them before each test.
constexpr int kSquad = 1004;
constexpr int kTank = 1001;
constexpr int kBreacher = 1364;  // a mine-clearing vehicle with its own line charge
constexpr int kTrailer = 1153;   // a line-charge trailer, towed

class CopyOrders : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_umpireSeat = 0;
    ClearCopiedOrders();
  }
  // The queue counts from 1: the count goes up first and the entry lands at that index, so slot 0
  // stays unused. Entries go in without the rules of the real order functions, which lets a squad
  // hold a line charge to copy. Nothing checks the array's end here.
  static void Queue(UnitRecord* u, int kind, int v = 0, int h = 0, int param = 0) {
    u->orderCount++;
    u->orders[u->orderCount] = OrderEntry{int16_t(v), int16_t(h), int16_t(param), uint8_t(kind), 0};
  }
  static std::vector<int> Kinds(const UnitRecord* u) {
    std::vector<int> out;
    for (int k = 1; k <= u->orderCount; ++k) out.push_back(u->orders[k].kind);
    return out;
  }
};

TEST_F(CopyOrders, PasteTakesEachKindByItsRule) {
  struct Case {
    const char* what;
    int typeId;
    int posture;
    std::vector<int> copied;
    std::vector<int> pasted;
    bool towsTrailer = false;
  } cases[] = {
      {"halted: one posture entry before the first move", kSquad, POSTURE_HALTED,
       {ORDER_MOVE, ORDER_PAUSE, ORDER_MOVE},
       {ORDER_POSTURE_MOVING, ORDER_MOVE, ORDER_PAUSE, ORDER_MOVE}},
      {"dug in, reverse move", kTank, POSTURE_DUG_IN, {ORDER_MOVE_REVERSE},
       {ORDER_POSTURE_MOVING, ORDER_MOVE_REVERSE}},
      {"moving: no posture entry", kSquad, POSTURE_MOVING, {ORDER_MOVE}, {ORDER_MOVE}},
      {"engineer work stays with its engineer", kSquad, POSTURE_MOVING,
       {ORDER_MOVE, ORDER_BUILD_MINEFIELD, ORDER_DEPLOY_BRIDGE, ORDER_RECOVER_BRIDGE,
        ORDER_DISARM_BOMB, ORDER_MOVE},
       {ORDER_MOVE, ORDER_MOVE}},
      {"breaching by a dismounted unit", kSquad, POSTURE_MOVING, {ORDER_BREACH_OBSTACLE},
       {ORDER_BREACH_OBSTACLE}},
      {"no breaching by a tank without an item", kTank, POSTURE_MOVING,
       {ORDER_BREACH_OBSTACLE, ORDER_PAUSE}, {ORDER_PAUSE}},
      {"no line charge without the weapon", kSquad, POSTURE_MOVING, {ORDER_LINE_CHARGE}, {}},
      {"a line charge for a mine-clearing type", kBreacher, POSTURE_MOVING, {ORDER_LINE_CHARGE},
       {ORDER_LINE_CHARGE}},
      {"no line charge for a tank that only tows one", kTank, POSTURE_MOVING,
       {ORDER_LINE_CHARGE, ORDER_PAUSE}, {ORDER_PAUSE}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* source = Place(FORCE_BLUE, kSquad, 1, 500, 500);
    UnitRecord* target = Place(FORCE_BLUE, c.typeId, 1, 520, 520);
    target->posture = int16_t(c.posture);
    // Towing is recorded on both units, the trailer's tower pointer and a carry state on each
    // side. The paste must still refuse the line charge, since it asks for the target's own
    // weapon.
    if (c.towsTrailer) {
      UnitRecord* trailer = Place(FORCE_BLUE, kTrailer, 1, 0, 0, UNIT_OFF_MAP);
      trailer->tower = target;
      trailer->carryState = CARRY_TOWED;
      target->carryState = CARRY_TOWING;
    }
    int offset = 0;
    for (int kind : c.copied) {
      offset += 10;
      Queue(source, kind, 500 + offset, 500 + offset, 1);
    }
    CopyOrdersFromUnit(source);
    EXPECT_EQ(CopiedOrdersForce(), FORCE_BLUE);
    EXPECT_EQ(CopiedOrdersCount(), int(c.copied.size()));
    // A paste that drops each entry still reports 1: the squad given a lone line charge ends with
    // an empty queue, yet the paste counts as done.
    EXPECT_EQ(PasteCopiedOrders(target, 0), 1);
    EXPECT_EQ(Kinds(target), c.pasted);
    // Runs the fixture by hand so that the next case starts with fresh units and an empty buffer.
    // The closing SetUp pairs with the TearDown that gtest runs after the test, and source and
    // target must not be used past this point.
    TearDown();
    SetUp();
  }
}

TEST_F(CopyOrders, AltAppendsAndAnEmptyBufferClears) {
  UnitRecord* source = Place(FORCE_BLUE, kSquad, 1);
  UnitRecord* target = Place(FORCE_BLUE, kSquad, 1);
  source->posture = target->posture = POSTURE_MOVING;
  Queue(source, ORDER_PAUSE);
  Queue(target, ORDER_HALT);
  CopyOrdersFromUnit(source);
  EXPECT_EQ(PasteCopiedOrders(target, 1), 1);
  EXPECT_EQ(Kinds(target), (std::vector<int>{ORDER_HALT, ORDER_PAUSE}));
  EXPECT_EQ(PasteCopiedOrders(target, 0), 1);
  EXPECT_EQ(Kinds(target), (std::vector<int>{ORDER_PAUSE}));
  // A unit's own queue pasted onto itself with Alt doubles it.
  CopyOrdersFromUnit(target);
  EXPECT_EQ(PasteCopiedOrders(target, 1), 1);
  EXPECT_EQ(Kinds(target), (std::vector<int>{ORDER_PAUSE, ORDER_PAUSE}));
  // Copying a unit without orders still names its force in the buffer, with a count of 0. That
  // differs from a cleared buffer, whose paste is refused and leaves the target's queue alone.
  source->orderCount = 0;
  CopyOrdersFromUnit(source);
  EXPECT_EQ(PasteCopiedOrders(target, 1), 1);  // empty: cleared even with Alt
  EXPECT_EQ(target->orderCount, 0);
}

TEST_F(CopyOrders, NeverAcrossForcesPlayersOrToMarkersAndItems) {
  UnitRecord* source = Place(FORCE_BLUE, kSquad, 1);
  Queue(source, ORDER_PAUSE);
  CopyOrdersFromUnit(source);
  UnitRecord* enemy = Place(FORCE_RED, kSquad, 1);
  EXPECT_EQ(PasteCopiedOrders(enemy, 0), 0);
  EXPECT_EQ(enemy->orderCount, 0);
  UnitRecord* item = Place(FORCE_BLUE, kSquad, 1);
  item->classFlags |= CLASS_ITEM;
  EXPECT_EQ(PasteCopiedOrders(item, 0), 0);
  CopyOrdersFromUnit(item);  // an item is no source either
  // The item's own queue is empty, so a count of 1 proves that the buffer still holds the pause
  // copied before.
  EXPECT_EQ(CopiedOrdersCount(), 1);
  g_gameMode = MODE_NETWORK;
  g_ownPin = 3;
  UnitRecord* other = Place(FORCE_BLUE, kSquad, 1);
  other->pin = 4;
  EXPECT_EQ(PasteCopiedOrders(other, 0), 0);
  // The pins still differ, 3 against 4, so only the umpire seat can turn the refusal into a paste.
  g_umpireSeat = 1;
  EXPECT_EQ(PasteCopiedOrders(other, 0), 1);
  EXPECT_EQ(other->orderCount, 1);
  // A cleared buffer names no force: nothing is pasted.
  ClearCopiedOrders();
  EXPECT_EQ(PasteCopiedOrders(other, 0), 0);
  EXPECT_EQ(other->orderCount, 1);
}

TEST_F(CopyOrders, PastedMovesCarryNoModeByte) {
  UnitRecord* source = Place(FORCE_BLUE, kSquad, 1, 500, 500);
  UnitRecord* target = Place(FORCE_BLUE, kSquad, 1, 520, 520);
  source->posture = target->posture = POSTURE_MOVING;
  Queue(source, ORDER_MOVE, 540, 540);
  Queue(source, ORDER_MOVE_REVERSE, 560, 540);
  // Non-zero modes are set after queueing, because Queue writes 0 and a copied zero would prove
  // nothing.
  source->orders[1].mode = 3;
  source->orders[2].mode = 5;
  CopyOrdersFromUnit(source);
  EXPECT_EQ(PasteCopiedOrders(target, 0), 1);
  ASSERT_EQ(Kinds(target), (std::vector<int>{ORDER_MOVE, ORDER_MOVE_REVERSE}));
  EXPECT_EQ(target->orders[1].mode, 0);
  EXPECT_EQ(target->orders[2].mode, 0);
}

}  // namespace
