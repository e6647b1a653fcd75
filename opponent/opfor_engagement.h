// The computer's engagement decision and manoeuvres against an enemy: the formation attack with
// its ranking table and wait for the slowest, the assault with its base of fire and flanking
// approaches, fire positions, and the travel-time and position predictions on copies of units.
// Its fire support and its place-bound tasks have headers of their own, included here.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct TaskGroup;
struct UnitRecord;

constexpr int ENGAGE_CARRY_ON = 900;
constexpr int ENGAGE_REACT = 901;
constexpr int RANKING_CAPACITY = 100;

// The ranking table: units of one pass, sorted ascending by their first marker word.
extern UnitRecord* g_rankingTable[RANKING_CAPACITY];
extern int g_rankingCount;
// Appends the unit when there is room; false when the table is full.
bool RankUnit(UnitRecord* unit);
// Sorts the ranked units by their first marker word, nearest first. One fixed sort: units with
// equal keys keep the order they were ranked in.
void SortRankingTable();

// 0 and the point of the first ORDER_MOVE or ORDER_MOVE_REVERSE of the queue; 1 when none.
int FirstMoveWaypoint(const UnitRecord* unit, PackedPoint* point);
// Seconds a copy of the unit needs to drive to the waypoint (truncated, plus one); sets the
// unit's arrival facing toward the facing point. The unit itself does not move.
int TravelTime(UnitRecord* unit, PackedPoint waypoint, PackedPoint facing);
// Where the unit will be when the game clock reaches `until`, following its queue.
PackedPoint PredictUnitPosition(const UnitRecord* unit, int until);
// The unit moves to a fire position short of the target point (nap of the earth, or medium
// altitude when the position has no line of sight to the target).
void MoveToFirePosition(UnitRecord* unit, UnitRecord* target, PackedPoint point);
// The arrival facing TravelTime worked out for the unit (0 when none); it is forgotten.
int TakeArrivalFacing(const UnitRecord* unit);

// ---- The engagement decision: ENGAGE_REACT when the enemy out-sees or out-ranges the group.
int EngagementDecision(int force, int enemy, TaskGroup* group);
// The decision from the counted elements: the enemy's in sight and in range, then the group's.
int DecideEngagement(int force, int enemy, int enemySight, int enemyRange, int ownSight,
                     int ownRange);
// Elements of the enemy that can hit the group's units (in range) and see them (in sight).
void CountEnemyThreat(int force, int enemy, TaskGroup* group, int* inSight, int* inRange);
// Elements of the group's units that can hit the enemy and see it.
void CountOwnFirepower(int force, int enemy, TaskGroup* group, int* inSight, int* inRange);
// 1 when a weapon of the firer reaches the target at its distance and can hurt it.
int WeaponsCanEngage(UnitRecord* firer, UnitRecord* target);

// ---- Manoeuvre in formation and the assault.
// The group attacks in formation toward the enemy unit or the point (`reference`, when given,
// sets the point the units are ranked from). 1 when the group moved.
int FormationAttack(int force, int enemy, TaskGroup* group, UnitRecord* reference,
                    UnitRecord* target, const PackedPoint* point);
int CounterattackTo(int force, int enemy, TaskGroup* group, PackedPoint point);
// Ranks the group's tracked and wheeled units by distance from the point; the count.
int RankFormationUnits(int force, TaskGroup* group, PackedPoint point);
void PlaceFormation(int force, int enemy, TaskGroup* group, ShortRect* footprint, int count);
void StepSideways(int direction, PackedPoint* point, int sector, int step);
void SynchronizeFormation(TaskGroup* group, const ShortRect& footprint, int count);
// The unit's orders after reaching its slot: face, halt, wait for the others, move on.
void FormationFollowUp(UnitRecord* unit, int waitTarget, TaskGroup* group,
                       const ShortRect& footprint);
// The wait target of a formation from its units' travel times.
int FormationWaitTarget(const int* times, int count);
void SendGroupSupportUnits(int force, TaskGroup* group, UnitRecord* target);
int AssaultEnemy(int force, int enemy, TaskGroup* group, UnitRecord* target);
void HaltUnitsInContact(int force, int enemy, TaskGroup* group);
void FlankingApproach(UnitRecord* unit, PackedPoint objective, int right);
// Mode 0: any enemy that sees the unit; -1: only tanks, ATGM units and tracked artillery. How 2
// appends the smoke order, anything else puts it at the head.
void PopSmokeIfSeen(int enemy, int mode, UnitRecord* unit, int how);

#include "opponent/area_tasks.h"
#include "opponent/fire_support.h"
