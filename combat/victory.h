// Victory conditions and mission goals.
#pragma once

// Counts one minute toward the force's objective.
void CountObjectiveMinute(int force);
// 1 when a unit of the force in play stands in the objective polygon.
int ForceHasUnitInPolygon(int force, int polygonId);
// The end-of-minute victory test; may end the game.
void CheckVictoryConditions();
// Recounts every force's strength (with the flag also the start values).
void RecountForceStrength(int setStart);
