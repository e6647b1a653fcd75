// The umpire's smoke: a line of clouds laid cell by cell, and clouds deleted one click at a time
// with the smoke bits of the cells and the units' sight kept consistent.
#pragma once

#include <vector>

#include "toolbox/geometry.h"

// The grid cells (column in h, row in v) of the line between the cells of the two map points,
// start first, one per cell; empty when either cell lies outside the grid.
std::vector<PackedPoint> SmokeLineCells(PackedPoint start, PackedPoint end);
// One cloud at each cell of the line, centred on the cell's corner point.
void LaySmokeLine(PackedPoint start, PackedPoint end);
// One cloud of a line centred on the map point: nominally 200 metres square, lasting 420..479 s.
void AddSmokeLineCloud(int h, int v);
// Marks the first live cloud holding the point for removal and clears its cells' smoke; 1 when
// one was marked.
int MarkSmokeCloudAt(PackedPoint point);
// Frees every marked cloud, marks the remaining clouds' cells again (cells shared with a deleted
// cloud stay smoky) and recomputes what every unit on the map sees. 1 when any went.
int PurgeMarkedSmokeClouds();
