#include "shell/unit_hiding.h"

// Not yet built: the Map hide options.
bool UnitHidingOn() {
  return false;
}
void ClearUnitHiding(int) {}
