// A battle for the benchmarks: two forces in ranks at the west and east edges of the loaded
// map, each unit ordered straight across to the other side.
#pragma once

#include <algorithm>

#include "gamedata/order_queue.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"

inline bool BattleCellIsWater(int h, int v) {
  return MapCellBits(h / g_cellSize, v / g_cellSize, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER;
}

// `units` units in all, half a side, in four ranks; tanks, carriers, squads and trucks in turn.
inline void PlaceBattle(int units) {
  static const int kTypes[] = {1001, 1002, 1004, 1011};
  const ShortRect& area = g_mapInnerRect;
  const int perForce = units / 2;
  const int ranks = 4;
  const int files = (perForce + ranks - 1) / ranks;
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    for (int i = 0; i < perForce; ++i) {
      const int rank = i % ranks;
      const int file = i / ranks;
      const int depth = 40 + 25 * rank;
      int h = force == FORCE_BLUE ? area.left + depth : area.right - depth;
      const int v = area.top + 30 + (area.bottom - area.top - 60) * file / std::max(1, files - 1);
      for (int tries = 0; tries < 40 && BattleCellIsWater(h, v); ++tries)
        h += force == FORCE_BLUE ? 7 : -7;
      UnitPlacement p{};
      p.force = force;
      p.typeId = kTypes[i % 4];
      p.setupState = UNIT_ON_MAP;
      p.posture = POSTURE_MOVING;
      p.facing = force == FORCE_BLUE ? 2 : 6;
      p.h = h;
      p.v = v;
      p.elements = 3;
      UnitRecord* u = CreateUnit(p);
      if (u == nullptr) continue;
      const int goal = force == FORCE_BLUE ? area.right - 60 : area.left + 60;
      AddMoveOrder(0, u, ORDER_MOVE, PackedPoint{int16_t(v), int16_t(goal)}, 0);
    }
  }
}
