/*
 * Checks the WAVE parser and the playing of sounds against a recording device. Wave builds file
 * images byte by byte, and the parser tests feed it good ones and ones broken in a single respect.
 * The playing tests install a RecordingAudioDevice, start clips through the pf functions and read
 * back what was recorded with start and end times. Times are compared to the exact millisecond, so
 * these tests need a clock that moves only when a sound or a sleep moves it.
 */
#include "platform/ui/sound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/clock.h"

namespace {

// Appends the low bytes of v, lowest first, as RIFF stores its numbers; bytes may be at most 4,
// since a longer shift of a 32-bit value is undefined.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so t must have at least four.
void Tag(std::vector<std::uint8_t>& b, const char* t) {
  b.insert(b.end(), t, t + 4);
}

// A RIFF/WAVE image; extra chunks go between the format and the data.
std::vector<std::uint8_t> Wave(int channels, int rate, int bits, std::size_t dataBytes,
                               int format = 1, const std::vector<std::uint8_t>& extra = {}) {
  // The body is built first because the RIFF size in front of it must be known. Without extra
  // chunks the finished file has the format chunk at offset 12, the data tag at 36, the data size
  // at 40 and the samples from 44; RefusesBadData patches bytes at these offsets.
  std::vector<std::uint8_t> body;
  Tag(body, "WAVE");
  Tag(body, "fmt ");
  Put(body, 16, 4);
  Put(body, std::uint32_t(format), 2);
  Put(body, std::uint32_t(channels), 2);
  Put(body, std::uint32_t(rate), 4);
  // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
  Put(body, std::uint32_t(rate * channels * bits / 8), 4);
  Put(body, std::uint32_t(channels * bits / 8), 2);
  Put(body, std::uint32_t(bits), 2);
  body.insert(body.end(), extra.begin(), extra.end());
  Tag(body, "data");
  Put(body, std::uint32_t(dataBytes), 4);
  for (std::size_t i = 0; i < dataBytes; ++i) body.push_back(std::uint8_t(i));
  std::vector<std::uint8_t> w;
  Tag(w, "RIFF");
  // The size leaves out the tag and the size field themselves, so it is 8 less than the file: 136
  // for a file of 144 bytes with 100 bytes of samples.
  Put(w, std::uint32_t(body.size()), 4);
  w.insert(w.end(), body.begin(), body.end());
  return w;
}

TEST(Wave, ParsesPcmFormats) {
  struct Case {
    int channels, rate, bits;
    std::size_t bytes;
    std::uint32_t ms;
  } cases[] = {
      {1, 22050, 16, 44100, 1000},  {2, 11025, 8, 22050, 1000},
      {2, 44100, 16, 176400, 1000}, {1, 8000, 8, 8, 1},  // 1 ms rounded up from 0.001
      {1, 22050, 16, 0, 0},
  };
  for (const Case& c : cases) {
    pf::SoundClip clip;
    // The format and samples are filled in by the parser, but the name belongs to the caller and
    // must survive.
    clip.name = "kept";
    std::string error;
    auto w = Wave(c.channels, c.rate, c.bits, c.bytes);
    ASSERT_TRUE(pf::ParseWave(w.data(), w.size(), &clip, &error)) << error;
    EXPECT_EQ(clip.channels, c.channels);
    EXPECT_EQ(clip.sampleRate, c.rate);
    EXPECT_EQ(clip.bitsPerSample, c.bits);
    EXPECT_EQ(clip.samples.size(), c.bytes);
    EXPECT_EQ(clip.DurationMs(), c.ms);
    EXPECT_EQ(clip.name, "kept");
  }
  // An odd-length chunk before the data is skipped with its pad byte; a partial last frame
  // is dropped; bytes after the RIFF end (resource padding) are ignored.
  std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Seven bytes of 4-byte stereo frames hold one whole frame, so 4 bytes remain. The byte added
  // next lies beyond the RIFF size.
  auto w = Wave(2, 22050, 16, 7, 1, list);
  w.push_back(0xEE);
  pf::SoundClip clip;
  ASSERT_TRUE(pf::ParseWave(w.data(), w.size(), &clip, nullptr));
  EXPECT_EQ(clip.samples.size(), 4u);
}

TEST(Wave, RefusesBadData) {
  auto good = Wave(1, 22050, 16, 100);
  // Each case changes its own copy of the good image, so one defect cannot hide behind another.
  auto mutate = [&](auto f) {
    auto w = good;
    f(w);
    return w;
  };
  std::vector<std::vector<std::uint8_t>> bad = {
      {},
      mutate([](auto& w) { w[0] = 'X'; }),              // not RIFF
      mutate([](auto& w) { w[8] = 'X'; }),              // not WAVE
      mutate([](auto& w) { w.resize(w.size() - 1); }),  // RIFF size past the end
      mutate([](auto& w) {
        // The size becomes 65535, far more than the 136 bytes that follow.
        w[4] = 0xFF;
        w[5] = 0xFF;
      }),                          // likewise
      Wave(1, 22050, 16, 100, 3),  // not PCM
      Wave(3, 22050, 16, 96),      // three channels
      Wave(1, 22050, 24, 99),      // 24 bits
      Wave(1, 0, 16, 100),         // no rate
      Wave(1, 500000, 16, 100),    // absurd rate
      mutate([](auto& w) {
        w[40] = 0xFF;
        w[41] = 0xFF;
      }),                                                       // data longer than the file
      mutate([](auto& w) { std::memcpy(&w[12], "junk", 4); }),  // no format chunk
      mutate([](auto& w) {
        // The file now ends right after the format chunk, and 28 is 36 - 8, so the RIFF size still
        // fits and only the data chunk is lacking.
        w.resize(36);
        w[4] = 28;
      }),  // no data chunk
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    pf::SoundClip clip;
    // A refused image must leave the caller's clip as it was, samples included.
    clip.name = "untouched";
    std::string error;
    EXPECT_FALSE(pf::ParseWave(bad[i].data(), bad[i].size(), &clip, &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
    EXPECT_EQ(clip.name, "untouched");
    EXPECT_TRUE(clip.samples.empty());
  }
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    // The raw pointer has to be taken before the move empties device; rec_ does not own the
    // recorder and is for use only until TearDown replaces it.
    rec_ = device.get();
    pf::SetAudioDevice(std::move(device));
  }
  void TearDown() override { pf::SetAudioDevice(nullptr); }

  static pf::SoundClip Clip(const std::string& name, std::uint32_t ms) {
    pf::SoundClip c;
    c.name = name;
    c.channels = 1;
    c.sampleRate = 1000;
    c.bitsPerSample = 8;
    // At 1000 one-byte samples a second, one byte lasts one millisecond, so the length in ms is
    // also the sample count. 128 is silence in unsigned 8-bit sound.
    c.samples.assign(ms, 128);
    return c;
  }
  pf::RecordingAudioDevice* rec_ = nullptr;
};

TEST_F(SoundTest, SynchronousPlayLetsTheClockRunForItsLength) {
  std::uint32_t start = pf::Milliseconds();
  ASSERT_TRUE(pf::PlaySound(Clip("a", 250), pf::PlayMode::kSync));
  EXPECT_EQ(pf::Milliseconds() - start, 250u);
  EXPECT_FALSE(pf::SoundPlaying());
  ASSERT_EQ(rec_->Played().size(), 1u);
  EXPECT_EQ(rec_->Played()[0].name, "a");
  EXPECT_EQ(rec_->Played()[0].startMs, start);
  EXPECT_EQ(rec_->Played()[0].endMs, start + 250);
  EXPECT_FALSE(rec_->Played()[0].stopped);
}

TEST_F(SoundTest, AsyncNoStopAndStop) {
  std::uint32_t start = pf::Milliseconds();
  ASSERT_TRUE(pf::PlaySound(Clip("long", 1000), pf::PlayMode::kAsync));
  EXPECT_EQ(pf::Milliseconds(), start);
  EXPECT_TRUE(pf::SoundPlaying());
  // "No stop": refused while the sound plays, nothing recorded.
  EXPECT_FALSE(pf::PlaySound(Clip("probe", 10), pf::PlayMode::kSync, true));
  // A sound is recorded when it starts, so the one still playing already counts.
  EXPECT_EQ(rec_->Played().size(), 1u);

  pf::SleepMilliseconds(400);
  EXPECT_TRUE(pf::SoundPlaying());
  // A new sound stops the one that plays.
  ASSERT_TRUE(pf::PlaySound(Clip("next", 100), pf::PlayMode::kAsync));
  ASSERT_EQ(rec_->Played().size(), 2u);
  EXPECT_TRUE(rec_->Played()[0].stopped);
  EXPECT_EQ(rec_->Played()[0].endMs, start + 400);
  pf::StopSound();
  EXPECT_FALSE(pf::SoundPlaying());
  EXPECT_TRUE(rec_->Played()[1].stopped);

  ASSERT_TRUE(pf::PlaySound(Clip("short", 50), pf::PlayMode::kAsync));
  // Sleeping for exactly the clip's length is enough for it to be over.
  pf::SleepMilliseconds(50);
  EXPECT_FALSE(pf::SoundPlaying());  // over by itself
  EXPECT_TRUE(pf::PlaySound(Clip("probe", 10), pf::PlayMode::kSync, true));
  // Index 2 is "short": "long" and "next" came before it, and the refused probe left no entry.
  EXPECT_FALSE(rec_->Played()[2].stopped);

  pf::Beep();
  EXPECT_EQ(rec_->Beeps(), 1);
}

TEST_F(SoundTest, LoopingPlaysUntilStoppedAndASynchronousSoundEndsIt) {
  const std::uint32_t start = pf::Milliseconds();
  ASSERT_TRUE(pf::PlaySound(Clip("tune", 100), pf::PlayMode::kAsyncLoop));
  EXPECT_EQ(pf::Milliseconds(), start);
  pf::SleepMilliseconds(1000);
  EXPECT_TRUE(pf::SoundPlaying()) << "ten times its length later";
  EXPECT_FALSE(pf::PlaySound(Clip("probe", 10), pf::PlayMode::kSync, true));
  // A loop has no end to wait for, so the clock must stand still here.
  pf::CurrentAudioDevice().WaitForEnd();
  EXPECT_EQ(pf::Milliseconds(), start + 1000) << "waiting for a loop returns at once";
  pf::StopSound();
  EXPECT_FALSE(pf::SoundPlaying());
  ASSERT_EQ(rec_->Played().size(), 1u);
  EXPECT_TRUE(rec_->Played()[0].looping);
  EXPECT_TRUE(rec_->Played()[0].stopped);
  EXPECT_EQ(rec_->Played()[0].endMs, start + 1000);

  ASSERT_TRUE(pf::PlaySound(Clip("tune", 100), pf::PlayMode::kAsyncLoop));
  ASSERT_TRUE(pf::PlaySound(Clip("click", 20), pf::PlayMode::kSync));
  EXPECT_TRUE(rec_->Played()[1].stopped) << "the next sound ends the loop";
  // The click was synchronous and has run out by now, and the loop does not resume after it.
  EXPECT_FALSE(pf::SoundPlaying());
}

TEST_F(SoundTest, PlayWaveParsesFirst) {
  auto w = Wave(1, 1000, 8, 30);
  EXPECT_TRUE(pf::PlayWave("WAVE 1", w.data(), w.size(), pf::PlayMode::kAsync));
  ASSERT_EQ(rec_->Played().size(), 1u);
  EXPECT_EQ(rec_->Played()[0].name, "WAVE 1");
  // 30 bytes at 1000 bytes a second.
  EXPECT_EQ(rec_->Played()[0].lengthMs, 30u);
  w[0] = 'X';
  EXPECT_FALSE(pf::PlayWave("bad", w.data(), w.size(), pf::PlayMode::kAsync));
  // Parsing fails before the device is asked to play, so nothing is added.
  EXPECT_EQ(rec_->Played().size(), 1u);
}

}  // namespace
