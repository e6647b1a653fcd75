// The File menu's play-by-mail orders commands: the file asked of the player, written or read
// and taken, and the alerts and dialogs of a refused file.
#pragma once

// File > PBM Send Orders (mode 8): 0 written; 1 cancelled; 92 the file could not be made;
// otherwise the first failing record result or zlib code.
int SendPbmOrders(int mode);
// File > PBM Receive Orders: 0 taken; 1 cancelled, not opened or refused; otherwise the first
// failing record result. A refused or damaged file changes nothing of the game.
int ReceivePbmOrders();
// The dialog shown when the two programs, scenarios or maps are of different versions.
void ShowVersionConflict(int appsCompatible, int theirVersion, int theirScenario,
                         int theirMapVersion);
