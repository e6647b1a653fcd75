/*
 * Plays the computer force's turn. It drops empty groups, dispatches the rest, adjusts single
 * units, and then plans artillery, air strikes and smoke. RunOpforOrders fixes the sequence, which
 * matters because some steps clear unit queues while others act only on units whose queues are
 * empty. Group marks are rolled over and removed units purged at the end. RunOpforRunOutOrders is
 * a shorter turn that keeps the groups moving but ends support missions instead of planning fire
 * at the force level.
 */
#include "opponent/opfor_orders.h"

#include <algorithm>

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "combat/unit_losses.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_tasks.h"
#include "opponent/task_routes.h"
#include "opponent/withdrawal.h"
#include "toolbox/random.h"

using namespace opfor;

namespace {

// The opposing force of every computer turn.
constexpr int kEnemy = FORCE_BLUE;

bool CarriedBy(const UnitRecord* p, const UnitRecord* c) {
  return RidesIn(p, c);
}

void DispatchGroups(int force) {
  // The next link is read after the dispatch, so a dispatch must not free the group it was given.
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->taskValue3 != 0)
      DispatchFixedTaskGroup(force, kEnemy, g);
    else
      DispatchTaskGroup(force, kEnemy, g);
  }
}

// The ORDER_FACE_DIRECTION toward the point, halting a moving ground unit.
void FaceToward(UnitRecord* u, PackedPoint at) {
  // Air units keep their posture. The order's parameter is 100 plus the sector, so sector 3 is
  // passed as 103.
  if (u->posture == POSTURE_MOVING && !AirUnit(u)) u->posture = POSTURE_HALTED;
  AddUnitOrder(u, ORDER_FACE_DIRECTION, 100 + DirectionSector(ORDER_MOVE, u->position, at), 0, 0);
}

}  // namespace

void DropEmptyTaskGroups(int force) {
  // Walking by the address of the link lets the head and later groups be unlinked alike. After a
  // removal the link already names the successor, so it is not advanced.
  TaskGroup** link = &g_forces[force].groups;
  while (*link != nullptr) {
    TaskGroup* g = *link;
    // One unit naming the group is enough to keep it, on the map or not, so no unit in the list is
    // left pointing at a freed group.
    bool named = false;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr && !named; u = u->next)
      named = u->group == g;
    if (named) {
      link = &g->next;
      continue;
    }
    *link = g->next;
    FreeRouteList(g);
    delete g;
  }
}

int CancelForceSupportMissions(int force) {
  int cancelled = 0;
  for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next)
    if (a->active != 0 && a->umpireMark == 0) {
      EndArtilleryMission(a);
      cancelled = 1;
    }
  // A strike the umpire set for the computer's force is the umpire's to end, like a marked battery.
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next)
    if (s->active != 0 && s->computerMark == 0) {
      EndAirMission(s);
      cancelled = 1;
    }
  return cancelled;
}

int HoldLateTaskGroups(int force) {
  const int remaining = g_timeLimit - g_elapsedMinutes;
  int switched = 0;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupType == TASK_HOLD || g->taskValue3 != 0) continue;
    const UnitRecord* west = nullptr;
    const UnitRecord* east = nullptr;
    ForGroupUnits(force, g, [&](UnitRecord* u) {
      if (!OnMap(u) || IsPersonnelType(u)) return;
      if (west == nullptr || u->position.h < west->position.h) west = u;
      if (east == nullptr || u->position.h > east->position.h) east = u;
    });
    const int w = west != nullptr ? west->position.h : 0;
    const int e = east != nullptr ? east->position.h : 0;
    // Halfway between the westernmost and easternmost units, with h counted from the west edge.
    // From 1000 and 1400 the middle is 1200; at 10 m per unit that is 12000 m or 40 minutes, so
    // the group switches with 40 minutes or fewer left. A group with no unit to measure gives 0
    // and switches only when no time remains.
    const int middle = w + (e - w) / 2;
    // At 300 m a minute the group would not reach the west edge before the game ends.
    if (middle * g_metersPerUnit / 300 >= remaining) {
      SwitchGroupToHold(force, g);
      switched = 1;
    }
  }
  return switched;
}

int EndFinishedAlternateMoves(int force) {
  int restored = 0;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupType != TASK_ALTERNATE_MOVE) continue;
    bool orders = false;
    // The check covers the whole force, not just the units of this group.
    for (const UnitRecord* u = g_forces[force].units; u != nullptr && !orders; u = u->next)
      orders = u->orderCount != 0;
    if (orders) continue;
    RestoreTaskType(g);
    restored = 1;
  }
  return restored;
}

