/*
 * Routes sounds to the installed device and, in the recording device, logs them against
 * Milliseconds(). PlayWave parses its data and hands the clip to PlaySound, which stops, starts
 * and if need be waits on the device in one static slot. The recording device tells from its last
 * entry whether something plays, so it needs no timer.
 */
#include "platform/ui/sound.h"

#include <algorithm>

#include "platform/ui/clock.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

std::unique_ptr<AudioDevice>& DeviceSlot() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudioDevice>();
  return device;
}

}  // namespace

bool RecordingAudioDevice::Running() const {
  if (played_.empty() || played_.back().stopped) return false;
  if (played_.back().looping) return true;
  // Taken as a signed difference so that the answer holds when the 32-bit millisecond count wraps:
  // an end at 5 with the clock at 0xFFFFFFFB gives 10, still running.
  return std::int32_t(played_.back().endMs - Milliseconds()) > 0;
}

void RecordingAudioDevice::Start(std::shared_ptr<const SoundClip> clip, bool loop) {
  Stop();
  if (!clip) return;
  Entry e;
  e.name = clip->name;
  e.lengthMs = clip->DurationMs();
  e.startMs = Milliseconds();
  e.endMs = e.startMs + e.lengthMs;
  e.looping = loop;
  played_.push_back(std::move(e));
}

void RecordingAudioDevice::Stop() {
  // A sound that has run out keeps its own end time and is not marked as stopped.
  if (!Running()) return;
  played_.back().stopped = true;
  played_.back().endMs = Milliseconds();
}

bool RecordingAudioDevice::IsPlaying() {
  return Running();
}

void RecordingAudioDevice::WaitForEnd() {
  if (Running() && !played_.back().looping) SleepMilliseconds(int(played_.back().endMs - Milliseconds()));
}

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
  if (DeviceSlot()) DeviceSlot()->Stop();
  // The slot is refilled even for null, which lets CurrentAudioDevice dereference it unchecked.
  DeviceSlot() = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
}

AudioDevice& CurrentAudioDevice() {
  return *DeviceSlot();
}

bool PlaySound(const SoundClip& clip, PlayMode mode, bool noStop) {
  AudioDevice& device = CurrentAudioDevice();
  if (noStop && device.IsPlaying()) return false;
  device.Stop();
  if (clip.samples.empty()) return true;
  // A synchronous sound holds the program until it ends: what was drawn before it (a map redrawn
  // at once, a letter flashed) reaches the screen first, not after the sound.
  if (mode == PlayMode::kSync) PresentIfDue(true);
  // The device gets a copy, as the caller's clip (PlayWave's is a local) may be gone while an
  // async sound plays.
  device.Start(std::make_shared<const SoundClip>(clip), mode == PlayMode::kAsyncLoop);
  if (mode == PlayMode::kSync) device.WaitForEnd();
  return true;
}

bool PlayWave(const std::string& name, const std::uint8_t* data, std::size_t size, PlayMode mode,
              bool noStop) {
  SoundClip clip;
  clip.name = name;
  std::string error;
  if (!ParseWave(data, size, &clip, &error)) return false;
  return PlaySound(clip, mode, noStop);
}

void StopSound() {
  CurrentAudioDevice().Stop();
}
bool SoundPlaying() {
  return CurrentAudioDevice().IsPlaying();
}
void Beep() {
  CurrentAudioDevice().Beep();
}

}  // namespace pf
