#include "combat/movement.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "combat/blasts.h"
#include "combat/bridges.h"
#include "combat/cargo.h"
#include "combat/combat_phase.h"
#include "combat/minefield_avoidance.h"
#include "combat/minefields.h"
#include "combat/obstacles.h"
#include "combat/sop_reactions.h"
#include "combat/visibility.h"
#include "gamedata/combat_counts.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_hit_tests.h"
#include "gamedata/map_scale.h"
#include "gamedata/marker_rects.h"
#include "gamedata/order_queue.h"
#include "gamedata/per_game_state.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_moves.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/transport.h"
#include "opponent/unit_routes.h"
#include "orders/ordering_force.h"
#include "orders/support_rules.h"
#include "toolbox/random.h"

namespace {

constexpr int kFacingDirections = 8;

// Air-cushion landing craft may only cross clear ground, rough 1 and water.
constexpr int kAirCushionTypes[] = {1222, 1226};
// A unit whose installed item a mine took crosses a minefield at the speed of this type, the main
// battle tank with nothing fitted.
constexpr int kLostItemSpeedTypeId = 1001;
constexpr int kWaterBoundMetres = 50;
constexpr float kDiagonalFactor = 0.707f;
constexpr float kMinimumSpeed = 0.01f;

int MoveKindIsMove(int kind) {
  return kind <= ORDER_MOVE_REVERSE;
}

PackedPoint FirstOrderPoint(const UnitRecord* u) {
  return PackedPoint{u->orders[1].v, u->orders[1].h};
}

int TerrainClassAt(PackedPoint p) {
  return MapCellBits(p.h / g_cellSize, p.v / g_cellSize, MAP_CELL_TERRAIN_CLASS);
}

int CellBitsAt(PackedPoint p, int kind) {
  return MapCellBits(p.h / g_cellSize, p.v / g_cellSize, kind);
}

bool Has(uint16_t flags, uint16_t bits) {
  return (flags & bits) != 0;
}

float TypeSpeed(float speed) {
  return speed > 0.0f ? speed : kMinimumSpeed;
}

ObstacleRecord* StandingObstacleAt(PackedPoint p) {
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next)
    if (o->state == 0 && PointInRect(p, o->rect)) return o;
  return nullptr;
}

void DropQueue(UnitRecord* u) {
  u->orderCount = 0;
}

// Cross-country factor of a terrain class for foot units and for others. Classes 7 and above
// have no name and move as the unnamed class 5.
float TerrainFactor(int terrainClass, bool foot) {
  switch (terrainClass) {
    case TERRAIN_CLASS_CLEAR:
      return 0.75f;
    case TERRAIN_CLASS_ROUGH1:
      return foot ? 0.75f : 0.5f;
    case TERRAIN_CLASS_ROUGH2:
      return foot ? 0.5f : 0.25f;
    case TERRAIN_CLASS_ROUGH3:
      return foot ? 0.5f : 0.125f;
    case TERRAIN_CLASS_ROUGH4:
      return foot ? 0.25f : 0.06f;
    default:
      return 1.0f;
  }
}

// No-go classes stop by the unit's class: 4 all ground units, 2 all but foot units, 1 (and
// any value the map editor does not make) all but foot and tracked units.
bool NoGoStops(int noGo, uint16_t classFlags) {
  if (noGo == 0) return false;
  if (noGo == NO_GO_ALL_GROUND) return true;
  if (Has(classFlags, CLASS_INFANTRY)) return false;
  if (noGo == NO_GO_WHEELED_AND_TRACKED) return true;
  return !Has(classFlags, CLASS_TRACKED);
}

int CrossingPercent(const ObstacleRecord& o, uint16_t classFlags) {
  if (Has(classFlags, CLASS_TRACKED)) return o.crossingTracked;
  if (Has(classFlags, CLASS_WHEELED)) return o.crossingWheeled;
  if (Has(classFlags, CLASS_INFANTRY)) return o.crossingInfantry;
  return -1;
}

