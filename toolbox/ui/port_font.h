// The current port's font by number, size and style.
#pragma once

void GetPortFont(int* font, int* size, int* style);
// Makes and selects the font (0 Times New Roman Bold, 3 Arial, 4 Courier New; style 1 bold);
// nothing when the port has it already. Size 10 is made as 11.
void SetPortFont(int font, int size, int style);
