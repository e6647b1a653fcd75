#include "setup/unit_placement.h"

// Not yet built
int PlaceUnitAtPoint(UnitRecord*, PackedPoint) {
  return 1;
}
