#include "gamedata/map_scale.h"

#include <cmath>

#include "gamedata/terrain_grid.h"

// Start values: the table at 10 metres per map unit.
std::int32_t g_sqRange20 = 4;
std::int32_t g_sqRange50 = 25;
std::int32_t g_sqRange75 = 49;
std::int32_t g_sqRange100 = 100;
std::int32_t g_sqRange125 = 144;
std::int32_t g_sqRange150 = 225;
std::int32_t g_sqRange200 = 400;
std::int32_t g_sqRange300 = 900;
std::int32_t g_sqRange400 = 1600;
std::int32_t g_sqRange500 = 2500;
std::int32_t g_sqRange1000 = 10000;
std::int32_t g_sqRange1500 = 22500;
std::int32_t g_sqRange2000 = 40000;
std::int32_t g_sqRange3000 = 90000;
std::int32_t g_sqRange4000 = 160000;
std::int32_t g_sqRange6000 = 360000;
std::int32_t g_sqRange9000 = 810000;

namespace {

struct Threshold {
  int meters;
  std::int32_t* squared;
};

constexpr Threshold kThresholds[] = {
    {20, &g_sqRange20},     {50, &g_sqRange50},     {75, &g_sqRange75},     {100, &g_sqRange100},
    {125, &g_sqRange125},   {150, &g_sqRange150},   {200, &g_sqRange200},   {300, &g_sqRange300},
    {400, &g_sqRange400},   {500, &g_sqRange500},   {1000, &g_sqRange1000}, {1500, &g_sqRange1500},
    {2000, &g_sqRange2000}, {3000, &g_sqRange3000}, {4000, &g_sqRange4000}, {6000, &g_sqRange6000},
    {9000, &g_sqRange9000}};

}  // namespace

void SetMapScale(int metersPerUnit, int cellSize) {
  g_metersPerUnit = metersPerUnit;
  g_cellSize = cellSize;
  if (metersPerUnit == 0) return;  // no caller passes it; the table keeps its last scale
  for (const Threshold& t : kThresholds) {
    std::int32_t q = t.meters / metersPerUnit;  // truncated first: part of the rule
    *t.squared = q * q;
  }
}

int DistanceMeters(PackedPoint a, PackedPoint b) {
  return TruncateToInt(std::sqrt(SquaredDistance(a, b)) * g_metersPerUnit);
}

double SquaredToMeters(double squaredDistance) {
  return std::sqrt(squaredDistance) * g_metersPerUnit;
}

std::int32_t MetersToSquaredUnits(int meters) {
  // A scale of 0 would divide by zero; the map reader refuses such maps, this guards the rest.
  int scale = g_metersPerUnit == 0 ? 1 : g_metersPerUnit;
  double units = double(meters) / double(scale);
  return TruncateToInt(units * units);
}
