// Engineering work in the queue: line charges and breaching within 150 m of the route's end,
// the approach move with one posture entry in front of site work and the room it needs, the
// bridge site snapped to the last obstacle a bridge may span, and bridge recovery.
#include <gtest/gtest.h>

#include <vector>

#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "orders/engineering_orders.h"

namespace {

constexpr int kSquad = 1004;

class EngineeringOrders : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_sqRange150 = 15 * 15;
    g_sqRange200 = 20 * 20;
  }
  void TearDown() override {
    FreeAll(&g_minefields);
    FreeAll(&g_obstacles);
    FreeAll(&g_bridges);
    GameFixture::TearDown();
  }
  template <typename T>
  static void FreeAll(T** list) {
    while (*list != nullptr) {
      T* next = (*list)->next;
      delete *list;
      *list = next;
    }
  }
  static ShortRect Around(int h, int v) {
    return ShortRect{std::int16_t(v - 5), std::int16_t(h - 5), std::int16_t(v + 6),
                     std::int16_t(h + 6)};
  }
  static ObstacleRecord* Obstacle(int h, int v, int bridgeable) {
    auto* o = new ObstacleRecord{};
    o->location = PackedPoint{std::int16_t(v), std::int16_t(h)};
    o->rect = Around(h, v);
    o->typeBits = 4;
    o->bridgeable = std::uint8_t(bridgeable);
    ObstacleRecord** tail = &g_obstacles;
    while (*tail) tail = &(*tail)->next;
    *tail = o;
    return o;
  }
  static std::vector<int> Kinds(const UnitRecord* u) {
    std::vector<int> out;
    for (int k = 1; k <= u->orderCount; ++k) out.push_back(u->orders[k].kind);
    return out;
  }
  static PackedPoint P(int h, int v) { return PackedPoint{std::int16_t(v), std::int16_t(h)}; }
};

TEST_F(EngineeringOrders, LineChargeNeedsARouteEndingNearTheTarget) {
  UnitRecord* u = Place(FORCE_BLUE, kSquad, 1, 500, 500);
  u->posture = POSTURE_MOVING;
  auto* f = new MinefieldRecord{};
  f->location = P(516, 500);  // 160 m away
  f->markerRect = Around(516, 500);
  f->kind = 2;
  g_minefields = f;
  EXPECT_EQ(QueueLineCharge(u, P(516, 500)), ENGINEER_TOO_FAR);
  EXPECT_EQ(u->orderCount, 0);
  AddMoveOrder(0, u, ORDER_MOVE, P(506, 500), 0);
  ASSERT_EQ(u->orderCount, 1);
  // The squad has no line charge: the entry is refused although the route ends near.
  EXPECT_EQ(QueueLineCharge(u, P(516, 500)), ENGINEER_NO_TARGET);
  EXPECT_EQ(QueueLineCharge(u, P(700, 700)), ENGINEER_NO_TARGET);
  // Breaching by a dismounted unit: the obstacle's type goes with the entry.
  Obstacle(510, 500, 0);
  EXPECT_EQ(QueueBreach(u, P(510, 500)), ENGINEER_QUEUED);
  EXPECT_EQ(Kinds(u), (std::vector<int>{ORDER_MOVE, ORDER_BREACH_OBSTACLE}));
  EXPECT_EQ(u->orders[2].param, 4);
}

TEST_F(EngineeringOrders, ALineChargeAtAnObstacleBesideAnOutOfReachMinefieldStillTellsWhy) {
  constexpr int kBreacher = 1364;  // carries a line charge
  UnitRecord* u = Place(FORCE_BLUE, kBreacher, 1, 500, 500);
  u->posture = POSTURE_MOVING;
  auto* f = new MinefieldRecord{};
  f->location = P(520, 500);  // 200 m away: out of reach
  f->markerRect = ShortRect{490, 490, 511, 531};
  f->kind = 2;
  g_minefields = f;
  Obstacle(510, 500, 0);  // 100 m away, under the same click
  EXPECT_EQ(QueueLineCharge(u, P(510, 500)), ENGINEER_TOO_FAR);
  ASSERT_EQ(Kinds(u), (std::vector<int>{ORDER_LINE_CHARGE}));
  EXPECT_EQ(u->orders[1].param, 4) << "the obstacle is the target";
  // The obstacle alone, with no minefield out of reach, is simply queued.
  FreeAll(&g_minefields);
  EXPECT_EQ(QueueLineCharge(u, P(510, 500)), ENGINEER_QUEUED);
}

