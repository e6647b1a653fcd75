// The situation a network player holds between pulls from the host.
#pragma once

// Frees every list a pull of the situation replaces and clears the smoke of the terrain; with
// redraw the known minefields, the map picture and the main window are rebuilt.
void ClearSituationLists(int redraw);
