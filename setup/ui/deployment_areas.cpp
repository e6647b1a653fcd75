/*
 * Outlines the set-up areas of Red and Blue on the map surface, merging each force's rectangles
 * into one region first, so that overlapping areas share a single border.
 */
#include "setup/ui/deployment_areas.h"

#include <algorithm>

#include "gamedata/ui/map_surface.h"
#include "gamedata/units.h"
#include "platform/ui/draw.h"
#include "platform/region.h"
#include "toolbox/colors.h"

namespace {

// The stored count is held to 0 to 10: a count of 12 gives ten areas, a negative one none.
int AreaCount(const ForceRecord& force) {
  return std::clamp<int>(force.deploymentAreaCount, 0, 10);
}

void FrameForceAreas(const ForceRecord& force, pf::ColorRef color) {
  pf::Region all;
  for (int i = 0; i < AreaCount(force); ++i) {
    const DeploymentArea& a = force.deploymentAreas[i];
    pf::Rect r{a.topLeft.h, a.topLeft.v, a.bottomRight.h, a.bottomRight.v};
    all = pf::Union(all, pf::Region::FromRect(r));
  }
  if (!all.Empty()) pf::FrameRegion(*g_mapSurfaceDC, all, color, 4, 4);
}

}  // namespace

void FrameDeploymentAreas() {
  if (!g_mapSurfaceDC) return;
  bool any = false;
  for (const ForceRecord& force : g_forces) any = any || AreaCount(force) > 0;
  if (!any) return;
  FrameForceAreas(g_forces[FORCE_RED], g_black);
  FrameForceAreas(g_forces[FORCE_BLUE], g_gray80);
}
