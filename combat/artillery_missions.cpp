#include "combat/artillery_missions.h"

// Not yet built: the combat artillery missions.
void EndArtilleryMission(ArtilleryRecord*) {}
