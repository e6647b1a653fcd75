/*
 * Keeps for each unit the squared distances at which ordinary and thermal sights can see it, and
 * uses sight to settle what each force knows. UpdateUnitVisibility picks the ranges from class,
 * posture, terrain and firing, hands reconnaissance units and smoke to their own functions, and
 * cuts the result to the current maximum ranges. InitialSpotting, SpotMapObjects and
 * UpdateTeammateVisibility then compare squared distances with squared ranges and test the line of
 * sight after that. Smoke cells on the grid feed back into the ranges, so units are recomputed
 * once clouds have changed.
 */
#include "combat/visibility.h"

#include <algorithm>

#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/line_of_sight.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_moves.h"
#include "gamedata/units.h"
#include "toolbox/random.h"

namespace {

constexpr int kObserverPin = 201;

// The squared-range global for a round distance of the range tables.
std::int32_t SqRange(int meters) {
  switch (meters) {
    case 50:
      return g_sqRange50;
    case 75:
      return g_sqRange75;
    case 100:
      return g_sqRange100;
    case 125:
      return g_sqRange125;
    case 200:
      return g_sqRange200;
    case 300:
      return g_sqRange300;
    case 400:
      return g_sqRange400;
    case 500:
      return g_sqRange500;
    case 1000:
      return g_sqRange1000;
    case 1500:
      return g_sqRange1500;
    case 2000:
      return g_sqRange2000;
    case 3000:
      return g_sqRange3000;
    // Takes 6000 and any distance without a case of its own, so a new distance in the tables needs
    // a case and a global here.
    default:
      return g_sqRange6000;
  }
}

// Metres by cover class 0..5 for: halted, dug in, moving under way, moving not under way.
struct SightRow {
  // The table rows are filled in this order. The last two both apply to a unit in moving posture:
  // underWay while IsMoving holds, stopped when it does not.
  short halted, dugIn, underWay, stopped;
};
// Indexed by cover class. A vehicle in woods (class 1) is seen at 1000 m under way and at 400 m
// otherwise.
constexpr SightRow kVehicleRanges[6] = {{400, 400, 6000, 3000}, {400, 400, 1000, 400},
                                        {400, 400, 1000, 400},  {200, 200, 500, 200},
                                        {400, 400, 2000, 1000}, {300, 300, 1000, 1000}};
constexpr SightRow kFootRanges[6] = {{100, 100, 2000, 1000}, {100, 75, 300, 100},
                                     {100, 75, 300, 100},    {100, 75, 200, 100},
                                     {100, 75, 1000, 500},   {100, 75, 300, 100}};
// Reconnaissance units moving: under way, not under way.
constexpr short kReconMoving[6][2] = {{400, 200}, {75, 50},   {75, 50},
                                      {75, 50},   {200, 125}, {75, 50}};

// When this returns false, column and row may be unset or off the grid and must not be used as an
// index. The size check also keeps the division from dividing by 0.
bool UnitCell(const UnitRecord* u, int* column, int* row) {
  if (g_terrainGrid == nullptr || g_cellSize <= 0) return false;
  *column = u->position.h / g_cellSize;
  *row = u->position.v / g_cellSize;
  return *column >= 0 && *row >= 0 && *column < g_mapColumns && *row < g_mapRows;
}

// Taking the minimum twice changes nothing, so it does no harm that SmokeVisibility caps the unit
// and its caller caps it again.
void ApplyCaps(UnitRecord* u) {
  u->visibleRange = std::min(u->visibleRange, g_maxVisualRange);
  u->thermalVisibleRange = std::min(u->thermalVisibleRange, g_maxThermalRange);
  NoteUnitChanged(u);
}

// Sets both sight ranges; the caller notes the change, most through the ApplyCaps that follows.
void SetBoth(UnitRecord* u, std::int32_t range) {
  u->visibleRange = range;
  u->thermalVisibleRange = range;
}

// Relies on the order of the posture values: moving lowest, then the halted ones, then dug in and
// above. The dug-in test must come first, as those postures also lie above moving.
int TableRange(const SightRow& row, const UnitRecord* u) {
  if (u->posture >= POSTURE_DUG_IN) return row.dugIn;
  if (u->posture > POSTURE_MOVING) return row.halted;
  return IsMoving(u) ? row.underWay : row.stopped;
}

// The range is already squared. A negative one can never be met, which is how a caller rules an
// object out. The distance is tested first so that the line of sight is traced only for points
// within range.
bool PointSeenBy(const UnitRecord* observer, std::int32_t range, int thermal, PackedPoint point) {
  return SquaredDistance(observer->position, point) <= double(range) &&
         PointLineOfSight(observer->sightElevation, thermal, observer->position, point);
}

// The first unit in play of the force that sees the point; the range may depend on the
// observer.
template <class RangeOf>
bool ForceSeesPoint(int force, PackedPoint point, RangeOf rangeOf, bool useThermal) {
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!InPlay(u)) continue;
    if (PointSeenBy(u, rangeOf(u), useThermal ? ThermalAgainstGround(u) : 0, point)) return true;
  }
  return false;
}

