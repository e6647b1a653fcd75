// The "Follow-on Forces" window: a follow-on group's units with their entry times, and the click
// on the map that chooses where along its edge they enter.
#pragma once

struct PortRecord;
struct TaskGroup;

// Draws the group's units with their entry times into the window.
void DrawFollowOnGroupUnits(PortRecord* window, int force, const TaskGroup* group);
// Returns once a valid entry point was chosen, or as cancelled (the group stays pending) when a
// network message comes that the orders loop must serve. A given name replaces the group's in
// the window.
void FollowOnEntryDialog(int force, TaskGroup* group, const char* name);
