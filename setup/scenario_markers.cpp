/*
 * Turns a force's marker units into lasting map objects, and hands route plans to its task groups.
 * Conversion notes which kinds of marker are present, then makes each kind's objects and takes the
 * markers out of play. For routes, a plan is chosen from the group's route code and recorded in
 * the group, then loaded into the orders of its units. The last plan chosen is shared by all
 * groups and forces, so the order in which groups are handled can change the outcome. The final
 * function frees the groups and their route lists.
 */
#include "setup/scenario_markers.h"

#include <cmath>
#include <new>
#include <vector>

#include "combat/minefields.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/order_queue.h"
#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "opponent/task_routes.h"
#include "setup/trps.h"
#include "setup/umpire_ai.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

// The plan chosen most recently for any group, 0 before the first. It is kept between calls, so a
// ROUTE_LAST group can follow a group of another force.
int32_t g_lastRoutePlan = 0;

namespace {

// Draws of a random plan before a search that has not found one gives up: the random table
// repeats long before this.
constexpr int kMaxRouteDraws = 1000;

// A unit taken out of play waits at h -999 for the purge; it is no marker any more.
bool InPlay(const UnitRecord* u) {
  return u->position.h != -999;
}

bool IsMinefieldMarker(int typeId) {
  return typeId == MINE_KIND_BURIED || typeId == MINE_KIND_SURFACE ||
         typeId == MINE_KIND_SCATTERABLE;
}

bool Visible(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_VISIBLE) != 0;
}

ShortRect Grown(const ShortRect& r, int by) {
  return ShortRect{static_cast<int16_t>(r.top - by), static_cast<int16_t>(r.left - by),
                   static_cast<int16_t>(r.bottom + by), static_cast<int16_t>(r.right + by)};
}

// Copies what it needs from the marker, since the caller removes that unit right afterwards. The
// new record starts out known to its owner alone.
void AddEntrenchment(int force, const UnitRecord* marker) {
  EntrenchmentRecord* e = new (std::nothrow) EntrenchmentRecord{};
  if (e == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return;
  }
  e->sprite = 1;
  e->rect = marker->symbolRect;
  e->knownMask = g_forceBits[force];
  e->owner = static_cast<uint8_t>(force);
  e->drawn = Visible(marker) ? 1 : 0;
  e->point = marker->position;
  e->makerPin = marker->pin;
  EntrenchmentRecord** link = &g_entrenchments;
  while (*link != nullptr) link = &(*link)->next;
  *link = e;
  if (e->drawn) g_combatPresenter->DrawMapObjectSprite(MARKER_ENTRENCHMENT, e->point);
}

// The first route of every group of the force other than `group` (and of another key).
std::vector<int32_t> OtherGroupsFirstRoutes(int force, const TaskGroup* group) {
  std::vector<int32_t> firsts;
  for (const TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    // A group with the same key counts as the same group, and one without routes has no first
    // route to report.
    if (g == group || g->groupKey == group->groupKey || g->routes == nullptr) continue;
    firsts.push_back(g->routes->routePlanId);
  }
  return firsts;
}

bool Holds(const std::vector<int32_t>& ids, int32_t id) {
  for (int32_t x : ids) {
    if (x == id) return true;
  }
  return false;
}

}  // namespace

