/*
 * Turns a task group's type into orders for its units. DispatchTaskGroup picks a handler by
 * groupType; the handler looks for an enemy with the shared searches, then sends units at it,
 * hands over to a formation or assault attack, or lets the group go on along its route. Groups and
 * units each keep one saved task beside the current one, so a passing task can be undone by the
 * restore functions. Distances are squared throughout, and the objective of a group is its
 * taskPoint with the taskRect round it, which a handler may move onto an enemy.
 */
#include "opponent/opfor_tasks.h"

#include <algorithm>

#include "combat/line_of_sight.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "opponent/alternate_positions.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/withdrawal.h"
#include "toolbox/random.h"

using namespace opfor;

namespace {

// Codes that only last while a unit does something particular; they are never saved.
bool TransientCode(int code) {
  switch (code) {
    case 2: case 7: case 8: case 10: case 11: case 13: case 15: case 16: case 17: case 18:
    case 37:
      return true;
    default:
      return false;
  }
}

// The symbol rectangle of the middle symbol size round the unit's position: the footprint of a
// group the same on every seat, whatever size the player shows symbols in.
ShortRect FootprintRect(const UnitRecord* u) {
  // Spans 15 units each way: a unit at v 100 gives top 93 and bottom 108.
  return ShortRect{int16_t(u->position.v - 7), int16_t(u->position.h - 7),
                   int16_t(u->position.v + 8), int16_t(u->position.h + 8)};
}

void UnionRect(ShortRect* into, const ShortRect& r, bool* any) {
  // The first rectangle is copied, not merged; merging it with the zeroed start value would
  // stretch the result to the map origin.
  if (!*any) {
    *into = r;
    *any = true;
    return;
  }
  into->top = std::min(into->top, r.top);
  into->left = std::min(into->left, r.left);
  into->bottom = std::max(into->bottom, r.bottom);
  into->right = std::max(into->right, r.right);
}

bool KindMatches(const UnitRecord* x, int kind) {
  switch (kind) {
    case ENEMY_VEHICLE: return !IsPersonnelType(x);
    case ENEMY_PERSONNEL: return IsPersonnelType(x);
    case ENEMY_ATGM_TEAM: return (x->flags2 & FLAGS2_ATGM_FIELD) == FLAGS2_ATGM_TEAM;
    default: return true;
  }
}

// True when the unit sees the enemy: within the range the enemy can be seen at, in line of sight.
bool Sees(const UnitRecord* u, const UnitRecord* x, int64_t d) {
  // Both d and the range are squared. The range test comes first, so no line of sight is worked
  // out for an enemy too far off.
  return d <= SeenWithin(u, x) && UnitLineOfSight(u, x) != 0;
}

// The unit goes at the point: queue cleared, moving, one move.
void SendAt(UnitRecord* u, PackedPoint p) {
  ClearOrders(u);
  u->posture = POSTURE_MOVING;
  Refresh(u);
  MoveTo(u, p);
}

// Face the enemy where it stands, or close on it and halt.
void EngageOrClose(UnitRecord* u, UnitRecord* x) {
  if (Sees(u, x, SqDist(u->position, x->position))) {
    ClearOrders(u);
    if (u->posture == POSTURE_MOVING && !AirUnit(u)) u->posture = POSTURE_HALTED;
    AddUnitOrder(u, ORDER_FACE_DIRECTION, 100 + DirectionSector(ORDER_MOVE, u->position, x->position),
                 0, 0);
    Refresh(u);
  } else {
    SendAt(u, x->position);
    // SendAt empties the queue, so the halt has to be added after it; it then follows the move and
    // stops the unit on arrival.
    AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
  }
}

// The react or assault choice shared by the attack and react handlers.
void AttackOrAssault(int force, int enemy, TaskGroup* group, UnitRecord* x, PackedPoint p) {
  const int r = Random(100);
  // Under 1000 m the formation attack is certain; beyond that a roll below 50 still picks it, and
  // otherwise the group assaults. The roll is drawn in both cases. Smoke follows only when the
  // chosen attack reports success.
  const int ok = (SqDist(p, x->position) < g_sqRange1000 || r < 50)
                     ? FormationAttack(force, enemy, group, nullptr, x, nullptr)
                     : AssaultEnemy(force, enemy, group, x);
  if (ok != 0) SmokeOnEnemy(force, enemy, x, p);
}

}  // namespace

void SetUnitTaskCode(UnitRecord* unit, int code) {
  // A transient code is overwritten without being saved, so the last lasting one survives a chain:
  // from 3 to 7 to 10 the saved code stays 3, and RestoreUnitTask brings back 3.
  if (!TransientCode(unit->taskCode)) unit->savedTaskCode = unit->taskCode;
  unit->taskCode = uint8_t(code);
}

