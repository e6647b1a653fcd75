// Bursts of shells, rockets and hits on the map with their sounds.
#pragma once

#include "toolbox/geometry.h"

// The two sounds the burst animation tells apart: a small burst, and one large burst instead of
// three.
constexpr int SOUND_SMALL_BURST = 19014;
constexpr int SOUND_SINGLE_LARGE_BURST = 19001;

// One burst with its sound at a map point.
void ShowBurstAt(PackedPoint point, int sound);
// The burst's frames: a small burst for SOUND_SMALL_BURST, else a large one; the large burst is
// shown three times at random offsets (four draws each) except for SOUND_SINGLE_LARGE_BURST, shown
// once. The draws are made whatever this seat shows.
void AnimateBurstAt(int sound, PackedPoint point);
