// Route plans and group movement of the computer force: the nearest plan and point, the routes a
// group takes up, the gathering and staggered start of a group, the hold plans of the late game
// and the continuation of a route past a known minefield.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct TaskGroup;
struct UnitRecord;

// 1 when the plan exists and is a hold plan (kind 2).
int IsHoldRoute(int32_t planId);
// The plan's waypoint nearest the point within 5000 map units: its index in *index and the
// waypoint in *point (left unchanged when none lies within). 0 when the plan exists, 1 when it
// is missing (*index 0). *found, when given, tells whether a waypoint lay within.
int NearestRoutePoint(PackedPoint p, int32_t planId, int* index, PackedPoint* point,
                      bool* found = nullptr);
// The plan (of the kind, -1 any; not the excluded id) whose nearest waypoint is nearest the point
// and within 4000 m; 0 when none (*point and *index then unchanged).
int32_t NearestRoutePlan(PackedPoint p, PackedPoint* point, int* index, int kind, int32_t excluded);
// 0 when the unit got the plan from its nearest waypoint, 1 when the plan is missing.
int RejoinRoute(UnitRecord* unit, int32_t planId);
// The plan most units of the group on the map follow; 0 when none follows one.
int32_t MostCommonRoute(int force, TaskGroup* group);
void LoadGroupRoute(int force, TaskGroup* group, int startIndex);
// The plan's last waypoint before its first special entry; (0, 0) when none.
void LastRoutePoint(int32_t planId, PackedPoint* point);
void SwitchGroupToHold(int force, TaskGroup* group);
void ResumeGroupRoute(int force, TaskGroup* group);
void RegroupAfterObjective(int force, TaskGroup* group);
void MoveGroupTogether(int force, TaskGroup* group, PackedPoint point);
void StaggerGroupStart(int force, TaskGroup* group);
void SendGroupToPoint(int force, TaskGroup* group, PackedPoint point);
// 1 when a leg of the plan crosses a minefield the computer's force knows of.
int RouteCrossesKnownMinefield(int32_t planId);
// The two branch plan ids of the branch order that ends the plan; 1 when the second is not
// negative, 0 when the plan is missing or ends without a branch.
int RouteEndBranches(int32_t planId, int32_t* first, int32_t* second);
// 0 no clean route (a missing plan is none), 1 the plan kept, 2 the plan replaced by a clean
// branch.
int AvoidMinefieldBranch(int32_t* planId);
// 1 when the unit got a move past the point in the direction and the rest of its plan.
int ContinueRoutePastPoint(UnitRecord* unit, PackedPoint point, int direction);
