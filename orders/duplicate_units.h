// Duplicates of units, with their passengers and towed loads, waiting to be placed by hand.
#pragma once

struct UnitRecord;

// Copies every unit carried or towed by the source carrier into its copy, recursively; the
// copies go to the target force (0: each keeps its own) and keep the cargo's own state, riding
// in the carrier's copy. 0, or 1 when no unit could be made.
int DuplicateCargo(UnitRecord* source, UnitRecord* copy, int targetForce);
// Copies each selected unit of the source force (deselecting it) into the target force (0: its
// own), with its cargo; the copies wait for set-up. After set-up they count in the tallies and
// the force's value. The number of units copied, or -1 when a unit could not be made.
int DuplicateSelectedUnits(int sourceForce, int targetForce);
