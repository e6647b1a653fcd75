/*
 * Moves a task group out of danger and loads infantry onto its carriers. A withdrawal marks the
 * group and its units on the map, sends them back to their routes and is then polled until no
 * marked unit is still short of the exit edge. Splitting breaks large tank and carrier units into
 * parts of 3 elements, putting cargo down first and reboarding it afterwards. Mounting ranks
 * nearby infantry, loads it whole or one element at a time, and ends in the same passenger merge
 * that follows a split. Splitting and ranking share the mark fields of the force's units, so they
 * clear them before use.
 */
#include "opponent/withdrawal.h"

#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/unit_losses.h"
#include "combat/unit_transport.h"
#include "gamedata/map_scale.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_tasks.h"
#include "toolbox/random.h"

using namespace opfor;

namespace {

// How close to the exit edge a withdrawing unit counts as out, in map units.
constexpr int kExitMargin = 300;

// The side codes 0, 2, 4 and 6 stand for low v, high h, high v and low h. With a right edge of
// 10000, side 2 counts as reached from h = 9700. Another code never counts as reached, so a
// withdrawal towards it does not end by arrival.
bool ReachedExit(const UnitRecord* u, int side) {
  switch (side) {
    case 0: return u->position.v <= kExitMargin;
    case 2: return u->position.h >= g_mapRect.right - kExitMargin;
    case 4: return u->position.v >= g_mapRect.bottom - kExitMargin;
    case 6: return u->position.h <= kExitMargin;
    default: return false;
  }
}

void EndUnitWithdrawal(UnitRecord* u) {
  u->flags2 &= uint16_t(~FLAGS2_FORMATION_OFFSET);
  u->formationOffsetH = 0;
  u->formationOffsetV = 0;
}

bool LargeCoverUnit(const UnitRecord* u) {
  return (u->classFlags & (CLASS_TANK | CLASS_CARRIER)) != 0;
}

}  // namespace

void StartTaskWithdrawal(int force, TaskGroup* group) {
  group->flags |= GROUP_WITHDRAWING;
  ForGroupUnits(force, group, [](UnitRecord* u) {
    if (!OnMap(u)) return;
    // This flag also marks the unit as still withdrawing: CheckTaskWithdrawal looks only at units
    // that have it, so one off the map at the start is not waited for.
    u->flags2 |= FLAGS2_FORMATION_OFFSET;
    u->formationOffsetH = int16_t(RandomSigned(101));
    u->formationOffsetV = int16_t(RandomSigned(101));
    ClearOrders(u);
    RejoinRoute(u, u->routePlanId);
  });
}

// A unit that arrives loses its flag here, so its arrival is reported in one call only. When the
// last flagged unit on the map arrives, the result is 2 and not 1. A group with no flagged unit on
// the map also gives 2.
int CheckTaskWithdrawal(int force, TaskGroup* group) {
  const int side = g_forces[force].exitSide;
  int result = 0;
  bool still = false;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || (u->flags2 & FLAGS2_FORMATION_OFFSET) == 0) return;
    if (ReachedExit(u, side)) {
      EndUnitWithdrawal(u);
      result = 1;
    } else {
      still = true;
    }
  });
  if (!still) {
    ClearTaskWithdrawal(force, group);
    return 2;
  }
  return result;
}

void ClearTaskWithdrawal(int force, TaskGroup* group) {
  if (group == nullptr) return;
  group->flags &= uint16_t(~GROUP_WITHDRAWING);
  ForGroupUnits(force, group, EndUnitWithdrawal);
}

// The distance is taken from the battery's target, not from where the battery stands, and exactly
// 1000 m still counts.
int ArtilleryThreatNear(int enemy, const UnitRecord* unit) {
  for (const ArtilleryRecord* a = g_forces[enemy].artillery; a != nullptr; a = a->next)
    if (a->active != 0 && a->salvosFired > 0 && DistanceMeters(a->target, unit->position) <= 1000)
      return 1;
  return 0;
}

