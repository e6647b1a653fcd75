/*
 * Judges whether an enemy outmatches a task group and turns the group's manoeuvres into unit order
 * queues. The judgement counts the elements on each side that can hit and see the other, then
 * compares the totals. A formation attack ranks the group's vehicles into a shared table, gives
 * each a slot around the nearest one, and then times the drives so that early units wait. Ranking
 * must come first, because the later steps walk that table. The assault halts a base of fire
 * before it sends the others round one flank. Travel times and predicted positions come from
 * stepping local copies of units.
 */
#include "opponent/opfor_engagement.h"

#include <algorithm>
#include <map>

#include "combat/bridges.h"
#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/per_game_state.h"
#include "gamedata/terrain_grid.h"
#include "combat/direct_fire.h"
#include "gamedata/unit_life.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_orders.h"
#include "opponent/opfor_tasks.h"
#include "opponent/withdrawal.h"
#include "toolbox/random.h"

// RankFormationUnits refills the table and PlaceFormation and SynchronizeFormation read it, so
// nothing may rank other units between those calls. Only the first g_rankingCount entries belong
// to the current pass; later ones are left over. The table borrows its pointers and does not own
// the units.
UnitRecord* g_rankingTable[RANKING_CAPACITY];
int g_rankingCount = 0;

namespace {

// The arrival facing TravelTime works out for a unit, kept until the formation reads it.
std::map<const UnitRecord*, uint8_t> g_arrivalFacing;
// Kept by the unit's address, which a unit of the next game may take.
const PerGameState g_arrivalFacingForgotten(PerGameSide::kEngine, [] { g_arrivalFacing.clear(); });

// Drops the copy's first order without the display steps of a unit in play.
void DropCopyOrder(UnitRecord* copy) {
  // Queues are 1-based: orders[1] is the current order and orders[MAX_ORDERS] the last. With three
  // orders, entries 2 and 3 slide to 1 and 2 and the count becomes 2; an empty queue stays at 0.
  const int n = std::min<int>(copy->orderCount, MAX_ORDERS);
  for (int k = 1; k < n; ++k) copy->orders[k] = copy->orders[k + 1];
  copy->orderCount = uint8_t(n > 0 ? n - 1 : 0);
}

}  // namespace

bool RankUnit(UnitRecord* unit) {
  if (g_rankingCount >= RANKING_CAPACITY) return false;
  g_rankingTable[g_rankingCount++] = unit;
  return true;
}

void SortRankingTable() {
  std::stable_sort(g_rankingTable, g_rankingTable + g_rankingCount,
                   [](const UnitRecord* a, const UnitRecord* b) { return a->mark1 < b->mark1; });
}

int FirstMoveWaypoint(const UnitRecord* unit, PackedPoint* point) {
  for (int k = 1; k <= unit->orderCount && k <= MAX_ORDERS; ++k) {
    const OrderEntry& e = unit->orders[k];
    if (e.kind == ORDER_MOVE || e.kind == ORDER_MOVE_REVERSE) {
      *point = PackedPoint{e.v, e.h};
      return 0;
    }
  }
  // The point is left untouched when no move is queued, so callers must test the result before
  // using it.
  return 1;
}

int TravelTime(UnitRecord* unit, PackedPoint waypoint, PackedPoint facing) {
  // Driving changes position, clock times and queue, so it is done on a local copy, unlinked from
  // the force's list.
  UnitRecord copy = *unit;
  copy.next = nullptr;
  const WeighedAsScope weighedAs(&copy, unit);
  copy.nextStepPoint = copy.position;
  DriveTravelCopy(&copy, waypoint);
  // The facing is taken from where the copy ended up, so this must follow the drive. It waits in
  // the map until TakeArrivalFacing collects it.
  g_arrivalFacing[unit] = uint8_t(DirectionSector(ORDER_MOVE, copy.position, facing));
  // The drive pushes the copy's nextActionTime forward. At clock 1000 and a next action at 1042.6,
  // the difference truncates to 42 and the result is 43.
  return int(copy.nextActionTime - double(g_gameClock)) + 1;
}

