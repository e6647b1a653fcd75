#include "network/unit_mirror.h"

// Not yet built
int16_t MirrorUnitOperation(int, int, int, int, int32_t, int32_t) {
  return 0;
}
