#include "combat/minefield_avoidance.h"

// Not yet built
void ReactToKnownMinefield(UnitRecord*) {}

// Not yet built
void EnterUnknownMinefield(UnitRecord*) {}
