#include "opponent/group_routes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "combat/minefields.h"
#include "combat/movement.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/terrain_grid.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_tasks.h"
#include "opponent/task_routes.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

using namespace opfor;

namespace {

// A waypoint lies within this many map units of a point to count as its nearest on a plan.
constexpr int kNearestPointLimit = 5000;
// Steps walked along one leg of a plan at most.
constexpr int kLegSteps = 1000;

PackedPoint EntryPoint(int32_t entry) {
  return PackedPoint{int16_t(entry & 0xFFFF), int16_t(entry >> 16)};
}
bool IsWaypoint(int32_t entry) {
  return !IsSpecialRouteEntry(entry);
}

// Calls fn on every point of the leg from a to b, one map unit at a time, until fn says stop;
// true when it did.
template <typename Fn>
bool WalkLeg(PackedPoint a, PackedPoint b, Fn fn) {
  PackedPoint p = a;
  for (int step = 0; step < kLegSteps && !PointsEqual(p, b); ++step) {
    p = StepPoint(p, DirectionSector(ORDER_MOVE, p, b));
    if (fn(p)) return true;
  }
  return false;
}

bool GroupHasIdleUnit(int force, const TaskGroup* group) {
  bool idle = false;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (OnMap(u) && u->orderCount == 0 && !InKnownMinefield(u) &&
        u->taskCode != TASK_SCENARIO_FIXED)
      idle = true;
  });
  return idle;
}

// The route from the lead unit onward, shared by resuming a route and regrouping; `start` says
// whether the group also sets off (staggered, along the plan or west).
void RouteFromLead(int force, TaskGroup* group, bool start) {
  UnitRecord* lead = FindTaskLeadUnit(force, group);
  if (lead == nullptr) return;
  PackedPoint q{};
  int k = 0;
  const int32_t b = NearestRoutePlan(lead->position, &q, &k, -1, 0);
  if (b != 0) {
    if (GroupUsesRoute(group, b) == 0) AddTaskRoute(group, b);
    MoveGroupTogether(force, group, q);
    if (!start) return;
    StaggerGroupStart(force, group);
    // The plan found, not the group's last: a plan the group used before is not added again, and
    // the index k belongs to it.
    ForGroupUnits(force, group, [&](UnitRecord* u) {
      if (OnMap(u)) LoadRouteIntoOrders(u, k, b);
    });
  } else {
    const PackedPoint at = lead->position;
    MoveGroupTogether(force, group, at);
    if (!start) return;
    StaggerGroupStart(force, group);
    // Beyond the west edge: the move is kept inside the map unless the force exits west.
    SendGroupToPoint(force, group, PackedPoint{at.v, -2});
  }
}

bool PastPoint(PackedPoint w, PackedPoint p, int c) {
  switch (c) {
    case 0: return w.v <= p.v;
    case 1: return w.h >= p.h && w.v <= p.v;
    case 2: return w.h >= p.h;
    case 3: return w.h >= p.h && w.v >= p.v;
    case 4: return w.v >= p.v;
    case 5: return w.h <= p.h && w.v >= p.v;
    case 6: return w.h <= p.h;
    case 7: return w.h <= p.h && w.v <= p.v;
    default: return false;
  }
}

int AvoidMinefieldBranchFrom(int32_t* id, std::vector<int32_t>* tried);

bool PlanExists(int32_t id) {
  RoutePlan plan;
  return ReadRoutePlan(id, &plan);
}

bool Tried(const std::vector<int32_t>& tried, int32_t id) {
  return std::find(tried.begin(), tried.end(), id) != tried.end();
}

// A plan the group can take as it stands: one not yet met in this search that crosses no known
// minefield.
bool Clean(int32_t id, std::vector<int32_t>* tried) {
  if (id == 0 || Tried(*tried, id) || !PlanExists(id)) return false;
  return RouteCrossesKnownMinefield(id) == 0;
}

