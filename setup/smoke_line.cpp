/*
 * Turns a map line into grid cells and lays one cloud on each, and takes clouds away in two
 * stages. A click marks a cloud and clears its cells at once; the later purge frees the marked
 * clouds and repairs cells and sight. Both stages work on the shared list g_smokeClouds.
 */
#include "setup/smoke_line.h"

#include <cstdlib>

#include "combat/smoke_clouds.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/map_scale.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"

namespace {

constexpr int kLineSmokeMinimum = 420;  // seconds
constexpr int kLineSmokeMaximum = 480;
// Plain smoke: the artillery preference that makes smoke block thermal sights does not touch it.
constexpr int kPlainSmoke = 0;

bool InGrid(int column, int row) {
  return column >= 0 && column < g_mapColumns && row >= 0 && row < g_mapRows;
}

PackedPoint Cell(int column, int row) {
  return PackedPoint{int16_t(row), int16_t(column)};
}

}  // namespace

// Steps one cell at a time along the longer axis, while the error term d decides when the shorter
// axis moves too. From cell (0,0) to (4,2) d starts at 0 and the cells are (0,0), (1,1), (2,1),
// (3,2), (4,2). Two points in one cell give that cell once.
std::vector<PackedPoint> SmokeLineCells(PackedPoint start, PackedPoint end) {
  std::vector<PackedPoint> cells;
  if (g_cellSize <= 0) return cells;
  int column = start.h / g_cellSize;
  int row = start.v / g_cellSize;
  const int endColumn = end.h / g_cellSize;
  const int endRow = end.v / g_cellSize;
  if (!InGrid(column, row) || !InGrid(endColumn, endRow)) return cells;
  cells.push_back(Cell(column, row));
  const int dx = endColumn - column;
  const int dy = endRow - row;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const int ax = 2 * std::abs(dx);
  const int ay = 2 * std::abs(dy);
  if (ax > ay) {
    int d = ay - ax / 2;
    while (column != endColumn) {
      if (d >= 0) {
        row += sy;
        d -= ax;
      }
      column += sx;
      d += ay;
      cells.push_back(Cell(column, row));
    }
  } else {
    int d = ax - ay / 2;
    while (row != endRow) {
      if (d >= 0) {
        column += sx;
        d -= ay;
      }
      row += sy;
      d += ax;
      cells.push_back(Cell(column, row));
    }
  }
  return cells;
}

void LaySmokeLine(PackedPoint start, PackedPoint end) {
  for (PackedPoint cell : SmokeLineCells(start, end)) {
    AddSmokeLineCloud(cell.h * g_cellSize, cell.v * g_cellSize);
  }
}

void AddSmokeLineCloud(int h, int v) {
  const int metres = g_metersPerUnit > 0 ? g_metersPerUnit : 1;
  // Whole-number division shortens the side: at 30 metres a unit, 200 / 30 is 6, half is 3 and the
  // side is 6 units, or 180 metres.
  const int half = (200 / metres) / 2;
  SalvoDescription d = SquareSheaf(PackedPoint{int16_t(v), int16_t(h)}, 2 * half);
  d.smokeMinimum = kLineSmokeMinimum;
  d.smokeMaximum = kLineSmokeMaximum;
  AddSmokeCloud(d, kPlainSmoke, nullptr);
}

int MarkSmokeCloudAt(PackedPoint point) {
  for (SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) {
    // Skipping marked clouds lets a second click on the same spot reach the next cloud that
    // overlaps it.
    if (c->dissipating != 0 || PointInRect(point, c->rect) == 0) continue;
    c->dissipating = 1;
    ClearSmokeCells(*c);
    return 1;
  }
  return 0;
}

int PurgeMarkedSmokeClouds() {
  int purged = 0;
  for (SmokeCloud** link = &g_smokeClouds; *link != nullptr;) {
    SmokeCloud* c = *link;
    if (c->dissipating == 0) {
      link = &c->next;
      continue;
    }
    *link = c->next;
    delete c;
    purged = 1;
  }
  if (purged == 0) return 0;
  // Cells must be marked again before the units look, or sight would run through smoke that still
  // stands.
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_OFF_MAP) UpdateUnitVisibility(u);
    }
  }
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->InvalidateMap();
  return 1;
}
