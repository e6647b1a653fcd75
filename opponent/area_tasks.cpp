/*
 * Runs the counterattack task and the area task of a computer group. HandleAreaTask loads the
 * scenario's polygon as a region, lets AreaOutcome classify the situation from who stands inside
 * it, and hands the group to one routine for that outcome. AttackInArea picks a target and chooses
 * between a formation attack and an assault, while the searching and settling outcomes share
 * SpreadUnits, which sends units to random points of the region. The region belongs to
 * HandleAreaTask, which disposes of it once the outcome has been carried out.
 */
#include "opponent/area_tasks.h"

#include <algorithm>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_tasks.h"
#include "opponent/withdrawal.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

using namespace opfor;

namespace {

constexpr int kAreaPolygonId = 4006;
constexpr int kMaxAreaVertices = 50;

bool InArea(const UnitRecord* u, const Region* area) {
  return PointInRegion(u->position, area) != 0;
}

// A random point of the area: horizontal drawn first. False after AREA_POINT_TRIES misses.
bool RandomPointInArea(const Region* area, PackedPoint* p) {
  ShortRect b{};
  RegionBounds(area, &b);
  // Points are drawn in the bounding rectangle and those outside the polygon thrown away, so a
  // thin or slanting area needs more tries.
  for (int k = 0; k < AREA_POINT_TRIES; ++k) {
    const int h = b.left + Random(b.right - b.left);
    const int v = b.top + Random(b.bottom - b.top);
    *p = PackedPoint{int16_t(v), int16_t(h)};
    if (PointInRegion(*p, area) != 0) return true;
  }
  return false;
}

void SpreadUnits(int force, TaskGroup* group, const Region* area, bool settle) {
  if (GroupWithdrawing(group) != 0) ClearTaskWithdrawal(force, group);
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    // When settling, a unit already inside is left alone if it is halted or still has orders to
    // carry out. Without this, each call would send it off to a new random point.
    if (settle && InArea(u, area) && (u->posture == POSTURE_HALTED || u->orderCount > 0)) return;
    PackedPoint p{};
    if (!RandomPointInArea(area, &p)) return;  // no point found: the unit keeps its orders
    ClearOrders(u);
    if (u->posture != POSTURE_MOVING) AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
    MoveTo(u, p);
    AddUnitOrder(u, ORDER_FACE_DIRECTION, 100 + Random(8), 0, 0);
    AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
  });
}

}  // namespace

// ---- Counterattack ------------------------------------------------------------------------------

void QueueGroupOrder(int force, TaskGroup* group, int kind) {
  ForGroupUnits(force, group, [&](UnitRecord* u) { AddUnitOrder(u, kind, 0, 0, 0); });
}

void HandleCounterattackTask(int force, int enemy, TaskGroup* group) {
  PackedPoint target{};
  // Only h is tested: a point with h 0 counts as not given. With neither point the group keeps its
  // task type and gets no orders.
  if (group->objective.h != 0)
    target = group->objective;
  else if (group->taskPoint.h != 0)
    target = group->taskPoint;
  else
    return;
  CounterattackTo(force, enemy, group, target);
  // QueueGroupOrder appends, so it has to follow CounterattackTo for the halt to stand behind the
  // orders given there.
  QueueGroupOrder(force, group, ORDER_HALT);
  RestoreTaskType(group);
}

// ---- Area task ----------------------------------------------------------------------------------

Region* LoadTaskArea() {
  ResourceData res = GetScenarioResource("POLY", kAreaPolygonId);
  // The count stands at byte 18 and the vertices start at byte 20, four bytes each, v before h. A
  // resource of 60 bytes holds (60 - 20) / 4 = 10 vertices, so a count of 12 is cut to 10.
  if (!res || res.size < 20) return nullptr;
  // The count is cut to the vertices the resource holds and to the most a region takes.
  const int n = std::clamp<int>(GetI16(res.data + 18), 0,
                                std::min<int>(int((res.size - 20) / 4), kMaxAreaVertices));
  // One element is kept even when n is 0, so that data() points at real storage.
  std::vector<PackedPoint> points(size_t(std::max(n, 1)));
  for (int k = 0; k < n; ++k)
    points[size_t(k)] = PackedPoint{GetI16(res.data + 20 + 4 * k), GetI16(res.data + 22 + 4 * k)};
  return PolygonRegion(points.data(), n, 2);
}

int UnitInArea(int force, const Region* area, const TaskGroup* group) {
  // With a null group any unit of the force counts, which is how AreaOutcome asks about the enemy.
  // Spotting plays no part here.
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (OnMap(u) && (group == nullptr || u->group == group) && !AirUnit(u) && InArea(u, area))
      return 1;
  return 0;
}

int SpottedEnemyInArea(int enemy, const Region* area) {
  for (const UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next)
    if (OnMap(x) && Spotted(x) && InArea(x, area)) return 1;
  return 0;
}

