// Bursts of shells, rockets and hits on the map with their sounds.
#pragma once

#include "toolbox/geometry.h"

// One burst with its sound at a map point.
void ShowBurstAt(PackedPoint point, int sound);
// The burst's frames: a small burst for sound 19014, else a large one; the large burst is shown
// three times at random offsets (four draws each) except for sound 19001, shown once. The draws
// are made whatever this seat shows.
void AnimateBurstAt(int sound, PackedPoint point);
