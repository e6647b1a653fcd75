#include "combat/cargo.h"

// Not yet built
void UnloadAllCargo(UnitRecord*, int) {}

// Not yet built
void LoadNearbyUnits(UnitRecord*) {}