float MineCrossingSpeed(const UnitRecord* u, const UnitTypeRecord* own) {
  const UnitTypeRecord* type = own;
  if (u->attachmentTypeId != 0)
    type = UnitTypeOf(u->attachmentTypeId);
  else if (((u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2) == ITEM_CLASS_LOST)
    type = UnitTypeOf(kLostItemSpeedTypeId);
  return type != nullptr ? type->minefieldSpeed : 0.0f;
}

bool IsAirCushionType(int typeId) {
  for (int t : kAirCushionTypes)
    if (t == typeId) return true;
  return false;
}

// A force's units in play, other than the unit, inside the bridge's rectangle push the load
// past its capacity.
bool BridgeOverloaded(const UnitRecord* unit, const BridgeRecord& bridge, int64_t weight) {
  int64_t load = weight;
  for (const UnitRecord* u = g_forces[unit->force].units; u != nullptr; u = u->next) {
    if (u == unit || u->state == UNIT_OFF_MAP || !PointInRect(u->position, bridge.rect)) continue;
    load += WeightOnBridge(u);
    if (load > bridge.capacity) return true;
  }
  return load > bridge.capacity;
}

// What water ahead does to a unit crossing country.
enum class WaterCrossing {
  kBridge,       // a bridge there holds it
  kSwims,        // amphibious
  kWaitsAtBank,  // a bridge-layer, for its bridge to be laid
  kStops,        // its orders are dropped
};

WaterCrossing CrossWater(const UnitRecord* unit, PackedPoint step) {
  if (!Has(unit->classFlags, CLASS_WATERCRAFT) &&
      BridgeHoldingAt(step, WeightOnBridge(unit)) != nullptr)
    return WaterCrossing::kBridge;
  if (Has(unit->flags4, FLAGS4_AMPHIBIOUS)) return WaterCrossing::kSwims;
  if (IsBridgeLayerType(unit->typeId)) return WaterCrossing::kWaitsAtBank;
  return WaterCrossing::kStops;
}

bool SeenOnThisSeat(const UnitRecord* u) {
  const bool fogged = (g_fogForces & g_forceBits[u->force < FORCE_SLOTS ? u->force : 0]) != 0;
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isClient != 0 && g_friendlyFog != 0 &&
      g_ownPin != 201)
    return u->pin == g_ownPin && !fogged;
  return !fogged;
}

void FaceTo(UnitRecord* u, int facing) {
  if (facing < 0 || facing >= kFacingDirections) return;
  u->facing = uint8_t(facing);
  g_combatPresenter->RefreshUnitSymbol(u);
}

// The stops of the last combat phase not yet told, in the order they came; a unit keeps its
// latest.
struct KeptStop {
  std::uint32_t unitId;
  int reason;
};
std::vector<KeptStop> s_keptStops;
// The next game's units carry the same ids: the stops of a game given up or replaced are told
// to no one.
const PerGameState s_keptStopsForgotten(PerGameSide::kEngine, [] { s_keptStops.clear(); });

void KeepOrdersStop(std::uint32_t unitId, int reason) {
  for (KeptStop& k : s_keptStops) {
    if (k.unitId != unitId) continue;
    k.reason = reason;
    return;
  }
  s_keptStops.push_back(KeptStop{unitId, reason});
}

}  // namespace

