// The game's sounds: WAVE resources of the program, played synchronously after stopping the
// current one, or asynchronously for effects during combat, with the two preferences that
// replace sounds.
#pragma once
#include <cstdint>
#include <string>

#include "toolbox/sound_ids.h"

// Options "Use Click Sound": game sounds are replaced by the click sound.
extern std::int16_t g_clickSoundOnly;
// Set by callers that start an asynchronous effect; cleared by WaitForSoundEnd (combat/ui/sound_waits.h).
extern std::int16_t g_asyncSoundPlaying;

void PlayResourceSound(int id);
void PlaySoundWithPrefs(int id);
// 0 when the sound started, 1 otherwise.
int PlaySoundAsync(int id);
void PlayClickSound();
void PlayAltClickSound();
void SystemBeep();
// Plays the WAVE file at `path` asynchronously (in a loop when asked) under the sound name
// `name`; false, and silence, when the file is missing, unreadable, larger than 160 MB or no
// playable WAVE, with the reason in `why` when given.
bool PlayWaveFile(const std::string& path, const char* name, bool loop,
                  std::string* why = nullptr);
