// Options > Add Optional Units: the list of a force's optional groups, their preview, and the
// addition with its set-up, join or entry point.
#pragma once

struct TaskGroup;

// Blue (1) or Red (2) from its own list; once-only groups already taken are left out.
void OptionalUnitsCommand(int force);
// Any force from the allied (1) or OPFOR (2) list, every group offered.
void AnyOptionalUnitsCommand(int force, int list);
// 1 ends the command, 0 shows the list again.
int RunOptionalUnitsList(int force, int count);
int RunAnyOptionalUnitsList(int force, int list, int count);
// 1 when the player chose OK after seeing the group's units.
int OptionalUnitPreview(int force, int id);
int AnyOptionalUnitPreview(int force, int list, int id);
void AddOptionalGroup(int force, int id);
// The group of the list (1 allied, 2 OPFOR) goes to the force; a once-only group is recorded as
// used only when the list is the force's own.
void AddAnyOptionalGroup(int force, int list, int id);
