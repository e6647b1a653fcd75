// Picking a support mission's target on the map: Mark Target, Shift To TRP, Shift Fire and
// Shift Target, Mark Target of a flight.
#pragma once

#include <cstdint>

struct ArtilleryRecord;
struct AirSortieRecord;
struct PortRecord;

// Waits for a target point and starts the battery's mission there: 1 when it started.
int PickArtilleryTarget(int missionCode, ArtilleryRecord* record);
// Waits for a click on a TRP of the ordering force (or a scenario TRP marker) and shifts the
// battery's fire there: 1 when the mission started.
int PickShiftToTrp(int missionCode, ArtilleryRecord* record);
// Shows the circle of the squared radius round the mission's first target and moves the
// battery's (else the flight's) target to a point picked inside it.
void ShiftSupportTarget(PortRecord* window, std::int32_t squaredRadius, ArtilleryRecord* record,
                        AirSortieRecord* sortie);
// Waits for a target point and starts the flight's strike there: 1 when it started.
int PickAirTarget(PortRecord* window, AirSortieRecord* sortie);
