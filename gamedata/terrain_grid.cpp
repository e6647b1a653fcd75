/*
 * Holds the cells of the current map and tells where a point lies on it. The cells live in one
 * private vector, and g_terrainGrid is a raw pointer into it that is set again whenever the vector
 * is swapped. Replacing the grid, dropping it or applying terrain changes raises
 * g_smokeCellsEpoch, so results kept from older cells can be told apart. Cells are found at column
 * + row * g_mapColumns, so the map's size must match the grid.
 */
#include "gamedata/terrain_grid.h"

#include <algorithm>
#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/smoke_cells.h"

int g_mapColumns = 0;
int g_mapRows = 0;
int g_cellSize = 10;
ShortRect g_mapRect;
ShortRect g_mapInnerRect;
TerrainCell* g_terrainGrid = nullptr;

namespace {

// The storage behind g_terrainGrid.
std::vector<TerrainCell>& GridStore() {
  static std::vector<TerrainCell> store;
  return store;
}

uint16_t LittleWord(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

const TerrainCell* CellAtPoint(PackedPoint p) {
  // Negative coordinates are refused before the division, since -5 / 10 rounds to 0 and would
  // count as column 0.
  if (g_terrainGrid == nullptr || g_cellSize <= 0 || p.h < 0 || p.v < 0) return nullptr;
  int column = p.h / g_cellSize;
  int row = p.v / g_cellSize;
  if (column >= g_mapColumns || row >= g_mapRows) return nullptr;
  return &g_terrainGrid[column + row * g_mapColumns];
}

bool InsideMapFrame(PackedPoint p) {
  const ShortRect& r = g_mapInnerRect;
  return p.h >= r.left + 1 && p.h < r.right - 1 && p.v >= r.top + 1 && p.v < r.bottom - 1;
}

PackedPoint NearestPointInsideFrame(PackedPoint p) {
  const ShortRect& r = g_mapInnerRect;
  // A map too small to hold a point off its frame keeps the point as it is.
  if (r.right - r.left < 3 || r.bottom - r.top < 3) return p;
  // The upper limits are edge - 2 because InsideMapFrame wants values below edge - 1: with left 10
  // and right 110, h runs from 11 to 108.
  return PackedPoint{static_cast<int16_t>(std::clamp<int>(p.v, r.top + 1, r.bottom - 2)),
                     static_cast<int16_t>(std::clamp<int>(p.h, r.left + 1, r.right - 2))};
}

int NewTerrainGrid() {
  std::vector<TerrainCell> grid;
  try {
    // The stride stays g_mapColumns, so the extra cells lie after the last map row: 3 columns and
    // 2 rows use 6 cells of 12.
    grid.assign(size_t(std::max(g_mapRows, 0) + 1) * size_t(std::max(g_mapColumns, 0) + 1), 0);
  } catch (const std::bad_alloc&) {
    // The old grid no longer matches the map's size: drop it rather than index past it.
    DisposeTerrainGrid();
    g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  GridStore().swap(grid);
  g_terrainGrid = GridStore().data();
  ++g_smokeCellsEpoch;
  return 0;
}

int MakeTerrainGrid(int columns, int rows, std::vector<TerrainCell>* out) {
  try {
    out->assign(size_t(std::max(rows, 0) + 1) * size_t(std::max(columns, 0) + 1), 0);
  } catch (const std::bad_alloc&) {
    g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  return 0;
}

void AdoptTerrainGrid(std::vector<TerrainCell>* grid) {
  GridStore().swap(*grid);
  g_terrainGrid = GridStore().data();
  ++g_smokeCellsEpoch;
}

void DisposeTerrainGrid() {
  std::vector<TerrainCell>().swap(GridStore());
  g_terrainGrid = nullptr;
  ++g_smokeCellsEpoch;
}

bool DecodeTerrainChange(std::span<const uint8_t> data, TerrainChange* out) {
  if (data.size() < TERRAIN_CHANGE_SIZE) return false;
  auto word = [&](int i) { return int16_t(LittleWord(&data[2 * size_t(i)])); };
  TerrainChange c;
  c.rect.left = word(0);
  c.rect.top = word(1);
  c.rect.right = word(2);
  c.rect.bottom = word(3);
  c.terrainClass = word(4);
  c.road = word(9);
  c.woods = word(10);
  c.town = word(11);
  *out = c;
  return true;
}

void ApplyTerrainChanges(const std::vector<TerrainChange>& changes) {
  if (g_terrainGrid == nullptr || g_cellSize <= 0) return;
  ++g_smokeCellsEpoch;
  for (const TerrainChange& c : changes) {
    // The end is excluded: with 10 units per cell, left 25 and right 47 give columns 2 and 3. A
    // rectangle within one cell changes nothing.
    int firstColumn = std::max(0, c.rect.left / g_cellSize);
    int endColumn = std::min(g_mapColumns, c.rect.right / g_cellSize);
    int firstRow = std::max(0, c.rect.top / g_cellSize);
    int endRow = std::min(g_mapRows, c.rect.bottom / g_cellSize);
    // Only five bits hold the class; class 6 becomes 0x3000.
    const uint16_t classBits = uint16_t((c.terrainClass & 0x1F) << CELL_MOVE_COST_SHIFT);
    for (int row = firstRow; row < endRow; ++row)
      for (int column = firstColumn; column < endColumn; ++column) {
        TerrainCell& cell = g_terrainGrid[column + row * g_mapColumns];
        TerrainCell v =
            TerrainCell(cell & ~(CELL_TERRAIN_CLASS_MASK | CELL_ROAD | CELL_WOODS | CELL_TOWN));
        if (c.road) v |= CELL_ROAD;
        if (c.woods) v |= CELL_WOODS;
        if (c.town) v |= CELL_TOWN;
        cell = TerrainCell(v | classBits);
      }
  }
}
