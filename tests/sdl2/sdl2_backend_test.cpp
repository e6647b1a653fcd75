// The SDL2 backend's pieces that need no display: key codes, audio, and refusing to start
// without one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/sdl2/sdl2_audio.h"
#include "platform/ui/sdl2/sdl2_keys.h"
#include "platform/ui/sdl2/sdl2_platform.h"

namespace pf {
namespace {

SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = 0) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  k.mod = mod;
  return k;
}

TEST(Sdl2Keys, VirtualKeysFollowWindowsCodes) {
  struct Case {
    SDL_Keysym key;
    int vk;
  };
  const Case cases[] = {
      {Key(SDLK_a), 'A'},
      {Key(SDLK_z), 'Z'},
      {Key(SDLK_0), '0'},
      {Key(SDLK_9), '9'},
      {Key(SDLK_KP_PLUS), 107},
      {Key(SDLK_EQUALS), 187},
      {Key(SDLK_PERIOD), 190},
      {Key(SDLK_LEFT), 37},
      {Key(SDLK_UP), 38},
      {Key(SDLK_DOWN), 40},
      {Key(SDLK_F1), 112},
      {Key(SDLK_F10), 121},
      {Key(SDLK_F12), 123},
      {Key(SDLK_RSHIFT), 16},
      {Key(SDLK_LCTRL), 17},
      {Key(SDLK_RALT), 18},
      {Key(SDLK_RETURN), 13},
      {Key(SDLK_KP_ENTER), 13},
      {Key(SDLK_BACKSPACE), 8},
      {Key(SDLK_ESCAPE), 27},
      {Key(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), 104},
      {Key(SDLK_KP_8, SDL_SCANCODE_KP_8, 0), 38},
      {Key(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM), 110},
      // A French keyboard's "2" key gives a letter with an accent: still the digit 2.
      {Key(0xE9, SDL_SCANCODE_2), '2'},
      {Key(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl2::VirtualKeyOf(c.key), c.vk) << "SDL key " << c.key.sym;
  }
}

// Each test opens its own device with the audio driver it names.
class Sdl2Audio : public ::testing::Test {
 protected:
  void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

SoundClip ConstantClip(int bits, int channels, int rate, int frames, int value) {
  SoundClip clip;
  clip.name = "test";
  clip.bitsPerSample = bits;
  clip.channels = channels;
  clip.sampleRate = rate;
  for (int i = 0; i < frames * channels; ++i) {
    if (bits == 8) {
      clip.samples.push_back(std::uint8_t(value));
    } else {
      clip.samples.push_back(std::uint8_t(value & 0xFF));
      clip.samples.push_back(std::uint8_t((value >> 8) & 0xFF));
    }
  }
  return clip;
}

TEST_F(Sdl2Audio, ConvertsEveryFormatToTheOutputKeepingLevelAndLength) {
  UseDriver("dummy");
  Sdl2AudioDevice device;
  ASSERT_TRUE(device.HasOutput());
  struct Case {
    int bits, channels, rate, value;
    int expected;  // the 16-bit output level
  };
  const Case cases[] = {
      {8, 1, 11025, 200, (200 - 128) << 8},  // unsigned 8-bit is centred on 128
      {8, 2, 22050, 40, (40 - 128) << 8},
      {16, 1, 44100, 0x1234, 0x1234},  // little-endian bytes stay in order
      {16, 2, 8000, -3000 & 0xFFFF, -3000},
  };
  for (const Case& c : cases) {
    SoundClip clip = ConstantClip(c.bits, c.channels, c.rate, c.rate / 10, c.value);
    std::vector<std::int16_t> out = device.Convert(clip);
    // A tenth of a second at the output's rate, two channels, give or take the resampler's edge.
    const int expectedSamples = 44100 / 10 * 2;
    EXPECT_NEAR(int(out.size()), expectedSamples, 64) << c.bits << " bits " << c.rate << " Hz";
    ASSERT_FALSE(out.empty());
    std::size_t mid = out.size() / 2 & ~std::size_t(1);
    EXPECT_NEAR(out[mid], c.expected, 64) << c.bits << " bits " << c.rate << " Hz";
    EXPECT_EQ(out[mid], out[mid + 1]) << "both channels carry a mono sound";
  }
}

TEST_F(Sdl2Audio, PlaysStopsAndWaitsOnARealOutput) {
  UseDriver("dummy");
  Sdl2AudioDevice device;
  ASSERT_TRUE(device.HasOutput());
  // The long clip cannot end between two calls, however slow the machine.
  auto longClip = std::make_shared<const SoundClip>(ConstantClip(16, 1, 22050, 22050 * 5, 1000));
  auto shortClip = std::make_shared<const SoundClip>(ConstantClip(16, 1, 22050, 22050 / 20, 1000));
  EXPECT_FALSE(device.IsPlaying());
  device.Start(longClip);
  EXPECT_TRUE(device.IsPlaying());
  device.Stop();
  EXPECT_FALSE(device.IsPlaying());
  device.Start(shortClip);
  device.WaitForEnd();
  EXPECT_FALSE(device.IsPlaying());
  device.Beep();
  EXPECT_TRUE(device.IsPlaying());
}

TEST_F(Sdl2Audio, WithoutAnOutputSoundsAreSilentButTakeTheirTime) {
  UseDriver("no-such-driver");
  Sdl2AudioDevice device;
  EXPECT_FALSE(device.HasOutput());
  auto longClip = std::make_shared<const SoundClip>(ConstantClip(8, 1, 8000, 8000 * 5, 128));
  auto clip = std::make_shared<const SoundClip>(ConstantClip(8, 1, 8000, 8000 / 20, 128));
  device.Start(longClip);
  EXPECT_TRUE(device.IsPlaying());
  device.Stop();
  EXPECT_FALSE(device.IsPlaying());
  device.Start(clip);
  std::uint64_t before = SDL_GetTicks64();
  device.WaitForEnd();
  EXPECT_FALSE(device.IsPlaying());
  EXPECT_GE(SDL_GetTicks64() - before, clip->DurationMs() - 1) << "the silence lasts the sound";
}

// The sound system is not asked for a device until a sound plays (finding one can hold up the
// start by most of a second); the first sound then opens it and is heard: here written by the
// driver that plays into a file.
TEST_F(Sdl2Audio, OpensTheOutputAtTheFirstSoundAndPlaysIt) {
  UseDriver("disk");
  const std::string file =
      (std::filesystem::temp_directory_path() / ("korvan_disk_audio_" + std::to_string(getpid())))
          .string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    Sdl2AudioDevice device;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device was opened before any sound";
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "asking whether a sound plays opened it";
    auto clip = std::make_shared<const SoundClip>(ConstantClip(16, 1, 22050, 22050 / 5, 1000));
    device.Start(clip);
    EXPECT_TRUE(device.OutputTried());
    ASSERT_TRUE(device.HasOutput());
    EXPECT_TRUE(device.IsPlaying());
    device.WaitForEnd();
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  int heard = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + i, 2);
    heard += std::abs(sample - 1000) <= 64;
  }
  EXPECT_GT(heard, 44100 / 5) << "of " << bytes.size() / 2 << " samples written";
}

