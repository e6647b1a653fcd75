// The forces' Order of Battle windows (window kinds 301..308): modeless, above the map, closed
// together by any key or a close box.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

struct PortRecord;

// Non-zero while the Order of Battle windows are open.
extern int g_oobWindowsOpen;
// The open window of each force 1..8, or null.
extern PortRecord* g_oobWindows[9];

// Reports > Order of Battle...: one window per shown force.
void ShowOobReport();
// 1 when the force's window opened.
int OpenOobWindow(int force);
// The window's entries: symbol, shown count and type name, in columns of 25.
void DrawOobWindow(PortRecord* window, int force);
// Redraws the Order of Battle window of the force (1..8).
void RedrawOobWindow(PortRecord* window, int force);
// Closes every open window, keeping their positions, and restores the symbol size.
void CloseOobWindows();
// The type id of the entry at the window point (content coordinates), 0 for none.
int OobEntryAt(int force, int x, int y);

// Geometry: the row height, and the window size for a number of entries.
int OobRowHeight();
ShortRect OobWindowSize(int entries);
