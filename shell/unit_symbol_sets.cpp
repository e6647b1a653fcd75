#include "shell/unit_symbol_sets.h"

// Not yet built: the unit symbol sets.
void SetUnitSymbolSet(int, int, int) {}

// Not yet built
int g_symbolStyle = 1;
int g_symbolHeight = 17;
int g_symbolRowPitch = 18;
