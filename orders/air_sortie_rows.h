// A force's air flights as the support windows list them.
#pragma once
#include <string>

struct AirSortieRecord;

// The force's flight with list index n (1-based), or null.
AirSortieRecord* FindAirSortie(int force, int n);
// The list row of flight `index`: its number, status and times.
std::string FormatSortieStatus(int index, const AirSortieRecord* sortie);
