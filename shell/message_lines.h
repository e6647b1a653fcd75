// The two message lines of the status bar.
#pragma once

extern char g_messageLine1[256];
extern char g_messageLine2[256];

// Sets both lines from string-table texts (base + offset, when base is non-zero) or given texts;
// with redrawNow the status bar is drawn at once, else its message area is invalidated.
void SetMessageLines(int redrawNow, int base1, int offset1, int base2, int offset2,
                     const char* text1, const char* text2);
// The same for the second line only.
void SetMessageLine2(int redrawNow, int base, int offset, const char* text);
// Empties both lines and invalidates the message area; a standing notice comes back on the first.
void ClearMessageLines();
// A notice the lines show again whenever they are cleared (a paused seat's: what the windows
// that end under it clear never takes it away); null or empty takes it away.
void SetStandingNotice(const char* text);
// Invalidates the status strip right of the clock box (nothing without a main window).
void InvalidateMessageArea();
