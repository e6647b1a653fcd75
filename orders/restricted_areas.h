// The scenario's restricted areas, where higher headquarters forbid some kinds of fire.
#pragma once

#include "toolbox/geometry.h"

// 1 when the force may put the mission code on the point; 0 when an area forbids it (its
// message shown when `show` is set).
int CheckRestrictedArea(int force, int missionCode, PackedPoint point, int show);
