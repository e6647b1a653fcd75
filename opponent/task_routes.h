// Route plans of the computer force's task groups: a group's list of plans, the plan read from
// the scenario's 'RTPT' resources, and the loading of a plan into a unit's order queue.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/order_queue.h"
#include "toolbox/geometry.h"

struct TaskGroup;
struct UnitRecord;

// Orders a route plan puts in a queue before it hands over to an ORDER_CONTINUE_ROUTE.
constexpr int ROUTE_PIECE_ORDERS = 19;

// One 'RTPT' plan: its kind (2 = hold plan) and its 32-bit entries. Only the entries the
// resource really holds are kept, whatever count it states.
struct RoutePlan {
  int16_t kind = 0;
  std::vector<int32_t> entries;
};

// Reads plan `planId` of the scenario module; false when it is missing or shorter than its
// four-byte head.
bool ReadRoutePlan(int planId, RoutePlan* plan);
// True for an entry that is no waypoint: one whose low half is 0 or less. A negative low half
// stands for a special order, whose kind is minus the entry and whose point is the entry after
// it; a low half of 0 ends the waypoints.
bool IsSpecialRouteEntry(int32_t entry);

// The id becomes the group's last route and is appended to its route list.
void AddTaskRoute(TaskGroup* group, int32_t routePlanId);
// The id of the group's last route list node in *id; false (and *id unchanged) for none.
bool GroupLastRoute(const TaskGroup* group, int32_t* id);
// 1 when the group's route list holds the id.
int GroupUsesRoute(const TaskGroup* group, int32_t id);
// Frees the group's route list.
void FreeRouteList(TaskGroup* group);

// Appends an order of the kind at (h, v) when fewer than MAX_ORDERS are queued.
void PushSpecialOrder(UnitRecord* unit, int kind, int h, int v);
// Appends plan `planId` (0: the last route of the unit's group, from its start) to the unit's
// queue from entry `startIndex`, at most ROUTE_PIECE_ORDERS orders at a time.
void LoadRouteIntoOrders(UnitRecord* unit, int startIndex, int32_t planId);
// Appends the plan's entries from `startIndex` to the queue until it holds ROUTE_PIECE_ORDERS
// orders; the rest is left to an ORDER_CONTINUE_ROUTE. The step shared by the loaders.
void QueueRouteEntries(UnitRecord* unit, const RoutePlan& plan, int startIndex, int32_t planId);

// A computer unit that found its way round a minefield goes on toward its task from the point;
// non-zero when it got orders beyond the point.
int SendUnitToTaskObjective(UnitRecord* unit, PackedPoint point, int direction);