// Minefields and obstacles keep their place in location, the other records in point. For those two
// types these plain overloads win over the template, which lets SpotObjects treat every kind
// alike.
PackedPoint ObjectPoint(const MinefieldRecord& r) {
  return r.location;
}
PackedPoint ObjectPoint(const ObstacleRecord& r) {
  return r.location;
}
template <class R>
PackedPoint ObjectPoint(const R& r) {
  return r.point;
}

bool IsRecon(const UnitRecord* u) {
  return (u->classFlags & CLASS_RECON) != 0;
}

// One kind of map object: every force learns the objects its units see. Returns true when
// any became known.
template <class Record, class RangeOf>
bool SpotObjects(Record* head, RangeOf rangeOf, bool useThermal, bool skipKnownToAll) {
  bool changed = false;
  for (int force = 1; force <= COMBAT_FORCES; ++force) {
    const uint16_t bit = g_forceBits[force];
    for (Record* r = head; r != nullptr; r = r->next) {
      // A mask of 255 ends the work for this object before any force is tried.
      if (skipKnownToAll && r->knownMask == 255) continue;
      // A force's own objects and those it already knows are passed over, so changed reports new
      // discoveries only.
      if (r->owner == force || (r->knownMask & bit) != 0) continue;
      if (!ForceSeesPoint(
              force, ObjectPoint(*r), [&](const UnitRecord* u) { return rangeOf(*r, u); },
              useThermal))
        continue;
      r->knownMask = uint16_t(r->knownMask | bit);
      // The object is learned by the force either way, but it is drawn only if that force is the
      // one shown here or the players share the screen.
      if (force == g_ownForce || (g_gameMode & MODE_HOT_SEAT) != 0) r->drawn = 1;
      changed = true;
    }
  }
  return changed;
}

// CellCoverClass of a cell's bits.
int CoverClassOfCell(TerrainCell cell) {
  const bool woods = (cell & CELL_WOODS) != 0;
  const bool town = (cell & CELL_TOWN) != 0;
  const int terrain = cell >> CELL_MOVE_COST_SHIFT;
  const bool rough34 = terrain == TERRAIN_CLASS_ROUGH3 || terrain == TERRAIN_CLASS_ROUGH4;
  // Woods outrank town, and town outranks rough ground: a cell with both woods and town on rough 3
  // is class 3, while a town on rough 3 is class 2.
  if (woods) return rough34 ? 3 : 1;
  if (town) return 2;
  if (terrain == TERRAIN_CLASS_ROUGH1 || terrain == TERRAIN_CLASS_ROUGH2) return 4;
  if (rough34) return 5;
  return 0;
}

}  // namespace

int CellCoverClass(int column, int row) {
  // Off the grid every bit reads 0, as from an empty cell.
  if (g_terrainGrid == nullptr || column < 0 || row < 0 || column >= g_mapColumns ||
      row >= g_mapRows)
    return CoverClassOfCell(0);
  // Cells are stored row by row: with 100 columns, column 5 of row 2 is cell 205.
  return CoverClassOfCell(g_terrainGrid[column + row * g_mapColumns]);
}

// The order of the cases matters. Reconnaissance comes before the aircraft tests, and a helicopter
// at altitude 0 passes them and is treated by terrain like a ground unit. The cases above the cell
// lookup for items, UAVs and flying helicopters do not need a grid position.
void UpdateUnitVisibility(UnitRecord* unit) {
  if (unit == nullptr || !InPlay(unit)) return;
  const uint16_t cls = unit->classFlags;
  if ((cls & CLASS_ITEM) != 0) {
    // Items keep this range without the caps, so the change has to be noted here.
    SetBoth(unit, g_sqRange50);
    NoteUnitChanged(unit);
    return;
  }
  if ((cls & CLASS_RECON) != 0) {
    ReconVisibility(unit);
    return;
  }
  if ((cls & CLASS_AIRCRAFT) != 0 && (cls & CLASS_UAV) != 0) {
    SetBoth(unit, g_sqRange1500);
    ApplyCaps(unit);
    return;
  }
  if ((cls & CLASS_AIRCRAFT) != 0 && (cls & CLASS_HELICOPTER) != 0 && unit->altitude != 0) {
    SetBoth(unit, g_sqRange6000);
    ApplyCaps(unit);
    return;
  }
  int column = 0, row = 0;
  // A unit off the grid keeps the ranges it had.
  if (!UnitCell(unit, &column, &row)) return;
  // Every unit's step comes here: its cell is read once.
  const TerrainCell cell = g_terrainGrid[column + row * g_mapColumns];
  if (unit->firingSignatureTimer != 0) {
    SetBoth(unit, g_sqRange6000);
  } else {
    const SightRow& table =
        (IsFootUnit(unit) ? kFootRanges : kVehicleRanges)[CoverClassOfCell(cell)];
    SetBoth(unit, SqRange(TableRange(table, unit)));
  }
  // Must follow the table ranges: smoke replaces only the ordinary range, and the thermal one
  // stays as set above.
  if ((cell & CELL_SMOKE) != 0) SmokeVisibility(unit);
  ApplyCaps(unit);
}

