/*
 * Rewrites the order queue of a unit run by the computer opponent, with orders[1] as the head of
 * the queue. Resuming and branching take the head's v and h, clear the queue and load a route from
 * them, while a counterattack copies the same pair into the task point of the unit's group. With
 * an empty queue all three leave the unit and its group as they are.
 */
#include "opponent/unit_routes.h"

#include "gamedata/support_records.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_tasks.h"
#include "opponent/task_routes.h"
#include "toolbox/random.h"

using namespace opfor;

void ResumeUnitRoute(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0) return;
  // Copied by value, because ClearOrders empties the queue that holds it.
  const OrderEntry head = unit->orders[1];
  ClearOrders(unit);
  LoadRouteIntoOrders(unit, head.v, head.h);
}

void StartCounterattackTask(UnitRecord* unit) {
  TaskGroup* group = FindUnitTaskGroup(unit);
  if (group == nullptr || group->groupType == TASK_COUNTERATTACK || unit->orderCount == 0) return;
  SetTaskType(group, TASK_COUNTERATTACK);
  group->taskPoint = PackedPoint{unit->orders[1].v, unit->orders[1].h};
}

namespace {

// first when `pickFirst`, else second (first when there is no second).
int32_t PickBranch(bool pickFirst, int32_t first, int32_t second) {
  return pickFirst || second == 0 ? first : second;
}

}  // namespace

void ChooseNextRoute(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0) return;
  int32_t first = unit->orders[1].h;
  int32_t second = unit->orders[1].v;
  TaskGroup* group = FindUnitTaskGroup(unit);
  if (group == nullptr) {
    ClearOrders(unit);
    return;
  }
  const bool minefields = g_minefields != nullptr;
  int32_t b = 0;
  if (first != 0 && second == 0) {
    if (minefields) AvoidMinefieldBranch(&first);
    b = first;
    if (GroupUsesRoute(group, b) == 0) AddTaskRoute(group, b);
  } else if (first != 0) {
    int cf = 0, cs = 0;
    if (minefields) {
      cf = AvoidMinefieldBranch(&first);
      cs = AvoidMinefieldBranch(&second);
    }
    // A branch the group already uses wins over an unused one, and among used branches one for
    // which AvoidMinefieldBranch returned 1 goes first. Chance decides only when the group uses
    // neither.
    if (cf == 1 && GroupUsesRoute(group, first) != 0) {
      b = first;
    } else if (cs == 1 && GroupUsesRoute(group, second) != 0) {
      b = second;
    } else if (GroupUsesRoute(group, first) != 0) {
      b = first;
    } else if (GroupUsesRoute(group, second) != 0) {
      b = second;
    } else {
      if (unit->taskCode == TASK_HOLD) {
        const int hf = IsHoldRoute(first), hs = IsHoldRoute(second);
        if (hf != 0 && hs == 0)
          b = first;
        else if (hs != 0 && hf == 0)
          b = second;
        else
          b = PickBranch(Random(2) == 1, first, second);
      } else {
        const int r = Random(2);
        if (cf == 1 && r == 1)
          b = first;
        else if (cs == 1)
          b = second;
        else
          b = PickBranch(r == 1, first, second);
      }
      AddTaskRoute(group, b);
    }
  }
  // b is still 0 when the head's h was 0, and the queue then stays empty.
  ClearOrders(unit);
  if (b != 0) LoadRouteIntoOrders(unit, 0, b);
}
