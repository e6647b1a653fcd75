// The forces' Order of Battle windows (window kinds 301..308).
#pragma once

struct PortRecord;

// Non-zero while the Order of Battle windows are open.
extern int g_oobWindowsOpen;
// Redraws the Order of Battle window of the force (1..8).
void RedrawOobWindow(PortRecord* window, int force);
