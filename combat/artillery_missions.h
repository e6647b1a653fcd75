// Artillery fire missions.
#pragma once

#include "toolbox/geometry.h"

struct ArtilleryRecord;

// Ends the battery's fire mission (null: nothing).
void EndArtilleryMission(ArtilleryRecord* record);
// The force's batteries fire their salvos due in this tick.
void ProcessArtilleryTick(int force);
// 1 when no unit of the force stands dangerously close to the point.
int DangerCloseClear(int force, PackedPoint point, int mode);
// Fires one salvo of the record's mission.
void FireArtillerySalvo(int force, ArtilleryRecord* record, int halved, int applyNow, int sounds);
