// The set-up (deployment) areas of the forces on the map.
#pragma once
#include "toolbox/geometry.h"

// 1 when the map point lies inside one of the force's deployment areas.
int PointInDeploymentArea(PackedPoint point, int force);
