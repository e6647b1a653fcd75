// Obstacles, breaching and bridges in play.
#pragma once

#include "toolbox/geometry.h"

struct ObstacleRecord;
struct UnitRecord;

constexpr int OBSTACLE_WIRE = 0x04;

// Executors of the breach, deploy-bridge and recover-bridge orders at the order's point; an
// order whose conditions fail does nothing.
void DeployBridge(UnitRecord* unit, PackedPoint point);
void RecoverBridge(UnitRecord* unit, PackedPoint point);
void StartBreaching(UnitRecord* unit, PackedPoint point);
// A line charge burst over the obstacle: wire is torn open, other obstacles that a line charge
// clears are cleared.
void BreachObstacleByLineCharge(ObstacleRecord* obstacle);
