// The network role and connection state of this computer, read by the menus and the status bar.
#pragma once
#include <cstdint>

constexpr int16_t NET_IDLE = 0;

extern int16_t g_isClient;  // this computer joined a network game
extern int16_t g_netState;  // NET_IDLE without a connection
extern int16_t g_gamePaused;
// Set while the combat phase runs on the other computers of a network game.
extern int g_remoteCombatRunning;
// The host lets players send orders to the umpire by hand.
extern int16_t g_allowManualOrders;
// A network orders exchange or situation update is under way on the host.
extern int16_t g_netTransferRunning;
// The status icon of the clock box: 0 before any log-on, 1 logged on, 2 failed or lost.
extern int16_t g_netIconKind;

// The menu command of the Network menu (item 1-based).
void NetworkMenuCommand(int item);
// Closes every connection of this computer.
void CloseAllConnections();
// Serves the transport in waits and loops of network games.
void NetIdle();

// One mouse-down in the Communications window.
void CommsWindowEvent();
// Creates or raises the Communications window (received text or null).
void OpenCommsWindow(const char* received);
// Tells the host that `count` players need a situation update.
void WarnPlayersNeedUpdate(int count);
// Combat > Begin Combat w Options on the host.
void BeginCombatOptionsDialog(int flag);
