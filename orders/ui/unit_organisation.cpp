#include "orders/ui/unit_organisation.h"

// Not yet built
void SplitUnits(int, UnitRecord*) {}

// Not yet built
void JoinUnits(int, UnitRecord*) {}

// Not yet built
void UnloadUnits(int, int, UnitRecord*) {}

// Not yet built
void LoadUnit(int, UnitRecord*) {}