void SetTaskType(TaskGroup* group, int type) {
  // Type 8 is transient for units but is saved for groups: going from 8 to 2 leaves 8 in
  // taskValue, while going from 7 to 2 leaves taskValue as it was.
  if (group->groupType == 8 || !TransientCode(group->groupType)) group->taskValue = group->groupType;
  group->groupType = int16_t(type);
}

void RestoreTaskType(TaskGroup* group) {
  // A taskValue of 0 means nothing is saved. It is cleared after use, so a second call changes
  // nothing.
  if (group == nullptr || group->taskValue == 0) return;
  group->groupType = group->taskValue;
  group->taskValue = 0;
}

int GroupTaskTypeByKey(int force, int key) {
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next)
    if (g->groupKey == key && g->groupType != 0) return g->groupType;
  return TASK_ATTACK;
}

void RestoreUnitTask(UnitRecord* unit) {
  if (unit == nullptr) return;
  // The saved code is used up first. Without one the unit takes the type of its group's key, so a
  // caller restoring both must restore the group before its units.
  if (unit->savedTaskCode != 0) {
    unit->taskCode = unit->savedTaskCode;
    unit->savedTaskCode = 0;
    return;
  }
  const TaskGroup* g = FindUnitTaskGroup(unit);
  unit->taskCode = uint8_t(GroupTaskTypeByKey(unit->force, g != nullptr ? g->groupKey : 0));
}

void RestoreGroupUnitTasks(int force, TaskGroup* group) {
  ForGroupUnits(force, group, [](UnitRecord* u) { RestoreUnitTask(u); });
}

TaskGroup* FindUnitTaskGroup(const UnitRecord* unit) {
  if (unit == nullptr || unit->group == nullptr || !ForceIndexValid(unit->force)) return nullptr;
  // The pointer is only compared with the list and not followed, so a unit whose group has left
  // the list yields null here.
  for (TaskGroup* g = g_forces[unit->force].groups; g != nullptr; g = g->next)
    if (g == unit->group) return g;
  return nullptr;
}

int GroupHoldsFixedPosition(const TaskGroup* group) {
  return group != nullptr && group->taskValue3 != 0 ? 1 : 0;
}

int GroupWithdrawing(const TaskGroup* group) {
  return group != nullptr && (group->flags & GROUP_WITHDRAWING) != 0 ? 1 : 0;
}

UnitRecord* FindTaskLeadUnit(int force, TaskGroup* group) {
  // The first pass leaves out units in known minefields, the second takes them when nobody else is
  // left. With units at h 40 in a minefield and h 55 outside it, the one at 55 leads. On equal h
  // the earlier unit stays.
  for (int pass = 0; pass < 2; ++pass) {
    UnitRecord* lead = nullptr;
    ForGroupUnits(force, group, [&](UnitRecord* u) {
      if (!OnMap(u) || AirUnit(u) || (pass == 0 && InKnownMinefield(u))) return;
      if (lead == nullptr || u->position.h < lead->position.h) lead = u;
    });
    if (lead != nullptr) return lead;
  }
  return nullptr;
}

UnitRecord* FindNearestVisibleEnemy(int enemy, const UnitRecord* unit, int kind, int64_t limit) {
  int64_t best = limit != 0 ? limit : g_sqRange9000;
  UnitRecord* found = nullptr;
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || AirUnit(x)) continue;
    const int64_t d = SqDist(unit->position, x->position);
    if (d > best) continue;
    // An enemy already spotted counts even when this unit does not see it itself; the line of
    // sight is needed only for the others.
    if (!Spotted(x) && !Sees(unit, x, d)) continue;
    if (!KindMatches(x, kind)) continue;
    best = d;
    found = x;
  }
  return found;
}

UnitRecord* FindNearestSpottedEnemy(int force, int enemy, int skipInfantry, const TaskGroup* group,
                                    PackedPoint* point, int64_t* sqDist) {
  // The search starts at the 9000 m limit and takes only smaller distances. With no enemy found,
  // *sqDist therefore holds that limit and *point is left untouched, so callers testing for 4000 m
  // also reject the empty result.
  int64_t d = g_sqRange9000;
  UnitRecord* found = nullptr;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
      if (!OnMap(x) || !Spotted(x) || AirUnit(x)) continue;
      if (skipInfantry != 0 && (x->classFlags & CLASS_INFANTRY) != 0) continue;
      const int64_t e = SqDist(u->position, x->position);
      if (e < d) {
        d = e;
        found = x;
        if (point != nullptr) *point = u->position;
      }
    }
  });
  if (sqDist != nullptr) *sqDist = d;
  return found;
}

