#include "setup/follow_on.h"

#include <cmath>
#include <cstdlib>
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
  // A unit taken out of play waits off the map at h -999 until it is freed.
  return u->state == UNIT_OFF_MAP && !RidesWithAnother(u) && u->position.h != -999 &&
         u->typeId > LAST_MARKER_KIND;
}

namespace {

// The map edge nearest the point (0 for a point never set).
int EdgeNearest(PackedPoint p) {
  if (p.h == 0 && p.v == 0) return 0;
  const ShortRect& b = g_mapInnerRect;
  const struct {
    int edge, distance;
  } sides[4] = {{EDGE_NORTH, std::abs(p.v - b.top)},
                {EDGE_EAST, std::abs(b.right - p.h)},
                {EDGE_SOUTH, std::abs(b.bottom - p.v)},
                {EDGE_WEST, std::abs(p.h - b.left)}};
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (sides[i].distance < sides[best].distance) best = i;
  return sides[best].edge;
}

bool Holds(const std::vector<UnitRecord*>& units, const UnitRecord* u) {
  for (const UnitRecord* v : units)
    if (v == u) return true;
  return false;
}

}  // namespace

std::vector<UnitRecord*> GroupUnits(int force, const TaskGroup* group) {
  std::vector<UnitRecord*> units;
  if (force < 0 || force >= FORCE_SLOTS) return units;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (u->group == group) units.push_back(u);
  return units;
}

std::vector<EntrySet> UnitsStillToEnter(int force) {
  std::vector<EntrySet> sets;
  if (force < 1 || force >= FORCE_SLOTS) return sets;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    // Only a group that enters from an edge has an entry time to change.
    if (g->taskValue4 == 0) continue;
    EntrySet set;
    set.group = g;
    set.units = GroupUnits(force, g);
    for (const UnitRecord* u : set.units) {
      if (!AwaitsEntry(u)) continue;
      sets.push_back(std::move(set));
      break;
    }
  }
  // The units that no longer name a group, by the point where they come on.
  const std::size_t grouped = sets.size();
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->group != nullptr || !AwaitsEntry(u)) continue;
    EntrySet* into = nullptr;
    for (std::size_t i = grouped; i < sets.size() && into == nullptr; ++i)
      if (sets[i].entryPoint.h == u->nextStepPoint.h && sets[i].entryPoint.v == u->nextStepPoint.v)
        into = &sets[i];
    if (into == nullptr) {
      sets.emplace_back();
      into = &sets.back();
      into->entryPoint = u->nextStepPoint;
      into->edge = EdgeNearest(u->nextStepPoint);
    }
    into->units.push_back(u);
  }
  // With them what they carry and tow, cargo of cargo too, in list order.
  for (std::size_t i = grouped; i < sets.size(); ++i) {
    std::vector<UnitRecord*>& units = sets[i].units;
    for (bool more = true; more;) {
      more = false;
      std::vector<UnitRecord*> shown;
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        const bool rides = u->group == nullptr && u->state == UNIT_OFF_MAP &&
                           RidesWithAnother(u) &&
                           (Holds(units, u->carrier) || Holds(units, u->tower));
        if (Holds(units, u)) {
          shown.push_back(u);
        } else if (rides) {
          shown.push_back(u);
          more = true;
        }
      }
      units = std::move(shown);
    }
  }
  return sets;
}

void ShiftEntryTimes(const EntrySet& set, int shift) {
  for (UnitRecord* u : set.units) {
    if (!AwaitsEntry(u)) continue;
    // No shift takes a unit to or before the start; one that enters at the start stays there
    // unless the shift is later.
    const double time = u->nextActionTime;
    const double moved = time + shift;
    const double floor = time < 1 ? time : 1;
    u->nextActionTime = moved < floor ? floor : moved;
  }
}

bool IsPendingFollowOnGroup(const TaskGroup* group) {
  return group != nullptr && group->taskValue4 != 0 && (group->flags & GROUP_TASK_VALUE4_SET) != 0;
}

int EarliestGroupEntryTime(int force, const TaskGroup* group, int* hour, int* minute,
                           char* text) {
  return EarliestEntryTime(GroupUnits(force, group), hour, minute, text);
}

int EarliestEntryTime(const std::vector<UnitRecord*>& units, int* hour, int* minute, char* text) {
  int earliest = 0;
  for (const UnitRecord* u : units) {
    if (!AwaitsEntry(u)) continue;
    const int seconds = int(u->nextActionTime);
    if (seconds > 0 && (earliest == 0 || seconds < earliest)) earliest = seconds;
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