// Overwrites the ordinary range rather than lowering it, so a caller whose range may already be
// smaller has to take the minimum itself, as ReconVisibility does.
void SmokeVisibility(UnitRecord* unit) {
  if (unit == nullptr || !InPlay(unit)) return;
  int meters;
  if (unit->firingSignatureTimer != 0)
    meters = 125;
  else if (!IsFootUnit(unit))
    meters = IsMoving(unit) ? 125 : 100;
  else
    meters = IsMoving(unit) ? 100 : 50;
  unit->visibleRange = SqRange(meters);
  ApplyCaps(unit);
}

void ReconVisibility(UnitRecord* unit) {
  int column = 0, row = 0;
  if (unit == nullptr || !InPlay(unit) || !UnitCell(unit, &column, &row)) return;
  const TerrainCell cell = g_terrainGrid[column + row * g_mapColumns];
  int meters;
  // A concealed unit gains no larger range from firing; its posture and cover still decide.
  if (unit->firingSignatureTimer != 0 && (unit->flags1 & FLAGS1_CONCEALED) == 0)
    meters = 1500;
  else if (unit->posture > POSTURE_MOVING)
    meters = 50;
  else
    meters = kReconMoving[CoverClassOfCell(cell)][IsMoving(unit) ? 0 : 1];
  const std::int32_t range = SqRange(meters);
  SetBoth(unit, range);
  if ((cell & CELL_SMOKE) != 0) {
    SmokeVisibility(unit);
    // Keeps smoke from making the unit easier to see. On foot and under way in woods its range is
    // 75 m, but smoke alone would set 100 m.
    unit->visibleRange = std::min(unit->visibleRange, range);
  }
  ApplyCaps(unit);
}

void InitialSpotting(int force) {
  if (force < 1 || force > COMBAT_FORCES) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->classFlags & CLASS_ITEM) != 0) continue;
    // Spotted status is earned anew: it is cleared here and returns only if an enemy in play sees
    // the unit now. Units with an empty spottedByMask are not searched for and stay unspotted.
    u->flags1 &= uint16_t(~FLAGS1_SPOTTED);
    if (!InPlay(u) || u->spottedByMask == 0) continue;
    bool seen = false;
    for (int other = 1; other <= COMBAT_FORCES && !seen; ++other) {
      if (other == force) continue;
      for (const UnitRecord* o = g_forces[other].units; o != nullptr && !seen; o = o->next) {
        if (!InPlay(o)) continue;
        std::int32_t range = SeenRange(o, u);
        // A reconnaissance observer picks out other units beyond their own range. A halted vehicle
        // seen at 400 m is found at up to 1500 m, or at the thermal maximum if that is less.
        if (IsRecon(o) && !IsRecon(u) && u->visibleRange < g_sqRange1500)
          range = std::min(g_sqRange1500, g_maxThermalRange);
        seen = static_cast<std::int64_t>(SquaredDistance(o->position, u->position)) <= range &&
               UnitLineOfSight(o, u);
      }
    }
    if (seen) u->flags1 |= FLAGS1_SPOTTED;
  }
}

