// The File menu's order-of-battle exchange commands: the forces and files asked of the player,
// the Import Options dialog, and the alerts of a refused file.
#pragma once

// File > Export Order of Battle: 0 written, 1 refused or cancelled, or the failing write's
// result.
int ExportOrderOfBattle();
// File > Import Order of Battle.
void ImportOrderOfBattle();
// The Import Options dialog: 0 OK, 1 cancelled; the deployment-window and recover-PINs choices.
int RunImportOptions(int* deploymentWindow, int* recoverPins);
