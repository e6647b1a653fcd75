// Hit tests of map points against works and entrenchment markers.
#pragma once

#include "toolbox/geometry.h"

// 1 when a placed entrenchment marker unit of the force holds the point (only while markers
// exist).
int IsPointOnEntrenchmentMarker(int force, PackedPoint point);
// The marker test while markers exist, else 1 when the point lies in any entrenchment.
int IsPointOnUnitOrWork(int force, PackedPoint point);
// 1 when the point lies in any entrenchment.
int IsPointOnEntrenchment(PackedPoint point);
