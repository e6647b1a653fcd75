/*
 * Walks the chunks of a RIFF buffer in memory and copies its PCM samples into a SoundClip. The
 * format chunk has to come before the data chunk, whose samples are cut to whole frames by the
 * channel count and sample size read from it. The first data chunk ends the walk, and chunks of
 * other kinds are stepped over.
 */
#include "platform/wave.h"

#include <cstring>

namespace pf {

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::uint32_t SoundClip::DurationMs() const {
  if (sampleRate <= 0) return 0;
  std::uint64_t frames = FrameCount();
  // Adding sampleRate - 1 before dividing rounds up: 1 frame at 22050 gives (1000 + 22049) / 22050
  // = 1. The product is 64 bits wide because frames * 1000 can pass 32 bits.
  return std::uint32_t((frames * 1000 + std::uint64_t(sampleRate) - 1) / std::uint64_t(sampleRate));
}

bool ParseWave(const std::uint8_t* data, std::size_t size, SoundClip* out, std::string* error) {
  if (!data || size < 12) return Fail(error, "WAVE data too short");
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not RIFF/WAVE data");
  // The RIFF size may claim less than the buffer holds (resources are padded); never more.
  std::size_t riffEnd = std::size_t(Le32(data + 4)) + 8;
  if (riffEnd > size) return Fail(error, "WAVE data truncated");

  bool haveFormat = false;
  int channels = 0, rate = 0, bits = 0;
  std::size_t pos = 12;
  while (pos + 8 <= riffEnd) {
    const std::uint8_t* chunk = data + pos;
    std::size_t length = Le32(chunk + 4);
    std::size_t body = pos + 8;
    // The subtraction cannot wrap, since the loop condition keeps body at or below riffEnd.
    if (length > riffEnd - body) return Fail(error, "WAVE chunk runs past the data");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return Fail(error, "WAVE format chunk too short");
      const std::uint8_t* f = data + body;
      if (Le16(f) != 1) return Fail(error, "WAVE data is not PCM");
      channels = Le16(f + 2);
      // A rate above 1000000 becomes 0 so that the cast to int stays in range; the range check
      // below then refuses it.
      rate = int(Le32(f + 4) > 1000000 ? 0 : Le32(f + 4));
      bits = Le16(f + 14);
      if (channels < 1 || channels > 2) return Fail(error, "WAVE channel count not 1 or 2");
      if (bits != 8 && bits != 16) return Fail(error, "WAVE sample size not 8 or 16 bits");
      if (rate < 1000 || rate > 192000) return Fail(error, "WAVE sample rate out of range");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAVE data chunk before its format");
      std::size_t frame = std::size_t(channels) * (bits / 8);
      SoundClip clip;
      clip.channels = channels;
      clip.sampleRate = rate;
      clip.bitsPerSample = bits;
      // Drops a trailing partial frame: with 4-byte frames, 10 bytes keep 8.
      clip.samples.assign(data + body, data + body + (length - length % frame));
      if (out) {
        // The whole clip is replaced, so the name the caller gave is carried over first.
        clip.name = std::move(out->name);
        *out = std::move(clip);
      }
      return true;
    }
    // Chunks are padded to an even length.
    std::size_t next = body + length + (length & 1);
    if (next <= pos) break;
    pos = next;
  }
  return Fail(error, haveFormat ? "WAVE data has no data chunk" : "WAVE data has no format chunk");
}

}  // namespace pf
