// Unit selection on the map.
#pragma once

// True when any unit is selected.
bool AnyUnitSelected();
// Clears every unit's selection.
void DeselectAllUnits();
