#include "setup/unit_placement.h"

#include "combat/movement.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_hit_tests.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/restricted_areas.h"
#include "setup/deployment_areas.h"
#include "setup/mine_restrictions.h"

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kWaterText = 8010;
constexpr int kFixedText = 8024;
constexpr int kNearWaterText = 11001;
constexpr int kAreaText = 7509;
constexpr int kTrpMarker = 3;
// How far from water a water-bound unit may stand.
constexpr int kNearWaterMetres = 50;
// The symbol area a refusal redraws is widened by the unit's name when names are drawn.
constexpr int kNameWidth = 200;

void Refuse(int textId) {
  g_combatPresenter->ShowAlert(0, 0, 0, 0, kRefusalSound, 0, textId, nullptr);
}

bool IsMineMarker(int typeId) {
  return typeId == 2 || typeId == 5 || typeId == 7;
}

// Rule 2 for everything but helicopters: water needs an amphibious unit, unless the scenario is
// still being set up or the umpire places it.
bool RefusedInWater(const UnitRecord* unit, PackedPoint point) {
  const TerrainCell* cell = CellAtPoint(point);
  if (cell == nullptr || ((*cell & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT) != TERRAIN_CLASS_WATER) return false;
  return (unit->flags4 & FLAGS4_AMPHIBIOUS) == 0 && unit->typeId != 3 && g_turn != 0 &&
         g_umpireTools == 0 && (unit->classFlags & CLASS_AIRCRAFT) == 0;
}

// Rule 5 for a unit that is no marker: inside one of its force's deployment areas.
bool RefusedOutsideAreas(const UnitRecord* unit, PackedPoint point) {
  if (g_ignoreSetupLimits != 0 || (unit->classFlags & CLASS_RECON) != 0) return false;
  if (unit->force >= FORCE_SLOTS || g_forces[unit->force].deploymentAreaCount == 0) return false;
  return PointInDeploymentArea(point, unit->force) == 0;
}

}  // namespace

int PlaceUnitAtPoint(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr) return 1;
  CombatPresenter& show = *g_combatPresenter;
  // 1. Off the grid, or in the map's margin: a unit there would leave play, credited, after the
  // next combat phase, so the margin counts as off the map.
  if (CellAtPoint(point) == nullptr || !PointInRect(point, g_mapInnerRect)) return 1;
  // 2.
  if ((unit->classFlags & CLASS_HELICOPTER) != 0) {
    if (unit->altitude == ALTITUDE_LANDED && CannotLandHere(unit, point, 1) != 0) {
      SetUnitAltitude(unit, ALTITUDE_NOE);
    }
  } else if (RefusedInWater(unit, point)) {
    Refuse(kWaterText);
    show.DeselectUnits();
    return 1;
  }
  // 3.
  if (unit->state == UNIT_FIXED_POSITION) {
    Refuse(kFixedText);
    show.DeselectUnits();
    return 1;
  }
  // 4.
  if ((unit->flags4 & FLAGS4_NEAR_WATER) != 0 && IsNearWater(point, kNearWaterMetres) == 0) {
    Refuse(kNearWaterText);
    return 1;
  }
  // 5.
  if (unit->typeId == kTrpMarker) {
    if (CheckRestrictedArea(unit->force, kTrpMarker, point, 1) == 0) return 1;
  } else if (IsMineMarker(unit->typeId)) {
    if (CheckRestrictedAreaForMines(unit->force, unit->typeId, point) == 0) return 1;
  } else if (RefusedOutsideAreas(unit, point)) {
    Refuse(kAreaText);
    show.DeselectUnits();
    ShortRect area = unit->symbolRect;
    if (g_plotUnitNames != 0) area.right = std::int16_t(area.right + kNameWidth);
    if (unit->state == UNIT_AWAITING_SETUP) {
      show.InvalidateDeploymentFrame(unit);
    } else {
      show.InvalidateMapArea(area);
    }
    show.InvalidateMap();
    return 1;
  }
  // 7. Placed.
  if (unit->state == UNIT_AWAITING_SETUP) {
    show.InvalidateDeploymentFrame(unit);
  } else {
    show.InvalidateMapArea(unit->frameRect);
  }
  unit->state = UNIT_ON_MAP;
  unit->flags2 |= FLAGS2_VISIBLE;
  unit->position = point;
  show.PlaceUnitSymbol(unit, point);
  if (unit->posture == POSTURE_DUG_IN && IsPointOnUnitOrWork(unit->force, point) == 0) {
    unit->posture = POSTURE_HALTED;
    show.RefreshUnitSymbol(unit);
  }
  // How high it sees and how far it is seen are those of its new place, whichever tool put it
  // there (elevation first: an aircraft that may not stay landed there lifts off).
  UpdateUnitElevation(unit);
  UpdateUnitVisibility(unit);
  show.DrawUnit(unit);
  show.InvalidateMapArea(unit->frameRect);
  unit->orderCount = 0;
  return 0;
}
