// The on-map set-up of a force: the "Setup On-Map Units" window with the force's waiting units
// and its loop, in which the player places them on the map.
#pragma once

struct UnitRecord;

// Runs the force's on-map set-up: the deployment window with its waiting units and the
// placement loop, until the set-up ends.
void RunOnMapSetup(int force);

// Opens the window sized for the force's waiting units at its remembered place.
void OpenDeploymentWindow(int force);
// Gives each waiting unit its slot in the window and its symbol there.
void LayoutDeploymentWindowUnits(int force);
// The ordering force's waiting unit under the mouse in the deployment window, or null.
UnitRecord* DeploymentWindowUnitAtCursor();
// A key during set-up: 1 when it was a set-up command (S, J, U, L on a selection).
int DeploymentKeyCommand(int key);
