// The fixed events of every combat minute.
#pragma once

struct AirSortieRecord;
struct ObstacleRecord;
struct UnitRecord;

// Timed demolition charges whose time has come go off.
void DetonateTimedCharges();
// The item is set down by the unit carrying it; returns that carrier, null when none carried it.
UnitRecord* ReleaseCarriedItem(UnitRecord* item);
// Engineers work on the obstacles they stand at.
void EngineerWork();
// The obstacle is cleared: every class crosses freely and its workers are released.
void ClearObstacle(ObstacleRecord* obstacle, int redraw);
void ReleaseObstacleWorkers(ObstacleRecord* obstacle);
// The force's units fire from a fresh concealed position again.
void ResetConcealedFirePoints(int force);
// Random arrivals of air and artillery support.
void RandomSupportArrivals();
AirSortieRecord* AddRandomAirSortie(int force, int aircraftType, int alertState,
                                    int initialAlertState, int groundAlertMinutes,
                                    int airAlertMinutes, int restrictedAreaCode);
void AddArtilleryAmmunition(int force);
// Casualties are picked up by units standing near them.
void PickUpCasualties();

// What arrived at random this minute: [force 1 or 2 - 1][0 air, 1 artillery, 2 ammunition].
extern int g_supportArrived[2][3];
