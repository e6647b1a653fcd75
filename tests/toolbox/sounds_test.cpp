/*
 * Checks which sound the playing functions choose, whether they return before it ends, and how
 * they stop or wait for one, by reading what a recording audio device was given. SetUp opens the
 * program module for its WAVE resources and installs a new recorder; the tests then steer the
 * functions through global flags. Module, device and flags are shared by the whole process, so
 * TearDown puts them back. The exact time comparisons hold only while pf::Milliseconds advances
 * with the waits themselves and not with real elapsed time.
 */
#include "toolbox/ui/sounds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "combat/ui/sound_waits.h"
#include "gamedata/preferences.h"
#include "platform/files.h"
#include "platform/pe_module.h"
#include "platform/ui/clock.h"
#include "platform/ui/sound.h"
#include "toolbox/resources.h"

namespace {

class SoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    // The raw pointer is taken before the move hands the device over; it is good only while that
    // device stays installed.
    rec_ = device.get();
    pf::SetAudioDevice(std::move(device));
  }
  void TearDown() override {
    pf::SetAudioDevice(nullptr);
    CloseProgramModule();
    g_prefs.bugleAlert = 1;
    // The last row of PreferenceReplacements leaves this flag at 1, which would turn later
    // asynchronous sounds into clicks.
    g_clickSoundOnly = 0;
    g_asyncSoundPlaying = 0;
  }
  std::string Last() const { return rec_->Played().empty() ? "" : rec_->Played().back().name; }

  pf::RecordingAudioDevice* rec_ = nullptr;
};

// The bugle preference is applied before the click-only one: 26041 with the bugle off becomes
// 13616, which the synchronous call keeps even in click-only mode, while the asynchronous call
// goes on to replace it with 3009.
TEST_F(SoundsTest, PreferenceReplacements) {
  struct Case {
    int id, bugle, clickOnly;
    const char* sync;   // what PlaySoundWithPrefs plays
    const char* async;  // what PlaySoundAsync plays
    int asyncResult;
  } cases[] = {
      {26041, 1, 0, "WAVE 26041", "WAVE 26041", 0}, {26041, 0, 0, "WAVE 13616", "WAVE 13616", 0},
      {26041, 1, 1, "WAVE 3009", "WAVE 3009", 1},   {26041, 0, 1, "WAVE 13616", "WAVE 3009", 1},
      {13071, 1, 1, "WAVE 13071", "WAVE 3009", 1},  {13616, 1, 1, "WAVE 13616", "WAVE 3009", 1},
      {18199, 1, 1, "WAVE 3009", "WAVE 3009", 1},   {18199, 0, 0, "WAVE 18199", "WAVE 18199", 0},
      {4901, 1, 1, "WAVE 3009", "WAVE 4901", 0},  // 4901 stays asynchronous
  };
  for (const Case& c : cases) {
    g_prefs.bugleAlert = std::int16_t(c.bugle);
    g_clickSoundOnly = std::int16_t(c.clickOnly);
    std::uint32_t before = pf::Milliseconds();
    PlaySoundWithPrefs(c.id);
    EXPECT_EQ(Last(), c.sync) << c.id << " " << c.bugle << c.clickOnly;
    EXPECT_FALSE(pf::SoundPlaying());  // synchronous: over when the call returns
    EXPECT_EQ(pf::Milliseconds() - before, rec_->Played().back().lengthMs);

    EXPECT_EQ(PlaySoundAsync(c.id), c.asyncResult) << c.id << " " << c.bugle << c.clickOnly;
    EXPECT_EQ(Last(), c.async) << c.id << " " << c.bugle << c.clickOnly;
    // Result 0 means the sound is still running; 1 means nothing is left playing when the call
    // returns.
    EXPECT_EQ(pf::SoundPlaying(), c.asyncResult == 0);
    pf::StopSound();
  }
}

