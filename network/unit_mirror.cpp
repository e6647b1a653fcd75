#include "network/unit_mirror.h"

// Not yet built
std::int16_t MirrorUnitOperation(int, int, int, int, std::uint32_t, std::uint32_t) {
  return 0;
}
