// Units that still wait for their set-up.
#pragma once

// 1 when a unit of the force is awaiting set-up. When the computer plays the force, such units
// are placed instead and do not count.
int ForceHasUnitsToSetUp(int force);
