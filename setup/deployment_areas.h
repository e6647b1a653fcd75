// The set-up (deployment) areas of the forces on the map.
#pragma once
#include "toolbox/geometry.h"

// When any force has deployment areas: frames the union of Red's areas black and the union of
// Blue's grey, 4 pixels wide inside their edges, on the map surface.
void FrameDeploymentAreas();
// 1 when the map point lies inside one of the force's deployment areas.
int PointInDeploymentArea(PackedPoint point, int force);
