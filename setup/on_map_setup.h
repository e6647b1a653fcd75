// The on-map set-up of a force and its deployment window.
#pragma once

// Runs the force's on-map set-up: the deployment window with its waiting units and the
// placement loop, until the set-up ends.
void RunOnMapSetup(int force);
// Repaints the open deployment window (nothing without the window).
void DrawDeploymentWindow();