UnitRecord* FindEnemyInObjective(int enemy, const UnitRecord* unit, const TaskGroup* group) {
  int64_t best = g_sqRange9000;
  UnitRecord* found = nullptr;
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || AirUnit(x) || PointInRect(x->position, group->taskRect) == 0) continue;
    const int64_t d = SqDist(unit->position, x->position);
    if (!Spotted(x) && !Sees(unit, x, d)) continue;
    if (d < best) {
      best = d;
      found = x;
    }
  }
  return found;
}

int CheckObjectiveArea(int force, int enemy, TaskGroup* group) {
  bool inside = false, contact = false, idle = true;
  // The loop may stop before idle has seen every unit. That does no harm, because idle is read
  // only when there was no contact, and then the whole list was walked.
  for (UnitRecord* u = g_forces[force].units; u != nullptr && !(inside && contact); u = u->next) {
    if (u->group != group) continue;
    if (u->orderCount != 0) idle = false;
    if (!OnMap(u)) continue;
    if (PointInRect(u->position, group->taskRect) != 0) inside = true;
    if (!contact && FindEnemyInObjective(enemy, u, group) != nullptr) contact = true;
  }
  auto sendAll = [&](bool onlyIdle) {
    ForGroupUnits(force, group, [&](UnitRecord* u) {
      // Unloaded carriers stay where they are. The others head for the nearest enemy in the area
      // that they can engage, or for the task point when there is none.
      if (!OnMap(u) || u->taskCode == TASK_CARRIER_UNLOADED) return;
      if (onlyIdle && (u->orderCount != 0 || u->taskCode == TASK_HALTED_IN_CONTACT)) return;
      UnitRecord* x = FindEnemyInObjective(enemy, u, group);
      SendAt(u, x != nullptr ? x->position : group->taskPoint);
    });
  };
  if (inside && contact) {
    sendAll(false);
    return 1;
  }
  if (inside) return 0;
  // A group with nobody in the area and no contact is counted as done in about one call of ten,
  // even if its units still have orders.
  if (!contact && Random(100) < 10) return 0;
  // Contact from outside the area sends only units with an empty queue that are not halted in
  // contact; those already on their way keep their orders.
  if (contact) {
    sendAll(true);
    return 1;
  }
  return idle ? 0 : 1;
}

UnitRecord* FindEnemyOutsideObjective(int force, int enemy, TaskGroup* group, PackedPoint* point) {
  if ((group->flags2 & (GROUP2_FIRED_ON | GROUP2_ENEMY_SPOTTED)) == 0) return nullptr;
  int64_t d = 0;
  UnitRecord* x = FindNearestSpottedEnemy(force, enemy, 1, group, point, &d);
  // Only the nearest spotted enemy that is not infantry is weighed. If it stands in the objective
  // the result is null, even with another one outside.
  if (x == nullptr || d >= g_sqRange4000 || PointInRect(x->position, group->taskRect) != 0)
    return nullptr;
  return x;
}

void SetObjectiveSquare(TaskGroup* group, PackedPoint p, int metres) {
  // The half side in map units, rounded down: at 25 metres per unit, 200 metres give 8, a square
  // 16 units across.
  const int s = metres / g_metersPerUnit;
  group->taskRect = ShortRect{int16_t(p.v - s), int16_t(p.h - s), int16_t(p.v + s),
                              int16_t(p.h + s)};
}

void MoveGroupOntoEnemy(int force, TaskGroup* group, UnitRecord* x) {
  // A moving enemy is met where it is predicted to be 20 clock units from now, not where it
  // stands.
  group->taskPoint = IsMoving(x) ? PredictUnitPosition(x, g_gameClock + 20) : x->position;
  SetObjectiveSquare(group, group->taskPoint, 200);
  ShortRect footprint{};
  bool any = false;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (u->taskCode == TASK_ASSAULT || (u->taskCode == TASK_MOVE && OnMap(u)))
      UnionRect(&footprint, FootprintRect(u), &any);
  });
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || (u->taskCode != TASK_MOVE && u->taskCode != TASK_ASSAULT)) return;
    PackedPoint p = u->position;
    // Each unit's place within the group's footprint is carried over to the matching place in the
    // new square, so the group keeps its layout instead of converging on one point.
    MapPoint(&p, footprint, group->taskRect);
    SendAt(u, p);
  });
}

