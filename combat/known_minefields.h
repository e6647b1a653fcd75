// The regions of the minefields each force knows of.
#pragma once

// Rebuilds each force's known-minefield region from the minefields' known bits.
void RebuildKnownMinefieldRegions();

#include "toolbox/geometry.h"

// 1 when an active minefield owned by or known to the force contains the point.
int HasKnownMinefieldAt(int force, PackedPoint point);