int TakeArrivalFacing(const UnitRecord* unit) {
  auto it = g_arrivalFacing.find(unit);
  if (it == g_arrivalFacing.end()) return 0;
  const int facing = it->second;
  // Reading consumes the entry: a second call for the same unit gives 0 until TravelTime runs
  // again.
  g_arrivalFacing.erase(it);
  return facing;
}

PackedPoint PredictUnitPosition(const UnitRecord* unit, int until) {
  UnitRecord copy = *unit;
  copy.next = nullptr;
  const WeighedAsScope weighedAs(&copy, unit);
  PackedPoint result = unit->position;
  // The global clock itself is run forward during the prediction, so every path out must pass the
  // line that restores it. An early return inside the loops would leave the game at a future time.
  const int16_t savedClock = g_gameClock;
  bool stopped = false;
  if (copy.orderCount > 0) stopped = StepUnitOrder(&copy) != 0;
  // The second `until` itself is not played: from clock 500 with until 520, seconds 500 to 519 are
  // stepped.
  for (int clock = savedClock; !stopped && clock < until && copy.orderCount > 0; ++clock) {
    g_gameClock = int16_t(clock);
    // Several steps can fall due in one second, as in the combat tick.
    for (int guard = 0; !stopped && copy.orderCount > 0 && copy.nextActionTime <= clock &&
                        guard < 10000;
         ++guard) {
      const OrderEntry& first = copy.orders[1];
      // The result changes only after a travel step, so a unit with no move due in the span is
      // predicted where it stands now. A move order leaves the queue once its exact point is
      // reached; another kind of order is dropped as soon as it falls due.
      if (IsMoveOrderKind(first.kind)) {
        TakeTravelStep(&copy);
        result = copy.position;
        if (PointsEqual(copy.position, PackedPoint{first.v, first.h})) DropCopyOrder(&copy);
      } else {
        DropCopyOrder(&copy);
      }
      if (copy.orderCount > 0 && StepUnitOrder(&copy) != 0) stopped = true;
    }
  }
  g_gameClock = savedClock;
  return result;
}

void MoveToFirePosition(UnitRecord* u, UnitRecord* x, PackedPoint t) {
  using namespace opfor;
  ClearOrders(u);
  SetUnitAltitude(u, ALTITUDE_NOE);
  g_combatPresenter->RefreshUnitSymbol(u);
  // The stand-off is 500 m from an infantry target and 1500 m from anything else, including a bare
  // point with no target unit. At 10 m per map unit that makes c 50 or 150.
  const int metres = (x != nullptr && (x->classFlags & CLASS_INFANTRY) != 0) ? 500 : 1500;
  const int c = metres / g_metersPerUnit;
  static constexpr int kBack[8][2] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                      {0, -1}, {1, -1}, {1, 0},  {1, 1}};
  const int s = DirectionSector(ORDER_MOVE, u->position, t);
  // The kBack pairs are (h, v) while PackedPoint takes v first, hence index 1 before index 0. In
  // sector 0 with c = 150 the position is 150 units further along v than the target, on the side
  // the unit comes from. Diagonal sectors shift both axes by c.
  const PackedPoint f{int16_t(t.v + kBack[s][1] * c), int16_t(t.h + kBack[s][0] * c)};
  MoveTo(u, f);
  // The sight from F is judged at the elevation U has now; only a unit that must climb takes
  // an elevation reckoned at F, and a unit that stays low keeps the one of its own place.
  const int thermal = x != nullptr ? ThermalAgainst(u, x) : ThermalAgainstGround(u);
  // A fire position off the map is not tested for sight, and the unit then stays at the low
  // altitude set above.
  if (PointInRect(f, g_mapRect) != 0 && PointLineOfSight(u->sightElevation, thermal, f, t) == 0) {
    // The unit is placed at f only while its altitude is set, and must be back at its real place
    // before the refresh.
    const PackedPoint at = u->position;
    u->position = f;
    SetUnitAltitude(u, ALTITUDE_MEDIUM);
    u->position = at;
    Refresh(u);
  }
}


