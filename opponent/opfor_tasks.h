// What the computer opponent's task groups give the rest of the game: the lead unit of a group,
// and the resets a game run-out asks of them.
#pragma once

#include <cstdint>

struct TaskGroup;
struct UnitRecord;

// The unit that leads the group's task for the force, or null.
UnitRecord* FindTaskLeadUnit(int force, TaskGroup* group);
// 1 when the group holds a fixed position (its fixed-position word is set).
int GroupHoldsFixedPosition(const TaskGroup* group);
// 1 when the group is withdrawing.
int GroupWithdrawing(const TaskGroup* group);
// The group takes back its saved task type.
void RestoreTaskType(TaskGroup* group);
// The unit takes back its group's task.
void RestoreUnitTask(UnitRecord* unit);
// The group's units get their routes for its task.
void AssignTaskRoutes(int force, TaskGroup* group);
// The group's withdrawal ends.
void ClearTaskWithdrawal(int force, TaskGroup* group);
// The computer's orders for the next minute of a run-out: task handlers only, no fire planning.
void RunOpforRunOutOrders();

// ---- Task types and codes, dispatch and the search helpers every handler shares.
struct PackedPoint;

// Overwrite, saving the old value first unless it is transient.
void SetUnitTaskCode(UnitRecord* unit, int code);
void SetTaskType(TaskGroup* group, int type);
// Every unit of the force in the group takes back its task.
void RestoreGroupUnitTasks(int force, TaskGroup* group);
// The task type of the force's first group with the key whose type is set; TASK_ATTACK for none.
int GroupTaskTypeByKey(int force, int key);
// The unit's group when it stands in its force's group list, else null.
TaskGroup* FindUnitTaskGroup(const UnitRecord* unit);

// Runs the handler of the group's task type.
void DispatchTaskGroup(int force, int enemy, TaskGroup* group);
// A fixed group only reacts (type TASK_REACT).
void DispatchFixedTaskGroup(int force, int enemy, TaskGroup* group);

// The nearest enemy the unit sees (limit: squared map units, 0 for 9000 m); ties: the later.
UnitRecord* FindNearestVisibleEnemy(int enemy, const UnitRecord* unit, int kind, int64_t limit);
// The nearest spotted enemy of any unit of the group on the map within 9000 m; *point takes the
// group unit's position and *sqDist the squared distance.
UnitRecord* FindNearestSpottedEnemy(int force, int enemy, int skipInfantry, const TaskGroup* group,
                                    PackedPoint* point, int64_t* sqDist);
UnitRecord* FindEnemyInObjective(int enemy, const UnitRecord* unit, const TaskGroup* group);
// 1 while the group is busy in or around its objective area, 0 when it is done there.
int CheckObjectiveArea(int force, int enemy, TaskGroup* group);
UnitRecord* FindEnemyOutsideObjective(int force, int enemy, TaskGroup* group, PackedPoint* point);
void MoveGroupOntoEnemy(int force, TaskGroup* group, UnitRecord* enemyUnit);
void SetObjectiveSquare(TaskGroup* group, PackedPoint point, int metres);

void HandleAttackTask(int force, int enemy, TaskGroup* group);
void HandleMoveTask(int force, int enemy, TaskGroup* group);
void HandleReactTask(int force, int enemy, TaskGroup* group);
void HandleHoldTask(int force, int enemy, TaskGroup* group);
void HandleEngageVisibleTask(int force, int enemy, TaskGroup* group);
void HandleAssaultTask(int force, int enemy, TaskGroup* group);
void ReactFixedTaskGroup(int force, int enemy, TaskGroup* group);
