/*
 * Lays a smoke or dust cloud on the map as a square of whole terrain cells and affects the units
 * under it. AddSmokeCloud links the new record at the end of the g_smokeClouds list, fills in its
 * thermal quality, place, size and expiry, shows it through the fire presenter, and then marks the
 * covered cells and calls HideUnitsInSmoke. SquareSheaf builds the corners and centre that
 * AddSmokeCloud reads.
 */
#include "combat/smoke_clouds.h"

#include <new>

#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_moves.h"
#include "toolbox/random.h"

namespace {

constexpr int kDustMinimumSeconds = 30;
constexpr int kDustSpreadSeconds = 40;

// Rounds to the nearest multiple of the cell size: with 10-unit cells 17 becomes 20 and 14 becomes
// 10. The cell size must be above zero, which AddSmokeCloud checks first.
int SnapToCell(int coordinate) {
  return (coordinate + g_cellSize / 2) / g_cellSize * g_cellSize;
}

// Artillery smoke has its own preference; failing that, a cloud blocks thermal sights only if a
// non-personnel unit made it and the vehicle preference is on.
bool ThermalOpaque(int kind, const UnitRecord* unit) {
  if (kind == SMOKE_CLOUD && g_perGamePrefs.artySmokeDefeatsThermal != 0) return true;
  return unit != nullptr && g_perGamePrefs.vehicleSmokeDefeatsThermal != 0 &&
         !IsPersonnelType(unit);
}

SmokeCloud** ListTail() {
  SmokeCloud** link = &g_smokeClouds;
  while (*link != nullptr) link = &(*link)->next;
  return link;
}

}  // namespace

SalvoDescription SquareSheaf(PackedPoint c, int side) {
  SalvoDescription d{};
  const int half = side / 2;
  const auto at = [](int v, int h) { return PackedPoint{int16_t(v), int16_t(h)}; };
  d.sheafWidth = side;
  d.sheafDepth = side;
  d.corners[0] = at(c.v - half, c.h - half);
  d.corners[1] = at(c.v - half, c.h + half);
  d.corners[2] = at(c.v + half, c.h + half);
  d.corners[3] = at(c.v + half, c.h - half);
  d.centre = c;
  return d;
}

void AddSmokeCloud(const SalvoDescription& d, int kind, UnitRecord* unit) {
  if (g_cellSize <= 0 || PointInRect(d.centre, g_mapRect) == 0) return;
  SmokeCloud* cloud = new (std::nothrow) SmokeCloud{};
  if (cloud == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return;
  }
  *ListTail() = cloud;
  cloud->thermalOpaque = ThermalOpaque(kind, unit) ? 1 : 0;
  cloud->point = PackedPoint{int16_t(SnapToCell(d.centre.v)), int16_t(SnapToCell(d.centre.h))};
  const int width = d.corners[1].h - d.corners[0].h;
  // Rounds the width down to whole cells but keeps at least one: on 10-unit cells a 25-unit sheaf
  // gives 20 and a 6-unit one gives 10.
  const int side = std::max(1, width / g_cellSize) * g_cellSize;
  cloud->rect = ShortRect{int16_t(cloud->point.v - side / 2), int16_t(cloud->point.h - side / 2),
                          int16_t(cloud->point.v + side / 2), int16_t(cloud->point.h + side / 2)};
  const int lifetime = kind == DUST_CLOUD
                           ? kDustMinimumSeconds + Random(kDustSpreadSeconds)
                           : d.smokeMinimum + Random(d.smokeMaximum - d.smokeMinimum);
  cloud->expiry = int16_t(g_gameClock + lifetime);

  FirePresenter& show = Presenter();
  show.ScrollTo(cloud->point);
  show.DrawSmokeCloud(*cloud);
  show.InvalidateMapArea(cloud->rect);
  show.RedrawMap();
  MarkSmokeCells(*cloud);
  HideUnitsInSmoke(cloud->rect);
}

void HideUnitsInSmoke(const ShortRect& rect) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    const bool fogged = (g_fogForces & ForceBit(f)) != 0;
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP || PointInRect(u->position, rect) == 0) continue;
      if (fogged && (u->classFlags & CLASS_ITEM) == 0)
        u->flags2 &= static_cast<uint16_t>(~FLAGS2_VISIBLE);
      // Set with or without fog, and for items too; only the visible flag depends on the test
      // above.
      u->visibleRange = g_sqRange50;
      NoteUnitChanged(u);
    }
  }
  Presenter().RedrawMap();
}
