#include "opponent/opfor_engagement.h"

#include <algorithm>
#include <map>

#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/terrain_grid.h"
#include "opponent/opfor_common.h"

UnitRecord* g_rankingTable[RANKING_CAPACITY];
int g_rankingCount = 0;

namespace {

// The arrival facing TravelTime works out for a unit, kept until the formation reads it.
std::map<const UnitRecord*, uint8_t> g_arrivalFacing;

// Drops the copy's first order without the display steps of a unit in play.
void DropCopyOrder(UnitRecord* copy) {
  const int n = std::min<int>(copy->orderCount, MAX_ORDERS);
  for (int k = 1; k < n; ++k) copy->orders[k] = copy->orders[k + 1];
  copy->orderCount = uint8_t(n > 0 ? n - 1 : 0);
}

}  // namespace

bool RankUnit(UnitRecord* unit) {
  if (g_rankingCount >= RANKING_CAPACITY) return false;
  g_rankingTable[g_rankingCount++] = unit;
  return true;
}

void SortRankingTable() {
  std::stable_sort(g_rankingTable, g_rankingTable + g_rankingCount,
                   [](const UnitRecord* a, const UnitRecord* b) { return a->mark1 < b->mark1; });
}

int FirstMoveWaypoint(const UnitRecord* unit, PackedPoint* point) {
  for (int k = 1; k <= unit->orderCount && k <= MAX_ORDERS; ++k) {
    const OrderEntry& e = unit->orders[k];
    if (e.kind == ORDER_MOVE || e.kind == ORDER_MOVE_REVERSE) {
      *point = PackedPoint{e.v, e.h};
      return 0;
    }
  }
  return 1;
}

int TravelTime(UnitRecord* unit, PackedPoint waypoint, PackedPoint facing) {
  UnitRecord copy = *unit;
  copy.next = nullptr;
  copy.nextStepPoint = copy.position;
  DriveTravelCopy(&copy, waypoint);
  g_arrivalFacing[unit] = uint8_t(DirectionSector(ORDER_MOVE, copy.position, facing));
  return int(copy.nextActionTime - double(g_gameClock)) + 1;
}

int TakeArrivalFacing(const UnitRecord* unit) {
  auto it = g_arrivalFacing.find(unit);
  if (it == g_arrivalFacing.end()) return 0;
  const int facing = it->second;
  g_arrivalFacing.erase(it);
  return facing;
}

PackedPoint PredictUnitPosition(const UnitRecord* unit, int until) {
  UnitRecord copy = *unit;
  copy.next = nullptr;
  PackedPoint result = unit->position;
  const int16_t savedClock = g_gameClock;
  bool stopped = false;
  if (copy.orderCount > 0) stopped = StepUnitOrder(&copy) != 0;
  for (int clock = savedClock; !stopped && clock < until && copy.orderCount > 0; ++clock) {
    g_gameClock = int16_t(clock);
    // Several steps can fall due in one second, as in the combat tick.
    for (int guard = 0; !stopped && copy.orderCount > 0 && copy.nextActionTime <= clock &&
                        guard < 10000;
         ++guard) {
      const OrderEntry& first = copy.orders[1];
      if (IsMoveOrderKind(first.kind)) {
        TakeTravelStep(&copy);
        result = copy.position;
        if (PointsEqual(copy.position, PackedPoint{first.v, first.h})) DropCopyOrder(&copy);
      } else {
        DropCopyOrder(&copy);
      }
      if (copy.orderCount > 0 && StepUnitOrder(&copy) != 0) stopped = true;
    }
  }
  g_gameClock = savedClock;
  return result;
}

void MoveToFirePosition(UnitRecord* u, UnitRecord* x, PackedPoint t) {
  using namespace opfor;
  ClearOrders(u);
  u->altitude = ALTITUDE_NOE;
  UpdateUnitElevation(u);
  Refresh(u);
  const int metres = (x != nullptr && (x->classFlags & CLASS_INFANTRY) != 0) ? 500 : 1500;
  const int c = metres / g_metersPerUnit;
  static constexpr int kBack[8][2] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                      {0, -1}, {1, -1}, {1, 0},  {1, 1}};
  const int s = DirectionSector(ORDER_MOVE, u->position, t);
  const PackedPoint f{int16_t(t.v + kBack[s][1] * c), int16_t(t.h + kBack[s][0] * c)};
  MoveTo(u, f);
  if (PointInRect(f, g_mapRect) != 0) {
    const PackedPoint at = u->position;
    u->position = f;
    UpdateUnitElevation(u);
    if (PointLineOfSight(u->sightElevation, u->thermalSight, f, t) == 0) {
      u->altitude = ALTITUDE_MEDIUM;
      UpdateUnitElevation(u);
      u->position = at;
      Refresh(u);
    } else {
      u->position = at;
    }
  }
}

// Not yet built
int EngagementDecision(int, int, TaskGroup*) {
  return ENGAGE_CARRY_ON;
}
// Not yet built
int FormationAttack(int, int, TaskGroup*, UnitRecord*, UnitRecord*, const ShortRect*) {
  return 0;
}
// Not yet built
int AssaultEnemy(int, int, TaskGroup*, UnitRecord*) {
  return 0;
}
// Not yet built
void SmokeOnEnemy(int, int, UnitRecord*, PackedPoint) {}
// Not yet built
void CancelMissionsInArea(int, int, const ShortRect&) {}
// Not yet built
void HandleAreaTask(int, int, TaskGroup*) {}
// Not yet built
void HandleCounterattackTask(int, int, TaskGroup*) {}
// Not yet built
void RetaskArtillery(int, int) {}
// Not yet built
void RetaskAirSorties(int, int) {}
// Not yet built
void FireTargetLists(int, int, int) {}
// Not yet built
void FireAtGroupTargets(int, int, int) {}
// Not yet built
void ReaimBatteriesOnAtgmTeams(int, int) {}
// Not yet built
void PlanAirStrikes(int, int) {}
// Not yet built
void PlanSmokeScreen(int, int, int) {}
// Not yet built
void SwitchHeToIcm(int, int) {}
