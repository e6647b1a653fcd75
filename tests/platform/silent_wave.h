// A WAVE file of silence for the tests that play a sound from a file: 8-bit mono, 8 kHz.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Writes the file with the number of samples given (8,000 a second).
inline void WriteSilentWave(const std::filesystem::path& path, std::uint32_t samples) {
  std::vector<std::uint8_t> w;
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(std::uint8_t(v >> (8 * i)));
  };
  const auto put16 = [&](std::uint16_t v) {
    w.push_back(std::uint8_t(v));
    w.push_back(std::uint8_t(v >> 8));
  };
  const auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  put32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(8000);
  put32(8000);
  put16(1);
  put16(8);
  tag("data");
  put32(samples);
  w.insert(w.end(), samples, 128);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
}
