// The sweep that frees spent missiles from the list of missiles in flight.
#pragma once

struct MissileInFlight;

// Frees every record of g_missilesInFlight that lacks its weapon, firer or target, keeping the
// live ones in their order, and clears g_missileSweepNeeded.
void SweepMissilesInFlight();
// Unlinks the record from g_missilesInFlight and frees it; 0 (nothing freed) when it is not in
// the list, else 1.
int FreeMissileInFlight(MissileInFlight* missile);
