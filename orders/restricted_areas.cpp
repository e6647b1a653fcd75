#include "orders/restricted_areas.h"

// Not yet built
int CheckRestrictedArea(int, int, PackedPoint, int) {
  return 1;
}
