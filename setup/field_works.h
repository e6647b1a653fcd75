// Field works the umpire builds: obstacles, entrenchments and landing zones (bridges are in
// setup/bridges_setup.h), and the values the Build Obstacle dialog turns into an obstacle.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct ObstacleRecord;
struct EntrenchmentRecord;
struct LandingZoneRecord;

// Obstacle kind bits.
constexpr int OBSTACLE_DITCH = 1;
constexpr int OBSTACLE_BARRICADE = 2;
constexpr int OBSTACLE_WIRE = 4;

// Marker kinds of works (their sprite and the type id of their scenario marker units).
constexpr int MARKER_ENTRENCHMENT = 1;
constexpr int MARKER_OBSTACLE = 4;
constexpr int MARKER_LANDING_ZONE = 26;

// Appends a copy of the template (point, mask, kind, limits, work amounts, owner, crossings,
// breaching flags, name) to g_obstacles: 11 x 11 round the point, marker kind 4, drawn, intact.
// Null when it cannot be allocated.
ObstacleRecord* NewObstacle(const ObstacleRecord& filled);
// Appends an entrenchment of the owner at the point to g_entrenchments. Null without memory.
EntrenchmentRecord* NewEntrenchment(int owner, PackedPoint point, int knownMask);
// Appends a landing zone of the owner at the point to g_landingZones. Null without memory.
LandingZoneRecord* NewLandingZone(int owner, PackedPoint point, int knownMask);
// The load class of a Build Bridge button 201..210: 10, 20, ... 90, and 100 for "100+".
int BridgeLoadClassOfButton(int id);

// What the Build Obstacle dialog holds when it closes.
struct ObstacleDialogValues {
  int ditch = 0, barricade = 0, wireOnly = 0;  // the type buttons
  int ditchWire = 0, barricadeWire = 0;        // the two "+ Wire" boxes
  int tracked = 0, wheeled = 0, dismounted = 0;
  int manual = 0, squadHours = 0, squadMinutes = 0, manpowerLimit = 0;
  int vehicle = 0, vehicleHours = 0, vehicleMinutes = 0, vehicleLimit = 0;
  int lineCharge = 0, bridge = 0;
  char name[256] = {};
  std::uint16_t knownMask = 0;
};

// The effects a type sets: the dialog's "Default Settings". Nothing when no type is chosen.
void ApplyObstacleDefaults(ObstacleDialogValues* values);
// The obstacle the values describe, written into the template (its point is left alone); the
// owner is the force's.
void ObstacleFromDialogValues(const ObstacleDialogValues& values, int owner,
                              ObstacleRecord* filled);
