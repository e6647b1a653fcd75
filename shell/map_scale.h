// The map scale: metres per map unit and the squared range thresholds built from it.
#pragma once
#include <cstdint>

// Metres per map unit; 10 until a map of another scale is loaded.
extern std::int32_t g_metersPerUnit;

// Squared map distances of round ranges in metres: (D / g_metersPerUnit)², truncated first.
extern std::int32_t g_sqRange20, g_sqRange50, g_sqRange75, g_sqRange100, g_sqRange125,
    g_sqRange150, g_sqRange200, g_sqRange300, g_sqRange400, g_sqRange500, g_sqRange1000,
    g_sqRange1500, g_sqRange2000, g_sqRange3000, g_sqRange4000, g_sqRange6000, g_sqRange9000;

// Stores metres per map unit and the grid's cell size, then rebuilds the squared ranges.
void SetMapScale(int metersPerUnit, int cellSize);
