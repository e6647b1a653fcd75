// Tasks of the computer force tied to places: the counterattack to a reaction point or to the
// point of a route plan's counterattack entry, and the area task that holds, clears and retakes
// the scenario's area polygon.
#pragma once

#include "toolbox/geometry.h"

struct TaskGroup;
struct UnitRecord;

// What an area group does this turn.
constexpr int AREA_HOLD_OFF = 1;
constexpr int AREA_ASSAULT_INSIDE = 2;
constexpr int AREA_ATTACK_INTO = 3;
constexpr int AREA_TO_REACTION_POINT = 5;
constexpr int AREA_SEARCH = 6;
constexpr int AREA_SETTLE = 7;
// SpreadInArea gives up on a unit after this many points outside the area.
constexpr int AREA_POINT_TRIES = 1000;

void HandleCounterattackTask(int force, int enemy, TaskGroup* group);
// Appends an order of the kind (no point) to every unit of the force in the group.
void QueueGroupOrder(int force, TaskGroup* group, int kind);

void HandleAreaTask(int force, int enemy, TaskGroup* group);
// The scenario's area ('POLY' 4006) as a region (null when the scenario has none).
Region* LoadTaskArea();
// The outcome code of the group's situation in the area (draws only for codes 1 and 5).
int AreaOutcome(int force, int enemy, TaskGroup* group, const Region* area);
void AreaHoldOff(int force, int enemy, TaskGroup* group);
void AttackInArea(int force, int enemy, TaskGroup* group, int formationAllowed,
                  const Region* area);
UnitRecord* NearestSpottedEnemyInArea(int force, int enemy, int skipInfantry,
                                      const TaskGroup* group, const Region* area,
                                      PackedPoint* point, long long* sqDist);
void MoveToReactionPoint(int force, int enemy, TaskGroup* group);
void SpreadInArea(int force, TaskGroup* group, const Region* area);
void SettleInArea(int force, TaskGroup* group, const Region* area);
int SpottedEnemyInArea(int enemy, const Region* area);
int UnitInArea(int force, const Region* area, const TaskGroup* group);
