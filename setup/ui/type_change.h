// A unit's type change with its transport problems, each solved by the umpire in the
// "There is a problem..." window.
#pragma once

struct PortRecord;
struct UnitRecord;

// Answers of the problem window.
constexpr int PROBLEM_SKIP = 201;
constexpr int PROBLEM_CANCEL = 202;
// The problem window: hides the Change Units & Weapons window while it waits for a button;
// 201..207, or 2 when it cannot be made.
int TypeChangeProblemWindow(PortRecord* window, UnitRecord* unit, int newTypeId, int problem);
// How a type change asks: the problem window, or a test's stand-in.
using TypeChangeAsk = int (*)(PortRecord* window, UnitRecord* unit, int newTypeId, int problem);

// Turns the unit into the new type after solving its transport problems: 0 go on with the next
// unit, 1 stop. *removed is set when a unit was deleted on the way.
int ChangeUnitType(PortRecord* window, UnitRecord* unit, int newTypeId, int* removed,
                   TypeChangeAsk ask = TypeChangeProblemWindow);
// Every unit concerned of the type becomes the new type, until one answer stops the walk.
void ChangeUnitsOfType(PortRecord* window, int mode, int force, int from, int to,
                       TypeChangeAsk ask = TypeChangeProblemWindow);
// Every unit riding on or towed by the carrier is deleted; the carrier carries nothing after.
void DeleteTroops(UnitRecord* carrier);
