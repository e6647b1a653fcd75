#include "combat/visibility.h"

// Not yet built: the combat visibility ranges.
void UpdateUnitVisibility(UnitRecord*) {}

// Not yet built
void UpdateTeammateVisibility() {}
