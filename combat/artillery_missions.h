// Artillery fire missions.
#pragma once

struct ArtilleryRecord;

// Ends the battery's fire mission (null: nothing).
void EndArtilleryMission(ArtilleryRecord* record);
