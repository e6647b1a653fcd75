// The flash that confirms a setting given to a unit.
#pragma once

struct UnitRecord;

// Inverts the unit's symbol on the map for 3 ticks; nothing for a unit off the map.
void FlashUnitMarker(UnitRecord* unit);
// The same in the deployment window, for a unit awaiting set-up.
void FlashDeploymentUnitMarker(UnitRecord* unit);
