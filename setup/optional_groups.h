// Optional groups of a scenario: units a force may add during the game, read from the scenario's
// 'OPT' resources (the player's lists) and 'OPD' resources (the computer's variants).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/optional_group_records.h"
#include "toolbox/geometry.h"

namespace pf {
class PeModule;
}
struct TaskGroup;
struct UnitRecord;

// The display names and ids of the list (enumeration order); with skipUsed the force's once-only
// groups already taken are left out.
std::vector<std::pair<int, std::string>> OptionalListEntries(const pf::PeModule* module,
                                                             int listForce, int usedForce,
                                                             bool skipUsed);
// Whether a node of the used groups holds the force and id.
bool OptionalGroupUsed(int force, int id);
// Appends a node of the force and id to the used groups; false when it cannot be made.
bool RecordOptionalGroupUse(int force, int id);
// One of the computer's variants of player group n (its 'OPD' ids 10 n .. 10 n + 9), drawn at
// random; 0 when it has none.
int PickComputerOptionalGroup(const pf::PeModule* module, int computerForce, int n);
// The force's first task group with the key, or null.
TaskGroup* FindTaskGroup(int force, int key);
// Creates the group (unless its key exists) and its units for the force; the units made, in
// list order. keyExisted tells whether the group was there before.
std::vector<UnitRecord*> CreateOptionalGroupUnits(int force, const OptionalGroup& group,
                                                  bool* keyExisted);
// Where joining units go: the arrival point of the first unit of the group whose point is set
// and inside the map; else 2 map units inside the middle of the edge; for no edge the map's
// middle.
PackedPoint OptionalJoinPoint(int force, const TaskGroup* group, int edge);
// The units made by the addition that ride in nothing and have no arrival point yet get the
// point as arrival point and one move order to it.
void ScheduleJoinMoves(const std::vector<UnitRecord*>& made, PackedPoint point);
// The computer's group has no entry window: it enters where a group joining from its edge goes
// (OptionalJoinPoint), as the player's group would with that point chosen in the window.
void SetComputerGroupEntryPoint(int force, TaskGroup* group);
// The group's units whose entry time has come enter at their arrival point at once, their move
// to it dropped. The number that entered.
int BringArrivedUnitsOn(int force, const TaskGroup* group);
