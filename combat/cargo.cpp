#include "combat/cargo.h"

// Not yet built
int UnloadAllCargo(UnitRecord*, int) {
  return 0;
}
