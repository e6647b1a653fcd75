// The displayed game clock as text, for window titles and file names.
#pragma once

// Appends the displayed clock to the text (at most 255 characters in all): two-digit hours and
// minutes, with `seconds` two-digit seconds after them, ":" between them with `colons`.
void FormatGameClock(char* text, int colons, int seconds);
