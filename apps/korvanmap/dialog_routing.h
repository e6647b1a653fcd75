// The map editor's side of the toolbox's dialog routing.
#pragma once

// Installs the editor's routing as the toolbox's (g_dialogRouting).
void InstallMapToolDialogRouting();