PackedPoint StepPoint(PackedPoint p, int direction) {
  static constexpr int kDh[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDv[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  if (direction < 0 || direction >= 8) return p;
  return PackedPoint{int16_t(p.v + kDv[direction]), int16_t(p.h + kDh[direction])};
}

int StepUnitOrder(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0) return 0;
  const OrderEntry& first = unit->orders[1];
  if (MoveKindIsMove(first.kind)) return MoveUnitOneStep(unit);
  SetActionDuration(unit, first.kind, first.v);
  return 0;
}

int MoveUnitOneStep(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0 || g_cellSize <= 0) return 1;
  unit->flags2 |= FLAGS2_MOVING;
  const PackedPoint waypoint = FirstOrderPoint(unit);
  PackedPoint step = waypoint;
  float diagonal = 1.0f;
  if (SquaredDistance(unit->position, waypoint) > 2.0) {
    const int sector = DirectionSector(ORDER_MOVE, unit->position, waypoint);
    step = StepPoint(unit->position, sector);
    if (sector % 2 == 1) diagonal = kDiagonalFactor;
  }
  const PackedPoint oldStep = unit->nextStepPoint;
  unit->nextStepPoint = step;
  const int terrain = TerrainClassAt(step);
  const uint16_t cls = unit->classFlags;
  const bool air = Has(cls, CLASS_AIRCRAFT);
  const bool foot = Has(cls, CLASS_INFANTRY);
  // No-go ground stops only a step off the road; an obstacle on the road then makes the step
  // cross-country for its speed, not for the no-go test.
  const bool roadCell = !air && CellBitsAt(step, MAP_CELL_ROAD) != 0;
  if (!air && !roadCell && NoGoStops(CellBitsAt(step, MAP_CELL_NO_GO_CLASS), cls)) {
    unit->nextStepPoint = oldStep;
    DropQueue(unit);
    // On water that is no-go ground as well, the player hears of the water only when the water
    // would have stopped the unit too; a unit that a bridge there holds, or one that swims or
    // waits at the bank for its bridge, met the no-go ground.
    const bool waterStopsIt =
        terrain == TERRAIN_CLASS_WATER && CrossWater(unit, step) == WaterCrossing::kStops;
    TellOrdersStopped(unit, waterStopsIt ? ORDERS_STOPPED_WATER : ORDERS_STOPPED_NO_GO);
    return 1;
  }
  ObstacleRecord* obstacle = (g_obstacles != nullptr && !air) ? StandingObstacleAt(step) : nullptr;
  const bool road = roadCell && obstacle == nullptr;
  const bool crossCountry = !air && !road;
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  float terrainFactor = 1.0f;
  if (road) {
    terrainFactor = CellBitsAt(step, MAP_CELL_TOWN) != 0 ? 0.75f : 1.0f;
  } else if (crossCountry) {
    if (IsAirCushionType(unit->typeId) && terrain != TERRAIN_CLASS_CLEAR &&
        terrain != TERRAIN_CLASS_ROUGH1 && terrain != TERRAIN_CLASS_WATER) {
      DropQueue(unit);
      TellOrdersStopped(unit, ORDERS_STOPPED_TERRAIN);
      return 1;
    }
    if (terrain == TERRAIN_CLASS_WATER) {
      switch (CrossWater(unit, step)) {
        case WaterCrossing::kBridge:
          terrainFactor = unit->elements <= 1 ? 0.75f : 0.75f / (2.0f * float(unit->elements));
          break;
        case WaterCrossing::kSwims: {
          const float waterSpeed = TypeSpeed(type != nullptr ? type->waterSpeed : 0.0f);
          unit->nextActionTime += double(g_metersPerUnit) / double(waterSpeed * diagonal);
          return 0;
        }
        case WaterCrossing::kWaitsAtBank:
          // It waits at the bank with its queue kept, for its bridge to be laid.
          unit->nextStepPoint = unit->position;
          unit->orders[1].v = unit->position.v;
          unit->orders[1].h = unit->position.h;
          unit->nextActionTime += 5;
          return 1;
        case WaterCrossing::kStops:
          DropQueue(unit);
          TellOrdersStopped(unit, ORDERS_STOPPED_WATER);
          return 1;
      }
    } else {
      terrainFactor = TerrainFactor(terrain, foot);
    }
  }
  const float speed = TypeSpeed(type != nullptr ? type->speed : 0.0f);
  const double metres = double(g_metersPerUnit);
  if (obstacle != nullptr) {
    const int percent = CrossingPercent(*obstacle, cls);
    if (percent >= 0) terrainFactor = terrainFactor * float(percent) / 100.0f;
    if (terrainFactor > 0.0f) {
      unit->nextActionTime += metres / double(speed * terrainFactor * diagonal);
      return 0;
    }
    DropFirstOrder(unit);
    if (unit->orderCount > 0 && !MoveKindIsMove(unit->orders[1].kind))
      SetActionDuration(unit, unit->orders[1].kind, unit->orders[1].v);
    TellOrdersStopped(unit, ORDERS_STOPPED_OBSTACLE);
    return 1;
  }
  double t = metres / double(speed * terrainFactor * diagonal);
  if (!Has(unit->flags1, FLAGS1_IN_KNOWN_MINEFIELD)) {
    if (CellBitsAt(step, MAP_CELL_SMOKE) != 0)
      t = metres / double(speed * terrainFactor * 0.5f * diagonal);
  } else {
    const float mineSpeed = MineCrossingSpeed(unit, type);
    const bool breaching = Has(unit->sop.word1, SOP_CROSS_MINES_BREACHING_SPEED) && mineSpeed > 0;
    const pf::Region* known =
        unit->force < FORCE_SLOTS ? g_forces[unit->force].knownMinefieldRegion : nullptr;
    const bool inKnown = known != nullptr && PointInRegion(step, known);
    if (breaching)
      t = metres / double(mineSpeed * diagonal);
    else if (inKnown)
      t = t / 2;
  }
  unit->nextActionTime += t;
  return 0;
}

