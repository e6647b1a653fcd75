// Alerts and the status-bar lines.
#pragma once

struct UnitRecord;

// One-button alert: width 0 means 240, height 0 means 138, sound 0 none; the text is string
// text base + offset when offset is non-zero, else the given text.
void ShowAlert(int greyMenus, int redrawMap, int width, int height, int soundId, int textBase,
               int textOffset, const char* text);
// The same closing after `seconds` (0: never).
void ShowAlertWithTimeout(int greyMenus, int redrawMap, int width, int height, int soundId,
                          int textBase, int textOffset, const char* text, int seconds);
// "Memory Allocation Error!" with Quit and Continue: 1 Quit (after RequestQuit), 2 Continue.
int MemoryErrorAlert();
// The two status lines of a unit.
void ShowUnitStatusLine(int clickToContinue, UnitRecord* unit, int full);
