// A force's air flights as the support windows list them.
#pragma once
#include <string>

struct AirSortieRecord;

// The force's flight with list index n (1-based), or null.
AirSortieRecord* FindAirSortie(int force, int n);
// The list row of flight `index`: its number, aircraft, status and times. With marks (the
// player's window) a leading "+" shows the umpire's change and network games add the PIN; the
// umpire's list passes 0 and gets the row without both.
std::string FormatSortieStatus(int index, const AirSortieRecord* sortie, int marks = 1);
