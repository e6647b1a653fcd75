// The on-map set-up of a force.
#pragma once

// Runs the force's on-map set-up: the deployment window with its waiting units and the
// placement loop, until the set-up ends.
void RunOnMapSetup(int force);
