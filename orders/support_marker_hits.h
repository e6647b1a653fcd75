// Which support markers of the ordering force lie under a map point, and spreading overlapping
// ones apart so that the player can pick one.
#pragma once

#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct AirSortieRecord;

// Marker kinds a hit reports (the support window each one opens).
constexpr int MARKER_NONE = 0;
constexpr int MARKER_ARTILLERY = 1;
constexpr int MARKER_AIR = 3;

// Counts the ordering force's active markers under the point, stopping past one, and reports
// the one hit when exactly one is; with two or more every output is cleared.
void CountMarkersAtPoint(PackedPoint point, int* count, int* kind, ArtilleryRecord** artillery,
                         AirSortieRecord** sortie);
// Moves the markers under the point apart: the first stays, each further one lies 20 map units
// right of and below the one before (above it when the one before, its bottom plus the step it
// was moved by, reaches 620).
void SpreadMarkersAtPoint(PackedPoint point);
// Puts every active marker of the ordering force back round its target.
void ResetSupportMarkerRects();
