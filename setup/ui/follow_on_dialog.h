// The "Follow-on Forces" window: a follow-on group's units with their entry times, and the click
// on the map that chooses where along its edge they enter.
#pragma once

struct PortRecord;
struct TaskGroup;

// Draws the group's units with their entry times into the window.
void DrawFollowOnGroupUnits(PortRecord* window, int force, const TaskGroup* group);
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
