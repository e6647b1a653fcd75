// A computer task group's reactions to its situation: it withdraws along its routes from enemy
// artillery fire after splitting its large tank and carrier units, and its carriers take up
// nearby dismounted infantry before it moves.
#pragma once

#include <cstdint>

struct TaskGroup;
struct UnitRecord;

void StartTaskWithdrawal(int force, TaskGroup* group);
// 2 when the group's withdrawal ended, 1 when a unit reached the exit edge, 0 otherwise.
int CheckTaskWithdrawal(int force, TaskGroup* group);
// 1 when a unit of the group on the map has enemy artillery aiming near it.
int UnderArtilleryThreat(int force, int enemy, TaskGroup* group);
// 1 when an active battery of the enemy that has fired a salvo aims within 1000 m of the unit.
int ArtilleryThreatNear(int enemy, const UnitRecord* unit);
// 1 when a unit was split.
int SplitGroupUnits(int force, TaskGroup* group);
void SplitUnitForCover(int force, UnitRecord* unit);
// Splits a unit of more than 3 elements into units of 3 (the rest stays with the unit).
int SplitLargeUnit(UnitRecord* unit);
// 1 when every unit of the group off the map and not carried is towed.
int GroupAssembled(int force, TaskGroup* group);
// Same-type passengers of the carrier with fewer than 3 elements are merged, when their type may
// have several elements.
void MergePassengers(UnitRecord* carrier);
// Places for people in the carrier, with a tenth of its capacity to spare.
int CarrierRoom(const UnitRecord* carrier);
void MountInfantry(int force, TaskGroup* group, int64_t sqRange);
void MountNearbyInfantry(UnitRecord* carrier, int64_t sqRange);
int RankNearbyInfantry(UnitRecord* carrier, int64_t sqRange);
// One element of `from` moves to `to` with its share of people, ammunition and capacity.
void MoveOneElement(UnitRecord* from, UnitRecord* to);