// ---- The engagement decision ------------------------------------------------------------------

namespace {

// Intermediate outcomes of the comparison.
constexpr int kNobodySees = 902;
constexpr int kEqual = 903;
constexpr int kNobodyInRange = 904;

// Returns the force number of the side with more elements, or one of the outcome codes. Both share
// one int, so the codes must stay clear of the force numbers. The double zero is tested first,
// since it would otherwise count as a tie.
int Compare(int force, int enemy, int enemyCount, int ownCount, int bothZero) {
  if (enemyCount == 0 && ownCount == 0) return bothZero;
  if (enemyCount == ownCount) return kEqual;
  return enemyCount > ownCount ? enemy : force;
}

// Holds for tracked units as well as wheeled ones.
bool Wheeled(const UnitRecord* u) {
  return (u->classFlags & (CLASS_TRACKED | CLASS_WHEELED)) != 0;
}

}  // namespace

int WeaponsCanEngage(UnitRecord* firer, UnitRecord* target) {
  const double d = double(opfor::SqDist(firer->position, target->position));
  // The score reads the range from the target's scratch distance; put it back afterwards.
  const double saved = target->sortDistance;
  target->sortDistance = d;
  int result = 0;
  // The loop ends through its condition at the first weapon that scores, not through a return, so
  // the target's saved distance is put back on every path.
  for (int s = 0; s < WEAPON_SLOTS && result == 0; ++s) {
    const WeaponRecord* w = WeaponAt(firer->weaponSlots[s]);
    // Ranges are held squared and compared with the squared distance, so no root is needed. Both
    // limits are inclusive.
    if (w == nullptr || d < double(w->minRangeSq) || d > w->maxRangeSq) continue;
    if (WeaponEngageScore(0, s, w, firer, target) != 0) result = 1;
  }
  target->sortDistance = saved;
  return result;
}

void CountEnemyThreat(int force, int enemy, TaskGroup* group, int* inSight, int* inRange) {
  using namespace opfor;
  *inSight = *inRange = 0;
  ClearForceUnitMarks(enemy);
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    // Air units of the group are not counted as threatened, but enemy air units do count as
    // threats.
    if (!OnMap(u) || AirUnit(u)) return;
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
      if (!OnMap(x) || x->mark1 != 0 || x->mark2 != 0) continue;
      if (WeaponsCanEngage(x, u) == 0) continue;
      *inRange += x->elements;
      // The mark makes each enemy unit count once: one with 4 elements that can hit two of the
      // group's units adds 4, not 8. Sight is tested only for units just counted in range, so
      // inSight never exceeds inRange.
      x->mark1 = 1;
      if (UnitLineOfSight(x, u) != 0) {
        *inSight += x->elements;
        x->mark2 = 1;
      }
    }
  });
  // The same words serve as ranking key and travel time in the formation code, so they are not
  // left set.
  ClearForceUnitMarks(enemy);
}

void CountOwnFirepower(int force, int enemy, TaskGroup* group, int* inSight, int* inRange) {
  using namespace opfor;
  *inSight = *inRange = 0;
  ClearForceUnitMarks(force);
  // The loops are nested the other way round from CountEnemyThreat, because here the group's own
  // units carry the marks. Air units are left out on both sides.
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || AirUnit(x)) continue;
    ForGroupUnits(force, group, [&](UnitRecord* u) {
      if (!OnMap(u) || AirUnit(u) || u->mark1 != 0 || u->mark2 != 0) return;
      if (WeaponsCanEngage(u, x) == 0) return;
      *inRange += u->elements;
      u->mark1 = 1;
      if (UnitLineOfSight(u, x) != 0) {
        *inSight += u->elements;
        u->mark2 = 1;
      }
    });
  }
  ClearForceUnitMarks(force);
}

