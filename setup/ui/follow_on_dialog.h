// The "Follow-on Forces" window: a follow-on group's units with their entry times, and the click
// on the map that chooses where along its edge they enter.
#pragma once

#include <string>
#include <vector>

struct PortRecord;
struct TaskGroup;
struct UnitRecord;

// Draws the group's units with their entry times into the window.
void DrawFollowOnGroupUnits(PortRecord* window, int force, const TaskGroup* group);
// Draws the units, twelve a row, each awaiting its entry with its entry time under it.
void DrawEntryUnits(PortRecord* window, const std::vector<UnitRecord*>& units);
// The words for the edge a follow-on group enters along ("Northern" ...; empty for no edge).
std::string EdgeWord(int edge);
// Returns once a valid entry point was chosen, or when the player quits. A network message the
// orders loop must serve ends it first, the group still pending: the window is asked again for
// the group, as it was left, once that message has been served (AskPutOffFollowOnEntries). A
// given name replaces the group's in the window; `then` runs once the point has been chosen, in
// this window or in one opened again.
void FollowOnEntryDialog(int force, TaskGroup* group, const char* name,
                         int (*then)(int force, const TaskGroup* group) = nullptr);
// Opens the window again, in turn, for each group a network message put off that still waits;
// nothing while a message other than a chat waits to be served. The orders loop calls it after
// serving the network.
void AskPutOffFollowOnEntries();
