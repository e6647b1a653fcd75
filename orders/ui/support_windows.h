// The Artillery Support and Air Support windows the orders loop opens on request, and the
// support marker under the cursor that an Alt-click opens.
#pragma once

struct AirSortieRecord;
struct ArtilleryRecord;

// Runs the window once; non-zero asks the loop to run it again (argument 1 from the loop).
int RunArtillerySupportWindow(int fromLoop);
int RunAirSupportWindow(int fromLoop);
// Alt-click with Plot Fire Support on: opens the support window of the marker under the
// cursor; 0 when no marker lies there.
int OpenSupportWindowAtCursor();
// A battery or flight about to be freed: a support window asked for on it (by the record, as a
// report asks, or by its place in the list, as a marker's click does) is asked for no more.
void ForgetSupportRequestFor(const ArtilleryRecord* record);
void ForgetSupportRequestFor(const AirSortieRecord* record);
