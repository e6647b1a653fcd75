/*
 * Checks how the deployment areas of two forces are outlined on the map surface, by reading single
 * pixels back. Each test starts with no forces and a fresh surface 200 wide and 100 high, adds
 * areas straight into the force records, calls FrameDeploymentAreas and probes the result. The
 * surface must exist before drawing, and TearDown disposes of it and resets the shared force
 * records.
 */
#include "setup/ui/deployment_areas.h"

#include <gtest/gtest.h>

#include "gamedata/ui/map_surface.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "platform/ui/draw.h"
#include "toolbox/colors.h"

namespace {

class DeploymentFrames : public testing::Test {
 protected:
  void SetUp() override {
    ResetForces();
    g_mapRect = {0, 0, 100, 200};
    ASSERT_EQ(NewMapSurface(), 0);
  }
  void TearDown() override {
    DisposeMapSurface();
    ResetForces();
  }
  static void AddArea(int force, int left, int top, int right, int bottom) {
    ForceRecord& f = g_forces[force];
    // PackedPoint takes the vertical part first, so left and top change places here.
    f.deploymentAreas[f.deploymentAreaCount++] = {
        PackedPoint{std::int16_t(top), std::int16_t(left)},
        PackedPoint{std::int16_t(bottom), std::int16_t(right)}};
  }
  static pf::ColorRef At(int x, int y) { return pf::GetPixelAt(*g_mapSurfaceDC, x, y) & 0xFFFFFF; }
};

TEST_F(DeploymentFrames, UnionsAreFramedFourPixelsInsideByForce) {
  // Red: two overlapping areas framed as one outline; Blue: one area.
  AddArea(FORCE_RED, 10, 10, 50, 50);
  // Overlaps the first area from x 40 to 49, so the union runs from 10 up to 90, with 89 its last
  // framed column.
  AddArea(FORCE_RED, 40, 10, 90, 50);
  AddArea(FORCE_BLUE, 120, 60, 180, 95);
  FrameDeploymentAreas();
  const pf::ColorRef white = 0xFFFFFF;
  struct Probe {
    int x, y;
    pf::ColorRef want;
  } probes[] = {
      {10, 30, g_black},   {13, 30, g_black},   {14, 30, white},  // left edge, 4 wide
      {45, 30, white},                                            // the overlap has no line
      {45, 10, g_black},   {89, 49, g_black},   {90, 30, white},
      {120, 60, g_gray80}, {150, 94, g_gray80}, {150, 70, white},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.want & 0xFFFFFF) << p.x << "," << p.y;
}

TEST_F(DeploymentFrames, NothingWithoutAreasOrSurface) {
  FrameDeploymentAreas();
  EXPECT_EQ(At(0, 0), 0xFFFFFFu);
  DisposeMapSurface();
  AddArea(FORCE_RED, 10, 10, 50, 50);
  FrameDeploymentAreas();  // no surface: nothing to draw into, no crash
}

}  // namespace
