// WAVE sound data: the RIFF container with PCM samples, as stored in WAVE resources and files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// A decoded sound: PCM samples exactly as the file holds them (8-bit unsigned or 16-bit signed
// little-endian, channels interleaved).
struct SoundClip {
  std::string name;       // how the caller names it ("WAVE 3009", a file name); kept for records
  int channels = 0;       // 1 or 2
  int sampleRate = 0;     // frames a second
  int bitsPerSample = 0;  // 8 or 16
  std::vector<std::uint8_t> samples;

  std::size_t FrameBytes() const { return std::size_t(channels) * (bitsPerSample / 8); }
  std::size_t FrameCount() const { return FrameBytes() ? samples.size() / FrameBytes() : 0; }
  // Playing time in milliseconds, rounded up so that any non-empty sound lasts at least 1 ms.
  std::uint32_t DurationMs() const;
};

// Parses RIFF/WAVE data (format tag 1, 1 or 2 channels, 8 or 16 bits, 1000 .. 192000 frames a
// second). Returns false and sets *error for anything else or for truncated data; *out is only
// written on success. A data chunk longer than the bytes that follow it is refused.
bool ParseWave(const std::uint8_t* data, std::size_t size, SoundClip* out, std::string* error);

}  // namespace pf
