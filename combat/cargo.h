// Unloading carriers and releasing towed units.
#pragma once

struct UnitRecord;

// Sets down every unit riding in the carrier; non-zero when it was carrying. A non-zero mode
// marks the passengers for loading again and spares them in water.
int UnloadAllCargo(UnitRecord* carrier, int mode);
