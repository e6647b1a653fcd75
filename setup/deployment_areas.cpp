/*
 * Tests a point against a force's areas in turn and stops at the first that holds it.
 */
#include "setup/deployment_areas.h"

#include <algorithm>

#include "gamedata/units.h"

int PointInDeploymentArea(PackedPoint point, int force) {
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  const ForceRecord& f = g_forces[force];
  // A stored count outside 0..10 is held to that range.
  const int count = std::clamp<int>(f.deploymentAreaCount, 0, 10);
  for (int i = 0; i < count; ++i) {
    const DeploymentArea& a = f.deploymentAreas[i];
    ShortRect r{a.topLeft.v, a.topLeft.h, a.bottomRight.v, a.bottomRight.h};
    if (PointInRect(point, r)) return 1;
  }
  return 0;
}
