#include "combat/blasts.h"

// Not yet built
void DisarmBombAt(UnitRecord*, PackedPoint) {}
