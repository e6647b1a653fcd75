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
    const int from = int(std::ceil(SquaredToMeters(w.minRangeSq)));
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

// A direct shot plays its weapon's sound, and what a player hears tells the kind of weapon:
// weapons of one kind sound alike, of two kinds apart. A guided missile keeps its launch.
TEST_F(WeaponShots, ADirectShotIsHeardAsItsKindOfWeapon) {
  struct Shot {
    int weapon;
    const char* kind;
  };
  const Shot shots[] = {
      {1001, "rifle"},
      {1015, "rifle"},
      {1270, "pistol"},
      {1065, "shotgun"},
      {1090, "submachine gun"},
      {1010, "sniper rifle"},
      {1005, "machine gun"},
      {1019, "machine gun"},
      {1006, "heavy machine gun"},
      {1003, "autocannon"},
      {1008, "autocannon"},
      {1025, "anti-aircraft gun"},
      {1007, "grenade launcher"},
      {1201, "flamethrower"},
      {1013, "rocket launcher"},
      {1109, "rocket launcher"},
      {1002, "tank gun"},
      {1026, "tank gun"},
      {1269, "naval gun"},
      {1029, "mortar tube"},
      {1116, "mortar tube"},
      {1031, "howitzer tube"},
      {1306, "howitzer tube"},
      {1032, "rocket salvo"},
      {1011, "aircraft cannon"},
      {1217, "jammer"},
      {1004, "guided missile"},
  };
  std::map<std::string, int> soundOfKind;
  std::map<int, std::string> kindOfSound;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(testing::Message() << shot.weapon << " " << shot.kind);
    const WeaponRecord* w = WeaponAt(shot.weapon - 1000);
    ASSERT_NE(w, nullptr);
    UnitRecord* firer = AddUnit(FORCE_BLUE, 1001, 100, 100);
    UnitRecord* target = AddUnit(FORCE_RED, 1040, 100, 140);  // 400 m to the south
    target->sortDistance = SquaredDistance(firer->position, target->position);
    for (int16_t& v : g_gameRandomTable) v = 99;  // every shot misses
    audio_->Clear();
    FireWeapon((w->weaponFlags & WEAPON_AIR_DEFENCE) != 0 ? 1 : 0, w, firer, target, 0, 0);

    ASSERT_FALSE(audio_->Played().empty()) << "the shot is silent";
    const pf::RecordingAudioDevice::Entry& heard = audio_->Played().front();
    EXPECT_EQ(heard.name, "WAVE " + std::to_string(w->soundId));
    EXPECT_LT(heard.lengthMs, 1000u);
    auto [kindIt, newKind] = soundOfKind.emplace(shot.kind, w->soundId);
    EXPECT_EQ(kindIt->second, w->soundId) << "another " << shot.kind << " sounds otherwise";
    auto [soundIt, newSound] = kindOfSound.emplace(w->soundId, shot.kind);
    EXPECT_EQ(soundIt->second, shot.kind) << "sounds like a " << soundIt->second;
  }
  EXPECT_EQ(soundOfKind.at("guided missile"), MISSILE_SOUND_ID);
}

// The shots, listened to by their numbers: each short (half a second at most: a shot this seat
// is shown plays to its end before the battle goes on), starting at once (heard as the fire line
// is drawn), loud enough, never clipped, and all of them modest in size.
TEST_F(WeaponShots, EveryShotIsShortPromptLoudAndUnclipped) {
  std::set<int> sounds;
  for (int i = 1; i <= g_weaponCount; ++i)
    if (g_weapons[i].soundId != MISSILE_SOUND_ID) sounds.insert(g_weapons[i].soundId);
  ASSERT_GE(sounds.size(), 20u) << "a sound for each kind of weapon";
  std::size_t bytes = 0;
  for (int id : sounds) {
    SCOPED_TRACE(testing::Message() << "WAVE " << id);
    const pf::ResourceData data = g_programModule->Find("WAVE", id);
    ASSERT_TRUE(data);
    pf::SoundClip clip;
    std::string error;
    ASSERT_TRUE(pf::ParseWave(data.data, data.size, &clip, &error)) << error;
    ASSERT_EQ(clip.bitsPerSample, 16);
    bytes += data.size;
    int peak = 0, atLimit = 0;
    std::size_t onset = clip.FrameCount();
    for (std::size_t i = 0; i + 1 < clip.samples.size(); i += 2) {
      const int v = std::abs(int(int16_t(clip.samples[i] | (clip.samples[i + 1] << 8))));
      peak = std::max(peak, v);
      atLimit += v >= 32000;  // the generator's full scale: a clipped wave sits there
      if (v > 3276 && onset == clip.FrameCount()) onset = i / clip.FrameBytes();
    }
    EXPECT_LE(clip.DurationMs(), 500u);
    EXPECT_LT(onset * 1000 / clip.sampleRate, 20u) << "starts late";
    EXPECT_GT(peak, 16000) << "too quiet";
    EXPECT_EQ(atLimit, 0) << "clipped";
  }
  EXPECT_LT(bytes, 320u * 1024) << "the shots' sounds take " << bytes << " bytes";
}

}  // namespace
