// Artillery fire missions.
#pragma once

struct ArtilleryRecord;

// Ends the battery's fire mission (null: nothing).
void EndArtilleryMission(ArtilleryRecord* record);

#include "toolbox/geometry.h"

// 1 when no unit of the force stands within the squared range of the target point (0: 100 m).
int DangerCloseClear(int force, PackedPoint target, int squaredRange);
// Fires one salvo of the record's mission.
void FireArtillerySalvo(int force, ArtilleryRecord* record, int halved, int applyNow, int sounds);
