#include "setup/follow_on.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "gamedata/game_globals.h"
#include "gamedata/order_queue.h"
#include "gamedata/per_game_state.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"

namespace {

bool RidesWithAnother(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

// The entry-point windows put off by a network message, in the order they were put off. They name
// the game's groups: forgotten with them at every load and new game.
std::deque<FollowOnEntryPutOff> s_putOff;
const PerGameState s_putOffForgotten(PerGameSide::kEngine, [] { s_putOff.clear(); });

void HourMinute(int seconds, int* hour, int* minute) {
  *hour = seconds / 3600 + g_startHour;
  *minute = (seconds % 3600) / 60;
}

}  // namespace

bool AwaitsEntry(const UnitRecord* u) {
  return u->state == UNIT_OFF_MAP && !RidesWithAnother(u);
}

bool IsPendingFollowOnGroup(const TaskGroup* group) {
  return group != nullptr && group->taskValue4 != 0 && (group->flags & GROUP_TASK_VALUE4_SET) != 0;
}

int EarliestGroupEntryTime(int force, const TaskGroup* group, int* hour, int* minute,
                           char* text) {
  int earliest = 0;
  if (force >= 0 && force < FORCE_SLOTS) {
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->group != group || !AwaitsEntry(u)) continue;
      const int seconds = int(u->nextActionTime);
      if (seconds > 0 && (earliest == 0 || seconds < earliest)) earliest = seconds;
    }
  }
  if (earliest < 1) earliest = 1;
  int h = 0, m = 0;
  HourMinute(earliest, &h, &m);
  if (hour != nullptr) *hour = h;
  if (minute != nullptr) *minute = m;
  if (text != nullptr) std::snprintf(text, 5, "%02u%02u", unsigned(h) % 100u, unsigned(m) % 100u);
  return earliest;
}

void FormatEntryTime(double seconds, char* text) {
  int h = 0, m = 0;
  HourMinute(int(seconds / 60) * 60, &h, &m);
  std::snprintf(text, 5, "%02u%02u", unsigned(h) % 100u, unsigned(m) % 100u);
}

int FollowOnPointRefusal(const TaskGroup* group, PackedPoint p) {
  // The outermost map unit is the map's frame; units come onto the map only inside it.
  if (!InsideMapFrame(p)) return kEntryOnMapFrame;
  const ShortRect& b = g_mapInnerRect;
  bool nearEdge = true;
  switch (group != nullptr ? group->taskValue4 : 0) {
    case EDGE_NORTH: nearEdge = p.v <= b.top + kFollowOnEdgeReach; break;
    case EDGE_EAST: nearEdge = p.h >= b.right - kFollowOnEdgeReach; break;
    case EDGE_SOUTH: nearEdge = p.v >= b.bottom - kFollowOnEdgeReach; break;
    case EDGE_WEST: nearEdge = p.h <= b.left + kFollowOnEdgeReach; break;
    default: break;
  }
  return nearEdge ? 0 : kEntryTooFarFromEdge;
}

int FollowOnPinPreset(int force) {
  return (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 && (force == FORCE_BLUE || force == FORCE_RED)
             ? force
             : 0;
}

void SetFollowOnEntryPoint(int force, TaskGroup* group, PackedPoint point, int pin) {
  if (group == nullptr || force < 0 || force >= FORCE_SLOTS) return;
  group->flags = std::uint16_t(group->flags & ~GROUP_TASK_VALUE4_SET);
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->group != group) continue;
    u->pin = std::uint8_t(pin);
    u->originPin = std::uint8_t(pin);
    if (u->artilleryRecord != nullptr) u->artilleryRecord->pin = std::uint8_t(pin);
    if (RidesWithAnother(u)) continue;
    u->orders[1] = OrderEntry{point.v, point.h, 0, std::uint8_t(ORDER_MOVE), 0};
    u->orderCount = 1;
    u->nextStepPoint = point;
  }
}

void PutOffFollowOnEntry(const FollowOnEntryPutOff& entry) {
  s_putOff.push_back(entry);
}

TaskGroup* TakeFollowOnEntryPutOff(FollowOnEntryPutOff* entry) {
  while (!s_putOff.empty()) {
    *entry = std::move(s_putOff.front());
    s_putOff.pop_front();
    if (entry->force < 0 || entry->force >= FORCE_SLOTS) continue;
    for (TaskGroup* g = g_forces[entry->force].groups; g != nullptr; g = g->next)
      if (g->groupKey == entry->groupKey && IsPendingFollowOnGroup(g)) return g;
  }
  return nullptr;
}
