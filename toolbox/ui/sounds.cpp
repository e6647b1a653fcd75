#include "toolbox/ui/sounds.h"

#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "platform/files.h"
#include "platform/ui/sound.h"
#include "toolbox/ui/events.h"
#include "toolbox/resources.h"

std::int16_t g_clickSoundOnly = 0;
std::int16_t g_asyncSoundPlaying = 0;

namespace {

// Plays WAVE resource `id` of the program; false when it is missing, is not a playable WAVE or
// (with noStop) another sound still plays.
bool PlayWaveResource(int id, pf::PlayMode mode, bool noStop) {
  ResourceData wave = LoadProgramResource("WAVE", id);
  if (!wave) return false;
  return pf::PlayWave("WAVE " + std::to_string(id), wave.data, wave.size, mode, noStop);
}

int BugleReplaced(int id) {
  return id == kSoundBugle && !g_prefs.bugleAlert ? kSoundAlert : id;
}

}  // namespace

void PlayResourceSound(int id) {
  pf::StopSound();
  PlayWaveResource(id, pf::PlayMode::kSync, false);
}

void PlaySoundWithPrefs(int id) {
  id = BugleReplaced(id);
  if (g_clickSoundOnly && id != kSoundRefusal && id != kSoundAlert) id = kSoundClick;
  PlayResourceSound(id);
}

int PlaySoundAsync(int id) {
  id = BugleReplaced(id);
  if (g_clickSoundOnly && id != kSoundEffect4901) {
    PlayResourceSound(kSoundClick);
    return 1;
  }
  if (PlayWaveResource(id, pf::PlayMode::kAsync, false)) return 0;
  pf::Beep();  // the system's default sound stands in for a missing one
  return 1;
}

void PlayClickSound() {
  PlayResourceSound(kSoundClick);
}
void PlayAltClickSound() {
  PlayResourceSound(kSoundAltClick);
}
void SystemBeep() {
  pf::Beep();
}

bool PlayWaveFile(const std::string& path, const char* name, bool loop, std::string* why) {
  // Sounds are decoded whole into memory: a quarter of an hour of CD-quality stereo is the most
  // any sound list needs.
  constexpr std::int64_t kMaxWaveBytes = std::int64_t(160) << 20;
  const auto refuse = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  std::string error;
  pf::FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting, &error);
  if (file == nullptr) return refuse(error);
  const std::int64_t size = pf::FileSize(file);
  if (size > kMaxWaveBytes) {
    pf::CloseGameFile(file);
    return refuse(path + " is larger than 160 MB, more than any sound takes");
  }
  std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
  const long got = bytes.empty() ? 0 : pf::ReadFile(file, bytes.data(), bytes.size());
  pf::CloseGameFile(file);
  if (bytes.empty() || got != long(bytes.size())) return refuse(path + " cannot be read");
  if (!pf::PlayWave(name, bytes.data(), bytes.size(),
                    loop ? pf::PlayMode::kAsyncLoop : pf::PlayMode::kAsync)) {
    return refuse(path + " is no sound the program can play");
  }
  return true;
}
