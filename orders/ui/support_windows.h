// The Artillery Support and Air Support windows the orders loop opens on request, and the
// support marker under the cursor that an Alt-click opens.
#pragma once

// Runs the window once; non-zero asks the loop to run it again (argument 1 from the loop).
int RunArtillerySupportWindow(int fromLoop);
int RunAirSupportWindow(int fromLoop);
// Alt-click with Plot Fire Support on: opens the support window of the marker under the
// cursor; 0 when no marker lies there.
int OpenSupportWindowAtCursor();
