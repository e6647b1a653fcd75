// The computer's engagement decision and manoeuvres against an enemy, its fire support planning
// and the area tasks, as far as the turn and the group moves use them; the ranking table and the
// travel-time and position predictions on copies of units.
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

// Still to be built: the decision, the manoeuvres, smoke, mission cancelling and fire support.
int EngagementDecision(int force, int enemy, TaskGroup* group);
int FormationAttack(int force, int enemy, TaskGroup* group, UnitRecord* lead, UnitRecord* target,
                    const ShortRect* area);
int AssaultEnemy(int force, int enemy, TaskGroup* group, UnitRecord* target);
void SmokeOnEnemy(int force, int enemy, UnitRecord* target, PackedPoint from);
void CancelMissionsInArea(int force, int enemy, const ShortRect& area);
void HandleAreaTask(int force, int enemy, TaskGroup* group);
void HandleCounterattackTask(int force, int enemy, TaskGroup* group);
void RetaskArtillery(int force, int mode);
void RetaskAirSorties(int force, int mode);
void FireTargetLists(int force, int enemy, int skipSpacing);
void FireAtGroupTargets(int force, int enemy, int skipSpacing);
void ReaimBatteriesOnAtgmTeams(int force, int enemy);
void PlanAirStrikes(int force, int enemy);
void PlanSmokeScreen(int force, int enemy, int mode);
void SwitchHeToIcm(int force, int enemy);