int EngagementDecision(int force, int enemy, TaskGroup* group) {
  int a = 0, b = 0, c = 0, d = 0;
  CountEnemyThreat(force, enemy, group, &a, &b);
  CountOwnFirepower(force, enemy, group, &c, &d);
  return DecideEngagement(force, enemy, a, b, c, d);
}

// Sight is weighed first; a tie or nobody seeing means carry on, whatever the ranges say.
// Otherwise range can overturn it. Sight 6 to 4 for the enemy but range 8 to 10 gives carry on,
// while range 8 to 8 gives react. Sight 3 to 5 with range 9 to 7 also gives react, because the
// enemy leads in range.
int DecideEngagement(int force, int enemy, int a, int b, int c, int d) {
  const int sight = Compare(force, enemy, a, c, kNobodySees);
  const int range = Compare(force, enemy, b, d, kNobodyInRange);
  if (sight == kNobodySees || sight == kEqual) return ENGAGE_CARRY_ON;
  if (sight == enemy) return range == force ? ENGAGE_CARRY_ON : ENGAGE_REACT;
  return range == enemy ? ENGAGE_REACT : ENGAGE_CARRY_ON;
}

// ---- Formation ----------------------------------------------------------------------------------

namespace {

// The symbol rectangle of the middle symbol size round a point: the footprint is the same on
// every seat, whatever size the player shows symbols in.
ShortRect SymbolRectAt(PackedPoint p) {
  return ShortRect{int16_t(p.v - 7), int16_t(p.h - 7), int16_t(p.v + 8), int16_t(p.h + 8)};
}

// The unit starts a new move: moving, refreshed, its queue cleared.
void StartAfresh(UnitRecord* u) {
  u->posture = POSTURE_MOVING;
  opfor::Refresh(u);
  opfor::ClearOrders(u);
}

// The offsets come as h then v, the reverse of the field order in PackedPoint.
PackedPoint Offset(PackedPoint p, int dh, int dv) {
  return PackedPoint{int16_t(p.v + dv), int16_t(p.h + dh)};
}

// Unit steps (h, v) per sector, pointing back from the direction of travel.
constexpr int kBehind[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
                               {0, -1}, {1, -1}, {1, 0},  {1, 1}};

}  // namespace

int RankFormationUnits(int force, TaskGroup* group, PackedPoint p) {
  using namespace opfor;
  g_rankingCount = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    u->mark1 = u->mark2 = 0;
    if (u->group != group || !OnMap(u)) continue;
    if ((u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) continue;
    if (u->taskCode == TASK_CARRIER_UNLOADED) continue;
    // The task code changes even for units that are not ranked below, such as those in a known
    // minefield. Carried or towed units and unloaded carriers have been passed over and keep
    // theirs.
    SetUnitTaskCode(u, TASK_MOVE);
    if (InKnownMinefield(u) || !Wheeled(u)) continue;
    // The distance is capped because the marker is 16 bits wide; units beyond 32767 m tie and keep
    // list order.
    u->mark1 = int16_t(std::min(DistanceMeters(p, u->position), 32767));
    RankUnit(u);
  }
  SortRankingTable();
  // From here the order lives only in the table; the markers are free for SynchronizeFormation.
  ClearForceUnitMarks(force);
  return g_rankingCount;
}

