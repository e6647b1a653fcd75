#include "platform/ui/sdl2/sdl2_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace pf {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// The beep: a short sine tone with a soft start and end, so it does not click.
SoundClip MakeBeepClip() {
  constexpr int kRate = 22050;
  constexpr double kHz = 880.0;
  constexpr int kFrames = kRate / 8;
  constexpr int kFade = kRate / 200;
  SoundClip clip;
  clip.name = "beep";
  clip.channels = 1;
  clip.sampleRate = kRate;
  clip.bitsPerSample = 16;
  clip.samples.resize(std::size_t(kFrames) * 2);
  for (int i = 0; i < kFrames; ++i) {
    double envelope = std::min({1.0, double(i) / kFade, double(kFrames - 1 - i) / kFade});
    double v = std::sin(2.0 * M_PI * kHz * i / kRate) * envelope * 8000.0;
    auto s = static_cast<std::int16_t>(std::lround(v));
    clip.samples[2 * i] = std::uint8_t(s & 0xFF);
    clip.samples[2 * i + 1] = std::uint8_t((s >> 8) & 0xFF);
  }
  return clip;
}

}  // namespace

namespace {

// The sound libraries below SDL print their own complaints (several lines each) when the
// machine has no sound card; while the device is opened their output is put aside, and a
// missing device is told once in one plain line instead.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

Sdl2AudioDevice::Sdl2AudioDevice() = default;

bool Sdl2AudioDevice::HasOutput() {
  OpenOnce();
  return device_ != 0;
}

// The sound system is asked for a device only when the first sound plays: finding one can take
// a good part of a second, and a missing device must not keep the window from showing.
void Sdl2AudioDevice::OpenOnce() {
  if (openTried_) return;
  openTried_ = true;
  std::string reason;
  {
    QuietStandardError quiet;
    Open();
    if (device_ == 0) reason = SDL_GetError();
  }
  if (device_ == 0) {
    std::fprintf(stderr, "No sound device could be opened (%s): sounds are not played.\n",
                 reason.empty() ? "none found" : reason.c_str());
  }
}

void Sdl2AudioDevice::Open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = 1024;
  want.callback = &Sdl2AudioDevice::Callback;
  want.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware wants, so spec_ is what we asked.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

Sdl2AudioDevice::~Sdl2AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sdl2AudioDevice::Callback(void* self, Uint8* stream, int len) {
  auto* device = static_cast<Sdl2AudioDevice*>(self);
  const std::size_t wanted = std::size_t(len) / sizeof(std::int16_t);
  std::size_t n = 0;
  // A looping sound wraps to its start as often as the buffer needs.
  while (n < wanted) {
    if (device->position_ >= device->playing_.size()) {
      if (!device->looping_ || device->playing_.empty()) break;
      device->position_ = 0;
    }
    const std::size_t take =
        std::min(wanted - n, device->playing_.size() - device->position_);
    std::memcpy(stream + n * sizeof(std::int16_t), device->playing_.data() + device->position_,
                take * sizeof(std::int16_t));
    device->position_ += take;
    n += take;
  }
  std::memset(stream + n * sizeof(std::int16_t), 0, std::size_t(len) - n * sizeof(std::int16_t));
}

std::vector<std::int16_t> Sdl2AudioDevice::Convert(const SoundClip& clip) const {
  std::vector<std::int16_t> out;
  if (clip.FrameCount() == 0 || (clip.bitsPerSample != 8 && clip.bitsPerSample != 16)) return out;
  SDL_AudioFormat from = clip.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  int rate = device_ ? spec_.freq : kOutputRate;
  int channels = device_ ? spec_.channels : kOutputChannels;
  // SDL_AudioCVT rather than SDL_AudioStream: this SDL's stream loses part of a resampled clip.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, from, Uint8(clip.channels), clip.sampleRate, AUDIO_S16SYS,
                        Uint8(channels), rate) < 0) {
    return out;
  }
  std::size_t bytes = clip.FrameCount() * clip.FrameBytes();
  std::vector<Uint8> buffer(bytes * std::size_t(std::max(1, cvt.len_mult)));
  std::copy_n(clip.samples.begin(), bytes, buffer.begin());
  cvt.buf = buffer.data();
  cvt.len = int(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return out;
  std::size_t converted = cvt.needed ? std::size_t(cvt.len_cvt) : bytes;
  out.resize(converted / sizeof(std::int16_t));
  std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
  return out;
}

void Sdl2AudioDevice::StartSamples(std::vector<std::int16_t> samples, std::uint32_t durationMs,
                                   bool loop) {
  if (device_ == 0) {
    silentEnd_ = loop ? UINT64_MAX : SDL_GetTicks64() + durationMs;
    return;
  }
  SDL_LockAudioDevice(device_);
  playing_.swap(samples);
  position_ = 0;
  looping_ = loop && !playing_.empty();
  SDL_UnlockAudioDevice(device_);
  // The old samples are freed here, outside the lock.
}

void Sdl2AudioDevice::Start(std::shared_ptr<const SoundClip> clip, bool loop) {
  Stop();
  if (!clip) return;
  OpenOnce();
  std::vector<std::int16_t> samples;
  if (device_ != 0) samples = Convert(*clip);
  StartSamples(std::move(samples), clip->DurationMs(), loop);
}

void Sdl2AudioDevice::Stop() {
  if (device_ == 0) {
    silentEnd_ = 0;
    return;
  }
  std::vector<std::int16_t> old;
  SDL_LockAudioDevice(device_);
  old.swap(playing_);
  position_ = 0;
  looping_ = false;
  SDL_UnlockAudioDevice(device_);
}

bool Sdl2AudioDevice::IsPlaying() {
  if (device_ == 0) return SDL_GetTicks64() < silentEnd_;
  SDL_LockAudioDevice(device_);
  bool playing = position_ < playing_.size();
  SDL_UnlockAudioDevice(device_);
  return playing;
}

bool Sdl2AudioDevice::Looping() {
  if (device_ == 0) return silentEnd_ == UINT64_MAX;
  SDL_LockAudioDevice(device_);
  const bool looping = looping_;
  SDL_UnlockAudioDevice(device_);
  return looping;
}

void Sdl2AudioDevice::WaitForEnd() {
  if (Looping()) return;  // it never ends by itself
  while (IsPlaying()) SDL_Delay(5);
}

void Sdl2AudioDevice::Beep() {
  static const auto beep = std::make_shared<const SoundClip>(MakeBeepClip());
  Start(beep);
}

}  // namespace pf
