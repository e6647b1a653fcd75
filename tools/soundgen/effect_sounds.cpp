// Sounds of the combat effects: working on a charge (a metallic tick-tick) and smoke dischargers
// firing (a double pop and a hiss).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A decaying ring at a frequency, from a start time.
void AddRing(std::vector<double>& s, double start, double length, double freq, double decay,
             double volume) {
  const std::size_t first = std::size_t(start * kRate);
  const std::size_t n = std::size_t(length * kRate);
  if (s.size() < first + n) s.resize(first + n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    s[first + i] += volume * std::exp(-decay * t) * std::sin(2 * kPi * freq * t);
  }
}

// Noise from a small fixed generator, smoothed and fading, from a start time.
void AddHiss(std::vector<double>& s, double start, double length, double smoothing, double decay,
             double volume, std::uint32_t seed) {
  const std::size_t first = std::size_t(start * kRate);
  const std::size_t n = std::size_t(length * kRate);
  if (s.size() < first + n) s.resize(first + n, 0.0);
  double level = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double white = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
    level += (white - level) * smoothing;
    const double t = double(i) / kRate;
    s[first + i] += volume * level * std::exp(-decay * t);
  }
}

}  // namespace

std::vector<std::pair<int, std::vector<double>>> EffectSounds() {
  std::vector<double> disarm;
  AddRing(disarm, 0.0, 0.08, 3100, 60, 0.5);
  AddRing(disarm, 0.18, 0.08, 2900, 60, 0.5);
  AddRing(disarm, 0.36, 0.12, 3300, 40, 0.4);

  std::vector<double> smoke;
  AddHiss(smoke, 0.0, 0.08, 0.5, 30, 0.9, 19475);
  AddHiss(smoke, 0.12, 0.08, 0.5, 30, 0.9, 19476);
  AddHiss(smoke, 0.2, 1.2, 0.7, 2.5, 0.35, 19477);
  for (double& v : smoke) v = std::max(-1.0, std::min(1.0, v));
  return {{3001, disarm}, {19475, smoke}};
}
