// The map scale: metres per map unit and the squared range thresholds built from it.
#pragma once
#include <cstdint>

// Metres per map unit; 10 until a map of another scale is loaded.
extern std::int32_t g_metersPerUnit;

// Stores the scale and the cell size and recomputes the squared range thresholds.
void SetMapScale(int metersPerUnit, int cellSize);
