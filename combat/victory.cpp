#include "combat/victory.h"

// Not yet built
void CountObjectiveMinute(int) {}

// Not yet built
int ForceHasUnitInPolygon(int, int) {
  return 0;
}

// Not yet built
void CheckVictoryConditions() {}

// Not yet built
void RecountForceStrength(int) {}
