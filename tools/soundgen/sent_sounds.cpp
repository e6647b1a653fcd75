// The sounds a player of a network game can send the others ("Send A Sound"): a drum roll, a
// field bugle and a burst of radio static, written as files of the sounds folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void Grow(std::vector<double>& s, std::size_t size) {
  if (s.size() < size) s.resize(size, 0.0);
}

// A note with a few harmonics, a short attack and a release.
void AddNote(std::vector<double>& s, double start, double length, double freq,
             const std::vector<double>& harmonics, double volume) {
  const std::size_t first = std::size_t(start * kRate);
  const std::size_t n = std::size_t(length * kRate);
  Grow(s, first + n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (length - t) / 0.06);
    double v = 0.0;
    for (std::size_t h = 0; h < harmonics.size(); ++h)
      v += harmonics[h] * std::sin(2 * kPi * freq * double(h + 1) * t);
    s[first + i] += volume * env * v;
  }
}

// Filtered noise with a fast attack and an exponential decay.
void AddNoise(std::vector<double>& s, double start, double length, double smoothing,
              double decay, double volume, std::uint32_t seed) {
  const std::size_t first = std::size_t(start * kRate);
  const std::size_t n = std::size_t(length * kRate);
  Grow(s, first + n);
  std::uint32_t state = seed;
  double low = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double noise = double((state >> 9) & 0x7FFF) / 16384.0 - 1.0;
    low += (noise - low) * smoothing;
    const double t = double(i) / kRate;
    s[first + i] += volume * low * std::min(1.0, t / 0.003) * std::exp(-t * decay);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::vector<double>>> SentSounds() {
  std::vector<double> drums;  // a snare roll that swells, then two strokes
  for (int i = 0; i < 40; ++i)
    AddNoise(drums, i * 0.045, 0.08, 0.5, 30.0, 0.25 + 0.01 * i, 7000u + std::uint32_t(i));
  AddNoise(drums, 1.9, 0.4, 0.35, 8.0, 0.8, 7100);
  AddNoise(drums, 2.3, 0.5, 0.35, 6.0, 0.8, 7101);

  std::vector<double> bugle;  // a short call on the notes of one chord
  const std::vector<double> brass = {1.0, 0.6, 0.45, 0.3, 0.15};
  const double call[][3] = {{392.0, 0.0, 0.2},   {392.0, 0.25, 0.2}, {523.25, 0.5, 0.35},
                            {659.25, 0.9, 0.35}, {523.25, 1.3, 0.2}, {659.25, 1.55, 0.2},
                            {783.99, 1.8, 0.9}};
  for (const auto& n : call) AddNote(bugle, n[1], n[2], n[0], brass, 0.1);

  std::vector<double> radio;  // static, a carrier whistle, static
  AddNoise(radio, 0.0, 0.8, 0.9, 1.5, 0.35, 7200);
  AddNote(radio, 0.8, 0.5, 1000.0, {1.0}, 0.15);
  AddNoise(radio, 1.3, 0.9, 0.9, 1.2, 0.35, 7201);

  return {{"Drum Roll", drums}, {"Field Bugle", bugle}, {"Radio Static", radio}};
}
