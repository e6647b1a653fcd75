// The network's further windows: the umpire's administration windows, the status window and
// the More Network Tools command.
#pragma once
#include <cstdint>

struct ScrollingList;
struct NetPlayer;

// Heights chosen with the grow boxes; 0 opens each window at its default height.
extern std::int16_t g_unitAdminWindowHeight;
extern std::int16_t g_artilleryAdminWindowHeight;
extern std::int16_t g_airAdminWindowHeight;
extern std::int16_t g_networkStatusWindowHeight;

// Each administration window gives 1 while it must be opened again (a new height).
int UnitAdminWindow(int force, int greyMenus);
int ArtilleryAdminWindow(int force, int greyMenus);
int AirAdminWindow(int force, int greyMenus);
// The index of the first row whose data is the record, 0 when none.
void FindListRowOfData(const void* record, int* row, ScrollingList* list);
// Moves everything of one PIN of a chosen force to another PIN.
void TransferPlayerDialog(int greyMenus);
// 1 while it must be opened again (a new height, or after an action on a player).
int NetworkStatusWindow();
// 0, 226 (get all orders), 227 (send own orders) or 230 (the hidden area).
int MoreNetworkToolsDialog();
// Network > More Network Tools...: the dialog and what its result asks for.
void MoreNetworkToolsCommand();
// Before an update the umpire asked for (one player, or every player with null): when players'
// orders were not collected since they last received the host's lists, asks whether to collect
// them first, update anyway or not at all. False when the update is not to run.
bool AskToCollectBeforeUpdate(NetPlayer* only);