void StepSideways(int dir, PackedPoint* p, int s, int w) {
  static constexpr int kSide[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                      {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
  // A dir of -1 or +1 picks the side. In sector 0, dir +1 and w 7 lower h by 7. Diagonal sectors
  // move both axes by the full w, so slots there lie about 1.4 times as far apart.
  const int k = dir * w;
  *p = Offset(*p, kSide[s & 7][0] * k, kSide[s & 7][1] * k);
}

void PopSmokeIfSeen(int enemy, int mode, UnitRecord* u, int how) {
  using namespace opfor;
  if (u->smokeCharges == 0) return;
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x)) continue;
    // visibleRange is compared with a squared distance, so it is itself a squared range.
    if (SqDist(x->position, u->position) > u->visibleRange || UnitLineOfSight(x, u) == 0)
      continue;
    // The first enemy that sees the unit decides.
    const bool counts =
        mode == 0 || (x->classFlags & (CLASS_TANK | CLASS_ATGM)) != 0 ||
        (x->classFlags & (CLASS_TRACKED | CLASS_INDIRECT_FIRE)) ==
            (CLASS_TRACKED | CLASS_INDIRECT_FIRE);
    if (counts && NoSmokeNearby(u) != 0) {
      if (how == 2)
        AddUnitOrder(u, ORDER_POP_SMOKE, 0, 0, 0);
      else
        InsertPopSmokeOrder(u);
    }
    // Enemies are taken in list order, not by distance, and the search ends here even when the one
    // found does not count for the mode.
    return;
  }
}

