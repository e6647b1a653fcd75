#include "combat/air_strikes.h"

// Not yet built
void RunAirStrike(int, AirSortieRecord*) {}

// Not yet built
void EndAirMission(AirSortieRecord*) {}
