// The tools the Engineering window starts: the build dialogs and their placing loops, the
// Build Obstacle dialog, and the remove tools that take one work per click.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct ObstacleRecord;
struct PortRecord;

// Buttons of the Engineering window.
enum : int {
  ENGINEERING_BUILD_MINEFIELD = 201,
  ENGINEERING_REMOVE_MINEFIELD,
  ENGINEERING_BUILD_ENTRENCHMENT,
  ENGINEERING_REMOVE_ENTRENCHMENT,
  ENGINEERING_BUILD_OBSTACLE,
  ENGINEERING_REMOVE_OBSTACLE,
  ENGINEERING_BUILD_BRIDGE,
  ENGINEERING_REMOVE_BRIDGE,
  ENGINEERING_BUILD_LZ,
  ENGINEERING_REMOVE_LZ,
};

// Each tool builds (the build button) or removes (the remove button) works for the force.
void MinefieldTool(int force, int button);
void EntrenchmentTool(int force, int button);
void BridgeTool(int force, int button);
void LandingZoneTool(int force, int button);
// -999 when a network message must be served outside (the Engineering window closes), else 0.
int ObstacleTool(int force, int button);

// The Build Obstacle dialog: 0 OK (the template filled), 1 Cancel or Escape, -999 for a network
// message.
int BuildObstacleDialog(int force, ObstacleRecord* filled);
// The known-to dialog of entrenchments and landing zones: 0 OK with the mask, else cancelled.
int KnownToDialog(const char* title, int force, std::uint16_t* mask);
// The Build Bridge dialog: 0 OK with the load class and mask, else cancelled.
int BuildBridgeDialog(int force, int* loadClass, std::uint16_t* mask);

// The next click of a remove tool: 1 with the point in the clicked window's coordinates (the
// main window or the deployment window), 0 to end the tool. It holds the bar greyed itself, as
// every pick does (ClickWaitHold).
int PickToolPoint(PackedPoint* point, PortRecord** window);
void DeleteMinefieldTool();
void DeleteEntrenchmentTool();
void DeleteObstacleTool();
void DeleteBridgeTool();
void DeleteLandingZoneTool();
