// Terrain grids drawn as text for the combat tests: one character per cell, rows top to bottom.
//   .  clear            W  woods            T  town           B  line-of-sight block
//   H  high ground      w  woods on high    t  town on high
//   s  smoke            x  smoke that also blocks thermal sights
//   =  road             +  road through town
//   ~  water            1..5, 7  terrain class (rough 1..4, the unnamed 5, an undefined 7)
//   n  no-go wheeled    N  no-go wheeled and tracked            A  no-go all ground units
//   z  a no-go value (5) the map editor never writes
//   #  woods on rough 3 (cover class 3)   r  rough 1 (cover class 4)
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "gamedata/map_scale.h"

namespace sketch {

inline TerrainCell CellFor(char c) {
  auto cls = [](int k) { return TerrainCell(k << CELL_MOVE_COST_SHIFT); };
  auto nogo = [](int k) { return TerrainCell(k << CELL_NO_GO_SHIFT); };
  switch (c) {
    case 'W':
      return CELL_WOODS;
    case 'T':
      return CELL_TOWN;
    case 'B':
      return CELL_LOS_BLOCK;
    case 'H':
      return CELL_HIGH_GROUND;
    case 'w':
      return CELL_HIGH_GROUND | CELL_WOODS;
    case 't':
      return CELL_HIGH_GROUND | CELL_TOWN;
    case 's':
      return CELL_SMOKE;
    case 'x':
      return CELL_SMOKE | CELL_THERMAL_SMOKE;
    case '=':
      return CELL_ROAD;
    case '+':
      return CELL_ROAD | CELL_TOWN;
    case '~':
      return cls(TERRAIN_CLASS_WATER);
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '7':
      return cls(c - '0');
    case 'r':
      return cls(1);
    case '#':
      return TerrainCell(cls(3) | CELL_WOODS);
    case 'n':
      return nogo(NO_GO_WHEELED);
    case 'N':
      return nogo(NO_GO_WHEELED_AND_TRACKED);
    case 'A':
      return nogo(NO_GO_ALL_GROUND);
    case 'z':
      return nogo(5);
    default:
      return 0;
  }
}

// Makes the drawn grid the loaded map, at the scale given.
inline void DrawTerrain(const std::vector<std::string>& rows, int cellSize = 10,
                        int metersPerUnit = 10) {
  g_mapRows = int(rows.size());
  g_mapColumns = rows.empty() ? 0 : int(rows[0].size());
  SetMapScale(metersPerUnit, cellSize);
  ASSERT_EQ(NewTerrainGrid(), 0);
  for (int r = 0; r < g_mapRows; ++r) {
    ASSERT_EQ(int(rows[r].size()), g_mapColumns) << "row " << r;
    for (int c = 0; c < g_mapColumns; ++c)
      g_terrainGrid[c + r * g_mapColumns] = CellFor(rows[r][c]);
  }
  const int16_t bottom = int16_t(g_mapRows * cellSize), right = int16_t(g_mapColumns * cellSize);
  g_mapRect = ShortRect{0, 0, bottom, right};
  g_mapInnerRect = g_mapRect;
}

// The map point at the centre of cell (column, row).
inline PackedPoint CellCentre(int column, int row) {
  return PackedPoint{int16_t(row * g_cellSize + g_cellSize / 2),
                     int16_t(column * g_cellSize + g_cellSize / 2)};
}

}  // namespace sketch
