// The terrain grid of the loaded map and the map globals that describe it: one 16-bit cell per
// g_cellSize x g_cellSize map units, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolbox/geometry.h"

constexpr int MAP_INNER_MARGIN = 10;

// Terrain cell bits.
constexpr uint16_t CELL_LOS_BLOCK = 0x0002;
constexpr uint16_t CELL_THERMAL_SMOKE = 0x0004;  // set at run time only
constexpr uint16_t CELL_HIGH_GROUND = 0x0008;
constexpr uint16_t CELL_SMOKE = 0x0010;  // set at run time only
constexpr uint16_t CELL_ROAD = 0x0020;
constexpr uint16_t CELL_WOODS = 0x0040;
constexpr uint16_t CELL_TOWN = 0x0080;
constexpr int CELL_NO_GO_SHIFT = 8;  // bits 8..10: the no-go class
constexpr uint16_t CELL_NO_GO_MASK = 0x0700;
constexpr int CELL_MOVE_COST_SHIFT = 11;  // bits 11..15: the terrain class
constexpr uint16_t CELL_TERRAIN_CLASS_MASK = 0xF800;

// Terrain classes (class 5 has no name).
constexpr int TERRAIN_CLASS_CLEAR = 0;
constexpr int TERRAIN_CLASS_ROUGH1 = 1;
constexpr int TERRAIN_CLASS_ROUGH2 = 2;
constexpr int TERRAIN_CLASS_ROUGH3 = 3;
constexpr int TERRAIN_CLASS_ROUGH4 = 4;
constexpr int TERRAIN_CLASS_WATER = 6;

// No-go classes.
constexpr int NO_GO_WHEELED = 1;
constexpr int NO_GO_WHEELED_AND_TRACKED = 2;
constexpr int NO_GO_ALL_GROUND = 4;

// Kinds of MapCellBits.
enum MapCellKind {
  MAP_CELL_TOWN = 1,
  MAP_CELL_WOODS = 2,
  MAP_CELL_ROAD = 3,
  MAP_CELL_SMOKE = 4,
  MAP_CELL_HIGH_GROUND = 5,
  MAP_CELL_TERRAIN_CLASS = 6,
  MAP_CELL_NO_GO_CLASS = 7,
};

using TerrainCell = uint16_t;

extern int g_mapColumns;  // also the grid's row stride
extern int g_mapRows;
extern int g_cellSize;  // map units per cell
extern ShortRect g_mapRect;
extern ShortRect g_mapInnerRect;
extern TerrainCell* g_terrainGrid;  // (rows + 1) x (columns + 1) cells, row by row; null: no map

// The cell under a map point, or null when the point is off the grid.
const TerrainCell* CellAtPoint(PackedPoint p);

// Whether a unit may come onto the map at the point: inside the playable rectangle (right and
// bottom edges excluded) and off its outermost map unit, the map's frame. A unit placed outside
// would have left the map before it took a step.
bool InsideMapFrame(PackedPoint p);
// The nearest point where a unit may come onto the map: the point itself when it lies inside
// the frame, else the point moved square to each edge it lies on or beyond.
PackedPoint NearestPointInsideFrame(PackedPoint p);

// The index in the grid of the cell of a map point as the sight lines find it, or -1 off the
// grid. Unlike CellAtPoint, a place less than a cell left of or above the grid falls in its
// first column or row, as the division rounds towards zero.
inline std::int32_t TerrainCellIndex(PackedPoint p) {
  if (g_terrainGrid == nullptr || g_cellSize <= 0) return -1;
  const int column = p.h / g_cellSize, row = p.v / g_cellSize;
  if (column < 0 || row < 0 || column >= g_mapColumns || row >= g_mapRows) return -1;
  return column + row * g_mapColumns;
}

// One attribute of the cell at (column, row): kinds above; 0 off the grid or for another kind.
// Inline: moving units ask it several times a step.
inline int MapCellBits(int column, int row, int kind) {
  if (g_terrainGrid == nullptr || column < 0 || row < 0 || column >= g_mapColumns ||
      row >= g_mapRows)
    return 0;
  TerrainCell cell = g_terrainGrid[column + row * g_mapColumns];
  switch (kind) {
    case MAP_CELL_TOWN:
      return (cell & CELL_TOWN) != 0;
    case MAP_CELL_WOODS:
      return (cell & CELL_WOODS) != 0;
    case MAP_CELL_ROAD:
      return (cell & CELL_ROAD) != 0;
    case MAP_CELL_SMOKE:
      return (cell & CELL_SMOKE) != 0;
    case MAP_CELL_HIGH_GROUND:
      return (cell & CELL_HIGH_GROUND) != 0;
    case MAP_CELL_TERRAIN_CLASS:
      return cell >> CELL_MOVE_COST_SHIFT;
    case MAP_CELL_NO_GO_CLASS:
      return (cell & CELL_NO_GO_MASK) >> CELL_NO_GO_SHIFT;
    default:
      return 0;
  }
}

// Makes a zeroed grid of (g_mapRows + 1) x (g_mapColumns + 1) cells in place of the old one.
// 0 ok; 1 out of memory (after the memory alert), the old grid kept.
int NewTerrainGrid();
// Makes a zeroed grid for a map of the size without touching the current one: 0 ok; 1 out of
// memory (after the memory alert).
int MakeTerrainGrid(int columns, int rows, std::vector<TerrainCell>* out);
// Puts a grid made by MakeTerrainGrid in place of the current one (the map's size must be
// committed with it).
void AdoptTerrainGrid(std::vector<TerrainCell>* grid);
// Frees the grid (the game reset).
void DisposeTerrainGrid();

// A scenario's terrain change ('TCHG', 13 words): a rectangle in map units given a terrain
// class and the road, woods and town bits.
struct TerrainChange {
  ShortRect rect;
  int16_t terrainClass = 0;
  int16_t road = 0;
  int16_t woods = 0;
  int16_t town = 0;
};
constexpr size_t TERRAIN_CHANGE_SIZE = 26;

// Reads a 'TCHG' resource; false (and *out untouched) when it is shorter than its 13 words.
bool DecodeTerrainChange(std::span<const uint8_t> data, TerrainChange* out);

// Applies the changes in order (a later one overrides an earlier one) to the cells whose
// columns run from left / g_cellSize up to but not including right / g_cellSize (rows alike),
// cut to the grid; the other cell bits are kept.
void ApplyTerrainChanges(const std::vector<TerrainChange>& changes);
