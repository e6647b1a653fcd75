// The effects of an artillery salvo on units, bridges and the ground.
#pragma once

struct ArtilleryRecord;

void ApplySalvoEffects(ArtilleryRecord* record, int halved, int quiet);
