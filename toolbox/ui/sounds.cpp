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

bool PlayWaveFile(const std::string& path, const char* name, bool loop) {
  pf::FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting);
  if (file == nullptr) return false;
  const std::int64_t size = pf::FileSize(file);
  std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
  const long got = bytes.empty() ? 0 : pf::ReadFile(file, bytes.data(), bytes.size());
  pf::CloseGameFile(file);
  if (bytes.empty() || got != long(bytes.size())) return false;
  return pf::PlayWave(name, bytes.data(), bytes.size(),
                      loop ? pf::PlayMode::kAsyncLoop : pf::PlayMode::kAsync);
}
