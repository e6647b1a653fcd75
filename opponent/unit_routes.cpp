#include "opponent/unit_routes.h"

// Not yet built
void ResumeUnitRoute(UnitRecord*) {}

// Not yet built
void StartCounterattackTask(UnitRecord*) {}

// Not yet built
void ChooseNextRoute(UnitRecord*) {}
