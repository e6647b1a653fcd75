// Each weapon of our catalogue as a player meets it in a battle: a chance to hit at every range it
// may fire at, an engagement range its unit can hit at, and a shot that is heard, as its kind,
// short and clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "combat/fire_helpers.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "gamedata/map_scale.h"
#include "platform/ui/sound.h"
#include "platform/wave.h"
#include "shell/map_fixture.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "toolbox/ui/sounds.h"

namespace {

class WeaponShots : public MapFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MapFixture::SetUp());
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    audio_ = device.get();
    pf::SetAudioDevice(std::move(device));
    g_clickSoundOnly = 0;
    g_gameMode = 0;
    g_ownForce = FORCE_BLUE;
  }
  void TearDown() override {
    pf::SetAudioDevice(nullptr);
    g_ownForce = 0;
    MapFixture::TearDown();
  }

  static int RowCount(const WeaponRecord& w) {
    int n = 0;
    for (const RangeRow& row : w.rangeTable)
      n += row.range != 0 || row.hitPercent != 0 || row.penetration != 0;
    return n;
  }
  static std::string Name(const WeaponRecord& w) {
    std::string name;
    g_programModule->LoadString(4000 + w.nameIndex, &name);
    return std::to_string(w.id) + " " + name;
  }

  pf::RecordingAudioDevice* audio_ = nullptr;
};

// From its minimum range to its maximum (or the 32,500 m a range row can hold) a weapon with
// range rows has a chance to hit everywhere: no range the player reads, and no engagement range,
// lies where its rows give nothing.
TEST_F(WeaponShots, EveryWeaponHasAChanceAtEveryRangeItMayFireAt) {
  std::string failures;
  int checked = 0;
  for (int i = 1; i <= g_weaponCount; ++i) {
    const WeaponRecord& w = g_weapons[i];
    if (RowCount(w) == 0) continue;  // never fires at ground units
    ++checked;
    const int from = std::max(5, int(std::ceil(SquaredToMeters(w.minRangeSq))));
    const int to = int(std::min(SquaredToMeters(w.maxRangeSq), 32500.0));
    for (int m = from; m <= to; m += 5) {
      if (RangeTableHitAtMeters(&w, m) > 0) continue;
      failures += "\n  " + Name(w) + ": no chance at " + std::to_string(m) + " m of " +
                  std::to_string(to) + " m";
      break;
    }
  }
  EXPECT_GT(checked, 200);
  EXPECT_EQ(failures, "");
}

// A unit starts with the reach of its first weapon as its engagement range; its weapon can hit
// there.
TEST_F(WeaponShots, EveryArmedTypeStartsWithAnEngagementRangeItsWeaponHitsAt) {
  std::string failures;
  int checked = 0;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const int weapon = g_unitTypes[i].slots[0].weaponIndex;
    if (weapon <= 0 || RowCount(g_weapons[weapon]) == 0) continue;
    UnitRecord* u = PlaceUnit(FORCE_BLUE, 1000 + i, 1);
    ASSERT_NE(u, nullptr) << 1000 + i;
    ++checked;
    const double reach = SquaredToMeters(u->maxEngagementRange);
    if (RangeTableHitAtMeters(&g_weapons[weapon], int(std::min(reach, 32500.0))) <= 0)
      failures += "\n  type " + std::to_string(1000 + i) + " starts at " +
                  std::to_string(int(reach)) + " m with " + Name(g_weapons[weapon]);
  }
  EXPECT_GT(checked, 500);
  EXPECT_EQ(failures, "");
}

}  // namespace
