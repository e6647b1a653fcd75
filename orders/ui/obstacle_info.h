// The information windows of an obstacle and of a minefield: what the player may know of them.
#pragma once

struct ObstacleRecord;
struct MinefieldRecord;

// The visible obstacle or the drawn minefield whose rectangle holds the current event's point.
ObstacleRecord* ObstacleAtCursor();
MinefieldRecord* MinefieldAtCursor();
void ObstacleInfoWindow(ObstacleRecord* obstacle);
void MinefieldInfoWindow(MinefieldRecord* minefield);
