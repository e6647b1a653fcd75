// What the player at the screen sees of a force during set-up.
#pragma once

// Shows (visible 1) or hides (0) the force's placed units and its minefields, obstacles,
// entrenchments, landing zones and bridges (the map's own bridges keep theirs).
void SetForceUnitsVisible(int force, int visible);
