// Fitting the attachment items of the program's own catalogue onto tanks: the tank takes the
// item's kind of attachment, and with it the work the kind allows.
#include <gtest/gtest.h>

#include "gamedata/game_fixture.h"
#include "gamedata/order_queue.h"
#include "orders/item_install.h"

namespace {

constexpr int kTank = 1001;          // a tank with nothing fitted
constexpr int kTankWithPlow = 1333;  // a tank with a mine plow of its own

class ItemInstall : public GameFixture {};

int KindOf(const UnitRecord* u) {
  return (u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
}

TEST_F(ItemInstall, EachAttachmentOfTheCatalogueGivesTheTankItsKindAndTheBreach) {
  const struct {
    int item;
    int kind;  // 1 blade, 2 plow, 3 roller
  } cases[] = {{1256, 1}, {1277, 1}, {1257, 2}, {1280, 2}, {1258, 3}, {1487, 3}};
  for (const auto& c : cases) {
    UnitRecord* item = Place(FORCE_BLUE, c.item, 1, 400, 500);
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_EQ(KindOf(item), c.kind) << c.item << ": the item made from its type";
    UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 420, 500);
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(UnitMayTakeOrder(tank, ORDER_BREACH_OBSTACLE)) << c.item;
    UnitRecord* fitted = nullptr;
    ASSERT_EQ(InstallItemOnTank(item, tank, &fitted), INSTALL_DONE) << c.item;
    EXPECT_EQ(fitted, tank);
    EXPECT_EQ(tank->attachmentTypeId, c.item);
    EXPECT_EQ(KindOf(tank), c.kind) << c.item;
    EXPECT_TRUE(UnitMayTakeOrder(tank, ORDER_BREACH_OBSTACLE)) << c.item;
  }
}

TEST_F(ItemInstall, ATankWithAPlowOfItsOwnKeepsAPlowWhenFittedWithOne) {
  UnitRecord* tank = Place(FORCE_BLUE, kTankWithPlow, 2, 420, 500);
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(KindOf(tank), 2);
  UnitRecord* plow = Place(FORCE_BLUE, 1257, 1, 400, 500);
  UnitRecord* fitted = nullptr;
  ASSERT_EQ(InstallItemOnTank(plow, tank, &fitted), INSTALL_DONE);
  ASSERT_NE(fitted, nullptr);
  EXPECT_NE(fitted, tank) << "one element of the two is split off to take it";
  EXPECT_EQ(KindOf(fitted), 2);
  EXPECT_EQ(KindOf(tank), 2);
  EXPECT_TRUE(UnitMayTakeOrder(fitted, ORDER_BREACH_OBSTACLE));
}

// A tank carries one attachment: one already fitted refuses the next, whole or split, and both
// the fitted one and the offered item stay in the game.
TEST_F(ItemInstall, ATankWithAnAttachmentFittedRefusesASecond) {
  for (const int elements : {1, 3}) {
    UnitRecord* tank = Place(FORCE_BLUE, kTank, elements, 420, 500);
    ASSERT_NE(tank, nullptr);
    tank->attachmentTypeId = 1257;  // a mine plow fitted before
    tank->flags3 = uint16_t((tank->flags3 & ~FLAGS3_ATTACHMENT_CLASS) | (2 << 2));
    UnitRecord* roller = Place(FORCE_BLUE, 1258, 1, 400, 500);
    const int units = CountUnits(FORCE_BLUE);
    UnitRecord* fitted = tank;
    EXPECT_EQ(InstallItemOnTank(roller, tank, &fitted), INSTALL_REFUSED) << elements;
    EXPECT_EQ(fitted, nullptr) << elements;
    EXPECT_EQ(tank->attachmentTypeId, 1257) << elements << ": the plow stays fitted";
    EXPECT_EQ(KindOf(tank), 2) << elements;
    EXPECT_EQ(tank->elements, elements) << "no element is split off for it";
    EXPECT_EQ(CountUnits(FORCE_BLUE), units) << elements;
    EXPECT_EQ(roller->typeId, 1258) << elements << ": the roller stays an item";
    EXPECT_EQ(roller->state, UNIT_ON_MAP) << elements;
  }
}

}  // namespace