void PlaceFormation(int force, int enemy, TaskGroup* group, ShortRect* footprint, int c) {
  using namespace opfor;
  if (c <= 0) return;
  if (GroupWithdrawing(group) != 0) ClearTaskWithdrawal(force, group);
  // After the sort, entry 0 is the unit nearest the ranking point; the formation is built round
  // its present place.
  UnitRecord* lead = g_rankingTable[0];
  const PackedPoint l = lead->position;
  *footprint = SymbolRectAt(l);
  const int s = DirectionSector(ORDER_MOVE, l, group->taskPoint) & 7;
  // Row A lies d behind the lead and row B 15 map units further back. A draw of 50 at 10 m per
  // unit gives d = 15 and e = 30.
  const int d = (Random(201) + 100) / g_metersPerUnit;
  const int e = d + 15;
  const PackedPoint rowA = Offset(l, kBehind[s][0] * d, kBehind[s][1] * d);
  const PackedPoint rowB = Offset(l, kBehind[s][0] * e, kBehind[s][1] * e);
  // StartAfresh empties the queue, so it has to come before the smoke and move orders, here and
  // for the other units.
  StartAfresh(lead);
  // One draw serves the whole formation, so all its units follow the same smoke rule.
  const int mode = Random(100) < 50 ? 0 : -1;
  PopSmokeIfSeen(enemy, mode, lead, 2);
  // A lead that keeps its place is still sent to l, since FormationFollowUp derives the last leg
  // from a move found in the queue.
  if ((lead->classFlags & CLASS_SUPPORT_VEHICLE) != 0)
    MoveTo(lead, rowB);
  else if ((lead->classFlags & CLASS_CARRIER) != 0)
    MoveTo(lead, rowA);
  else
    MoveTo(lead, l);
  if (c > 1) {
    const int w = (Random(51) + 70) / g_metersPerUnit;
    // Minus and plus cursors of row 0 (the lead's), row A and row B.
    PackedPoint cursor[3][2] = {{l, l}, {rowA, rowA}, {rowB, rowB}};
    // Both cursors start one step out from the centre, which keeps the lead's own place free in
    // row 0.
    for (auto& row : cursor) {
      StepSideways(-1, &row[0], s, w);
      StepSideways(+1, &row[1], s, w);
    }
    for (int k = 1; k < c; ++k) {
      UnitRecord* u = g_rankingTable[k];
      const int row = (u->classFlags & CLASS_TANK) != 0               ? 0
                      : (u->classFlags & CLASS_SUPPORT_VEHICLE) != 0 ? 2
                                                                       : 1;
      // The unit takes the nearer end of its row, and a tie goes to the minus side.
      const int side = DistanceMeters(cursor[row][1], u->position) <
                               DistanceMeters(cursor[row][0], u->position)
                           ? 1
                           : 0;
      const PackedPoint slot = cursor[row][side];
      // Only the cursor just used moves outward, so no slot in a row is given twice while w is
      // above 0. With w = 10, two tanks that both choose the plus side stand 10 and 20 units from
      // the lead.
      StepSideways(side == 0 ? -1 : +1, &cursor[row][side], s, w);
      RectUnion(footprint, *footprint, SymbolRectAt(slot));
      StartAfresh(u);
      PopSmokeIfSeen(enemy, mode, u, 2);
      MoveTo(u, slot);
    }
  }
  // The task rectangle gets the footprint's size, centred on the task point, so slots can later be
  // carried over without changing the spacing. For a width of 45 and a task point at h 200, it
  // runs from 178 to 223.
  const int width = footprint->right - footprint->left;
  const int height = footprint->bottom - footprint->top;
  const int left = group->taskPoint.h - width / 2;
  const int top = group->taskPoint.v - height / 2;
  group->taskRect =
      ShortRect{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
}

int FormationWaitTarget(const int* times, int count) {
  if (count <= 0) return 0;
  int max = 0, sum = 0;
  for (int k = 0; k < count; ++k) {
    max = std::max(max, times[k]);
    sum += times[k];
  }
  // The group waits for its slowest unit unless that one takes over 20 percent longer than the
  // average. Times 20, 22 and 24 average 22, the limit is 26.4, and the target is 24. Times 10, 12
  // and 50 average 24, the limit is 28.8, and the target is 24, so the straggler is not waited
  // for.
  const int avg = sum / count;
  return double(avg) + 0.2 * double(avg) < double(max) ? avg : max;
}

void FormationFollowUp(UnitRecord* u, int t, TaskGroup* group, const ShortRect& footprint) {
  AddUnitOrder(u, ORDER_FACE_DIRECTION, 100 + TakeArrivalFacing(u), 0, 0);
  AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
  // mark1 holds this unit's travel time. With a target of 40, a unit that needs 25 waits 15; one
  // that needs 40 or more gets no wait.
  if (u->mark1 < t) AddUnitOrder(u, ORDER_WAIT, t - u->mark1, 0, 0);
  AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
  PackedPoint w{};
  // The first move in the queue is the one to the slot. Mapping it from the footprint to the task
  // rectangle gives the matching place at the objective, so the formation keeps its shape.
  if (FirstMoveWaypoint(u, &w) == 0) {
    MapPoint(&w, footprint, group->taskRect);
    opfor::MoveTo(u, w);
  }
  u->mark1 = u->mark2 = 0;
}

void SynchronizeFormation(TaskGroup* group, const ShortRect& footprint, int c) {
  int times[RANKING_CAPACITY];
  c = std::min(c, RANKING_CAPACITY);
  for (int k = 0; k < c; ++k) {
    UnitRecord* u = g_rankingTable[k];
    PackedPoint w{};
    // Units in a known minefield or without a move count as 0 seconds, which also pulls the
    // average down: 0, 30 and 30 average 20, and 30 exceeds the limit of 24, so the target is 20.
    const bool stays = opfor::InKnownMinefield(u) || FirstMoveWaypoint(u, &w) != 0;
    times[k] = stays ? 0 : TravelTime(u, w, group->taskPoint);
    u->mark1 = int16_t(std::clamp(times[k], 0, 32767));
  }
  const int t = FormationWaitTarget(times, c);
  // A second pass is needed because the target depends on the times of all the units.
  for (int k = 0; k < c; ++k) FormationFollowUp(g_rankingTable[k], t, group, footprint);
}

void SendGroupSupportUnits(int force, TaskGroup* group, UnitRecord* x) {
  using namespace opfor;
  // These units receive no slot and no wait: personnel head straight for the task point and
  // helicopters for a fire position.
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u)) return;
    if (IsPersonnelType(u)) {
      ClearOrders(u);
      u->posture = POSTURE_MOVING;
      Refresh(u);
      MoveTo(u, group->taskPoint);
    }
    if (IsHelicopter(u)) {
      if (x != nullptr)
        MoveToFirePosition(u, x, x->position);
      else
        MoveToFirePosition(u, nullptr, group->taskPoint);
    }
  });
}

