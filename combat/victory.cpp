#include "combat/victory.h"

// Not yet built
void CheckVictoryConditions() {}

// Not yet built
void RecountForceStrength(int) {}
