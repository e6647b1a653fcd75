#include "combat/unit_transport.h"

std::int16_t g_playerUnitOperation = 0;

// Not yet built: the load rules of transports.
int LoadUnitIntoTransport(UnitRecord*, UnitRecord*, int, int) {
  return 1;
}

// Not yet built: taking a unit off the map.
void TakeUnitOffMap(UnitRecord*, int, int) {}
