// The two message lines of the status bar.
#pragma once

// Sets both lines from string-table texts (base + offset, when base is non-zero) or given texts.
void SetMessageLines(int redrawNow, int base1, int offset1, int base2, int offset2,
                     const char* text1, const char* text2);
void ClearMessageLines();
