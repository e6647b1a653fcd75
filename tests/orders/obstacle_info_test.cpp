// The obstacle and minefield information windows: labour and countdown texts, the rows an
// obstacle shows intact and breached, the rows a minefield shows to its owner, the umpire and
// the enemy, and the window itself over the sample's map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/game_fixture.h"
#include "orders/obstacle_info_text.h"
#include "orders/ordering_force.h"
#include "orders/orders_loop_fixture.h"
#include "orders/ui/obstacle_info.h"
#include "platform/ui/keys.h"
#include "setup/seat.h"
#include "shell/map_window.h"

namespace {

// Checks the texts and rows built from obstacle and minefield records, then the obstacle window
// itself. The text tests fill zeroed records by hand, pass them to the row builders and compare
// strings, row positions and row ids. What a minefield shows depends on who is looking, so the
// fixture sets the ordering force and the umpire seat before each test. The window test runs on
// the loaded sample instead.
class ObstacleInfo : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_umpireSeat = 0;
    g_orderingForce = FORCE_BLUE;
  }
  void TearDown() override {
    g_orderingForce = 0;
    GameFixture::TearDown();
  }
  static std::vector<std::string> Texts(const std::vector<InfoRow>& rows) {
    std::vector<std::string> out;
    for (const InfoRow& r : rows) out.push_back(r.text);
    return out;
  }
};

TEST_F(ObstacleInfo, LabourAndCountdownTexts) {
  // Manual work is stored in tenths of a squad minute: 1530 / 10 = 153 minutes, or 2 hours 33.
  EXPECT_EQ(ManualLabourText(1530.0f), "2 Squad Hours + 33 Squad Minutes");
  // With no minutes left over, the hours text keeps its trailing space.
  EXPECT_EQ(ManualLabourText(1200.0f), "2 Squad Hours ");
  EXPECT_EQ(ManualLabourText(50.0f), "5 Squad Minutes");
  // Vehicle work is in whole minutes, with no division by ten: 125 = 2 x 60 + 5.
  EXPECT_EQ(VehicleLabourText(125.0f), "2 Vehicle Hours + 5 Vehicle Minutes");
  EXPECT_EQ(VehicleLabourText(30.0f), "30 Vehicle Minutes");
  // Past one day the text gives days and hours: 1500 = 1440 + 60.
  EXPECT_EQ(SelfDestructText(1500), "Time Until Self-destruction: 1 Days, 1 Hours");
  EXPECT_EQ(SelfDestructText(61), "Time Until Self-destruction: 1 Hours, 1 Minutes");
  EXPECT_EQ(SelfDestructText(0), "Does not self-destruct.");
}

TEST_F(ObstacleInfo, ObstacleRowsIntactAndBreached) {
  ObstacleRecord o{};
  o.typeBits = 1 | 4;  // ditch with wire
  o.owner = FORCE_RED;
  o.crossingTracked = 10;
  o.crossingWheeled = 0;
  o.crossingInfantry = 50;
  o.lineChargeBreaches = 1;
  EXPECT_EQ(ObstacleTitle(o), "Ditch + Wire");
  const std::vector<std::string> rows = Texts(ObstacleInfoRows(o));
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], "Builder:");
  EXPECT_EQ(rows[3], "10% of normal speed = crossing speed for tracked vehicles");
  EXPECT_EQ(rows[6], "Breaching Methods:");
  EXPECT_EQ(rows[7], "Explosive Line Charge");  // the only method
  // State 1 means breached: a single row replaces the speeds and methods, so 8 rows become 4.
  o.state = 1;
  const std::vector<std::string> breached = Texts(ObstacleInfoRows(o));
  ASSERT_EQ(breached.size(), 4u);
  EXPECT_EQ(breached[2], "Countermobility Effects:");
  EXPECT_EQ(breached[3], "Breached");
  // A name stored in these bytes wins over the one built from typeBits; clearing its first byte
  // brings the type name back.
  std::strcpy(reinterpret_cast<char*>(o.reserved48), "North Ditch");
  EXPECT_EQ(ObstacleTitle(o), "North Ditch");
  o.reserved48[0] = 0;
  o.typeBits = 4;
  EXPECT_EQ(ObstacleTitle(o), "Wire");
}