int NoSmokeNearby(const UnitRecord* unit) {
  // The unit itself is included, so one already popping smoke gets 0. Only the order at the head
  // of a queue counts.
  for (const UnitRecord* u = g_forces[unit->force].units; u != nullptr; u = u->next)
    if (OnMap(u) && u->orderCount > 0 && u->orders[1].kind == ORDER_POP_SMOKE &&
        SqDist(u->position, unit->position) <= g_sqRange75)
      return 0;
  return 1;
}

int DismountNearEnemy(int force, int enemy) {
  int setDown = 0;
  for (UnitRecord* c = g_forces[force].units; c != nullptr; c = c->next) {
    if (!OnMap(c) || (c->carryState & CARRY_CARRYING) == 0 || AirUnit(c)) continue;
    UnitRecord* x = FindNearestVisibleEnemy(enemy, c, ENEMY_ANY, g_sqRange500);
    if (x == nullptr || !MaySetDownHere(c)) continue;
    c->flags2 &= uint16_t(~FLAGS2_ATGM_FIELD);
    // Passengers stay in the force's unit list while carried, so they are found by walking it.
    for (UnitRecord* p = g_forces[force].units; p != nullptr; p = p->next) {
      if (!CarriedBy(p, c)) continue;
      c->load = int16_t(c->load - p->personnel);
      UnloadPassenger(p, c);
      ClearOrders(p);
      p->posture = POSTURE_MOVING;
      Refresh(p);
      // The computer's turn follows the combat phase just played: that phase's own fired-on
      // mark tells of the last combat phase (the previous-phase bit would be a phase late).
      if (p->smokeCharges > 0 && (c->flags3 & FLAGS3_FIRED_ON) != 0 && NoSmokeNearby(p) != 0)
        AddUnitOrder(p, ORDER_POP_SMOKE, 0, 0, 0);
      // Dismounted units advance on the enemy, while the carrier below halts and faces it.
      MoveTo(p, x->position);
      ++setDown;
    }
    // All passengers have been set down, so the carrying mark goes without a look at the load.
    c->carryState &= uint16_t(~CARRY_CARRYING);
    ClearOrders(c);
    c->posture = POSTURE_HALTED;
    c->facing = uint8_t(DirectionSector(ORDER_MOVE, c->position, x->position));
    Refresh(c);
    if (c->group != nullptr) c->group->flags |= GROUP_DISMOUNTED;
    // This code makes RankFormationUnits pass the carrier over, so it is not drawn into a
    // formation while its passengers fight on foot.
    SetUnitTaskCode(c, TASK_CARRIER_UNLOADED);
  }
  return setDown;
}

int UnloadCarriersNearEnemy(int force, int enemy) {
  int setDown = 0;
  for (UnitRecord* c = g_forces[force].units; c != nullptr; c = c->next) {
    // The mask covers a field of flags that is compared as a whole, so only the exact value for a
    // carried ATGM team passes.
    if (!OnMap(c) || (c->flags2 & FLAGS2_ATGM_FIELD) != FLAGS2_CARRIES_ATGM_TEAM ||
        IsHelicopter(c))
      continue;
    UnitRecord* x = FindNearestVisibleEnemy(enemy, c, ENEMY_VEHICLE, g_sqRange2000);
    if (x == nullptr) continue;
    for (UnitRecord* p = g_forces[force].units; p != nullptr; p = p->next) {
      // Only ATGM teams with ammunition in their first slot get out; other passengers stay aboard.
      if (!CarriedBy(p, c) || (p->classFlags & CLASS_ATGM) == 0 || p->ammunition[0] == 0) continue;
      if (!MaySetDownHere(c, p)) continue;
      c->load = int16_t(c->load - p->personnel);
      UnloadPassenger(p, c);
      UpdateCarrierLoadFlags(c);
      ClearOrders(p);
      // Unlike the units in DismountNearEnemy, the team stays where it is set down and faces the
      // enemy.
      p->posture = POSTURE_HALTED;
      p->facing = uint8_t(DirectionSector(ORDER_MOVE, c->position, x->position));
      Refresh(p);
      ++setDown;
    }
    // Some passengers may remain, so the mark depends on the load. A load of 9 less a team of 3
    // leaves 6, and the unit is still carrying.
    if (c->load <= 0 && (c->carryState & CARRY_CARRYING) != 0)
      c->carryState &= uint16_t(~CARRY_CARRYING);
  }
  return setDown;
}

int SendIdleUnitsToObjective(int force) {
  int sent = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // This runs after the dispatch, so units that were just given orders are passed over.
    if (!OnMap(u) || u->orderCount != 0 || (u->classFlags & CLASS_SUPPORT_VEHICLE) != 0 ||
        AirUnit(u) || u->group == nullptr)
      continue;
    if (u->taskCode != TASK_ATTACK && u->taskCode != TASK_MOVE && u->taskCode != TASK_ASSAULT)
      continue;
    if (u->group->groupType != TASK_MOVE && u->group->groupType != TASK_ASSAULT) continue;
    u->posture = POSTURE_MOVING;
    MoveTo(u, u->group->taskPoint);
    ++sent;
  }
  return sent;
}

