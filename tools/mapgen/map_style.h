// The sample map picture's colour table: which palette indexes draw which kind of ground.
// Shared by the map generator (which draws with it) and the tests (which read the picture back
// and check it against the grid cell by cell).
#pragma once
#include <cstdint>

namespace mapstyle {

// What a picture pixel shows. Area kinds fill cells; line work (contours, road casings, bridge
// edges) is drawn over them and belongs to no area.
enum PixelKind : int {
  kLineWork = 0,
  kRoad,
  kOpen,
  kHigh,
  kWoods,
  kWater,
  kTown,
};

// Palette layout (8-bit picture).
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int kContour = 2;       // every 10 m of height
constexpr int kIndexContour = 3;  // every 50 m
constexpr int kRoadFill = 4;
constexpr int kRoadCasing = 5;
constexpr int kWaterEdge = 6;
constexpr int kShades = 32;  // relief shades per ground family, darkest first
constexpr int kOpenBase = 16;
constexpr int kHighBase = kOpenBase + kShades;
constexpr int kWoodsBase = kHighBase + kShades;
constexpr int kWaterBase = kWoodsBase + kShades;  // 8 shades of water
constexpr int kTownGround = kWaterBase + 8;       // 4 shades of streets and yards
constexpr int kTownBuilding = kTownGround + 4;    // 4 shades of buildings
constexpr int kUsedColors = kTownBuilding + 4;

constexpr PixelKind KindOfIndex(int index) {
  if (index == kRoadFill) return kRoad;
  if (index < kOpenBase) return kLineWork;
  if (index < kHighBase) return kOpen;
  if (index < kWoodsBase) return kHigh;
  if (index < kWaterBase) return kWoods;
  if (index < kTownGround) return kWater;
  if (index < kUsedColors) return kTown;
  return kLineWork;
}

}  // namespace mapstyle
