// Bridges built by the umpire's tools and by bridge-laying vehicles.
#pragma once

#include "toolbox/geometry.h"

struct BridgeRecord;

// The marker kind (16..25) of a bridge of the load class.
int BridgeMarkerKind(int loadClass);
// Appends a bridge of the load class at the point to g_bridges; laidByVehicle marks one a
// bridge-laying vehicle can pick up again. Null when it cannot be allocated.
BridgeRecord* NewBridge(int laidByVehicle, int owner, PackedPoint point, int loadClass,
                        int knownMask, int drawn);