int EngageVisibleUnits(int force, int enemy, int* engaged, int* advancing) {
  *engaged = *advancing = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!OnMap(u) || u->taskCode != TASK_ENGAGE_VISIBLE) continue;
    UnitRecord* x = FindNearestVisibleEnemy(enemy, u, ENEMY_ANY, 0);
    if (x == nullptr) continue;
    // A unit within range and in sight turns to the enemy and stays; otherwise it moves to the
    // enemy's present place and halts there. Its queue is cleared either way, so the choice is
    // made afresh each turn.
    if (SqDist(u->position, x->position) <= SeenWithin(u, x) && UnitLineOfSight(u, x) != 0) {
      ClearOrders(u);
      FaceToward(u, x->position);
      Refresh(u);
      ++*engaged;
    } else {
      ClearOrders(u);
      u->posture = POSTURE_MOVING;
      Refresh(u);
      ++*advancing;
      MoveTo(u, x->position);
      AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
    }
  }
  return *engaged != 0 || *advancing != 0 ? 1 : 0;
}

int FaceCurrentTargets(int force, int* turned) {
  *turned = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!OnMap(u) || u->orderCount != 0 || u->target == nullptr) continue;
    const int s = DirectionSector(ORDER_MOVE, u->position, u->target->position);
    // Without this test a unit already facing its target would get a needless order every turn.
    if (s == u->facing) continue;
    ++*turned;
    FaceToward(u, u->target->position);
    Refresh(u);
  }
  return *turned > 0 ? 1 : 0;
}

int EngageAndFaceTargets(int force, int enemy, int* engaged, int* advancing, int* turned) {
  const int a = EngageVisibleUnits(force, enemy, engaged, advancing);
  // Runs second so that units EngageVisibleUnits has just given orders are left alone. Both
  // results are stored first, so neither call is skipped.
  const int b = FaceCurrentTargets(force, turned);
  return a != 0 || b != 0 ? 1 : 0;
}

void InsertPopSmokeOrder(UnitRecord* unit) {
  if (unit->orderCount >= MAX_ORDERS) return;
  // Shifts from the back so that no entry is overwritten before it is copied. Move and halt become
  // smoke, move and halt. A full queue was refused above, since its last order would have no room.
  for (int k = unit->orderCount; k >= 1; --k) unit->orders[k + 1] = unit->orders[k];
  // Smoke uses no point: the new head keeps the former head's point and parameter.
  if (unit->orderCount == 0) unit->orders[1] = OrderEntry{};
  unit->orders[1].kind = ORDER_POP_SMOKE;
  unit->orderCount = uint8_t(unit->orderCount + 1);
  // The new head has to be started here, because the order it displaced was the current one.
  StepUnitOrder(unit);
}

int PopSmokeUnderMissiles() {
  int count = 0;
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
    UnitRecord* t = m->target;
    if (t == nullptr || !OnMap(t) || t->force != g_computerForce || t->smokeCharges == 0) continue;
    // Two missiles at one target bring one smoke order: the second finds the smoke already at the
    // head.
    if (t->orderCount > 0 && t->orders[1].kind == ORDER_POP_SMOKE) continue;
    // InsertPopSmokeOrder would refuse a full queue without telling, so it is tested here to keep
    // the count true.
    if (t->orderCount >= MAX_ORDERS) continue;
    InsertPopSmokeOrder(t);
    ++count;
  }
  return count;
}

int MergeDepletedInfantry(int force) {
  int moved = 0;
  UnitRecord* units = g_forces[force].units;
  for (UnitRecord* a = units; a != nullptr; a = a->next) {
    if (!OnMap(a) || (a->classFlags & CLASS_INFANTRY) == 0 || a->elements >= 3 ||
        !TypeHasSeveralElements(a->typeId))
      continue;
    // Each donor gives one element per visit, so a unit of 1 needs two donors to reach 3 in one
    // pass.
    for (UnitRecord* b = units; b != nullptr && a->elements < 3; b = b->next) {
      if (b == a || !OnMap(b) || b->typeId != a->typeId || b->elements < 1 || b->elements > 2 ||
          (b->classFlags & CLASS_INFANTRY) == 0 || SqDist(a->position, b->position) > g_sqRange125)
        continue;
      MoveOneElement(b, a);
      ++moved;
      g_combatPresenter->DrawUnit(a);
      g_combatPresenter->InvalidateMapArea(a->frameRect);
      g_combatPresenter->InvalidateMapArea(b->frameRect);
      // The loop still reads b->next after this, so a removed unit must stay linked.
      // PurgeRemovedUnits comes at the end of the turn.
      if (b->elements == 0)
        RemoveUnitFromPlay(b, 0);
      else
        g_combatPresenter->DrawUnit(b);
    }
  }
  return moved;
}

