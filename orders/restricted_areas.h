// The scenario's restricted areas, where higher headquarters forbid some kinds of fire.
#pragma once

#include "toolbox/geometry.h"

struct RestrictedArea;

// 1 when the force may put the mission code on the point; 0 when an area forbids it (its
// message shown when `show` is set). Force 0 stands for requests made for no force.
int CheckRestrictedArea(int force, int missionCode, PackedPoint point, int show);
// The first area, in list order, that forbids the request, or null.
const RestrictedArea* ForbiddingRestrictedArea(int force, int missionCode, PackedPoint point);
// Whether the point lies within the area's radius (a point exactly at the radius does).
bool PointInRestrictedArea(const RestrictedArea& area, PackedPoint point);
