/*
 * Checks that setting the map scale recomputes the squared range thresholds, using one table for
 * two scales in turn.
 */
#include "gamedata/map_scale.h"

#include <gtest/gtest.h>

#include "gamedata/terrain_grid.h"

namespace {

struct Row {
  int meters;
  // Read through the pointer at each check, so one row sees the values of both scales.
  const std::int32_t* global;
  std::int32_t at10;  // squared map units at 10 m per unit
  std::int32_t at25;
};

// 75 m at 10 m per unit truncates to 7 and gives 49; squaring first would give 5625 / 100 = 56.
TEST(MapScale, ThresholdsTruncateBeforeSquaring) {
  const Row rows[] = {
      {20, &g_sqRange20, 4, 0},
      {50, &g_sqRange50, 25, 4},
      {75, &g_sqRange75, 49, 9},
      {100, &g_sqRange100, 100, 16},
      {125, &g_sqRange125, 144, 25},
      {150, &g_sqRange150, 225, 36},
      {200, &g_sqRange200, 400, 64},
      {300, &g_sqRange300, 900, 144},
      {400, &g_sqRange400, 1600, 256},
      {500, &g_sqRange500, 2500, 400},
      {1000, &g_sqRange1000, 10000, 1600},
      {1500, &g_sqRange1500, 22500, 3600},
      {2000, &g_sqRange2000, 40000, 6400},
      {3000, &g_sqRange3000, 90000, 14400},
      {4000, &g_sqRange4000, 160000, 25600},
      {6000, &g_sqRange6000, 360000, 57600},
      {9000, &g_sqRange9000, 810000, 129600},
  };
  SetMapScale(25, 12);
  EXPECT_EQ(g_metersPerUnit, 25);
  EXPECT_EQ(g_cellSize, 12);
  for (const Row& r : rows) EXPECT_EQ(*r.global, r.at25) << r.meters << " m at 25";
  // Thresholds must come afresh from metres: the 20 m one is 0 at 25 and could not be rescaled to
  // 4.
  SetMapScale(10, 10);
  for (const Row& r : rows) EXPECT_EQ(*r.global, r.at10) << r.meters << " m at 10";
}

}  // namespace