// The plan, or its clean replacement found through its branches.
bool CleanThrough(int32_t* id, std::vector<int32_t>* tried) {
  if (*id == 0) return false;
  return AvoidMinefieldBranchFrom(id, tried) != 0;
}

int AvoidMinefieldBranchFrom(int32_t* id, std::vector<int32_t>* tried) {
  // A plan met again in one search leads round in a circle: it is not clean. A plan the scenario
  // does not hold is no way at all, though it crosses no minefield.
  if (Tried(*tried, *id) || !PlanExists(*id)) return 0;
  tried->push_back(*id);
  if (RouteCrossesKnownMinefield(*id) == 0) return 1;
  int32_t f = 0, s = 0;
  if (RouteEndBranches(*id, &f, &s) == 0) return 0;
  int32_t chosen = 0;
  if (f != 0 && s == 0) {
    if (Clean(f, tried) || CleanThrough(&f, tried)) chosen = f;
  } else {
    int32_t a = s, b = f;
    if (Random(100) > 50) std::swap(a, b);
    if (Clean(a, tried)) {
      chosen = a;
    } else if (!Clean(b, tried)) {
      if (CleanThrough(&a, tried))
        chosen = a;
      else if (CleanThrough(&b, tried))
        chosen = b;
    } else {
      chosen = b;
    }
  }
  if (chosen == 0) return 0;
  *id = chosen;
  return 2;
}

}  // namespace

int IsHoldRoute(int32_t planId) {
  RoutePlan plan;
  return ReadRoutePlan(planId, &plan) && plan.kind == 2 ? 1 : 0;
}

int NearestRoutePoint(PackedPoint p, int32_t planId, int* index, PackedPoint* point, bool* found) {
  if (found != nullptr) *found = false;
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) {
    *index = 0;
    return 1;
  }
  int best = kNearestPointLimit;
  int bestIndex = 0;
  for (size_t a = 0; a < plan.entries.size() && IsWaypoint(plan.entries[a]); ++a) {
    const PackedPoint w = EntryPoint(plan.entries[a]);
    const int d = DistanceUnits(p, w);
    if (d < best) {
      best = d;
      bestIndex = int(a);
      *point = w;
      if (found != nullptr) *found = true;
    }
  }
  *index = bestIndex;
  return 0;
}

int32_t NearestRoutePlan(PackedPoint p, PackedPoint* point, int* index, int kind,
                         int32_t excluded) {
  int64_t best = g_sqRange4000;
  int32_t answer = 0;
  const int count = CountResources(g_scenarioModule, "RTPT");
  for (int n = 1; n <= count; ++n) {
    int id = 0;
    GetIndResource(g_scenarioModule, "RTPT", n, &id);
    if (id == 0) continue;
    RoutePlan plan;
    if (!ReadRoutePlan(id, &plan)) continue;
    if (kind != -1 && plan.kind != kind) continue;
    if (excluded != 0 && excluded == id) continue;
    int k = 0;
    PackedPoint r{};
    bool found = false;
    NearestRoutePoint(p, id, &k, &r, &found);
    if (!found) continue;
    const int64_t d = SqDist(p, r);
    if (d < best) {
      best = d;
      answer = id;
      *point = r;
      *index = k;
    }
  }
  return answer;
}

int RejoinRoute(UnitRecord* unit, int32_t planId) {
  int k = 0;
  PackedPoint q{};
  if (NearestRoutePoint(unit->position, planId, &k, &q) != 0) return 1;
  LoadRouteIntoOrders(unit, k, planId);
  return 0;
}

void AssignTaskRoutes(int force, TaskGroup* group) {
  if (!GroupHasIdleUnit(force, group)) return;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || u->orderCount != 0 || InKnownMinefield(u)) return;
    if (u->routePlanId == 0) {
      const int32_t id = MostCommonRoute(force, group);
      if (id == 0) return;
      u->routePlanId = int16_t(id);
    }
    int k = 0;
    PackedPoint q{};
    if (NearestRoutePoint(u->position, u->routePlanId, &k, &q) == 0)
      LoadRouteIntoOrders(u, k, u->routePlanId);
  });
}

