// Fire missions started for a battery.
#pragma once

#include "toolbox/geometry.h"

struct ArtilleryRecord;

// Starts a fire mission of the code at the target point (a fixed first-salvo time, or 0).
void StartArtilleryMission(ArtilleryRecord* record, int missionCode, PackedPoint target,
                           int firstSalvoTime);