void AdvanceUnit(UnitRecord* unit) {
  if (unit == nullptr) return;
  const uint16_t cls = unit->classFlags;
  const bool air = Has(cls, CLASS_AIRCRAFT);
  if (unit->state == UNIT_OFF_MAP) {
    BringUnitOntoMap(unit);
    // On every seat, seen or not: the step may end here (an obstacle, a weak bridge), and the
    // symbol must not stay where the unit was parked off the map.
    PlaceUnitSymbol(unit, unit->position);
    if (SeenOnThisSeat(unit)) {
      unit->flags2 |= FLAGS2_VISIBLE;
      g_combatPresenter->ShowUnitEntering(unit);
    }
  }
  if (Has(cls, CLASS_HELICOPTER | CLASS_UAV) && unit->altitude == ALTITUDE_LANDED)
    SetAltitudeState(unit, ALTITUDE_NOE);
  const PackedPoint next = unit->nextStepPoint;
  if (!air && !Has(cls, CLASS_WATERCRAFT)) {
    const int64_t weight = WeightOnBridge(unit);
    if (const BridgeRecord* bridge = BridgeCrossedAt(next, weight)) {
      if (bridge->capacity < weight) {
        if (!Has(unit->flags4, FLAGS4_AMPHIBIOUS)) {
          DropQueue(unit);
          TellOrdersStopped(unit, ORDERS_STOPPED_BRIDGE);
          return;
        }
      } else if (BridgeOverloaded(unit, *bridge, weight)) {
        unit->guidingTimer = int16_t(g_gameClock + 5 * unit->elements);
        return;
      }
    }
  }
  if (!air) {
    if (const ObstacleRecord* o = StandingObstacleAt(next)) {
      if ((Has(cls, CLASS_TRACKED) && o->crossingTracked == 0) ||
          (Has(cls, CLASS_WHEELED) && o->crossingWheeled == 0) ||
          (Has(cls, CLASS_INFANTRY) && o->crossingInfantry == 0)) {
        DropQueue(unit);
        TellOrdersStopped(unit, ORDERS_STOPPED_BLOCKED);
        return;
      }
    }
    if (PointInActiveMinefield(next)) {
      bool outsideSomeKnown = false;
      for (int f = 1; f <= 8 && !outsideSomeKnown; ++f) {
        const pf::Region* known = g_forces[f].knownMinefieldRegion;
        outsideSomeKnown = known == nullptr || !PointInRegion(next, known);
      }
      if (outsideSomeKnown) {
        if (HasKnownMinefieldAt(unit->force, next))
          ReactToKnownMinefield(unit);
        else
          EnterUnknownMinefield(unit);
      }
    }
  }
  // The minefield reactions may stop the unit where it stands (its step point becomes its
  // position): the step goes where they leave it, not to the point planned before.
  const PackedPoint old = unit->position;
  unit->position = unit->nextStepPoint;
  ++g_combatCounts.unitSteps;
  NoteUnitChanged(unit);
  g_combatPresenter->MoveUnitSymbol(unit, old);
  // Off the playable area: the unit has left the map and is taken out after the phase; until
  // then its sight and elevation follow it as anywhere else.
  if (!PointInRect(unit->position, g_mapInnerRect)) DropQueue(unit);
  if (Has(unit->flags4, FLAGS4_NEAR_WATER) &&
      TerrainClassAt(unit->position) != TERRAIN_CLASS_WATER &&
      !IsNearWater(unit->position, kWaterBoundMetres)) {
    const PackedPoint inland = unit->position;
    unit->position = old;
    NoteUnitChanged(unit);
    g_combatPresenter->MoveUnitSymbol(unit, inland);
    DropInlandWaypoints(unit);
    UpdateUnitVisibility(unit);
    UpdateUnitElevation(unit);
    if (PointInActiveMinefield(unit->position)) MineStrikeCheck(unit);
    return;
  }
  UpdateUnitVisibility(unit);
  UpdateUnitElevation(unit);
  if (unit->orderCount > 0 && MoveKindIsMove(unit->orders[1].kind) &&
      PointsEqual(FirstOrderPoint(unit), unit->nextStepPoint))
    DropFirstOrder(unit);
  if (!air && PointInActiveMinefield(unit->position) && MineStrikeCheck(unit) &&
      unit->state != UNIT_OFF_MAP && !Has(unit->sop.word0, SOP_CROSS_MINES_NORMAL_SPEED) &&
      !Has(unit->sop.word1, SOP_CROSS_MINES_BREACHING_SPEED))
    ReactToKnownMinefield(unit);
}