int32_t MostCommonRoute(int force, TaskGroup* group) {
  std::vector<std::pair<int32_t, int>> counts;  // in order of first appearance
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || u->routePlanId == 0) return;
    for (auto& c : counts)
      if (c.first == u->routePlanId) {
        ++c.second;
        return;
      }
    counts.emplace_back(u->routePlanId, 1);
  });
  int32_t best = 0;
  int bestCount = 0;
  for (const auto& c : counts)
    if (c.second >= bestCount) {
      best = c.first;
      bestCount = c.second;
    }
  return best;
}

void LoadGroupRoute(int force, TaskGroup* group, int startIndex) {
  int32_t last = group->routeCode;
  GroupLastRoute(group, &last);
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (OnMap(u)) LoadRouteIntoOrders(u, startIndex, last);
  });
}

void LastRoutePoint(int32_t planId, PackedPoint* point) {
  *point = PackedPoint{};
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return;
  for (size_t a = 0; a < plan.entries.size() && IsWaypoint(plan.entries[a]); ++a)
    *point = EntryPoint(plan.entries[a]);
}

void SwitchGroupToHold(int force, TaskGroup* group) {
  group->groupType = TASK_HOLD;
  group->taskValue = 0;
  ForGroupUnits(force, group, [](UnitRecord* u) {
    u->taskCode = TASK_HOLD;
    u->savedTaskCode = 0;
  });
  int32_t last = 0;
  GroupLastRoute(group, &last);
  PackedPoint p{};
  LastRoutePoint(last, &p);
  PackedPoint q{};
  int k = 0;
  const int32_t b = NearestRoutePlan(p, &q, &k, 2, last);
  if (b == 0) return;
  AddTaskRoute(group, b);
  MoveGroupTogether(force, group, q);
  StaggerGroupStart(force, group);
  LoadGroupRoute(force, group, k);
}

void ResumeGroupRoute(int force, TaskGroup* group) {
  if (!GroupHasIdleUnit(force, group)) return;
  RouteFromLead(force, group, true);
}

void RegroupAfterObjective(int force, TaskGroup* group) {
  group->taskPoint = PackedPoint{};
  RestoreTaskType(group);
  if (group->groupType == TASK_REACT_PENDING) group->groupType = TASK_REACT;
  // After the group's own type is back: a unit without a code of its own takes the group's, and
  // a unit off the map gets no other chance to lose the group's passing one.
  RestoreGroupUnitTasks(force, group);
  RouteFromLead(force, group, group->groupType == TASK_ATTACK || group->groupType == TASK_HOLD);
}

void MoveGroupTogether(int force, TaskGroup* group, PackedPoint p) {
  int t = -1;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    RestoreUnitTask(u);
    ClearOrders(u);
    AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
    const int dh = RandomSigned(51);
    const int dv = RandomSigned(51);
    MoveTo(u, PackedPoint{int16_t(p.v + dv), int16_t(p.h + dh)});
    u->mark1 = 0;
    PackedPoint w{};
    if (!IsPersonnelType(u) && FirstMoveWaypoint(u, &w) == 0)
      u->mark1 = int16_t(TravelTime(u, w, p));
    t = std::max<int>(t, u->mark1);
  });
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || InKnownMinefield(u) || IsPersonnelType(u)) return;
    if (!AirUnit(u)) AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
    AddUnitOrder(u, ORDER_WAIT, t - u->mark1, 0, 0);
    AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
  });
}

