// Starting a battery's fire mission and an air sortie's strike: what each puts in its record and
// when the first rounds or the aircraft arrive.
#include "orders/fire_missions.h"

#include <gtest/gtest.h>

#include "combat/artillery_missions.h"
#include "gamedata/support_records.h"
#include "gamedata/game_globals.h"
#include "toolbox/random.h"

namespace {

// Pins the clock at 600 and the random table to a chosen entry, so arrival times can be checked as
// exact numbers instead of ranges.
class FireMissionStartTest : public testing::Test {
 protected:
  void SetUp() override {
    g_gameClock = 600;
    SeedGameRandom(3);
  }
  // Fills the whole table with one value and rewinds the index, so the result doesn't depend on
  // how many entries are read or where reading starts.
  static void Entries(int value) {
    for (int16_t& v : g_gameRandomTable) v = int16_t(value);
    g_gameRandomIndex = 0;
  }
};

TEST_F(FireMissionStartTest, ArtilleryMission) {
  ArtilleryRecord r{};
  // Weapon data numbers start at 3, hence the subtraction. Entries 20 and 21 bound the delay to
  // the first impact, here 60 to 120 seconds.
  r.weaponData[20 - 3] = 60;
  r.weaponData[21 - 3] = 120;
  // Leftovers of an earlier mission: the start must clear all of these except salvosLeft.
  r.adjustLevel = 4;
  r.salvosFired = 3;
  r.salvosLeft = 2;
  r.firstTarget = PackedPoint{5, 5};
  r.aimPoint = PackedPoint{6, 6};
  Entries(30);
  // PackedPoint lists v before h, so this target is h 300, v 200. The final 0 leaves the first
  // salvo's time to be drawn.
  StartArtilleryMission(&r, ARTY_ICM, PackedPoint{200, 300}, 0);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.adjustLevel, 0);
  EXPECT_EQ(r.missionCode, ARTY_ICM);
  EXPECT_EQ(r.salvosFired, 0);
  EXPECT_EQ(r.salvosLeft, 2) << "callers set the salvo count";
  EXPECT_EQ(r.target.h, 300);
  EXPECT_EQ(r.firstTarget.v, 0);
  EXPECT_EQ(r.aimPoint.h, 0);
  EXPECT_EQ(r.markerRect.left, 300 - 15);
  EXPECT_EQ(r.markerRect.right, 300 + 15);
  EXPECT_EQ(r.markerRect.top, 200 - 14);
  EXPECT_EQ(r.markerRect.bottom, 200 + 14);
  EXPECT_EQ(r.nextSalvoTime, 600 + 60 + 30);

  // A nonzero last argument is itself the clock time of the first salvo; 650 is earlier than any
  // drawn delay would allow.
  StartArtilleryMission(&r, ARTY_HE, PackedPoint{100, 100}, 650);
  EXPECT_EQ(r.nextSalvoTime, 650);

  // Code 0 sets the target and marker and schedules nothing.
  r.nextSalvoTime = 0;
  StartArtilleryMission(&r, 0, PackedPoint{50, 70}, 0);
  EXPECT_EQ(r.target.h, 70);
  EXPECT_EQ(r.markerRect.left, 55);
  EXPECT_EQ(r.nextSalvoTime, 0);
  // Passes if a null record is tolerated without a crash.
  StartArtilleryMission(nullptr, ARTY_HE, PackedPoint{}, 0);
}

// Arrival is clock plus alert minutes plus the entry, moved on a second when it falls on a whole
// minute: 600 + 4 * 60 + 0 = 840 becomes 841. A delayed air alert counts the ground alert minutes.
TEST_F(FireMissionStartTest, AirMissionArrivesOffTheMinute) {
  struct Case {
    int alert, entry;
    int arrival;
  } cases[] = {
      {AIR_ON_AIR_ALERT, 0, 841},       // 840 is a whole minute
      {AIR_ON_AIR_ALERT, 59, 899},      // 4 minutes and up to 59 s
      {AIR_ON_GROUND_ALERT, 10, 1810},  // 20 minutes
      {AIR_ALERT_DELAYED, 0, 1801},
  };
  for (const Case& c : cases) {
    AirSortieRecord s{};
    s.aircraftType = 700;
    s.restrictedAreaCode = ARTY_AERIAL_BOMB;
    s.alertState = int16_t(c.alert);
    s.airAlertMinutes = 4;
    s.groundAlertMinutes = 20;
    Entries(c.entry);
    EXPECT_EQ(StartAirMission(0, 1, PackedPoint{200, 300}, &s), 1);
    EXPECT_EQ(s.arrivalTime, c.arrival) << "alert " << c.alert << ", entry " << c.entry;
    EXPECT_EQ(s.arrivalCopy, c.arrival);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.aim.h, 300);
    EXPECT_EQ(s.restrictedAreaCode, ARTY_AERIAL_BOMB) << "the mission code stays";
  }
}

TEST_F(FireMissionStartTest, ArmingBySortieAircraft) {
  struct Case {
    int type, personnel, vehicle;
  } cases[] = {{693, 5, 5}, {700, 6, 7}};
  for (const Case& c : cases) {
    AirSortieRecord s{};
    s.aircraftType = int16_t(c.type);
    // Nonzero so that the checks below prove arming clears both points; StartAirMission, by
    // contrast, leaves aim at the target.
    s.firstTarget = PackedPoint{1, 1};
    s.aim = PackedPoint{2, 2};
    ArmAirSortie(&s, PackedPoint{200, 300});
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.bombRadius, 100);
    EXPECT_EQ(s.personnelTable, c.personnel);
    EXPECT_EQ(s.vehicleTable, c.vehicle);
    EXPECT_EQ(s.target.h, 300);
    EXPECT_EQ(s.firstTarget.h, 0);
    EXPECT_EQ(s.aim.h, 0);
    EXPECT_EQ(s.markerRect.top, 186);
  }
}

}  // namespace
