// Obstacles, breaching and bridges in play.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

void DeployBridge(UnitRecord* unit, PackedPoint point);
void RecoverBridge(UnitRecord* unit, PackedPoint point);
void StartBreaching(UnitRecord* unit, PackedPoint point);
