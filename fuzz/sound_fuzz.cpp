// Sound files and the list of the sounds a player can send: any bytes read as a WAVE file give a
// clip whose every field is in range and whose samples lie within the file, or a refusal with
// its reason; read as the list, they give at most the count of names the first line asks for,
// none longer than 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "network/net_chat.h"
#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file in a buffer of its own size, so that a read past its end is seen.
  const std::vector<std::uint8_t> file(data, data + size);
  pf::SoundClip clip;
  std::string error;
  if (pf::ParseWave(file.data(), file.size(), &clip, &error)) {
    if (clip.channels != 1 && clip.channels != 2) __builtin_trap();
    if (clip.bitsPerSample != 8 && clip.bitsPerSample != 16) __builtin_trap();
    if (clip.sampleRate < 1000 || clip.sampleRate > 192000) __builtin_trap();
    if (clip.samples.size() > size) __builtin_trap();
    (void)clip.DurationMs();
  } else if (error.empty()) {
    __builtin_trap();
  }

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = ParseSoundList(text);
  if (!names.empty()) {
    const long count = std::strtol(text.c_str(), nullptr, 10);
    if (long(names.size()) > count) __builtin_trap();
  }
  for (const std::string& name : names) {
    if (name.size() > 255) __builtin_trap();
    (void)PlainSoundName(name.c_str());
  }
  return 0;
}