void DoUnitSpecialAction(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0) return;
  const OrderEntry order = unit->orders[1];
  const PackedPoint point{order.v, order.h};
  switch (order.kind) {
    case ORDER_FACE_DIRECTION:
      FaceTo(unit, order.v - ORDER_FACE);
      break;
    case ORDER_TURN_LEFT:
      FaceTo(unit, unit->facing == 0 ? 7 : unit->facing - 1);
      break;
    case ORDER_TURN_RIGHT:
      FaceTo(unit, unit->facing >= 7 ? 0 : unit->facing + 1);
      break;
    case ORDER_UNLOAD: {
      if (unit->state == UNIT_OFF_MAP || !MaySetDownHere(unit)) break;
      UnloadAllCargo(unit, 0);
      break;
    }
    case ORDER_LOAD:
      LoadNearbyUnits(unit);
      break;
    case ORDER_POP_SMOKE:
      if (unit->smokeCharges > 0 && unit->smokeCooldown == 0) PopSmoke(unit);
      break;
    case ORDER_POSTURE_MOVING:
      unit->posture = POSTURE_MOVING;
      UpdateUnitVisibility(unit);
      g_combatPresenter->RefreshUnitSymbol(unit);
      break;
    case ORDER_HALT:
      unit->posture = IsPointOnEntrenchment(unit->position) ? POSTURE_DUG_IN : POSTURE_HALTED;
      UpdateUnitVisibility(unit);
      g_combatPresenter->RefreshUnitSymbol(unit);
      break;
    case ORDER_LAND:
      SetAltitudeState(unit, ALTITUDE_LANDED);
      break;
    case ORDER_DESCEND:
      if (unit->altitude == ALTITUDE_MEDIUM || unit->altitude == ALTITUDE_NOE)
        SetAltitudeState(unit, unit->altitude - 1);
      break;
    case ORDER_CLIMB:
      if (unit->altitude == ALTITUDE_LANDED || unit->altitude == ALTITUDE_NOE) {
        SetAltitudeState(unit, unit->altitude + 1);
        // A pop-up from a hide counts as a fresh concealed firing position.
        if (!Has(unit->flags1, FLAGS1_SPOTTED) &&
            !PointsEqual(unit->position, unit->firingPosition)) {
          unit->flags1 |= FLAGS1_CONCEALED;
          unit->firingPosition = unit->position;
        }
      }
      break;
    case ORDER_CONTINUE_ROUTE:
      ResumeUnitRoute(unit);
      return;  // the route's new queue stands as it was loaded
    case ORDER_COUNTERATTACK:
      StartCounterattackTask(unit);
      break;
    case ORDER_ROUTE_BRANCH:
      ChooseNextRoute(unit);
      break;
    case ORDER_BUILD_MINEFIELD:
      LayMinefield(unit, order.param);
      break;
    case ORDER_DEPLOY_BRIDGE:
      DeployBridge(unit, point);
      break;
    case ORDER_RECOVER_BRIDGE:
      RecoverBridge(unit, point);
      break;
    case ORDER_LINE_CHARGE:
      FireLineCharge(unit, point);
      break;
    case ORDER_BREACH_OBSTACLE:
      StartBreaching(unit, point);
      break;
    case ORDER_DISARM_BOMB:
      DisarmBombAt(unit, point);
      break;
    default:
      if (order.kind >= ORDER_FACE && order.kind < ORDER_FACE + kFacingDirections)
        FaceTo(unit, order.kind - ORDER_FACE);
      break;
  }
  DropFirstOrder(unit);
}

