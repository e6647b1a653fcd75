// The network's further windows: the umpire's administration windows, the status window, the
// More Network Tools command and the Send A Sound window.
#pragma once

// Each administration window gives 1 while it must be opened again.
int UnitAdminWindow(int force, int greyMenus);
int ArtilleryAdminWindow(int force, int greyMenus);
int AirAdminWindow(int force, int greyMenus);
void TransferPlayerDialog(int greyMenus);
// 1 while it must be opened again.
int NetworkStatusWindow();
void MoreNetworkToolsDialog();
void SendSoundWindow();
