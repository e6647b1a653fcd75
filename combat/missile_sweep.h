// The sweep that frees spent missiles from the list of missiles in flight.
#pragma once

// Frees every spent missile of g_missilesInFlight.
void SweepMissilesInFlight();
