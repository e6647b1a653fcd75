#include "orders/fire_missions.h"

// Not yet built
void StartArtilleryMission(ArtilleryRecord*, int, PackedPoint, int) {}
