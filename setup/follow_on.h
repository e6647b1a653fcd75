// Follow-on forces: task groups that enter the map from an edge after the start.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/geometry.h"

struct TaskGroup;
struct UnitRecord;

// Map edges a follow-on group enters from.
enum : int { EDGE_NORTH = 1, EDGE_EAST = 3, EDGE_SOUTH = 5, EDGE_WEST = 7 };
// How close to its edge an entry point must lie, in map units.
constexpr int kFollowOnEdgeReach = 20;
// Refusals of an entry point (the texts that explain them).
constexpr int kEntryOnMapFrame = 11042;
constexpr int kEntryTooFarFromEdge = 11011;

// Whether the group still waits for its entry point.
bool IsPendingFollowOnGroup(const TaskGroup* group);
// Whether the unit still waits off the map on its own, neither carried nor towed: its due time is
// then its entry time. A unit that has entered has none, whatever its current order's time.
bool AwaitsEntry(const UnitRecord* unit);
// The earliest entry time of the group's units that await their entry (a unit at 0 counts only
// when no other has a time), at least second 1: the hour of day, the minute and the text HHMM
// (5 bytes). Returns the seconds.
int EarliestGroupEntryTime(int force, const TaskGroup* group, int* hour, int* minute, char* text);
// A game time in seconds as the hour-of-day text HHMM (5 bytes).
void FormatEntryTime(double seconds, char* text);
// 0 when the point may be the group's entry point, else the refusal: kEntryOnMapFrame or
// kEntryTooFarFromEdge. An edge code that names no edge asks for no distance.
int FollowOnPointRefusal(const TaskGroup* group, PackedPoint point);
// The PIN the group's units take with their entry point unless the umpire sets another: the
// force's number for Blue and Red in a two-player network game, else 0.
int FollowOnPinPreset(int force);
// The entry point is chosen: the group no longer waits, its units take the PIN (their artillery
// records too) and those neither carried nor towed one move order to the point, where they
// will enter.
void SetFollowOnEntryPoint(int force, TaskGroup* group, PackedPoint point, int pin);

// An entry-point window that a network message ended before a point was chosen. Once the message
// has been served the window is opened again for the group, as long as it still waits, with what
// was typed into it and what follows the choice.
struct FollowOnEntryPutOff {
  int force = 0;
  std::int16_t groupKey = 0;
  std::string name;     // shown in place of the group's own name; empty for the group's own
  std::string pinText;  // the PIN field as it was left
  int (*then)(int force, const TaskGroup* group) = nullptr;  // runs once the point is chosen
};
// Keeps the entry, after those put off before it, until it is taken. The entries go with the game.
void PutOffFollowOnEntry(const FollowOnEntryPutOff& entry);
// Takes the first entry off the list and gives its group: the force's group of that key that
// still waits for its entry point. An entry whose group no longer waits is dropped, and the next
// one taken. Null when no entry is left.
TaskGroup* TakeFollowOnEntryPutOff(FollowOnEntryPutOff* entry);
