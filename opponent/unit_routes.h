// The computer opponent's control of a unit's route.
#pragma once

struct UnitRecord;

// Reloads the unit's queue with the next piece of its route.
void ResumeUnitRoute(UnitRecord* unit);
// The unit's group starts a counterattack.
void StartCounterattackTask(UnitRecord* unit);
// The unit's group chooses its next route at a branch.
void ChooseNextRoute(UnitRecord* unit);
