// Pointing at a unit on the main map for the commands that act on another unit.
#pragma once

struct PortRecord;
struct UnitRecord;

// Waits for one click on the main map (the window, when given with hide set, is taken off the
// screen meanwhile): the unit under the click, or null for a click on no unit or a key that
// does not scroll the map (then *cancelled = 1). Keys with Control are ignored.
UnitRecord* PickMapUnit(PortRecord* window, int hide, int* cancelled);