TEST_F(EngineeringOrders, SiteWorkTakesThePostureEntryOnceAndNeedsItsRoom) {
  UnitRecord* u = Place(FORCE_BLUE, kSquad, 1, 500, 500);
  u->posture = POSTURE_HALTED;
  EXPECT_EQ(SiteEntriesNeeded(u), 3);
  EXPECT_EQ(QueueSiteWork(u, ORDER_BREACH_OBSTACLE, 1, P(520, 500), 0), ENGINEER_QUEUED);
  EXPECT_EQ(Kinds(u),
            (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE, ORDER_BREACH_OBSTACLE}));
  EXPECT_EQ(SiteEntriesNeeded(u), 2);
  // 17 entries leave room for a move and the work only; 18 not even for that once halted.
  while (u->orderCount < 17) AddUnitOrder(u, ORDER_PAUSE, 0, 0, 0);
  EXPECT_EQ(QueueSiteWork(u, ORDER_BREACH_OBSTACLE, 1, P(530, 500), 0), ENGINEER_QUEUED);
  EXPECT_EQ(u->orderCount, 19);
  EXPECT_EQ(QueueSiteWork(u, ORDER_BREACH_OBSTACLE, 1, P(540, 500), 0), ENGINEER_NO_ROOM);
  EXPECT_EQ(u->orderCount, 19);
  UnitRecord* halted = Place(FORCE_BLUE, kSquad, 1, 500, 500);
  halted->posture = POSTURE_HALTED;
  while (halted->orderCount < 18) AddUnitOrder(halted, ORDER_PAUSE, 0, 0, 0);
  EXPECT_EQ(QueueSiteWork(halted, ORDER_BREACH_OBSTACLE, 1, P(530, 500), 0), ENGINEER_NO_ROOM);
  EXPECT_EQ(halted->orderCount, 18);
}

TEST_F(EngineeringOrders, BridgeSiteSnapsToTheLastSpannableObstacle) {
  Obstacle(100, 100, 1);
  Obstacle(104, 100, 1);  // overlaps the first; later in the list
  Obstacle(300, 300, 0);
  PackedPoint site{};
  EXPECT_EQ(BridgeSite(P(102, 101), &site), ENGINEER_QUEUED);
  EXPECT_EQ(site.h, 104);
  EXPECT_EQ(site.v, 100);
  EXPECT_EQ(BridgeSite(P(300, 300), &site), ENGINEER_CANNOT_SPAN);
  EXPECT_EQ(BridgeSite(P(500, 500), &site), ENGINEER_QUEUED);
  EXPECT_EQ(site.h, 500);
}

TEST_F(EngineeringOrders, RecoveryTakesOnlyVehicleLaidBridgesInReach) {
  UnitRecord* layer = Place(FORCE_BLUE, 1363, 1, 500, 500);
  auto* scenarioBridge = new BridgeRecord{};
  scenarioBridge->point = P(510, 500);
  scenarioBridge->rect = Around(510, 500);
  auto* laid = new BridgeRecord{};
  laid->point = P(530, 500);
  laid->rect = Around(530, 500);
  laid->laidByVehicle = 1;
  scenarioBridge->next = laid;
  g_bridges = scenarioBridge;
  EXPECT_EQ(QueueRecoverBridge(layer, P(510, 500)), ENGINEER_NO_TARGET);
  EXPECT_EQ(QueueRecoverBridge(layer, P(530, 500)), ENGINEER_TOO_FAR);
  layer->position = P(515, 500);
  EXPECT_EQ(QueueRecoverBridge(layer, P(530, 500)), ENGINEER_QUEUED);
  EXPECT_EQ(Kinds(layer), (std::vector<int>{ORDER_RECOVER_BRIDGE}));
}

}  // namespace
