#include "artillery_sounds.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Synth {
  int rate;
  std::vector<double> s;

  void Reserve(double endSec) {
    const std::size_t n = std::size_t(endSec * rate);
    if (s.size() < n) s.resize(n, 0.0);
  }

  // Filtered deterministic noise under an attack and an exponential decay: a boom or a crack.
  void Boom(double startSec, double lengthSec, double smoothing, double decay, double volume,
            std::uint32_t seed) {
    Reserve(startSec + lengthSec);
    std::uint32_t state = seed;
    double low = 0, lower = 0;
    const std::size_t start = std::size_t(startSec * rate);
    const std::size_t length = std::size_t(lengthSec * rate);
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
      low += (noise - low) * smoothing;
      lower += (low - lower) * 0.5;
      const double t = double(i) / rate;
      const double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
      s[start + i] += lower * env * volume;
    }
  }

  // Noise that swells and fades with a drifting low tone: an aircraft passing.
  void FlyOver(double lengthSec, double toneFrom, double toneTo, double smoothing, double volume,
               std::uint32_t seed) {
    Reserve(lengthSec);
    std::uint32_t state = seed;
    double low = 0;
    double phase = 0;
    const std::size_t length = std::size_t(lengthSec * rate);
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
      low += (noise - low) * smoothing;
      const double x = double(i) / double(length);
      const double env = std::sin(kPi * x) * std::sin(kPi * x);
      phase += 2 * kPi * (toneFrom + (toneTo - toneFrom) * x) / rate;
      s[i] += (0.8 * low + 0.25 * std::sin(phase)) * env * volume;
    }
  }

  // A rising hiss: a rocket leaving its rail.
  void Whoosh(double startSec, double lengthSec, double volume, std::uint32_t seed) {
    Reserve(startSec + lengthSec);
    std::uint32_t state = seed;
    double low = 0;
    const std::size_t start = std::size_t(startSec * rate);
    const std::size_t length = std::size_t(lengthSec * rate);
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
      const double x = double(i) / double(length);
      low += (noise - low) * (0.1 + 0.6 * x);
      const double env = std::min(1.0, x * 8.0) * (1.0 - x);
      s[start + i] += low * env * volume;
    }
  }
};

}  // namespace

std::vector<std::pair<int, std::vector<double>>> ArtillerySounds(int rate) {
  std::vector<std::pair<int, std::vector<double>>> out;
  auto make = [&](int id, auto build) {
    Synth synth{rate, {}};
    build(synth);
    out.emplace_back(id, std::move(synth.s));
  };
  // A heavy strike aircraft and a lighter one passing over the target.
  make(11928, [](Synth& s) { s.FlyOver(2.2, 70, 45, 0.08, 0.9, 11928); });
  make(11929, [](Synth& s) { s.FlyOver(1.6, 160, 110, 0.3, 0.7, 11929); });
  // A rocket battery's single adjusting rocket leaving.
  make(18297, [](Synth& s) { s.Whoosh(0.0, 1.0, 0.8, 18297); });
  // Shells of a salvo landing in quick succession.
  make(19000, [](Synth& s) {
    const double at[] = {0.0, 0.11, 0.19, 0.34, 0.42, 0.58};
    for (int i = 0; i < 6; ++i) s.Boom(at[i], 0.9, 0.12, 5.0, 0.55, 19000u + i);
  });
  // One adjusting round landing.
  make(19001, [](Synth& s) { s.Boom(0.0, 1.1, 0.1, 4.5, 0.9, 19001); });
  // Aircraft cannon fire: a fast string of cracks.
  make(19010, [](Synth& s) {
    for (int i = 0; i < 12; ++i) s.Boom(i * 0.045, 0.06, 0.5, 60.0, 0.6, 19010u + i);
  });
  // Distant guns firing the salvo.
  make(19030, [](Synth& s) {
    const double at[] = {0.0, 0.07, 0.16, 0.22};
    for (int i = 0; i < 4; ++i) s.Boom(at[i], 0.5, 0.06, 9.0, 0.5, 19030u + i);
  });
  // A rocket salvo: a long ripple of impacts.
  make(24612, [](Synth& s) {
    for (int i = 0; i < 14; ++i) s.Boom(i * 0.07, 0.7, 0.15, 6.0, 0.35, 24612u + i);
  });
  return out;
}
