#include "combat/movement.h"

// Not yet built: the combat order step.
int StepUnitOrder(UnitRecord*) {
  return 0;
}

// Not yet built: the combat sight elevation.
void UpdateUnitElevation(UnitRecord*) {}