void ConvertMarkerUnits(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  ForceRecord& f = g_forces[force];
  bool minefields = false;
  bool entrenchments = false;
  bool trps = false;
  UnitRecord* flag = nullptr;
  // This pass only notes what is there. A removed unit stays in the list until the purge, which
  // lets the later loops remove units while walking it.
  for (UnitRecord* u = f.units; u != nullptr; u = u->next) {
    if (!InPlay(u)) continue;
    if (IsMinefieldMarker(u->typeId)) minefields = true;
    // With several flags the last one in the list wins, and the others stay units.
    if (u->typeId == MARKER_FLAG) flag = u;
    if (u->typeId == MARKER_ENTRENCHMENT) entrenchments = true;
    if (u->typeId == MARKER_TRP) trps = true;
  }
  if (minefields) {
    for (UnitRecord* u = f.units; u != nullptr; u = u->next) {
      // Minefield markers still off the map are left alone as units.
      if (!InPlay(u) || !IsMinefieldMarker(u->typeId) || u->state == UNIT_OFF_MAP) continue;
      // An h of 0 means the marker was never placed: it is removed without leaving a minefield.
      if (u->position.h != 0) {
        if (Visible(u)) g_combatPresenter->DrawMapObjectSprite(u->typeId, u->position);
        NewMinefieldFromScenario(u);
      }
      RemoveUnitFromPlay(u, 0);
    }
  }
  if (flag != nullptr) {
    g_combatPresenter->DrawMapObjectSprite(MARKER_FLAG, flag->position);
    // The setup area reaches 3 beyond the flag's symbol on each side, so a symbol from 100 to 108
    // gives 97 to 111.
    f.setupRect = Grown(flag->symbolRect, 3);
    for (RestrictedArea* a = g_restrictedAreas; a != nullptr; a = a->next) {
      // A centre of 0,0 marks an area still waiting for its place. Only the first such area takes
      // the flag's position.
      if (a->centre.h == 0 && a->centre.v == 0) {
        a->centre = flag->position;
        break;
      }
    }
    RemoveUnitFromPlay(flag, 0);
  }
  if (entrenchments) {
    g_entrenchmentMarkersExist = 0;
    for (UnitRecord* u = f.units; u != nullptr; u = u->next) {
      if (!InPlay(u) || u->typeId != MARKER_ENTRENCHMENT) continue;
      if (u->position.h != 0) AddEntrenchment(force, u);
      RemoveUnitFromPlay(u, 0);
    }
  }
  if (trps) {
    for (UnitRecord* u = f.units; u != nullptr; u = u->next) {
      if (!InPlay(u) || u->typeId != MARKER_TRP) continue;
      AddTrpFromUnit(u);
      RemoveUnitFromPlay(u, 0);
    }
  }
  g_markersToConvert = 0;
}

void AssignRoutePlans(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    int32_t plan = 0;
    ChooseRoutePlan(force, g, &plan);
    // A plan of 0 means none was chosen, and the group's units then keep the orders they have.
    if (plan != 0) GiveGroupRoute(force, g, plan);
  }
}

// The plan's id goes out through the pointer, while the result is its index from 1 to n, which
// UnusedRoutePlan needs to mark draws. Both are 0 when the scenario has no plans.
int RandomRoutePlan(int32_t* planId) {
  const int n = CountResources(g_scenarioModule, "RTPT");
  *planId = 0;
  if (n <= 0) return 0;
  const int index = Random(n) + 1;
  int id = 0;
  GetIndResource(g_scenarioModule, "RTPT", index, &id);
  *planId = id;
  return index;
}

void UnusedRoutePlan(int force, TaskGroup* group, int32_t* planId) {
  const std::vector<int32_t> taken = OtherGroupsFirstRoutes(force, group);
  const int n = CountResources(g_scenarioModule, "RTPT");
  // One element more than there are plans, because the indices start at 1.
  std::vector<bool> tried(n > 0 ? n + 1 : 1, false);
  int left = n;
  for (int draw = 0; left > 0 && draw < kMaxRouteDraws; ++draw) {
    const int index = RandomRoutePlan(planId);
    if (index <= 0) return;
    if (!Holds(taken, *planId)) return;
    // Only the first draw of a taken plan lowers the count, so the count reaches 0 exactly when
    // every plan has been drawn and found taken. With 3 plans, drawing 2, 2, 1, 3, all taken, ends
    // after the fourth draw.
    if (!tried[index]) {
      tried[index] = true;
      --left;
    }
  }
  // With no free plan found, the group shares one after all.
  RandomRoutePlan(planId);
}