int UnderArtilleryThreat(int force, int enemy, TaskGroup* group) {
  int threat = 0;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (threat == 0 && OnMap(u) && ArtilleryThreatNear(enemy, u) != 0) threat = 1;
  });
  return threat;
}

int SplitGroupUnits(int force, TaskGroup* group) {
  int split = 0;
  // The list grows while units split; the parts join at its end with fewer elements.
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    // A unit of exactly 4 elements stays whole here, although SplitLargeUnit itself would divide
    // it.
    if (OnMap(u) && LargeCoverUnit(u) && u->elements > 4) {
      SplitUnitForCover(force, u);
      split = 1;
    }
  });
  // Depends on the group being assembled, not on a split in this call, so a group with nothing to
  // split gets the flag too.
  if (GroupAssembled(force, group) != 0) group->flags |= GROUP_SPLIT_DONE;
  return split;
}

void SplitUnitForCover(int force, UnitRecord* u) {
  if (!LargeCoverUnit(u)) return;
  // The merge below picks carriers by mark1, so marks left from earlier work would draw in units
  // that have nothing to do with this split.
  ClearForceUnitMarks(force);
  if (SplitLargeUnit(u) != 0) {
    for (UnitRecord* x = g_forces[force].units; x != nullptr; x = x->next)
      if (x->mark1 == 1 && (x->carryState & CARRY_CARRYING) != 0) MergePassengers(x);
  }
  u->mark1 = 0;
  u->mark2 = 0;
}

// Ends the fire mission, unloads cargo and releases towed units before the first part is detached.
// A unit of 10 elements becomes three parts of 3 and keeps 1. The result is 1 for a unit of more
// than 3 elements even if detaching stops early.
int SplitLargeUnit(UnitRecord* u) {
  if (u->elements <= 3) return 0;
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0 && u->artilleryRecord != nullptr)
    EndArtilleryMission(u->artilleryRecord);
  // Remembered before unloading, so that reboarding at the end does not depend on what the flag
  // says by then.
  const bool carrying = (u->carryState & CARRY_CARRYING) != 0;
  if (carrying) {
    u->mark2 = 3;
    UnloadAllCargo(u, 2);
  }
  if ((u->carryState & CARRY_TOWING) != 0) ReleaseTowedUnits(u, 0);
  while (u->elements > 3) {
    u->mark1 = 1;
    if (DetachUnitElements(u, 3) == nullptr) break;
  }
  if (carrying) ReboardSplitPassengers(u->force);
  return 1;
}

// Starts from 1, so a group without units counts as assembled.
int GroupAssembled(int force, TaskGroup* group) {
  int assembled = 1;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) && (u->carryState & CARRY_CARRIED) == 0 && (u->carryState & CARRY_TOWED) == 0)
      assembled = 0;
  });
  return assembled;
}

// Shares are whole numbers and the remainder stays with b, so nothing is lost: with 3 elements and
// 10 rounds, successive calls move 3, 3 and 4. Both sides of the personnel transfer use b's old
// figure, so b must be reduced after a is raised. A count below 1 is taken as 1 to keep the
// division valid.
void MoveOneElement(UnitRecord* b, UnitRecord* a) {
  const int n = b->elements < 1 ? 1 : b->elements;
  a->personnel = int16_t(a->personnel + b->personnel / n);
  for (int k = 0; k < WEAPON_SLOTS; ++k) {
    const int32_t share = b->ammunition[k] / n;
    a->ammunition[k] += share;
    b->ammunition[k] -= share;
  }
  b->personnel = int16_t(b->personnel - b->personnel / n);
  const int c = b->capacity / n;
  b->capacity = int16_t(b->capacity - c);
  a->capacity = int16_t(a->capacity + c);
  a->elements = uint8_t(a->elements + 1 > 100 ? 100 : a->elements + 1);
  b->elements = uint8_t(b->elements > 0 ? b->elements - 1 : 0);
}

