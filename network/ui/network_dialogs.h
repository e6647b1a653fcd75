// The network play's dialogs and the user's part in network waits.
#pragma once

struct JoinRecord;
struct NetPlayer;

// Serves one waiting event as a network wait does: menus stay usable, the status bar's Cancel
// box and "." ask whether to cancel, windows repaint and drag. False when no event waited.
bool ServeNetworkWaitEvent();
// The host's accept dialog for a newcomer: 1 accepted (the record's role set), 0 refused.
int JoinRequestDialog(int mask, NetPlayer* player, const JoinRecord& own, const JoinRecord& other,
                      int* sendUpdate);
// Log Onto Network: 0 logged on, 1 no IPv4 address, 2 no dialog, 4 cancelled, 5 hosting failed,
// 6 joining failed.
int LogOntoNetworkDialog();
// The short window shown when this computer is already logged on.
void NetworkStatusBrief();
// Network > Change PIN Selected Units; with greyMenus the menu bar is greyed while it is open.
void SelectedUnitsPinDialog(int greyMenus);
// The Network menu's command (item 1..16).
void NetworkMenuCommand(int item);
