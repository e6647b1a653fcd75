// The kind and era test of the unit lists: whether a unit type is left out under the "List
// Only:" kind filters and the era toggles in force.
#pragma once

// 1 when the type (index = id - 1000) fails an active kind filter or era toggle, else 0.
int UnitTypeFilteredOut(int typeIndex);
