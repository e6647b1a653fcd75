// The audio device of the SDL2 backend: plays one WAVE clip at a time on the system's audio
// output. Installed by StartPlatform (platform/sdl2/sdl2_platform.h) with pf::SetAudioDevice.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/sound.h"

namespace pf {

class Sdl2AudioDevice : public AudioDevice {
 public:
  // Plays on the default audio output, opened when the first sound starts (or HasOutput asks).
  // A machine without one is not an error: sounds are then silent but still take their playing
  // time, so IsPlaying and WaitForEnd pace the program as they would with sound.
  Sdl2AudioDevice();
  ~Sdl2AudioDevice() override;
  Sdl2AudioDevice(const Sdl2AudioDevice&) = delete;
  Sdl2AudioDevice& operator=(const Sdl2AudioDevice&) = delete;

  void Start(std::shared_ptr<const SoundClip> clip, bool loop = false) override;
  void Stop() override;
  bool IsPlaying() override;
  void WaitForEnd() override;
  void Beep() override;

  // False when no audio output could be opened (sounds are silent); opens it if no sound has
  // yet.
  bool HasOutput();
  // Whether the sound system has been asked for the output yet.
  bool OutputTried() const { return openTried_; }

  // The clip's samples in the output's format (16-bit signed, native byte order, the output's
  // channel count and rate); empty when the clip cannot be converted.
  std::vector<std::int16_t> Convert(const SoundClip& clip) const;

 private:
  void OpenOnce();
  void Open();
  // True while a looping sound plays.
  bool Looping();
  static void Callback(void* self, Uint8* stream, int len);
  void StartSamples(std::vector<std::int16_t> samples, std::uint32_t durationMs, bool loop);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool ownsSubsystem_ = false;
  bool openTried_ = false;
  // Shared with the audio thread; guarded by SDL_LockAudioDevice.
  std::vector<std::int16_t> playing_;
  std::size_t position_ = 0;
  bool looping_ = false;
  // Without an output: when the silent sound would end (SDL ticks).
  std::uint64_t silentEnd_ = 0;
};

}  // namespace pf
