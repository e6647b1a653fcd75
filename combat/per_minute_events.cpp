#include "combat/per_minute_events.h"

// Not yet built
void DetonateTimedCharges() {}

// Not yet built
void EngineerWork() {}

// Not yet built
void ResetConcealedFirePoints(int) {}

// Not yet built
void RandomSupportArrivals() {}

// Not yet built
void PickUpCasualties() {}