void SetActionDuration(UnitRecord* unit, int kind, int parameter) {
  if (unit == nullptr) return;
  const bool foot = Has(unit->classFlags, CLASS_INFANTRY);
  int seconds = 1;
  switch (kind) {
    case ORDER_WAIT:
      seconds = parameter;
      break;
    case ORDER_TURN_LEFT:
    case ORDER_TURN_RIGHT:
    case ORDER_POSTURE_MOVING:
      seconds = foot ? 1 : 5;
      break;
    case ORDER_PAUSE:
      seconds = 15;
      break;
    case ORDER_UNLOAD:
    case ORDER_LOAD:
      if (Has(unit->classFlags, CLASS_HELICOPTER)) {
        SetAltitudeState(unit, ALTITUDE_LANDED);
        seconds = 30;
      } else {
        seconds = 15;
      }
      break;
    case ORDER_HALT:
      seconds = foot ? 1 : 15;
      break;
    case ORDER_BUILD_MINEFIELD:
    case ORDER_LINE_CHARGE:
    case ORDER_BREACH_OBSTACLE:
      seconds = 15;
      break;
    case ORDER_DEPLOY_BRIDGE:
    case ORDER_RECOVER_BRIDGE:
      seconds = 120;
      break;
    case ORDER_DISARM_BOMB:
      seconds = 301 + Random(300);
      break;
    default:
      break;
  }
  unit->nextActionTime = double(g_gameClock) + seconds;
}

namespace {

// The sight elevation the unit's altitude gives over the cell it stands on (nothing for a unit
// out of play or off the grid).
void WorkOutSightElevation(UnitRecord* unit) {
  if (unit == nullptr || unit->state == UNIT_OFF_MAP || g_terrainGrid == nullptr || g_cellSize <= 0)
    return;
  const int column = unit->position.h / g_cellSize, row = unit->position.v / g_cellSize;
  if (column < 0 || row < 0 || column >= g_mapColumns || row >= g_mapRows) return;
  const int high = MapCellBits(column, row, MAP_CELL_HIGH_GROUND);
  const bool airborne = Has(unit->classFlags, CLASS_AIRCRAFT) && unit->altitude != ALTITUDE_LANDED;
  if (airborne && unit->altitude == ALTITUDE_NOE) {
    const bool cover = MapCellBits(column, row, MAP_CELL_WOODS) != 0 ||
                       MapCellBits(column, row, MAP_CELL_TOWN) != 0;
    unit->sightElevation = int16_t(high + (cover ? 1 : 0));
  } else if (airborne && unit->altitude == ALTITUDE_MEDIUM) {
    unit->sightElevation = 3;
  } else {
    unit->sightElevation = int16_t(high);
  }
}

}  // namespace

void SetUnitAltitude(UnitRecord* unit, int altitude) {
  if (unit == nullptr) return;
  unit->altitude = static_cast<uint8_t>(altitude);
  WorkOutSightElevation(unit);
  UpdateUnitVisibility(unit);
}

void UpdateUnitElevation(UnitRecord* unit) {
  if (unit == nullptr || unit->state == UNIT_OFF_MAP || g_terrainGrid == nullptr || g_cellSize <= 0)
    return;
  const int column = unit->position.h / g_cellSize, row = unit->position.v / g_cellSize;
  if (column < 0 || row < 0 || column >= g_mapColumns || row >= g_mapRows) return;
  // An aircraft on the ground where it may not stay landed lifts off: it is then seen as a unit
  // in the air, whatever its ranges were worked out from before.
  if (Has(unit->classFlags, CLASS_AIRCRAFT) && unit->altitude == ALTITUDE_LANDED &&
      CannotLandHere(unit, unit->position, 0)) {
    SetUnitAltitude(unit, ALTITUDE_NOE);
    return;
  }
  WorkOutSightElevation(unit);
}

