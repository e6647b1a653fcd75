#include "combat/missile_flight.h"

// Not yet built
void ResolveMissileArrival(MissileInFlight*) {}