TEST_F(ObstacleInfo, MinefieldRowsBySeatOwnerAndKind) {
  struct Case {
    int kind;
    int owner;
    int umpire;
    bool countdown;
    bool odds;
  } cases[] = {
      {2, FORCE_RED, 0, false, false},  // an enemy's buried mines
      {7, FORCE_RED, 0, false, true},   // scatterable mines lie in the open
      {5, FORCE_RED, 0, false, true},
      {2, FORCE_BLUE, 0, true, true},   // own mines
      {2, FORCE_RED, 1, true, true},    // the umpire sees everything
  };
  for (const Case& c : cases) {
    // Packs kind, owner and umpire into one number, so a failure tells which case it came from.
    SCOPED_TRACE(c.kind * 100 + c.owner * 10 + c.umpire);
    MinefieldRecord f{};
    f.kind = std::int16_t(c.kind);
    f.owner = std::uint8_t(c.owner);
    f.spottingDistance = 25;
    f.selfDestructMinutes = 1500;
    f.infantryEncounterPercent = 12;
    f.otherEncounterPercent = 4;
    g_umpireSeat = std::int16_t(c.umpire);
    bool countdown = false, odds = false;
    for (const InfoRow& r : MinefieldInfoRows(f)) {
      // Rows are found by id because their positions shift when others are hidden.
      countdown |= r.id == 201;
      odds |= r.id == 203;
      if (r.id == 203) {
        EXPECT_EQ(r.text, "12% vs Personnel");
      }
    }
    EXPECT_EQ(countdown, c.countdown);
    EXPECT_EQ(odds, c.odds);
  }
  // The last case left g_umpireSeat at 1, so these rows are the umpire's view.
  MinefieldRecord f{};
  f.kind = 5;
  f.spottingDistance = 25;
  const std::vector<std::string> rows = Texts(MinefieldInfoRows(f));
  EXPECT_EQ(rows[0], "Type Of Mines: Surface Laid");
  EXPECT_EQ(rows[2], "Visibility: 25 meters");
}

class ObstacleWindow : public OrdersLoopTest {};

TEST_F(ObstacleWindow, ShowsTheObstacleFramedOnTheMap) {
  g_orderingForce = FORCE_BLUE;
  PlaceAsTheScenarioPutsThem();
  RedrawMapWindow();
  auto* o = new ObstacleRecord{};
  const int h = g_viewRect.left + 300, v = g_viewRect.top + 300;
  o->location = PackedPoint{std::int16_t(v), std::int16_t(h)};
  // Top and left come first; the sides span 6 + 5 = 11 around the location.
  o->rect = ShortRect{std::int16_t(v - 5), std::int16_t(h - 5), std::int16_t(v + 6),
                      std::int16_t(h + 6)};
  o->typeBits = 2 | 4;
  o->owner = FORCE_BLUE;
  o->crossingTracked = 20;
  o->crossingWheeled = 10;
  o->crossingInfantry = 60;
  o->personsCanWork = 1;
  o->vehiclesCanWork = 1;
  o->troopWorkLeft = 1530.0f;
  o->vehicleWorkLeft = 95.0f;
  o->bridgeable = 1;
  o->drawn = 1;
  o->next = g_obstacles;
  g_obstacles = o;
  // Queued before the window opens, because the modal call returns only once the script's Escape
  // closes it.
  script().Call([] { Shot("obstacle-info.png"); });
  script().PressKey(pf::kVkEscape);
  ObstacleInfoWindow(o);
  EXPECT_TRUE(script().ScriptExhausted());
  // Unlink before deleting, or the global list would keep a pointer to freed memory.
  g_obstacles = o->next;
  delete o;
  g_orderingForce = 0;
}

}  // namespace
