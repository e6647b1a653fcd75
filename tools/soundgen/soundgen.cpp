// Synthesises the program's WAVE sounds (clicks, tones, a bugle call) into a folder, one file a
// sound, named <id>.wav. Everything is computed here; no recording is used.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "artillery_sounds.h"
#include "shot_sounds.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;  // -1 .. 1

// A tone with a few harmonics under an attack/release envelope.
void AddTone(Samples& s, double startSec, double lengthSec, double freq,
             std::vector<double> harmonics, double volume, double attack = 0.01,
             double release = 0.03) {
  std::size_t start = std::size_t(startSec * kRate);
  std::size_t length = std::size_t(lengthSec * kRate);
  if (s.size() < start + length) s.resize(start + length, 0.0);
  for (std::size_t i = 0; i < length; ++i) {
    double t = double(i) / kRate;
    double env = 1.0;
    if (t < attack) env = t / attack;
    if (lengthSec - t < release) env = std::min(env, (lengthSec - t) / release);
    double v = 0;
    for (std::size_t h = 0; h < harmonics.size(); ++h)
      v += harmonics[h] * std::sin(2 * kPi * freq * double(h + 1) * t);
    s[start + i] += v * env * volume;
  }
}

// A short decaying burst of deterministic noise, coloured by a resonance.
void AddClick(Samples& s, double lengthSec, double resonance, double volume) {
  std::size_t length = std::size_t(lengthSec * kRate);
  if (s.size() < length) s.resize(length, 0.0);
  std::uint32_t state = 12345;
  double low = 0;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
    low += (noise - low) * 0.35;
    double t = double(i) / kRate;
    double ring = std::sin(2 * kPi * resonance * t);
    s[i] += (0.6 * low + 0.4 * ring) * std::exp(-t * 900.0 / (lengthSec * 1000.0)) * volume;
  }
}

// Deterministic noise through a one-pole low-pass filter, under a fast attack and an
// exponential decay: shots, launches and explosions.
void AddRumble(Samples& s, double startSec, double lengthSec, double smoothing, double decay,
               double volume, std::uint32_t seed) {
  std::size_t start = std::size_t(startSec * kRate);
  std::size_t length = std::size_t(lengthSec * kRate);
  if (s.size() < start + length) s.resize(start + length, 0.0);
  std::uint32_t state = seed;
  double low = 0;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    double noise = double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
    low += (noise - low) * smoothing;
    double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-t * decay);
    s[start + i] += low * env * volume;
  }
}

bool WriteWave(const std::string& path, const Samples& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) {
    std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                         std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::uint32_t dataBytes = std::uint32_t(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (double v : s) {
    double c = std::max(-1.0, std::min(1.0, v));
    u16(std::uint16_t(std::int16_t(std::lround(c * 32000))));
  }
  return std::fclose(f) == 0;
}

}  // namespace

