// The Map menu's hide options for units.
#pragma once

// True while any Map hide option is on.
bool UnitHidingOn();
// With all = 1 clears every hide option and shows the units of all forces.
void ClearUnitHiding(int all);