void SharedRoutePlan(int force, TaskGroup* group, int32_t* planId) {
  const std::vector<int32_t> firsts = OtherGroupsFirstRoutes(force, group);
  // Only a first route that is one of the scenario's plans can ever be drawn.
  int32_t reachable = 0;
  for (int32_t id : firsts) {
    // A group's first route may be an id without a plan resource. Waiting for such an id to be
    // drawn would be in vain, so at least one real plan is needed before the search starts.
    if (GetScenarioResource("RTPT", id)) {
      reachable = id;
      break;
    }
  }
  if (reachable == 0) {
    RandomRoutePlan(planId);
    return;
  }
  // Drawing at random, rather than taking the first match, lets any of the other groups' real
  // plans come up. The plan found above is the answer if the draws run out.
  for (int draw = 0; draw < kMaxRouteDraws; ++draw) {
    RandomRoutePlan(planId);
    if (Holds(firsts, *planId)) return;
  }
  *planId = reachable;
}

void ChooseRoutePlan(int force, TaskGroup* group, int32_t* planId) {
  *planId = 0;
  if (group == nullptr || group->routeCode == 0) return;
  switch (group->routeCode) {
    case ROUTE_RANDOM:
      RandomRoutePlan(planId);
      break;
    case ROUTE_UNUSED:
      UnusedRoutePlan(force, group, planId);
      break;
    // With no earlier plan to repeat, this acts like ROUTE_RANDOM.
    case ROUTE_LAST:
      if (g_lastRoutePlan != 0) {
        *planId = g_lastRoutePlan;
      } else {
        RandomRoutePlan(planId);
      }
      break;
    case ROUTE_SHARED:
      SharedRoutePlan(force, group, planId);
      break;
    // Any other code is itself the plan's id.
    default:
      *planId = group->routeCode;
      break;
  }
  // A failed choice leaves the remembered last plan and the group's routes untouched.
  if (*planId == 0) return;
  g_lastRoutePlan = *planId;
  AddTaskRoute(group, *planId);  // also the group's route code from now on
}

void GiveGroupRoute(int force, TaskGroup* group, int32_t planId) {
  if (force < 1 || force >= FORCE_SLOTS || group == nullptr) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->group == group) LoadRoutePlan(planId, u);
  }
}

void LoadRoutePlan(int32_t planId, UnitRecord* unit) {
  // A carried or towed unit gets no route of its own.
  if (unit == nullptr || (unit->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) return;
  if (unit->state != UNIT_OFF_MAP) {
    unit->routePlanId = static_cast<int16_t>(planId);
    unit->orderCount = 0;
    LoadRouteIntoOrders(unit, 0, planId);
    return;
  }
  // The unit leaves its old orders whether or not the plan can be read: a missing plan loads
  // nothing after them.
  unit->routePlanId = static_cast<int16_t>(planId);
  unit->orderCount = 0;
  unit->posture = POSTURE_MOVING;
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return;
  // Queuing a first move restarts the unit's action time; an off-map unit keeps its entry time.
  const double entryTime = std::floor(unit->nextActionTime);
  QueueRouteEntries(unit, plan, 0, planId);
  if (!plan.entries.empty()) {
    // The entry packs v in the low 16 bits and h in the high 16: 0x00C80064 gives v 100 and h 200.
    // This first point becomes the place where the unit enters.
    const int32_t first = plan.entries[0];
    unit->nextStepPoint =
        PackedPoint{static_cast<int16_t>(first & 0xFFFF), static_cast<int16_t>(first >> 16)};
  }
  unit->nextActionTime = entryTime;
}

void FreeGroupRouteLists() {
  // While the umpire is using the AI the groups must survive, so nothing is freed.
  if (g_umpireUsingAI != 0) return;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    while (g_forces[f].groups != nullptr) {
      // The next link is saved before the group that holds it is deleted, and the routes are freed
      // while the group can still be reached.
      TaskGroup* next = g_forces[f].groups->next;
      FreeRouteList(g_forces[f].groups);
      delete g_forces[f].groups;
      g_forces[f].groups = next;
    }
    // Units point into the list just deleted, so their links are cleared to keep them from
    // dangling.
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) u->group = nullptr;
  }
}