void HandleAttackTask(int force, int enemy, TaskGroup* group) {
  MountInfantry(force, group, g_sqRange2000);
  // The withdrawing flag keeps a withdrawal from being started again each turn, and the split flag
  // guards the split likewise. The handler still goes on to look for enemies afterwards.
  if ((group->flags & GROUP_WITHDRAWING) == 0 && UnderArtilleryThreat(force, enemy, group) != 0) {
    if ((group->flags & GROUP_SPLIT_DONE) == 0) SplitGroupUnits(force, group);
    StartTaskWithdrawal(force, group);
  }
  UnitRecord* x = nullptr;
  PackedPoint p{};
  if ((group->flags2 & (GROUP2_FIRED_ON | GROUP2_ENEMY_SPOTTED)) != 0) {
    int64_t d = 0;
    x = FindNearestSpottedEnemy(force, enemy, 1, group, &p, &d);
    if (d >= g_sqRange4000) x = nullptr;
  }
  if (x != nullptr) {
    const int decision =
        Random(100) < 11 ? ENGAGE_REACT : EngagementDecision(force, enemy, group);
    if (decision == ENGAGE_REACT) {
      AttackOrAssault(force, enemy, group, x, p);
      return;
    }
    if (decision != ENGAGE_CARRY_ON) return;
  }
  AssignTaskRoutes(force, group);
}

void HandleMoveTask(int force, int enemy, TaskGroup* group) {
  // This call may already send units at enemies inside the area. An enemy outside then takes
  // precedence, since MoveGroupOntoEnemy shifts the objective and replaces the queues of the units
  // it moves.
  const int busy = CheckObjectiveArea(force, enemy, group);
  PackedPoint p{};
  UnitRecord* x = FindEnemyOutsideObjective(force, enemy, group, &p);
  if (x != nullptr) {
    MoveGroupOntoEnemy(force, group, x);
    SmokeOnEnemy(force, enemy, x, p);
    return;
  }
  if (busy != 0) return;
  CancelMissionsInArea(force, enemy, group->taskRect);
  RegroupAfterObjective(force, group);
}

void HandleAssaultTask(int force, int enemy, TaskGroup* group) {
  bool assaulting = false;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (OnMap(u) && u->taskCode == TASK_ASSAULT && !Immobilized(u)) assaulting = true;
  });
  // The assault lasts while at least one assaulting unit is on the map and can move, and it is run
  // as a move task meanwhile.
  if (assaulting) {
    HandleMoveTask(force, enemy, group);
    return;
  }
  // The group's type goes first, because units without a saved code read it back through the group
  // key.
  RestoreTaskType(group);
  RestoreGroupUnitTasks(force, group);
}

void HandleReactTask(int force, int enemy, TaskGroup* group) {
  PackedPoint p{};
  int64_t d = 0;
  UnitRecord* x = FindNearestSpottedEnemy(force, enemy, 0, group, &p, &d);
  if (x == nullptr || d >= g_sqRange4000) return;
  AttackOrAssault(force, enemy, group, x, p);
}

void HandleHoldTask(int force, int enemy, TaskGroup* group) {
  PackedPoint p{};
  int64_t d = 0;
  // Infantry counts here, and no 4000 m cap applies as it does when reacting: smoke may answer an
  // enemy up to 9000 m away. The route is resumed either way.
  UnitRecord* x = FindNearestSpottedEnemy(force, enemy, 0, group, &p, &d);
  if (x != nullptr) SmokeOnEnemy(force, enemy, x, p);
  ResumeGroupRoute(force, group);
}

void HandleEngageVisibleTask(int force, int enemy, TaskGroup* group) {
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    UnitRecord* x = FindNearestVisibleEnemy(enemy, u, ENEMY_ANY, 0);
    if (x != nullptr) EngageOrClose(u, x);
  });
}

void ReactFixedTaskGroup(int force, int enemy, TaskGroup* group) {
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    UnitRecord* x = FindNearestVisibleEnemy(enemy, u, ENEMY_ANY, 0);
    if (x != nullptr)
      MoveToFirePosition(u, x, x->position);
    else
      ResumeGroupRoute(force, group);
  });
}

void DispatchTaskGroup(int force, int enemy, TaskGroup* group) {
  switch (group->groupType) {
    case TASK_ATTACK: HandleAttackTask(force, enemy, group); break;
    case TASK_MOVE: HandleMoveTask(force, enemy, group); break;
    case TASK_REACT: HandleReactTask(force, enemy, group); break;
    case TASK_HOLD:
    case TASK_HOLD_FIRE: HandleHoldTask(force, enemy, group); break;
    case TASK_ALTERNATE_POSITIONS: HandleAlternatePositionsTask(force, enemy, group); break;
    case TASK_ENGAGE_VISIBLE: HandleEngageVisibleTask(force, enemy, group); break;
    case TASK_ASSAULT: HandleAssaultTask(force, enemy, group); break;
    case TASK_AREA: HandleAreaTask(force, enemy, group); break;
    case TASK_COUNTERATTACK: HandleCounterattackTask(force, enemy, group); break;
    // Types without a handler give no orders this turn.
    default: break;
  }
}

void DispatchFixedTaskGroup(int force, int enemy, TaskGroup* group) {
  if (group->groupType == TASK_REACT) ReactFixedTaskGroup(force, enemy, group);
}
