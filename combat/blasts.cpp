#include "combat/blasts.h"

// Not yet built
void DisarmBombAt(UnitRecord*, PackedPoint) {}

// Not yet built
void DetonateCharge(UnitRecord*, UnitRecord*) {}
