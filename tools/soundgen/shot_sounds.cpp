#include "shot_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A shot is brought to this peak: as loud as the others, and never clipped.
constexpr double kPeak = 0.85;

struct Synth {
  int rate;
  std::vector<double> s;

  std::size_t At(double sec) const { return std::size_t(sec * rate); }
  void Reserve(double endSec) {
    if (s.size() < At(endSec)) s.resize(At(endSec), 0.0);
  }

  // Deterministic noise through two one-pole low-pass filters, under a short attack and an
  // exponential decay: the crack of a round leaving the muzzle (light smoothing) or the blast of
  // a large charge (heavy smoothing).
  void Crack(double startSec, double lengthSec, double smoothing, double decay, double volume,
             std::uint32_t seed) {
    Reserve(startSec + lengthSec);
    std::uint32_t state = seed;
    double low = 0, lower = 0;
    const std::size_t start = At(startSec), length = At(lengthSec);
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
      low += (noise - low) * smoothing;
      lower += (low - lower) * std::min(1.0, smoothing * 1.5);
      const double t = double(i) / rate;
      const double env = std::min(1.0, t / 0.0015) * std::exp(-t * decay);
      s[start + i] += lower * env * volume;
    }
  }

  // A falling low tone: the body of a gun's report, felt more than heard.
  void Thump(double startSec, double lengthSec, double fromHz, double toHz, double decay,
             double volume) {
    Reserve(startSec + lengthSec);
    const std::size_t start = At(startSec), length = At(lengthSec);
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const double x = double(i) / double(length);
      const double t = double(i) / rate;
      phase += 2 * kPi * (fromHz + (toHz - fromHz) * x) / rate;
      const double env = std::min(1.0, t / 0.003) * std::exp(-t * decay);
      s[start + i] += std::sin(phase) * env * volume;
    }
  }

  // Noise that swells and dies away, brightening as it goes: a rocket motor or a jet of
  // burning fuel.
  void Hiss(double startSec, double lengthSec, double smoothFrom, double smoothTo, double volume,
            std::uint32_t seed) {
    Reserve(startSec + lengthSec);
    std::uint32_t state = seed;
    double low = 0;
    const std::size_t start = At(startSec), length = At(lengthSec);
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
      const double x = double(i) / double(length);
      low += (noise - low) * (smoothFrom + (smoothTo - smoothFrom) * x);
      const double env = std::min(1.0, x * 10.0) * (1.0 - x) * (1.0 - x);
      s[start + i] += low * env * volume;
    }
  }

  // Short warbling pulses of a buzzing tone, each softer than the last: a jammer keyed on.
  void Buzz(int pulses, double pulseSec, double gapSec, double hz, double volume) {
    Reserve(pulses * (pulseSec + gapSec));
    for (int p = 0; p < pulses; ++p) {
      const std::size_t start = At(p * (pulseSec + gapSec)), length = At(pulseSec);
      double phase = 0;
      for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / rate;
        phase += 2 * kPi * hz * (1.0 + 0.1 * std::sin(2 * kPi * 40.0 * t)) / rate;
        const double tone = std::tanh(2.0 * std::sin(phase));
        const double env = std::min({1.0, t / 0.004, (pulseSec - t) / 0.008});
        s[start + i] += tone * std::max(0.0, env) * volume * (1.0 - 0.15 * p);
      }
    }
  }

  // A string of rounds `gap` seconds apart, each a crack over a thump.
  void Burst(int rounds, double gap, double crackLength, double smoothing, double decay,
             double thumpHz, double volume, std::uint32_t seed) {
    for (int i = 0; i < rounds; ++i) {
      const double at = i * gap;
      // Rounds of one burst are never quite alike.
      const double v = volume * (0.85 + 0.15 * ((seed + 7u * unsigned(i)) % 3) / 2.0);
      Crack(at, crackLength, smoothing, decay, v, seed + 31u * unsigned(i));
      Thump(at, crackLength, thumpHz, thumpHz * 0.6, decay * 0.8, v * 0.35);
    }
  }

  void Normalise(double to) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    if (peak > 0)
      for (double& v : s) v *= to / peak;
  }
};

}  // namespace

