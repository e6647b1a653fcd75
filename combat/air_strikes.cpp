#include "combat/air_strikes.h"

int g_strikeDamage = 0;

// Not yet built
void RunAirStrike(int, AirSortieRecord*) {}

// Not yet built
void EndAirMission(AirSortieRecord*) {}

// Not yet built
int AircraftHitOutcome(const WeaponRecord*) {
  return 0;
}
