// Air strikes of the forces' sorties.
#pragma once

struct AirSortieRecord;

// The sortie attacks its target.
void RunAirStrike(int force, AirSortieRecord* sortie);
// The sortie's mission ends.
void EndAirMission(AirSortieRecord* sortie);
