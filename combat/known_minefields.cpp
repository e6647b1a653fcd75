#include "combat/known_minefields.h"

// Not yet built: the known-minefield regions.
void RebuildKnownMinefieldRegions() {}
