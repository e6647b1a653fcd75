// The computer opponent's orders: one turn for the force it plays, and the reduced turn of a
// game run-out, with the small passes of a turn that belong to no task.
#pragma once

#include <cstdint>

struct UnitRecord;

// One turn of orders for g_computerForce.
void RunOpforOrders();

// Unlinks and frees (with its route list) every group of the force no unit names.
void DropEmptyTaskGroups(int force);
// 1 when a mission of the force without umpire mark was ended.
int CancelForceSupportMissions(int force);
// Mission type 1: groups that cannot reach the west edge in the time left hold. 1 when one did.
int HoldLateTaskGroups(int force);
// Alternate-position moves end once no unit of the force has orders. 1 when a group was restored.
int EndFinishedAlternateMoves(int force);
int DismountNearEnemy(int force, int enemy);
// 1 when no unit of the unit's force within 75 m is about to pop smoke.
int NoSmokeNearby(const UnitRecord* unit);
int UnloadCarriersNearEnemy(int force, int enemy);
int SendIdleUnitsToObjective(int force);
int EngageVisibleUnits(int force, int enemy, int* engaged, int* advancing);
int FaceCurrentTargets(int force, int* turned);
int EngageAndFaceTargets(int force, int enemy, int* engaged, int* advancing, int* turned);
int PopSmokeUnderMissiles();
void InsertPopSmokeOrder(UnitRecord* unit);
// Dismounted infantry teams of one type under 3 elements close together are merged.
int MergeDepletedInfantry(int force);
// The end-of-turn roll-over of every group's flags.
void RollOverGroupFlags(int force);
