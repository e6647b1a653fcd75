// The add dialogs of the umpire's off-map artillery and air support windows.
#pragma once

struct ArtilleryTypeSummary;
struct AircraftTypeEntry;

// Picks an artillery type (*chosen persists between additions) and adds a battery of it to the
// force: 1 when one was added.
int AddArtilleryTypeDialog(int force, int* chosen, int lastIndex,
                           const ArtilleryTypeSummary* table);
// Picks an aircraft type (*chosen persists) and adds a flight of it with the alert state and
// times given (0 takes the type's default): 1 when one was added.
int AddAirSortieDialog(int force, int* chosen, int lastIndex, const AircraftTypeEntry* table,
                       int alertState, int plannedAlertState, int farMinutes, int nearMinutes);
