#include "combat/missile_sweep.h"

// Not yet built: the combat missile records keep their spent missiles until then.
void SweepMissilesInFlight() {}
