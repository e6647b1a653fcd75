// Waiting for the playing sound to end while the combat phase's events keep flowing.
#pragma once

// Waits (at most 200 ticks) until no sound plays, serving the combat phase's events meanwhile,
// and clears g_asyncSoundPlaying.
void WaitForSoundEnd();
