// Waiting for a sound to end keeps the combat phase's events flowing, so it stands apart from
// the plain sound routines.
#include "combat/ui/sound_waits.h"

#include "combat/combat_phase.h"
#include "platform/ui/sound.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/sounds.h"

void WaitForSoundEnd() {
  // Asking the device whether a sound plays replaces probing it with the silent sound 11000;
  // the bound (200 waits of one tick) and the event pump stay.
  constexpr int kMaxAttempts = 200;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (g_combatRunning && EventAvailable(0, nullptr)) PumpCombatEvents();
    if (!pf::SoundPlaying()) break;
    Delay(1, nullptr);
  }
  g_asyncSoundPlaying = 0;
}
