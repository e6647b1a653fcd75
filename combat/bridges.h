// Bridges in play: the one under a point, and bridges lost.
#pragma once

#include "toolbox/geometry.h"

struct BridgeRecord;

// The first bridge whose rectangle holds the point, or null.
BridgeRecord* BridgeAtPoint(PackedPoint point);

// Takes the bridge out of the list and frees it; what stood on it over water goes down with it:
// carriers and towers first set their loads down, then every unit left in the water is lost.
void DestroyBridge(BridgeRecord* bridge);