void StaggerGroupStart(int force, TaskGroup* group) {
  bool clear = false;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (OnMap(u) && !InKnownMinefield(u)) clear = true;
  });
  if (!clear || g_cellSize <= 0) return;
  int w = 5;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    const int terrain =
        MapCellBits(u->position.h / g_cellSize, u->position.v / g_cellSize, MAP_CELL_TERRAIN_CLASS);
    w += terrain == 0 ? 10 : terrain == 1 ? 15 : 20;
    AddUnitOrder(u, ORDER_WAIT, w, 0, 0);
  });
}

void SendGroupToPoint(int force, TaskGroup* group, PackedPoint p) {
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
    MoveTo(u, p);
  });
}

int RouteCrossesKnownMinefield(int32_t planId) {
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return 0;
  const auto& e = plan.entries;
  for (size_t i = 0; i + 1 < e.size() && IsWaypoint(e[i]) && IsWaypoint(e[i + 1]); ++i) {
    if (WalkLeg(EntryPoint(e[i]), EntryPoint(e[i + 1]), [](PackedPoint p) {
          return HasKnownMinefieldAt(g_computerForce, p) != 0;
        }))
      return 1;
  }
  return 0;
}

int RouteEndBranches(int32_t planId, int32_t* first, int32_t* second) {
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return 0;
  // Read as a unit meets the plan: only a branch order that ends it names branch plans. A plan
  // that ends on a waypoint (or any other order) has none; its last point is no plan id.
  const auto& e = plan.entries;
  bool branch = false;
  int32_t argument = 0;
  for (size_t a = 0; a < e.size(); ++a) {
    if (int16_t(e[a] & 0xFFFF) == 0) break;  // the end of what a unit loads
    branch = false;
    if (!IsSpecialRouteEntry(e[a])) continue;
    if (a + 1 >= e.size()) break;  // a special order without its point gives nothing
    branch = -int64_t(e[a]) == ORDER_ROUTE_BRANCH;
    argument = e[++a];
  }
  if (!branch) return 0;
  *first = int16_t(argument >> 16);
  *second = int16_t(argument & 0xFFFF);
  return *second >= 0 ? 1 : 0;
}

int AvoidMinefieldBranch(int32_t* planId) {
  std::vector<int32_t> tried;
  const int32_t id = *planId;
  const int r = AvoidMinefieldBranchFrom(planId, &tried);
  if (r == 0) return 0;
  return *planId == id ? 1 : 2;
}

int ContinueRoutePastPoint(UnitRecord* u, PackedPoint p, int c) {
  RoutePlan plan;
  if (!ReadRoutePlan(u->routePlanId, &plan)) return 0;
  const auto& e = plan.entries;
  for (size_t i = 0; i + 1 < e.size() && IsWaypoint(e[i]) && IsWaypoint(e[i + 1]); ++i) {
    PackedPoint past{};
    if (WalkLeg(EntryPoint(e[i]), EntryPoint(e[i + 1]), [&](PackedPoint w) {
          if (!PastPoint(w, p, c) || HasKnownMinefieldAt(u->force, w) != 0) return false;
          past = w;
          return true;
        })) {
      MoveTo(u, past);
      QueueRouteEntries(u, plan, int(i + 1), u->routePlanId);
      return 1;
    }
  }
  return 0;
}

int SendUnitToTaskObjective(UnitRecord* u, PackedPoint p, int c) {
  if (u == nullptr) return 0;
  const TaskGroup* g = u->group;
  if (g != nullptr && (g->groupType == TASK_MOVE || g->groupType == TASK_ASSAULT)) {
    MoveTo(u, g->taskPoint);
    return 1;
  }
  MoveTo(u, p);
  if (ContinueRoutePastPoint(u, p, c) != 0) return 1;
  PackedPoint q{};
  int k = 0;
  const int32_t b = NearestRoutePlan(u->position, &q, &k, -1, u->routePlanId);
  if (b == 0) return 0;
  LoadRouteIntoOrders(u, k, b);
  return 1;
}
