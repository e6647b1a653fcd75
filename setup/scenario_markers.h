// Scenario map markers: pseudo-units converted into play objects when set-up ends; and the
// route plans the computer force's task groups take from the scenario.
#pragma once

#include <cstdint>

struct TaskGroup;
struct UnitRecord;

// The route plan chosen last, for any group; kept for the whole game.
extern int32_t g_lastRoutePlan;

// Marker kinds converted into play objects.
constexpr int MARKER_FLAG = 0;
constexpr int MARKER_ENTRENCHMENT = 1;
constexpr int MARKER_TRP = 3;

// Route codes of a task group (any other non-zero code is the plan id itself).
constexpr int ROUTE_RANDOM = 99;
constexpr int ROUTE_UNUSED = 100;
constexpr int ROUTE_LAST = 101;
constexpr int ROUTE_SHARED = 102;

// Turns the force's placed markers into minefields, its set-up rectangle, entrenchments and
// target reference points, and takes them out of play.
void ConvertMarkerUnits(int force);

// Gives every task group of the force its route plan.
void AssignRoutePlans(int force);
// The plan id for the group's route code in *planId (0 for code 0); a plan found becomes the
// group's route code and last route and g_lastRoutePlan.
void ChooseRoutePlan(int force, TaskGroup* group, int32_t* planId);
// A random 'RTPT' plan: its id in *planId (0 when the scenario has none); the 1-based index
// drawn.
int RandomRoutePlan(int32_t* planId);
// A random plan no other group of the force starts with (route code 100).
void UnusedRoutePlan(int force, TaskGroup* group, int32_t* planId);
// A random plan another group of the force starts with (route code 102).
void SharedRoutePlan(int force, TaskGroup* group, int32_t* planId);
// Loads the plan into every unit of the force in the group.
void GiveGroupRoute(int force, TaskGroup* group, int32_t planId);
// Loads a plan into a unit's orders: a unit still off the map gets its moves queued directly
// and keeps its entry time; a unit on the map through LoadRouteIntoOrders.
void LoadRoutePlan(int32_t planId, UnitRecord* unit);
// Frees the task groups of forces 1..8 and their route lists and clears every unit's group;
// nothing while the umpire lets the computer play.
void FreeGroupRouteLists();
