#include "gamedata/opfor_prefs.h"

// Not yet built: the OPFOR preference rules.
void ApplyOpforPrefsToUnit(UnitRecord*) {}
