// The unit symbol sets: size mode, style and the symbol bitmaps.
#pragma once

// Sets the size mode (1..3 or 4) and style and loads or makes the symbol bitmap sets.
void SetUnitSymbolSet(int sizeMode, int reload, int style);

// 1 or 0: chooses between the two sheets of sizes 2 and 3 and the type's symbol code.
extern int g_symbolStyle;
// Height of a symbol and the distance between two rows of colour cells at the current size.
extern int g_symbolHeight;
extern int g_symbolRowPitch;