std::vector<std::pair<int, std::vector<double>>> EffectSounds();
std::vector<std::pair<int, std::vector<double>>> NetworkSounds();
std::vector<std::pair<std::string, std::vector<double>>> SentSounds();

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: soundgen <output folder> [<sounds folder to fill>]\n");
    return 2;
  }
  std::string dir = argv[1];
  struct Sound {
    int id;
    Samples samples;
  };
  std::vector<Sound> sounds;

  Samples click;  // the click sound
  AddClick(click, 0.012, 2400, 0.8);
  sounds.push_back({3009, click});

  Samples altClick;  // a higher, drier click
  AddClick(altClick, 0.008, 4200, 0.7);
  sounds.push_back({3016, altClick});

  Samples thump;  // a short low report
  AddClick(thump, 0.12, 90, 0.9);
  AddTone(thump, 0.0, 0.12, 70, {1.0, 0.3}, 0.4, 0.002, 0.1);
  sounds.push_back({4901, thump});

  Samples silence(std::size_t(kRate * 0.02), 0.0);  // probes the sound device
  sounds.push_back({11000, silence});

  Samples refusal;  // two low buzzing tones, falling
  AddTone(refusal, 0.0, 0.15, 220, {1.0, 0.5, 0.33, 0.25}, 0.3);
  AddTone(refusal, 0.17, 0.22, 165, {1.0, 0.5, 0.33, 0.25}, 0.3);
  sounds.push_back({13071, refusal});

  Samples alert;  // a plain two-note chime
  AddTone(alert, 0.0, 0.18, 880, {1.0, 0.2}, 0.35, 0.005, 0.12);
  AddTone(alert, 0.2, 0.3, 660, {1.0, 0.2}, 0.35, 0.005, 0.2);
  sounds.push_back({13616, alert});

  Samples news;  // news for every player: three rising notes
  for (int i = 0; i < 3; ++i) {
    AddTone(news, i * 0.14, 0.12, 523.25 * (1.0 + 0.25 * i), {1.0, 0.3}, 0.3);
  }
  sounds.push_back({3003, news});

  Samples timeUp;  // the orders time ran out: a repeated high beep
  for (int i = 0; i < 4; ++i) AddTone(timeUp, i * 0.2, 0.1, 1046.5, {1.0, 0.15}, 0.35, 0.003, 0.03);
  sounds.push_back({3008, timeUp});

  Samples closing;  // a short falling chirp
  for (int i = 0; i < 6; ++i) AddTone(closing, i * 0.03, 0.05, 1200 - i * 120, {1.0}, 0.25);
  sounds.push_back({18199, closing});

  Samples bugle;  // a call on the notes of one chord, brassy harmonics
  const std::vector<double> brass = {1.0, 0.7, 0.5, 0.35, 0.2, 0.1};
  const double notes[][3] = {{392.0, 0.0, 0.16},  {523.25, 0.2, 0.16}, {659.25, 0.4, 0.16},
                             {783.99, 0.6, 0.45}, {659.25, 1.1, 0.16}, {783.99, 1.3, 0.7}};
  for (const auto& n : notes) AddTone(bugle, n[1], n[2], n[0], brass, 0.12, 0.02, 0.05);
  sounds.push_back({26041, bugle});

  // Combat: a guided missile's launch hiss, its impact, a small burst, a rocket-pod ripple and
  // the report of a gun firing at a target it sees.
  Samples launch;
  AddRumble(launch, 0.0, 0.9, 0.6, 3.0, 0.7, 19005);
  AddTone(launch, 0.0, 0.9, 180, {1.0, 0.4}, 0.08, 0.05, 0.4);
  sounds.push_back({19005, launch});
  Samples missileHit;
  AddRumble(missileHit, 0.0, 0.8, 0.15, 5.0, 1.0, 19011);
  sounds.push_back({19011, missileHit});
  Samples smallBurst;
  AddRumble(smallBurst, 0.0, 0.4, 0.25, 9.0, 0.9, 19014);
  sounds.push_back({19014, smallBurst});
  Samples ripple;
  for (int i = 0; i < 6; ++i) AddRumble(ripple, i * 0.09, 0.45, 0.2, 8.0, 0.6, 29563u + i);
  sounds.push_back({29563, ripple});
  Samples gunReport;
  AddRumble(gunReport, 0.0, 0.6, 0.1, 6.0, 1.0, 31363);
  AddTone(gunReport, 0.0, 0.3, 55, {1.0, 0.5}, 0.3, 0.002, 0.2);
  sounds.push_back({31363, gunReport});
  for (auto& [id, samples] : ArtillerySounds(kRate)) sounds.push_back({id, samples});
  for (auto& [id, samples] : ShotSounds(kRate)) sounds.push_back({id, samples});

  for (auto& [id, samples] : EffectSounds()) sounds.push_back({id, samples});
  for (auto& [id, samples] : NetworkSounds()) sounds.push_back({id, samples});

  for (const Sound& s : sounds) {
    std::string path = dir + "/" + std::to_string(s.id) + ".wav";
    if (!WriteWave(path, s.samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (argc == 3) {
    // The sounds folder beside the game: the sounds a player can send, and the list the Send A
    // Sound window shows (a count, then one name a line, without ".wav"). The two tunes of the
    // intro and About windows lie in the same folder and are listed too.
    const std::string folder = argv[2];
    std::vector<std::string> names = {"Band - Foreign Legion March", "Band - On The Quarter Deck"};
    for (auto& [name, samples] : SentSounds()) {
      const std::string path = folder + "/" + name + ".wav";
      if (!WriteWave(path, samples)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return 1;
      }
      names.push_back(name);
    }
    const std::string list = folder + "/000 Music List.txt";
    std::FILE* f = std::fopen(list.c_str(), "wb");
    if (f == nullptr) return 1;
    std::fprintf(f, "%zu\r\n", names.size());
    for (const std::string& name : names) std::fprintf(f, "%s\r\n", name.c_str());
    if (std::fclose(f) != 0) return 1;
  }
  return 0;
}
