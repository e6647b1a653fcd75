#include "shell/map_scale.h"

#include "gamedata/terrain_grid.h"

std::int32_t g_metersPerUnit = 10;
std::int32_t g_sqRange20 = 4, g_sqRange50 = 25, g_sqRange75 = 49, g_sqRange100 = 100,
             g_sqRange125 = 144, g_sqRange150 = 225, g_sqRange200 = 400, g_sqRange300 = 900,
             g_sqRange400 = 1600, g_sqRange500 = 2500, g_sqRange1000 = 10000, g_sqRange1500 = 22500,
             g_sqRange2000 = 40000, g_sqRange3000 = 90000, g_sqRange4000 = 160000,
             g_sqRange6000 = 360000, g_sqRange9000 = 810000;

// Not yet built
void SetMapScale(int metersPerUnit, int cellSize) {
  g_metersPerUnit = metersPerUnit;
  g_cellSize = cellSize;
  struct Entry {
    int meters;
    std::int32_t* global;
  };
  const Entry table[] = {{20, &g_sqRange20},     {50, &g_sqRange50},     {75, &g_sqRange75},
                         {100, &g_sqRange100},   {125, &g_sqRange125},   {150, &g_sqRange150},
                         {200, &g_sqRange200},   {300, &g_sqRange300},   {400, &g_sqRange400},
                         {500, &g_sqRange500},   {1000, &g_sqRange1000}, {1500, &g_sqRange1500},
                         {2000, &g_sqRange2000}, {3000, &g_sqRange3000}, {4000, &g_sqRange4000},
                         {6000, &g_sqRange6000}, {9000, &g_sqRange9000}};
  for (const Entry& e : table) {
    const std::int32_t q = metersPerUnit != 0 ? e.meters / metersPerUnit : 0;
    *e.global = q * q;
  }
}