int AreaOutcome(int force, int enemy, TaskGroup* group, const Region* area) {
  if (UnitInArea(force, area, group) != 0) {
    // An unspotted enemy inside is enough to prevent settling; the group then searches, since it
    // has nothing it can be sent to attack.
    if (UnitInArea(enemy, area, nullptr) == 0) return AREA_SETTLE;
    return SpottedEnemyInArea(enemy, area) != 0 ? AREA_ASSAULT_INSIDE : AREA_SEARCH;
  }
  if (SpottedEnemyInArea(enemy, area) != 0) return AREA_ATTACK_INTO;
  // Drawn before g_runOutActive is looked at, so the random sequence moves on by one either way. A
  // draw below 5 sends the group to the reaction point if g_runOutActive is 0.
  const int r = Random(100);
  return g_runOutActive == 0 && r < 5 ? AREA_TO_REACTION_POINT : AREA_HOLD_OFF;
}

void HandleAreaTask(int force, int enemy, TaskGroup* group) {
  Region* area = LoadTaskArea();
  if (area == nullptr) return;
  switch (AreaOutcome(force, enemy, group, area)) {
    case AREA_HOLD_OFF: AreaHoldOff(force, enemy, group); break;
    case AREA_ASSAULT_INSIDE: AttackInArea(force, enemy, group, 0, area); break;
    case AREA_ATTACK_INTO: AttackInArea(force, enemy, group, 1, area); break;
    case AREA_TO_REACTION_POINT: MoveToReactionPoint(force, enemy, group); break;
    case AREA_SEARCH: SpreadInArea(force, group, area); break;
    case AREA_SETTLE: SettleInArea(force, group, area); break;
    default: break;
  }
  DisposeRegion(area);
}

void AreaHoldOff(int force, int enemy, TaskGroup* group) {
  if (GroupWithdrawing(group) == 0 && UnderArtilleryThreat(force, enemy, group) != 0) {
    // The split comes before the withdrawal starts and is skipped once GROUP_SPLIT_DONE is set.
    // Routes are assigned below in either case.
    if ((group->flags & GROUP_SPLIT_DONE) == 0) SplitGroupUnits(force, group);
    StartTaskWithdrawal(force, group);
  }
  AssignTaskRoutes(force, group);
}

UnitRecord* NearestSpottedEnemyInArea(int force, int enemy, int skipInfantry,
                                      const TaskGroup* group, const Region* area,
                                      PackedPoint* point, long long* sqDist) {
  // The search limit as a squared distance. An enemy at exactly this distance or beyond is not
  // taken, and sqDist then returns the limit itself.
  int64_t d = g_sqRange9000;
  UnitRecord* found = nullptr;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
      if (!OnMap(x) || !Spotted(x) || AirUnit(x) || !InArea(x, area)) continue;
      if (skipInfantry != 0 && (x->classFlags & CLASS_INFANTRY) != 0) continue;
      const int64_t e = SqDist(u->position, x->position);
      if (e < d) {
        d = e;
        found = x;
        // The point returned is that of the group's own unit nearest to the enemy found, not the
        // enemy's; AttackInArea passes it on as the place the smoke is judged from.
        if (point != nullptr) *point = u->position;
      }
    }
  });
  if (sqDist != nullptr) *sqDist = d;
  return found;
}

void AttackInArea(int force, int enemy, TaskGroup* group, int formationAllowed,
                  const Region* area) {
  PackedPoint p{};
  long long d = 0;
  UnitRecord* x = NearestSpottedEnemyInArea(force, enemy, 0, group, area, &p, &d);
  // Aircraft are not targets here, so the search can come back empty although SpottedEnemyInArea
  // saw something. The group then keeps its orders and any withdrawal.
  if (x == nullptr) return;
  if (GroupWithdrawing(group) != 0) ClearTaskWithdrawal(force, group);
  // The draw is made even when no formation attack is allowed. If one is allowed, a draw below 50
  // chooses it.
  const int r = Random(100);
  const int ok = formationAllowed != 0 && r < 50
                     ? FormationAttack(force, enemy, group, nullptr, x, nullptr)
                     : AssaultEnemy(force, enemy, group, x);
  if (ok != 0) SmokeOnEnemy(force, enemy, x, p);
}

void MoveToReactionPoint(int force, int enemy, TaskGroup* group) {
  if (GroupWithdrawing(group) != 0) ClearTaskWithdrawal(force, group);
  if (group->objective.h == 0 || group->objective.v == 0) return;
  // The task type is not restored afterwards, unlike in HandleCounterattackTask, so the group
  // stays on its area task.
  CounterattackTo(force, enemy, group, group->objective);
  QueueGroupOrder(force, group, ORDER_HALT);
}

void SpreadInArea(int force, TaskGroup* group, const Region* area) {
  SpreadUnits(force, group, area, false);
}

void SettleInArea(int force, TaskGroup* group, const Region* area) {
  SpreadUnits(force, group, area, true);
}