int FormationAttack(int force, int enemy, TaskGroup* group, UnitRecord* r, UnitRecord* x,
                    const PackedPoint* point) {
  if ((group->flags & GROUP_SPLIT_DONE) == 0) SplitGroupUnits(force, group);
  PackedPoint reference{};
  if (x != nullptr) {
    // A moving target is met where its queue should take it in 20 seconds, while the units are
    // ranked from where it is now.
    group->taskPoint = IsMoving(x) ? PredictUnitPosition(x, g_gameClock + 20) : x->position;
    reference = x->position;
  } else {
    if (point == nullptr) return 0;
    group->taskPoint = *point;
    reference = *point;
  }
  if (r != nullptr) reference = r->position;
  const int c = RankFormationUnits(force, group, reference);
  // A return of 0 here still leaves the new task point and the task codes set during ranking.
  if (c == 0) return 0;
  SetTaskType(group, TASK_MOVE);
  if (x != nullptr) PlanTargetListMission(force, enemy, x->position, 0, ARTY_HE);
  ShortRect footprint{};
  PlaceFormation(force, enemy, group, &footprint, c);
  SynchronizeFormation(group, footprint, c);
  SendGroupSupportUnits(force, group, x);
  return 1;
}

int CounterattackTo(int force, int enemy, TaskGroup* group, PackedPoint p) {
  // Unlike FormationAttack, this neither splits the group, sets its task type nor plans artillery.
  group->taskPoint = p;
  const int c = RankFormationUnits(force, group, p);
  if (c == 0) return 0;
  ShortRect footprint{};
  PlaceFormation(force, enemy, group, &footprint, c);
  SynchronizeFormation(group, footprint, c);
  SendGroupSupportUnits(force, group, nullptr);
  return 1;
}

// ---- The assault --------------------------------------------------------------------------------

void HaltUnitsInContact(int force, int enemy, TaskGroup* group) {
  using namespace opfor;
  int elements = 0;
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (OnMap(u) && !AirUnit(u) && Wheeled(u)) elements += u->elements;
  });
  // About a third of the ground vehicle elements form the base of fire, and at least one: 20
  // elements give a quota of 6.
  int quota = std::max(elements / 3, 1);
  ForGroupUnits(force, group, [&](UnitRecord* n) {
    if (!OnMap(n) || AirUnit(n)) return;
    const UnitRecord* seen = nullptr;
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr && seen == nullptr; x = x->next)
      if (OnMap(x) && SqDist(n->position, x->position) <= x->visibleRange &&
          UnitLineOfSight(n, x) != 0)
        seen = x;
    if (seen == nullptr || n->taskCode == TASK_HALTED_IN_CONTACT) return;
    const bool armour = (n->classFlags & (CLASS_TANK | CLASS_CARRIER)) != 0 ||
                        ((n->classFlags & CLASS_WHEELED) != 0 &&
                         (n->classFlags & CLASS_ATGM) != 0);
    bool halts = true;
    if (armour) {
      halts = quota > 0;
      // The quota may be overshot by the last unit taken. From 6, two tank units of 4 both halt,
      // leaving 2 and then -2, and a third does not. Units that are not armour halt without using
      // the quota.
      if (halts) quota -= n->elements;
    }
    // Armour beyond the quota loses its orders too, but keeps its task code, which leaves it free
    // for the flanking move in AssaultEnemy.
    ClearOrders(n);
    if (!halts) return;
    SetUnitTaskCode(n, TASK_HALTED_IN_CONTACT);
    if ((group->flags2 & GROUP2_FIRED_ON) != 0 && n->smokeCharges > 0) {
      bool smokeNear = false;
      // The unit's own queue is empty by now, so it cannot match itself. Smoke ordered for an
      // earlier unit in this same pass does count.
      ForGroupUnits(force, group, [&](UnitRecord* o) {
        if (OnMap(o) && o->orderCount > 0 && o->orders[1].kind == ORDER_POP_SMOKE &&
            SqDist(o->position, n->position) <= g_sqRange75)
          smokeNear = true;
      });
      if (!smokeNear) AddUnitOrder(n, ORDER_POP_SMOKE, 0, 0, 0);
    }
    AddUnitOrder(n, ORDER_HALT, 0, 0, 0);
  });
}