void SpotMapObjects() {
  bool changed = false;
  changed |= SpotObjects(
      g_minefields,
      [](const MinefieldRecord& m, const UnitRecord* o) -> std::int32_t {
        // No squared distance is as low as -1, so such a minefield is not found by sight.
        if (m.spottingDistance == 0) return -1;
        // Metres become map units before squaring: 100 m at 20 m per unit gives 5, squared 25.
        const std::int32_t q = m.spottingDistance / g_metersPerUnit;
        // The squares are added, not the distances: 300 m and the 500 m bonus make about 583 m,
        // not 800.
        const std::int32_t range = q * q + (IsRecon(o) ? g_sqRange500 : 0);
        return std::min(range, g_maxThermalRange);
      },
      true, false);
  changed |= SpotObjects(
      g_entrenchments,
      [](const EntrenchmentRecord&, const UnitRecord* o) {
        return std::min(IsRecon(o) ? g_sqRange1000 : g_sqRange100, g_maxThermalRange);
      },
      true, false);
  auto visual = [](const auto&, const UnitRecord*) { return g_maxVisualRange; };
  changed |= SpotObjects(g_obstacles, visual, false, false);
  changed |= SpotObjects(g_bridges, visual, false, true);
  changed |= SpotObjects(g_landingZones, visual, false, false);

  for (SmokeCloud* cloud = g_smokeClouds; cloud != nullptr; cloud = cloud->next) {
    // An expired cloud gets a new draw at every call until one goes above 50, so it can outlast
    // its expiry.
    cloud->dissipating = 0;
    if (cloud->expiry > g_gameClock) continue;
    if (Random(100) > 50) {
      cloud->dissipating = 1;
      ClearSmokeCells(*cloud);
      changed = true;
    }
  }
  if (changed) {
    // Walking by the link that points to each cloud lets the first one be removed like any other.
    // The link is moved on before the delete, as next cannot be read afterwards.
    for (SmokeCloud** link = &g_smokeClouds; *link != nullptr;) {
      SmokeCloud* cloud = *link;
      if (cloud->dissipating != 0) {
        *link = cloud->next;
        delete cloud;
      } else {
        link = &cloud->next;
      }
    }
    // Remaining clouds are marked again because they may share cells with a cleared one. This has
    // to come before the unit ranges below, which read the smoke bit.
    for (const SmokeCloud* cloud = g_smokeClouds; cloud != nullptr; cloud = cloud->next)
      MarkSmokeCells(*cloud);
    g_combatPresenter->RebuildMapPicture();
    for (int force = 1; force <= COMBAT_FORCES; ++force)
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
        if (InPlay(u)) UpdateUnitVisibility(u);
  }
  g_combatPresenter->DrawSituationMap();
}

void UpdateTeammateVisibility() {
  if (g_ownPin == 0 || g_ownPin == kObserverPin) return;
  const int own = g_ownForce;
  if (own < 1 || own > COMBAT_FORCES) return;
  // The larger of the two maximum ranges serves for teammates, whatever the posture or cover of
  // the unit looked at.
  const std::int32_t range = std::max(g_maxThermalRange, g_maxVisualRange);
  // mark1 is scratch space for this function: cleared here, set for each teammate's unit in view,
  // and cleared again in the last loop.
  ClearForceUnitMarks(own);
  for (UnitRecord* mate = g_forces[own].units; mate != nullptr; mate = mate->next) {
    if (!InPlay(mate) || mate->pin == g_ownPin) continue;
    for (const UnitRecord* mine = g_forces[own].units; mine != nullptr; mine = mine->next) {
      if (!InPlay(mine) || mine->pin != g_ownPin) continue;
      if (static_cast<std::int64_t>(SquaredDistance(mine->position, mate->position)) <= range &&
          UnitLineOfSight(mine, mate)) {
        mate->mark1 = 1;
        break;
      }
    }
  }
  // The player's own units and items are shown without a sight test. A teammate's unit that is not
  // in play gets no mark and so is hidden.
  for (UnitRecord* u = g_forces[own].units; u != nullptr; u = u->next) {
    if (u->mark1 != 0 || u->pin == g_ownPin || (u->classFlags & CLASS_ITEM) != 0)
      u->flags2 |= FLAGS2_VISIBLE;
    else
      u->flags2 &= uint16_t(~FLAGS2_VISIBLE);
    u->mark1 = 0;
  }
}

void RevealEntrenchmentAt(int force, PackedPoint point) {
  if (force < 1 || force > COMBAT_FORCES) return;
  g_combatPresenter->ShowShotAt(force, point);
  const bool shownHere = force == g_ownForce || (g_gameMode & MODE_HOT_SEAT) != 0;
  for (EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next) {
    // No line of sight is needed, just a hit inside the rectangle. The loop goes on after a match,
    // so overlapping entrenchments all become known.
    if (e->owner == force || !PointInRect(point, e->rect)) continue;
    e->knownMask = uint16_t(e->knownMask | g_forceBits[force]);
    if (shownHere) {
      e->drawn = 1;
      g_combatPresenter->DrawEntrenchmentMarker(*e);
    }
  }
}