std::vector<std::pair<int, std::vector<double>>> ShotSounds(int rate) {
  std::vector<std::pair<int, std::vector<double>>> out;
  // A tone is louder than a crack of the same peak: the jammer's pulses peak lower.
  auto make = [&](int id, auto build, double peak = kPeak) {
    Synth synth{rate, {}};
    build(synth);
    synth.Normalise(peak);
    out.emplace_back(id, std::move(synth.s));
  };
  // Small arms: short, bright cracks.
  make(SHOT_PISTOL, [](Synth& s) {
    s.Crack(0.0, 0.16, 0.55, 32.0, 1.0, 31370);
    s.Thump(0.0, 0.08, 220, 140, 40.0, 0.2);
  });
  make(SHOT_RIFLE, [](Synth& s) {
    s.Crack(0.0, 0.2, 0.7, 26.0, 1.0, 31371);
    s.Thump(0.0, 0.12, 160, 90, 30.0, 0.3);
  });
  make(SHOT_SUBMACHINE_GUN, [](Synth& s) { s.Burst(5, 0.06, 0.1, 0.5, 40.0, 200, 1.0, 31372); });
  make(SHOT_SHOTGUN, [](Synth& s) {
    s.Crack(0.0, 0.26, 0.3, 17.0, 1.0, 31373);
    s.Thump(0.0, 0.18, 120, 70, 18.0, 0.45);
  });
  // The sniper's single sharp crack rolls back off the ground.
  make(SHOT_SNIPER_RIFLE, [](Synth& s) {
    s.Crack(0.0, 0.12, 0.8, 38.0, 1.0, 31374);
    s.Crack(0.08, 0.26, 0.12, 12.0, 0.3, 31375);
  });
  // Automatic fire: bursts, heavier and slower as the calibre grows.
  make(SHOT_MACHINE_GUN, [](Synth& s) { s.Burst(4, 0.065, 0.1, 0.6, 36.0, 170, 1.0, 31376); });
  make(SHOT_HEAVY_MACHINE_GUN, [](Synth& s) { s.Burst(3, 0.095, 0.14, 0.4, 24.0, 110, 1.0, 31377); });
  make(SHOT_AUTOCANNON, [](Synth& s) { s.Burst(3, 0.11, 0.16, 0.25, 18.0, 80, 1.0, 31378); });
  // An aircraft's cannon: a fast string of cracks, nearly a buzz.
  make(SHOT_AIRCRAFT_CANNON,
       [](Synth& s) { s.Burst(8, 0.035, 0.08, 0.45, 40.0, 130, 1.0, 31395); });
  make(SHOT_AA_GUN, [](Synth& s) { s.Burst(4, 0.07, 0.16, 0.3, 20.0, 95, 1.0, 31379); });
  // A hollow pop and the round's whirr.
  make(SHOT_GRENADE_LAUNCHER, [](Synth& s) {
    s.Thump(0.0, 0.16, 140, 60, 20.0, 1.0);
    s.Crack(0.0, 0.06, 0.2, 50.0, 0.5, 31380);
    s.Hiss(0.04, 0.2, 0.05, 0.2, 0.15, 31381);
  });
  // The rush of burning fuel.
  make(SHOT_FLAMETHROWER, [](Synth& s) {
    s.Hiss(0.0, 0.4, 0.08, 0.3, 1.0, 31382);
    s.Thump(0.0, 0.4, 55, 45, 4.0, 0.25);
  });
  // A back-blast's bang, then the rocket's hiss.
  make(SHOT_RECOILLESS, [](Synth& s) {
    s.Crack(0.0, 0.16, 0.25, 22.0, 1.0, 31383);
    s.Hiss(0.05, 0.3, 0.15, 0.5, 0.45, 31384);
  });
  // Rockets leaving their tubes one after another.
  make(SHOT_ROCKET_SALVO, [](Synth& s) {
    for (int i = 0; i < 3; ++i) s.Hiss(i * 0.08, 0.3, 0.1, 0.6, 0.7, 31385u + unsigned(i));
  });
  // Guns: a sharp crack over a deep blast.
  make(SHOT_TANK_GUN, [](Synth& s) {
    s.Crack(0.0, 0.08, 0.7, 45.0, 0.7, 31388);
    s.Crack(0.0, 0.45, 0.08, 8.0, 1.0, 31389);
    s.Thump(0.0, 0.4, 70, 40, 8.0, 0.5);
  });
  make(SHOT_NAVAL_GUN, [](Synth& s) {
    s.Crack(0.0, 0.06, 0.6, 45.0, 0.5, 31390);
    s.Crack(0.0, 0.45, 0.06, 7.0, 1.0, 31391);
    s.Thump(0.0, 0.45, 60, 35, 7.0, 0.55);
  });
  make(SHOT_MORTAR_TUBE, [](Synth& s) {
    s.Thump(0.0, 0.3, 110, 55, 12.0, 1.0);
    s.Crack(0.0, 0.3, 0.12, 12.0, 0.6, 31392);
  });
  make(SHOT_HOWITZER_TUBE, [](Synth& s) {
    s.Crack(0.0, 0.45, 0.05, 7.0, 1.0, 31393);
    s.Thump(0.0, 0.45, 55, 30, 7.0, 0.6);
  });
  make(
      SHOT_JAMMER, [](Synth& s) { s.Buzz(5, 0.035, 0.025, 420, 1.0); }, 0.55);
  make(SHOT_BOMB, [](Synth& s) {
    s.Crack(0.0, 0.5, 0.04, 6.0, 1.0, 31394);
    s.Thump(0.0, 0.5, 45, 25, 6.0, 0.7);
  });
  return out;
}
