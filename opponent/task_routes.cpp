/*
 * Keeps each group's list of route plan ids and turns a plan into unit orders. LoadRouteIntoOrders
 * settles which plan to use, ReadRoutePlan fetches it from the scenario, and QueueRouteEntries
 * translates its entries into moves and special orders. A long plan is loaded in pieces: the last
 * order of a piece carries the plan id and the entry to go on from.
 */
#include "opponent/task_routes.h"

#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/le_bytes.h"
#include "gamedata/order_queue.h"
#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "toolbox/resources.h"

bool ReadRoutePlan(int planId, RoutePlan* plan) {
  ResourceData res = GetScenarioResource("RTPT", planId);
  if (!res || res.size < 4) return false;
  plan->kind = GetI16(res.data);
  const int stated = GetI16(res.data + 2);
  const size_t held = (res.size - 4) / 4;
  // The smaller of the stated and the held count wins: 18 bytes hold 3 whole entries after the
  // head, so a stated 5 becomes 3, and a negative count becomes 0.
  const size_t n = stated <= 0 ? 0 : (static_cast<size_t>(stated) < held ? stated : held);
  plan->entries.resize(n);
  for (size_t k = 0; k < n; ++k) plan->entries[k] = GetI32(res.data + 4 + 4 * k);
  return true;
}

bool IsSpecialRouteEntry(int32_t entry) {
  return static_cast<int16_t>(entry & 0xFFFF) <= 0;
}

void AddTaskRoute(TaskGroup* group, int32_t routePlanId) {
  if (group == nullptr) return;
  // Set before the allocation, so the group has its new route code even when the list node cannot
  // be made.
  group->routeCode = static_cast<int16_t>(routePlanId);
  RouteListNode* node = new (std::nothrow) RouteListNode{};
  if (node == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return;
  }
  node->routePlanId = routePlanId;
  RouteListNode** link = &group->routes;
  while (*link != nullptr) link = &(*link)->next;
  *link = node;
}

bool GroupLastRoute(const TaskGroup* group, int32_t* id) {
  if (group == nullptr || group->routes == nullptr) return false;
  const RouteListNode* node = group->routes;
  while (node->next != nullptr) node = node->next;
  *id = node->routePlanId;
  return true;
}

int GroupUsesRoute(const TaskGroup* group, int32_t id) {
  if (group == nullptr) return 0;
  for (const RouteListNode* n = group->routes; n != nullptr; n = n->next) {
    if (n->routePlanId == id) return 1;
  }
  return 0;
}

void FreeRouteList(TaskGroup* group) {
  while (group->routes != nullptr) {
    RouteListNode* next = group->routes->next;
    delete group->routes;
    group->routes = next;
  }
}

void PushSpecialOrder(UnitRecord* unit, int kind, int h, int v) {
  if (unit == nullptr || unit->orderCount >= MAX_ORDERS) return;
  // Queue slots count from 1: with 2 orders queued the new one goes into slot 3.
  const int k = unit->orderCount + 1;
  OrderEntry& e = unit->orders[k];
  e = OrderEntry{};
  e.kind = static_cast<uint8_t>(kind);
  e.h = static_cast<int16_t>(h);
  e.v = static_cast<int16_t>(v);
  unit->orderCount = static_cast<uint8_t>(k);
}

void QueueRouteEntries(UnitRecord* unit, const RoutePlan& plan, int startIndex, int32_t planId) {
  const int n = static_cast<int>(plan.entries.size());
  for (int a = startIndex < 0 ? 0 : startIndex; a < n; ++a) {
    // The check runs only at the start of an entry, so the index stored in v never falls between a
    // special entry and its point.
    if (unit->orderCount == ROUTE_PIECE_ORDERS) {
      PushSpecialOrder(unit, ORDER_CONTINUE_ROUTE, planId, a);
      return;
    }
    const int32_t entry = plan.entries[a];
    // A low half of 0 can be no special order (that would be minus a kind): it ends the plan.
    if (static_cast<int16_t>(entry & 0xFFFF) == 0) return;
    if (IsSpecialRouteEntry(entry)) {
      // A special entry without its point (the plan's last word) has nothing to give.
      if (a + 1 >= n) return;
      const int32_t point = plan.entries[++a];
      // The entry -5 gives kind 5. It is widened before the minus so that the lowest 32-bit value
      // cannot overflow.
      PushSpecialOrder(unit, static_cast<int>(-static_cast<int64_t>(entry)),
                       static_cast<int16_t>(point >> 16), static_cast<int16_t>(point & 0xFFFF));
    } else {
      PackedPoint p{static_cast<int16_t>(entry & 0xFFFF), static_cast<int16_t>(entry >> 16)};
      AddMoveOrder(1, unit, ORDER_MOVE, p, 0);
    }
  }
}

void LoadRouteIntoOrders(UnitRecord* unit, int startIndex, int32_t planId) {
  if (unit == nullptr) return;
  // This order goes in ahead of the route and counts toward the piece's limit.
  if (unit->posture != POSTURE_MOVING) AddUnitOrder(unit, ORDER_POSTURE_MOVING, 0, 0, 0);
  if (planId == 0) {
    // A start index belongs to a named plan, so the group's last route is taken from its
    // beginning.
    startIndex = 0;
    if (!GroupLastRoute(unit->group, &planId)) return;
  }
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return;
  unit->routePlanId = static_cast<int16_t>(planId);
  QueueRouteEntries(unit, plan, startIndex, planId);
}

