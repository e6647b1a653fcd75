#include "combat/artillery_missions.h"

// Not yet built: the combat artillery missions.
void EndArtilleryMission(ArtilleryRecord*) {}

// Not yet built
void ProcessArtilleryTick(int) {}

// Not yet built
int DangerCloseClear(int, PackedPoint, int) {
  return 1;
}

// Not yet built
void FireArtillerySalvo(int, ArtilleryRecord*, int, int, int) {}
