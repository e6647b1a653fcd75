// The unit symbol sets: size mode, style and the symbol bitmaps.
#pragma once

// Sets the size mode (1..3 or 4) and style and loads or makes the symbol bitmap sets.
void SetUnitSymbolSet(int sizeMode, int reload, int style);