int IsNearWater(PackedPoint p, int metres) {
  if (g_metersPerUnit == 0 || g_cellSize <= 0) return 0;
  const int d = metres / g_metersPerUnit;
  PackedPoint probes[9] = {p};
  for (int dir = 0; dir < 8; ++dir) {
    PackedPoint q = p;
    for (int i = 0; i < d; ++i) q = StepPoint(q, dir);
    probes[dir + 1] = q;
  }
  for (const PackedPoint& q : probes) {
    const int column = q.h / g_cellSize, row = q.v / g_cellSize;
    if (g_terrainGrid == nullptr || column < 0 || row < 0 || column >= g_mapColumns ||
        row >= g_mapRows)
      return 0;
    if (MapCellBits(column, row, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER) return 1;
  }
  return 0;
}

void DropInlandWaypoints(UnitRecord* unit) {
  if (unit == nullptr) return;
  int kept = 0;
  const int count = unit->orderCount < MAX_ORDERS ? unit->orderCount : MAX_ORDERS;
  for (int i = 1; i <= count; ++i) {
    const OrderEntry& e = unit->orders[i];
    const bool move = e.kind == ORDER_MOVE || e.kind == ORDER_MOVE_REVERSE;
    if (move && !IsNearWater(PackedPoint{e.v, e.h}, kWaterBoundMetres)) continue;
    unit->orders[++kept] = e;
  }
  unit->orderCount = uint8_t(kept);
}

void TellOrdersStopped(UnitRecord* unit, int reason) {
  if (unit == nullptr || unit->force >= FORCE_SLOTS) return;
  // A copy driven to time a route or plan a move is in no force's list.
  bool inPlay = false;
  for (const UnitRecord* u = g_forces[unit->force].units; u != nullptr && !inPlay; u = u->next)
    inPlay = u == unit;
  if (!inPlay) return;
  if (g_computerOpponent != 0 && unit->force == g_computerForce) return;
  if (!SeatCommandsPin(unit->pin)) return;
  if (g_combatRunning != 0 && g_replayState == 0) KeepOrdersStop(unit->unitId, reason);
  if ((g_gameMode & MODE_NETWORK) == 0) {
    if (g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
      if (unit->force != g_orderingForce) return;
    } else if ((g_gameMode & (MODE_HOT_SEAT | MODE_PBM)) != 0 &&
               !Has(unit->flags2, FLAGS2_VISIBLE)) {
      return;
    }
  }
  g_combatPresenter->ShowOrdersStopped(unit, reason);
}

void ClearKeptOrdersStops() {
  s_keptStops.clear();
}

void TellKeptOrdersStops() {
  const int force = g_orderingForce;
  if (force < 1 || force >= FORCE_SLOTS || s_keptStops.empty()) return;
  std::vector<UnitRecord*> units;
  std::vector<int> reasons;
  std::vector<KeptStop> others;
  for (const KeptStop& k : s_keptStops) {
    UnitRecord* found = FindUnitById(k.unitId);
    // A unit gone from play is told no more; another force's stops wait for its player.
    if (found == nullptr) continue;
    if (found->force != force) {
      others.push_back(k);
      continue;
    }
    units.push_back(found);
    reasons.push_back(k.reason);
  }
  s_keptStops = std::move(others);
  if (!units.empty()) {
    g_combatPresenter->ShowKeptOrdersStops(units.data(), reasons.data(), int(units.size()));
  }
}

void TakeTravelStep(UnitRecord* copy) {
  if (copy != nullptr) copy->position = copy->nextStepPoint;
}

int DriveTravelCopy(UnitRecord* copy, PackedPoint point) {
  if (copy == nullptr) return TRAVEL_REFUSED;
  copy->orderCount = 1;
  copy->orders[1] = OrderEntry{point.v, point.h, 0, uint8_t(ORDER_MOVE), 0};
  copy->nextActionTime = g_gameClock;
  // A leg longer than the map's width plus height can only be a copy that circles; it counts
  // as not reached.
  const long cap = long(g_mapRect.right - g_mapRect.left) + long(g_mapRect.bottom - g_mapRect.top);
  for (long steps = 0; !PointsEqual(copy->position, point); ++steps) {
    if (steps >= cap) return TRAVEL_CAPPED;
    if (MoveUnitOneStep(copy) != 0) return TRAVEL_REFUSED;
    TakeTravelStep(copy);
  }
  return TRAVEL_ARRIVED;
}

int SimulateLegTime(const UnitRecord* unit, PackedPoint from, PackedPoint to) {
  if (unit == nullptr) return -1;
  UnitRecord copy = *unit;
  copy.next = nullptr;
  const WeighedAsScope weighedAs(&copy, unit);
  copy.position = from;
  copy.nextStepPoint = from;
  if (DriveTravelCopy(&copy, to) != TRAVEL_ARRIVED) return -1;
  return int(copy.nextActionTime - double(g_gameClock)) + 1;
}
