// The map scale: metres per map unit and the squared range thresholds built from it.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

// Metres per map unit; 10 until a map of another scale is loaded.
extern std::int32_t g_metersPerUnit;

// Round distances in metres as squared map units: (metres / g_metersPerUnit)², the division
// truncated before the squaring, so that range tests never take a square root.
extern std::int32_t g_sqRange20;
extern std::int32_t g_sqRange50;
extern std::int32_t g_sqRange75;
extern std::int32_t g_sqRange100;
extern std::int32_t g_sqRange125;
extern std::int32_t g_sqRange150;
extern std::int32_t g_sqRange200;
extern std::int32_t g_sqRange300;
extern std::int32_t g_sqRange400;
extern std::int32_t g_sqRange500;
extern std::int32_t g_sqRange1000;
extern std::int32_t g_sqRange1500;
extern std::int32_t g_sqRange2000;
extern std::int32_t g_sqRange3000;
extern std::int32_t g_sqRange4000;
extern std::int32_t g_sqRange6000;
extern std::int32_t g_sqRange9000;

// Stores the scale and the cell size (map units per terrain cell) and rebuilds the table.
// metersPerUnit must not be 0: every caller passes a checked map scale or the start value 10.
void SetMapScale(int metersPerUnit, int cellSize);

// Map measures in metres through g_metersPerUnit.
int DistanceMeters(PackedPoint a, PackedPoint b);
double SquaredToMeters(double squaredDistance);
std::int32_t MetersToSquaredUnits(int meters);
