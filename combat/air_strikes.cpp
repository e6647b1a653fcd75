#include "combat/air_strikes.h"

int g_strikeDamage = 0;

// Not yet built
int AircraftHitOutcome(const WeaponRecord*) {
  return 0;
}