TEST_F(SoundsTest, PlayingStopsTheCurrentSoundAndSkipsMissingOnes) {
  ASSERT_EQ(PlaySoundAsync(26041), 0);
  PlayClickSound();
  ASSERT_EQ(rec_->Played().size(), 2u);
  EXPECT_TRUE(rec_->Played()[0].stopped);
  EXPECT_EQ(Last(), "WAVE 3009");
  PlayAltClickSound();
  EXPECT_EQ(Last(), "WAVE 3016");

  ASSERT_EQ(PlaySoundAsync(26041), 0);
  PlayResourceSound(1234);  // missing: the current sound stops, nothing plays
  EXPECT_FALSE(pf::SoundPlaying());
  // The four are 26041, 3009, 3016 and 26041 again; the missing 1234 adds no entry.
  EXPECT_EQ(rec_->Played().size(), 4u);

  EXPECT_EQ(PlaySoundAsync(1234), 1);  // the system sound stands in
  EXPECT_EQ(rec_->Beeps(), 1);
  SystemBeep();
  EXPECT_EQ(rec_->Beeps(), 2);
}

TEST_F(SoundsTest, WaitForSoundEnd) {
  // Nothing plays: returns at once.
  g_asyncSoundPlaying = 1;
  std::uint32_t start = pf::Milliseconds();
  WaitForSoundEnd();
  EXPECT_EQ(pf::Milliseconds(), start);
  EXPECT_EQ(g_asyncSoundPlaying, 0);

  // The bugle plays: the wait ends on the first tick after it.
  ASSERT_EQ(PlaySoundAsync(26041), 0);
  g_asyncSoundPlaying = 1;
  std::uint32_t length = rec_->Played().back().lengthMs;
  start = pf::Milliseconds();
  WaitForSoundEnd();
  std::uint32_t waited = pf::Milliseconds() - start;
  EXPECT_GE(waited, length);
  // A length of 1000 ms, for example, would end the wait after 59 ticks, at 1003 ms.
  EXPECT_LT(waited, length + 17);
  EXPECT_EQ(waited % 17, 0u);
  EXPECT_EQ(g_asyncSoundPlaying, 0);

  // A sound longer than the bound: 200 ticks of 17 ms, then give up.
  pf::SoundClip endless;
  endless.name = "endless";
  endless.channels = 1;
  endless.sampleRate = 1000;
  endless.bitsPerSample = 8;
  // 60000 one-byte samples at 1000 per second last 60 seconds, far beyond the 3400 ms bound; 128
  // is silence in unsigned 8-bit sound.
  endless.samples.assign(60000, 128);
  ASSERT_TRUE(pf::PlaySound(endless, pf::PlayMode::kAsync));
  start = pf::Milliseconds();
  WaitForSoundEnd();
  EXPECT_EQ(pf::Milliseconds() - start, 200u * 17u);
  EXPECT_TRUE(pf::SoundPlaying());
}

}  // namespace

namespace {

// A sound file past any real size is refused unread with the reason; a good one plays.
TEST_F(SoundsTest, ASoundFileLargerThanAnySoundIsRefusedUnread) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korvan_sounds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  pf::ResourceData wave = g_programModule->Find("WAVE", 3009);
  ASSERT_TRUE(wave);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before it is played.
  std::ofstream(folder / "big.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data), std::streamsize(wave.size));
  const std::string path = pf::GamePath((folder / "big.wav").string());
  std::string why;
  EXPECT_TRUE(PlayWaveFile(path, "big", false, &why)) << why;
  EXPECT_EQ(Last(), "big");
  // The start of the file is still the valid sound that just played, so only its new size of 1024
  // MB can cause the refusal.
  std::filesystem::resize_file(folder / "big.wav", std::uintmax_t(1) << 30);  // sparse
  EXPECT_FALSE(PlayWaveFile(path, "bigger", false, &why));
  EXPECT_NE(why.find("larger than 160 MB"), std::string::npos) << why;
  EXPECT_EQ(Last(), "big");
  std::filesystem::remove_all(folder);
}

}  // namespace
