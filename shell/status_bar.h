// The status bar along the bottom of the main window.
#pragma once

// Draws the status bar.
void DrawStatusBar();
