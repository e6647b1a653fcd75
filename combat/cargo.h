// Transport: loading and unloading passengers.
#pragma once

struct UnitRecord;

// Puts every passenger of the carrier on the ground.
void UnloadAllCargo(UnitRecord* carrier, int mode);
// The unit boards or picks up the units near it.
void LoadNearbyUnits(UnitRecord* unit);
