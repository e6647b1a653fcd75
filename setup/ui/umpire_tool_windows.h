// The umpire's work, smoke and support administration windows the Options menu opens.
#pragma once

// The Engineering window: builds and removes field works. Does nothing without an ordering force.
void EngineeringWindow();
// The smoke tool picker: lays smoke lines and deletes clouds.
void SmokeToolsWindow();
// The force's off-map batteries: add, edit and delete.
void RunOffMapArtilleryWindow(int force);
// The force's air flights and its chances of unplanned air support.
void RunAirSupportAdminWindow(int force);
