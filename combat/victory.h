// Victory conditions and mission goals.
#pragma once

// Counts one minute toward the force's objective.
void CountObjectiveMinute(int force);
// 1 when a unit of the force in play stands in the objective polygon.
int ForceHasUnitInPolygon(int force, int polygonId);