void RollOverGroupFlags(int force) {
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    g->flags &= uint16_t(~(GROUP_ALTERNATE_FIRED | GROUP_DISMOUNTED | 0x2 | GROUP_TASK_VALUE4_SET));
    const uint16_t f = g->flags2;
    // Marks set during the turn move to a second set of bits and whatever was there is dropped, so
    // an event can be read for one more turn. A group with only GROUP2_UNDER_FIRE set has only 0x8
    // after one call and neither after the next. Building the result from the saved f keeps the
    // old and new bits from mixing.
    uint16_t n = uint16_t(f & ~(0x8 | 0x10 | 0x4 | 0x2));
    if ((f & GROUP2_UNDER_FIRE) != 0) n |= 0x8;
    if ((f & GROUP2_FIRED_ON) != 0) n |= 0x10;
    if ((f & GROUP2_ENEMY_SPOTTED) != 0) n |= 0x4;
    if ((f & GROUP2_FIRED) != 0) n |= 0x2;
    n &= uint16_t(~(GROUP2_UNDER_FIRE | GROUP2_FIRED_ON | GROUP2_ENEMY_SPOTTED | GROUP2_FIRED));
    g->flags2 = n;
  }
}

void RunOpforOrders() {
  const int f = g_computerForce;
  if (!ForceIndexValid(f)) return;
  g_combatPresenter->SetWaitCursor();
  // Old first targets are wiped before any planning, so those found later were set this turn.
  for (ArtilleryRecord* a = g_forces[f].artillery; a != nullptr; a = a->next)
    a->firstTarget = PackedPoint{};
  for (AirSortieRecord* s = g_forces[f].airSorties; s != nullptr; s = s->next)
    s->firstTarget = PackedPoint{};
  DropEmptyTaskGroups(f);
  if (g_forces[f].exitSide >= 0) {
    for (TaskGroup* g = g_forces[f].groups; g != nullptr; g = g->next)
      if ((g->flags & GROUP_WITHDRAWING) != 0) CheckTaskWithdrawal(f, g);
  }
  // With no units left there is nothing to command, but running missions must still be ended and
  // the cursor restored.
  if (g_forces[f].units == nullptr) {
    CancelForceSupportMissions(f);
    g_combatPresenter->SetArrowCursor();
    return;
  }
  if (g_forces[f].missionType == 1) HoldLateTaskGroups(f);
  EndFinishedAlternateMoves(f);
  RetaskArtillery(f, kEnemy);
  RetaskAirSorties(f, kEnemy);
  DispatchGroups(f);
  DismountNearEnemy(f, kEnemy);
  UnloadCarriersNearEnemy(f, kEnemy);
  SendIdleUnitsToObjective(f);
  int engaged = 0, advancing = 0, turned = 0;
  EngageAndFaceTargets(f, kEnemy, &engaged, &advancing, &turned);
  // Comes after the engagement step, which clears queues and would wipe out smoke ordered earlier.
  PopSmokeUnderMissiles();
  if (g_opponentState == 0) FireTargetLists(f, kEnemy, 0);
  FireAtGroupTargets(f, kEnemy, 0);
  if (g_opponentState == 0) FireAtGroupTargets(f, kEnemy, -1);
  ReaimBatteriesOnAtgmTeams(f, kEnemy);
  PlanAirStrikes(f, kEnemy);
  if (g_minefields != nullptr) PlanSmokeScreen(f, kEnemy, 1);
  // Drawn whatever the lock, so that the random sequence does not depend on it.
  const int r = Random(100);
  if (g_opponentState == 0 && r < 15) PlanSmokeScreen(f, kEnemy, 2);
  MergeDepletedInfantry(f);
  SwitchHeToIcm(f, kEnemy);
  // Must follow the dispatch, since group manoeuvres still read the current marks;
  // HaltUnitsInContact, for one, tests GROUP2_FIRED_ON.
  RollOverGroupFlags(f);
  PurgeRemovedUnits(f);
  g_combatPresenter->SetArrowCursor();
}

void RunOpforRunOutOrders() {
  const int f = g_computerForce;
  if (!ForceIndexValid(f)) return;
  DropEmptyTaskGroups(f);
  if (g_forces[f].missionType == 1) HoldLateTaskGroups(f);
  EndFinishedAlternateMoves(f);
  DispatchGroups(f);
  SendIdleUnitsToObjective(f);
  RollOverGroupFlags(f);
  // Placed after the dispatch, so a mission that a group's attack has just made active is ended as
  // well.
  CancelForceSupportMissions(f);
  PurgeRemovedUnits(f);
  g_combatPresenter->SetArrowCursor();
}
