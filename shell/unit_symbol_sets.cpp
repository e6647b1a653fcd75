#include "shell/unit_symbol_sets.h"

// Not yet built: the unit symbol sets.
void SetUnitSymbolSet(int, int, int) {}
