// Entrenchments in play: what each force knows of the others' dug-in positions.
#pragma once

#include "toolbox/geometry.h"

// 1 when an entrenchment of another force that the force does not know of covers the point.
int EntrenchmentUnknownAt(int force, PackedPoint point);