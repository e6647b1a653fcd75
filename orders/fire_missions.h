// Putting a battery or an air sortie into action against a target point.
#pragma once

#include "combat/artillery_missions.h"
#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct AirSortieRecord;

// The 30 x 28 target marker round a support mission's target.
ShortRect SupportMarkerRect(PackedPoint target);
// Starts a fire mission of the code at the target point (a fixed first-salvo time, or 0 to let
// the battery pick its first impact by the salvo kind: a new target, or a registered point).
// Code 0 sets the target and marker only.
void StartArtilleryMission(ArtilleryRecord* record, int missionCode, PackedPoint target,
                           int firstSalvoTime, int firstSalvoKind = SALVO_FIRST);
// 1 when the sortie's strike on the target started; 0 when a restricted area refuses it (its
// message shown). The first argument is not used.
int StartAirMission(int unused, int side, PackedPoint target, AirSortieRecord* sortie);
// The part of StartAirMission that arms the record for the target.
void ArmAirSortie(AirSortieRecord* sortie, PackedPoint target);
