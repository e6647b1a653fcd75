// The regions of the minefields each force knows of.
#pragma once

// Rebuilds each force's known-minefield region from the minefields' known bits.
void RebuildKnownMinefieldRegions();