void MergePassengers(UnitRecord* c) {
  UnitRecord* units = g_forces[c->force].units;
  for (UnitRecord* n = units; n != nullptr; n = n->next) {
    // Units of a one-element type (a logistics package, an attachment) never merge.
    if (!RidesIn(n, c) || n->elements >= 3 || !TypeHasSeveralElements(n->typeId)) continue;
    // Takes one element at a time from passengers of 1 or 2 elements until n has 3. Two teams of 2
    // end as 3 and 1, and the full team is not drawn on again.
    for (UnitRecord* m = units; m != nullptr && n->elements < 3; m = m->next) {
      if (m == n || !RidesIn(m, c) || m->typeId != n->typeId) continue;
      if (m->elements < 1 || m->elements > 2) continue;
      MoveOneElement(m, n);
      g_combatPresenter->RefreshUnitSymbol(n);
      if (m->elements == 0)
        RemoveUnitFromPlay(m, 0);
      else
        g_combatPresenter->RefreshUnitSymbol(m);
    }
  }
}

int CarrierRoom(const UnitRecord* c) {
  // The fraction is dropped after adding 0.9, which rounds the spare tenth up. Capacity 20 with
  // load 18 gives 2 + 2 + 0.9, so 4 places.
  return int(c->capacity - c->load + (0.1 * c->capacity + 0.9));
}

void MountInfantry(int force, TaskGroup* group, int64_t sqRange) {
  ForGroupUnits(force, group, [&](UnitRecord* c) {
    if (OnMap(c) && c->capacity > 0 && !Immobilized(c) && CarrierRoom(c) > 0)
      MountNearbyInfantry(c, sqRange);
  });
}

// Leaves the result in the global ranking table, which the next ranking overwrites. mark1 holds
// the distance in metres during the sort and is cleared before returning.
int RankNearbyInfantry(UnitRecord* c, int64_t sqRange) {
  ClearForceUnitMarks(c->force);
  g_rankingCount = 0;
  for (UnitRecord* n = g_forces[c->force].units; n != nullptr; n = n->next) {
    if (!OnMap(n) || (n->classFlags & CLASS_INFANTRY) == 0) continue;
    if (SqDist(c->position, n->position) > sqRange) continue;
    if (!RankUnit(n)) break;
    n->mark1 = int16_t(DistanceMeters(c->position, n->position));
  }
  SortRankingTable();
  ClearForceUnitMarks(c->force);
  return g_rankingCount;
}

void MountNearbyInfantry(UnitRecord* c, int64_t sqRange) {
  const int count = RankNearbyInfantry(c, sqRange);
  UnitRecord* ranked[RANKING_CAPACITY];
  // The walk below uses its own copy, so loading and detaching units cannot disturb it through the
  // global table.
  for (int k = 0; k < count; ++k) ranked[k] = g_rankingTable[k];
  bool full = false;
  // One element split off a team too large for the room left rides alone.
  auto loadOneElement = [&](UnitRecord* n) {
    const int room = CarrierRoom(c);
    // Needs room for the average element: a team of 9 people in 3 elements needs 3 places. A team
    // of one element cannot be divided further.
    if (n->elements <= 1 || room < n->personnel / n->elements) return;
    UnitRecord* part = DetachUnitElements(n, 1);
    if (part == nullptr) return;
    LoadUnitIntoTransport(c, part, 0, 0);
    if (CarrierRoom(c) <= 0) full = true;
  };
  for (int k = 0; k < count && !full; ++k) {
    UnitRecord* n = ranked[k];
    if (n == c || (n->carryState & CARRY_CARRIED) != 0) continue;
    if (LoadUnitIntoTransport(c, n, 0, 0) == 0) {
      // A team that boarded whole is aboard already: splitting it now would only count one of
      // its elements twice in the load.
      if (CarrierRoom(c) <= 0) full = true;
    } else {
      loadOneElement(n);
    }
  }
  // Elements loaded singly are units of their own by now, so small teams of the same type are
  // joined once loading is over.
  MergePassengers(c);
}