void FlankingApproach(UnitRecord* u, PackedPoint d, int right) {
  int k = 1000 / g_metersPerUnit;
  if (right == 0) k = -k;
  const int l = DistanceMeters(d, u->position) / g_metersPerUnit;
  const int s = DirectionSector(ORDER_MOVE, u->position, d) & 7;
  // e = position + k x side; f = e + l x forward, per sector.
  static constexpr int kSide[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                      {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  static constexpr int kAhead[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  // Out to the side, level with the objective, then in. At 10 m per map unit, a unit at h 500, v
  // 500 with the objective at h 500, v 300 has k = 100 and l = 200. Going right, its legs end at h
  // 600, v 500, then h 600, v 300, then the objective.
  const PackedPoint e = Offset(u->position, kSide[s][0] * k, kSide[s][1] * k);
  const PackedPoint f = Offset(e, kAhead[s][0] * l, kAhead[s][1] * l);
  // A queue headed by smoke is kept, so the screen goes up before the legs added behind it.
  if (u->orderCount > 0 && u->orders[1].kind != ORDER_POP_SMOKE) opfor::ClearOrders(u);
  AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
  opfor::MoveTo(u, e);
  opfor::MoveTo(u, f);
  opfor::MoveTo(u, d);
  SetUnitTaskCode(u, TASK_ASSAULT);
}

int AssaultEnemy(int force, int enemy, TaskGroup* group, UnitRecord* x) {
  using namespace opfor;
  if (GroupWithdrawing(group) != 0) ClearTaskWithdrawal(force, group);
  if ((group->flags & GROUP_SPLIT_DONE) == 0) SplitGroupUnits(force, group);
  // Drawn once, so the whole group goes round the same side.
  const int r = Random(100);
  // The target must not be null here. The assault aims 30 seconds ahead of a moving one, but the
  // artillery mission below uses its present place.
  const PackedPoint d = IsMoving(x) ? PredictUnitPosition(x, g_gameClock + 30) : x->position;
  group->taskPoint = d;
  SetTaskType(group, TASK_ASSAULT);
  PlanTargetListMission(force, enemy, x->position, 0, ARTY_HE);
  SetObjectiveSquare(group, d, 200);
  // This must precede the loop below, which passes over the units it has marked as halted.
  HaltUnitsInContact(force, enemy, group);
  ForGroupUnits(force, group, [&](UnitRecord* u) {
    if (!OnMap(u) || u->taskCode == TASK_HALTED_IN_CONTACT) return;
    if (IsHelicopter(u)) {
      MoveToFirePosition(u, x, x->position);
    } else if ((u->classFlags & (CLASS_TANK | CLASS_CARRIER | CLASS_ATGM)) != 0 &&
               !IsPersonnelType(u)) {
      FlankingApproach(u, d, r >= 50 ? 1 : 0);
    } else {
      // Personnel and other units unfit for the flank join the base of fire outside its quota.
      SetUnitTaskCode(u, TASK_HALTED_IN_CONTACT);
      ClearOrders(u);
      AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
    }
  });
  return 1;
}
