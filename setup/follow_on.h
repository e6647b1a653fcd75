// Follow-on forces: task groups that enter the map from an edge after the start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Whether the unit still waits off the map on its own to enter, neither carried nor towed: its due
// time is then its entry time. A unit that has entered has none, whatever its current order's
// time, nor has a unit taken out of play or a map marker.
bool AwaitsEntry(const UnitRecord* unit);

// Units of a force that are still to enter the map together.
struct EntrySet {
  // Their task group while the units still name one (the computer plays a side, or set-up has not
  // ended), else null: the groups go once their route plans are done with, and a situation
  // received or a game saved since holds none.
  TaskGroup* group = nullptr;
  // Without a group: the point where the units come on, and the edge it lies at (EDGE_NORTH ..
  // EDGE_WEST; 0 when the point is not known).
  PackedPoint entryPoint{};
  int edge = 0;
  // Every unit shown with the set, in list order: the group's units, or the units awaiting their
  // entry at the point with what they carry and tow. The entry times are those of the units
  // that await their entry.
  std::vector<UnitRecord*> units;
};
// Every set of the force's units still to enter whose time may be changed: first each task group
// that enters from an edge and has a unit awaiting its entry, in list order, then the units
// awaiting their entry that name no group, one set per entry point in list order of their first
// unit. The one answer to which units are still to enter, whatever the mode and however the
// situation came (set-up, an update, a pull, a saved game).
std::vector<EntrySet> UnitsStillToEnter(int force);
// Moves the entry time of every unit of the set that awaits its entry by the shift in seconds. A
// shifted time never falls below 1 s, and a unit at 0 s is never moved by a shift that is not
// later. Units on the map and cargo keep their times.
void ShiftEntryTimes(const EntrySet& set, int shiftSeconds);
// The earliest entry time of the units that await their entry among those given (a unit at 0
// counts only when no other has a time), at least second 1: the hour of day, the minute and the
// text HHMM (5 bytes). Returns the seconds.
int EarliestEntryTime(const std::vector<UnitRecord*>& units, int* hour, int* minute, char* text);
// The same over the force's units linked to the group.
int EarliestGroupEntryTime(int force, const TaskGroup* group, int* hour, int* minute, char* text);
// The force's units linked to the group, in list order.
std::vector<UnitRecord*> GroupUnits(int force, const TaskGroup* group);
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
