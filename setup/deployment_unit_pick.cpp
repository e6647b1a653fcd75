#include "setup/unit_placement.h"

// Not yet built
UnitRecord* DeploymentWindowUnitAtCursor() {
  return nullptr;
}
