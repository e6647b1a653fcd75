// The WAVE resources the game names: the rules ask for them by id, the display plays them.
#pragma once

// The sounds named by the game.
enum : int {
  kSoundNews = 3003,    // news for all players
  kSoundTimeUp = 3008,  // the orders time ran out
  kSoundClick = 3009,
  kSoundAltClick = 3016,
  kSoundEffect4901 = 4901,  // plays asynchronously even with the click-sound option
  kSoundSilence = 11000,
  kSoundRefusal = 13071,
  kSoundAlert = 13616,
  kSoundCommsClose = 18199,
  kSoundBugle = 26041,
};
