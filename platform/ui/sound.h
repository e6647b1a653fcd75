// Sound output: WAVE sounds played through one audio device. Called by the toolbox's sound
// routines; the SDL2 backend installs a real device, tests and headless runs keep the recording
// one, which plays nothing and notes each sound against the platform clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wave.h"

namespace pf {

// What a backend implements. One sound plays at a time; the device keeps the clip alive for as
// long as it plays it. All calls come from the program's one thread.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip now, replacing whatever plays; a looping clip starts over at its end and
  // plays until stopped.
  virtual void Start(std::shared_ptr<const SoundClip> clip, bool loop = false) = 0;
  // Silences the sound that plays, if any.
  virtual void Stop() = 0;
  // True while a started sound has not finished.
  virtual bool IsPlaying() = 0;
  // Returns when the sound that plays has finished (at once when none plays or it loops).
  virtual void WaitForEnd() = 0;
  // The system's short alert beep.
  virtual void Beep() = 0;
};

// The default device: records every sound instead of playing it, timed by the platform clock
// (virtual in headless runs). Waiting for a synchronous sound lets the clock run on by the
// sound's remaining length.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Entry {
    std::string name;
    std::uint32_t lengthMs = 0;
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;  // start + length, or the time it was stopped
    bool stopped = false;     // cut short by Stop or by the next sound
    bool looping = false;     // plays over and over until stopped
  };

  void Start(std::shared_ptr<const SoundClip> clip, bool loop = false) override;
  void Stop() override;
  bool IsPlaying() override;
  void WaitForEnd() override;
  void Beep() override { ++beeps_; }

  const std::vector<Entry>& Played() const { return played_; }
  int Beeps() const { return beeps_; }
  void Clear() {
    played_.clear();
    beeps_ = 0;
  }

 private:
  bool Running() const;
  std::vector<Entry> played_;
  int beeps_ = 0;
};

// Installs the device every sound goes to; null puts back a fresh recording device.
void SetAudioDevice(std::unique_ptr<AudioDevice> device);
AudioDevice& CurrentAudioDevice();

enum class PlayMode {
  kSync,   // returns when the sound has finished
  kAsync,  // returns at once; the sound goes on playing
  kAsyncLoop,  // returns at once; the sound starts over at its end until it is stopped
};

// Plays the clip. Unless noStop is set, whatever plays is stopped first; with noStop the call
// fails (returns false, nothing starts) while a sound plays. An empty clip plays nothing and
// succeeds.
bool PlaySound(const SoundClip& clip, PlayMode mode, bool noStop = false);
// Parses WAVE data and plays it as PlaySound does; false for data that is not a playable WAVE.
bool PlayWave(const std::string& name, const std::uint8_t* data, std::size_t size, PlayMode mode,
              bool noStop = false);
void StopSound();
bool SoundPlaying();
void Beep();

}  // namespace pf
