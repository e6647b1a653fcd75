// The deployment (set-up) window.
#pragma once

struct PortRecord;

// The open deployment window, or null; its owner draws it.
extern PortRecord* g_deploymentWindow;

// Draws the deployment window for its update event.
void DrawDeploymentWindow();
// Rebuilds the deployment window's list of the force's units awaiting set-up.
void RefreshDeploymentWindow(int force);
