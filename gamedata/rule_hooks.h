// The rules that game data sets off. Game data keeps the records and reads and writes the files;
// where a change it makes must start a rule (a unit taken out of play changes what the sides
// see, a scenario's unit starts in its transport, a loaded game settles the seats), it calls the
// rule through this table and includes no rules header. The rules fill the table
// (combat/rule_hooks.cpp) with their own routines, as constant data, so every hook is set before
// any code runs, in the programs, the tests and the combat runner alike.
#pragma once

#include <cstdint>

struct ArtilleryRecord;
struct TaskGroup;
struct UnitRecord;

struct RuleHooks {
  // A unit's place, state or elements changed: how far it sees and is seen.
  void (*updateUnitVisibility)(UnitRecord* unit);
  // A unit was placed: its elevation from the terrain under it.
  void (*updateUnitElevation)(UnitRecord* unit);
  // An aircraft's altitude changes: its sight elevation and visibility ranges follow.
  void (*setUnitAltitude)(UnitRecord* unit, int altitude);
  // A battery record is freed while its mission runs (its unit leaves play, changes type, or
  // the umpire deletes it): the mission ends.
  void (*endArtilleryMission)(ArtilleryRecord* record);
  // A unit's first order was queued: the unit takes it up (the result is the rule's).
  int (*stepUnitOrder)(UnitRecord* unit);
  // The minefields were read: the minefield regions each force knows are built again.
  void (*rebuildKnownMinefields)();
  // Removal lists took minefields or entrenchments off the map: the combat phase redraws them
  // and the known minefields are built again.
  void (*mapObjectsRemoved)(bool minefields, bool entrenchments);
  // A scenario's unit starts in its transport (0 when loaded) or off the map.
  int (*loadUnitIntoTransport)(UnitRecord* transport, UnitRecord* unit, int keepDisplay,
                               int redraw);
  void (*takeUnitOffMap)(UnitRecord* unit, int keepDisplay, int redraw);
  // Whether a unit of these class flags may ride in the transport by its kind (0 when it may):
  // a game's links read back hold to it as a load does.
  int (*aircraftBoardingRefusal)(const UnitRecord* transport, std::uint16_t unitClassFlags);
  // A scenario's unit that joins its force after set-up counts in the tally of its type and the
  // force's start value.
  void (*countUnitJoiningForce)(const UnitRecord* unit);
  // A saved task group's route plan, appended to its list.
  void (*addTaskRoute)(TaskGroup* group, std::int32_t routePlanId);
  // A loaded game settles this seat: whether it is the umpire's, the umpire's tools, the force
  // that gives orders, and the side that still has set-up to do on this computer (0 for none).
  bool (*isUmpireSeat)();
  int (*setUmpireTools)(int on);
  void (*setOrderingForce)(int force);
  int (*sideWithSetUpToDoHere)();
};

extern const RuleHooks g_ruleHooks;
