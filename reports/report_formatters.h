// Small text formatters of the reports and the network windows: force ratios and numbers
// padded to a column width.
#pragma once

// The ratio of two force values: "1.5:1", "1:1.5", "1:1", "0:7", "7:0" (at most one decimal).
void FormatForceRatio(int a, int b, char* out);
// Pads the text to |width| characters when it is shorter: a positive width right-aligns it with
// spaces, a negative one fills with "." on the right.
void PadNumberText(char* text, int width);
// Appends the number padded by PadNumberText.
void AppendPaddedNumber(int number, char* text, int width);
