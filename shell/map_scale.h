// The map scale: metres per map unit and the squared range thresholds built from it.
#pragma once
#include <cstdint>

// Metres per map unit; 10 until a map of another scale is loaded.
extern std::int32_t g_metersPerUnit;