// A looping sound plays past its length until it is stopped, and waiting for it returns at
// once; with an output and without one.
TEST_F(Sdl2Audio, ALoopingSoundPlaysUntilStopped) {
  for (const char* driver : {"dummy", "no-such-driver"}) {
    UseDriver(driver);
    Sdl2AudioDevice device;
    auto clip = std::make_shared<const SoundClip>(ConstantClip(16, 1, 22050, 22050 / 50, 1000));
    device.Start(clip, true);
    device.WaitForEnd();
    SDL_Delay(clip->DurationMs() * 4);
    EXPECT_TRUE(device.IsPlaying()) << driver;
    device.Stop();
    EXPECT_FALSE(device.IsPlaying()) << driver;
    device.Start(clip);
    device.WaitForEnd();
    EXPECT_FALSE(device.IsPlaying()) << driver << ": a plain start does not loop";
  }
}

}  // namespace
}  // namespace pf

// Without a window system the program must say so and stop, not run with a window nobody can
// see: the library falls back to drivers that draw nowhere, here chosen outright.
TEST(Sdl2Platform, OnADriverThatDrawsNowhereItRefusesToStart) {
  for (const char* driver : {"offscreen", "dummy"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    pf::PlatformOptions options;
    options.title = "no display";
    std::string error;
    EXPECT_FALSE(pf::StartPlatform(options, &error)) << driver;
    EXPECT_NE(error.find("Cannot open the display"), std::string::npos) << driver << ": " << error;
    pf::StopPlatform();
  }
  unsetenv("SDL_VIDEODRIVER");
}

// The start sets the message bus address and the compose table for the library's own start
// only: the programs the game starts afterwards (a guide's viewer) see the environment as the
// user left it, unset names unset and the user's own values kept.
TEST(Sdl2Platform, TheEnvironmentIsAsTheUserLeftItAfterTheStart) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XCOMPOSEFILE"};
  for (bool userSet : {false, true}) {
    for (const char* name : kNames) {
      if (userSet) {
        setenv(name, "the user's own", 1);
      } else {
        unsetenv(name);
      }
    }
    pf::PlatformOptions options;
    std::string error;
    pf::StartPlatform(options, &error);
    pf::StopPlatform();
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      if (userSet) {
        EXPECT_STREQ(value, "the user's own") << name;
      } else {
        EXPECT_EQ(value, nullptr) << name << " = " << value;
      }
    }
  }
  for (const char* name : kNames) unsetenv(name);
  unsetenv("SDL_VIDEODRIVER");
}
