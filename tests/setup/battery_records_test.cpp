// A battery's record is freed or replaced by several roads: its unit leaves play or changes type,
// the record is dropped or made anew, the umpire deletes an off-map battery. On every road a
// mission still running ends first, so that no unit is left marked as firing with no record to
// end it: such a unit would be passed over by every movement tick and never fire direct again.
#include <gtest/gtest.h>

#include <functional>

#include "combat/combat_phase.h"
#include "gamedata/game_fixture.h"
#include "gamedata/situation_header.h"
#include "setup/support_admin.h"
#include "setup/unit_type_change.h"

namespace {

constexpr int kMortar = 1008;
constexpr int kHowitzer = 1009;
constexpr int kTank = 1001;

class BatteryRecords : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_turn = 0;
  }

  static bool InList(int force, const ArtilleryRecord* record) {
    for (const ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
      if (r == record) return true;
    return false;
  }
};

TEST_F(BatteryRecords, EveryRoadThatFreesOrReplacesARecordEndsItsMissionFirst) {
  const struct {
    const char* road;
    std::function<void(UnitRecord*)> take;
    bool keepsARecord;  // the unit is a battery afterwards, with a new, idle record
  } roads[] = {
      {"a type change into a tank", [](UnitRecord* u) { ApplyUnitTypeChange(u, kTank); }, false},
      {"a type change into other artillery",
       [](UnitRecord* u) { ApplyUnitTypeChange(u, kHowitzer); }, true},
      {"the unit taken out of play", [](UnitRecord* u) { RemoveUnitFromPlay(u, 0); }, false},
      {"the record dropped", [](UnitRecord* u) { FreeArtilleryRecord(u->artilleryRecord); }, false},
      {"a new record made for the unit", [](UnitRecord* u) { NewArtilleryRecord(u); }, true},
  };
  for (const auto& c : roads) {
    UnitRecord* mortar = Place(FORCE_BLUE, kMortar, 1, 300, 300);
    ASSERT_NE(mortar, nullptr);
    ArtilleryRecord* firing = mortar->artilleryRecord;
    ASSERT_NE(firing, nullptr);
    // Its fire mission runs, as a target marked in the orders phase starts it.
    firing->active = 1;
    firing->missionCode = ARTY_HE;
    mortar->carryState |= CARRY_FIRING_ARTILLERY;

    c.take(mortar);
    EXPECT_EQ(mortar->carryState & CARRY_FIRING_ARTILLERY, 0) << c.road;
    EXPECT_FALSE(InList(FORCE_BLUE, firing)) << c.road << ": the old record is freed";
    if (c.keepsARecord) {
      ASSERT_NE(mortar->artilleryRecord, nullptr) << c.road;
      EXPECT_EQ(mortar->artilleryRecord->unit, mortar) << c.road;
      EXPECT_EQ(mortar->artilleryRecord->active, 0) << c.road;
      EXPECT_TRUE(InList(FORCE_BLUE, mortar->artilleryRecord)) << c.road;
    } else {
      EXPECT_EQ(mortar->artilleryRecord, nullptr) << c.road;
    }
    for (const ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next)
      EXPECT_TRUE(r->unit != mortar || r == mortar->artilleryRecord)
          << c.road << ": no other record names the unit";

    // The movement tick no longer passes the unit over, putting its next action off by 5 s.
    const double due = mortar->nextActionTime;
    MoveForceUnits(FORCE_BLUE);
    EXPECT_EQ(mortar->nextActionTime, due) << c.road;
  }

  // The umpire's deletion of an off-map battery firing a mission.
  ArtilleryTypeSummary type{};
  type.words[ATS_KEY] = 1012;
  type.words[ATS_HE] = 10;
  ArtilleryRecord* offMap = AddOffMapBattery(FORCE_BLUE, type);
  ASSERT_NE(offMap, nullptr);
  offMap->active = 1;
  offMap->missionCode = ARTY_HE;
  DeleteOffMapArtillery(FORCE_BLUE, 1);
  EXPECT_FALSE(InList(FORCE_BLUE, offMap));
}

}  // namespace
