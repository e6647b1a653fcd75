// Small questions and steps that every pass of the computer opponent shares: which units count
// as on the map, in the air or in a known minefield, integer squared distances, and the order
// steps (clear, refresh) the passes repeat.
#pragma once

#include <cstdint>

#include "combat/fire_helpers.h"
#include "combat/line_of_sight.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "toolbox/geometry.h"

// Task types of a group and the unit task codes that share their numbers.
constexpr int TASK_NONE = 0;
constexpr int TASK_ATTACK = 1;
constexpr int TASK_MOVE = 2;
constexpr int TASK_REACT = 4;
constexpr int TASK_HOLD = 5;
constexpr int TASK_CARRIER_UNLOADED = 7;
constexpr int TASK_HOLD_FIRE = 8;
constexpr int TASK_REACT_PENDING = 11;
constexpr int TASK_ALTERNATE_POSITIONS = 12;
constexpr int TASK_ALTERNATE_MOVE = 13;
constexpr int TASK_ENGAGE_VISIBLE = 15;
constexpr int TASK_HALTED_IN_CONTACT = 16;
constexpr int TASK_ASSAULT = 17;
constexpr int TASK_AREA = 19;
constexpr int TASK_SCENARIO_FIXED = 20;
constexpr int TASK_COUNTERATTACK = 37;

// Group state flags.
constexpr uint16_t GROUP_SPLIT_DONE = 0x0004;
constexpr uint16_t GROUP_WITHDRAWING = 0x0008;
constexpr uint16_t GROUP_DISMOUNTED = 0x0010;

// Kinds of FindNearestVisibleEnemy.
constexpr int ENEMY_VEHICLE = 1;
constexpr int ENEMY_PERSONNEL = 2;
constexpr int ENEMY_ANY = 3;
constexpr int ENEMY_ATGM_TEAM = 4;

namespace opfor {

inline bool OnMap(const UnitRecord* u) {
  return u->state != UNIT_OFF_MAP;
}
inline bool AirUnit(const UnitRecord* u) {
  return (u->classFlags & CLASS_AIRCRAFT) != 0;
}
inline bool InKnownMinefield(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_IN_KNOWN_MINEFIELD) != 0;
}
inline bool Spotted(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_SPOTTED) != 0;
}
inline bool Immobilized(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_IMMOBILIZED) != 0;
}
// The integer squared map distance (the game's squared ranges are integers).
inline int64_t SqDist(PackedPoint a, PackedPoint b) {
  const int64_t dh = int64_t(a.h) - b.h, dv = int64_t(a.v) - b.v;
  return dh * dh + dv * dv;
}
inline void ClearOrders(UnitRecord* u) {
  u->orderCount = 0;
}
// The unit's symbol and what it sees after a change of posture, facing or orders.
inline void Refresh(UnitRecord* u) {
  g_combatPresenter->RefreshUnitSymbol(u);
  UpdateUnitVisibility(u);
}
inline void MoveTo(UnitRecord* u, PackedPoint p) {
  AddMoveOrder(1, u, ORDER_MOVE, p, 0);
}
// Squared map units within which the observer can see the unit.
inline int64_t SeenWithin(const UnitRecord* observer, const UnitRecord* x) {
  return SeenRange(observer, x);
}
template <typename Fn>
void ForGroupUnits(int force, const TaskGroup* group, Fn fn) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (u->group == group) fn(u);
}

}  // namespace opfor
