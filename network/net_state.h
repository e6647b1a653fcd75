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

struct NetEndpoint;  // one connection of the transport
struct NetPlayer;

// What the orders loop and the network's handlers share; the loop reads them on its next pass.
extern int16_t g_ownOrdersDone;   // this computer has finished its orders for the phase
extern int16_t g_allOrdersDone;   // host: every participant has finished his orders
extern NetEndpoint* g_pendingEndpoint;  // an accepted connection not yet recorded as a player
extern char g_joinProblemText[256];     // shown by the orders loop in an alert, then emptied
extern int16_t g_combatStartMode;  // 0 none, 1 collect orders, 2 without them, 3 host only
extern int16_t g_situationUpdateRequested;  // host: a situation update to all was asked for
extern int16_t g_netCancel;  // the player cancelled a network wait

// Records a newly accepted connection as a pending participant (observer PIN, join pending).
void AddPendingConnection(NetEndpoint* endpoint);
// Closes and unlinks a participant after this computer's own record; with `report` set the
// loss is told on the message line and kept in the network error list.
void DisconnectPlayer(NetPlayer* player, int report);
// Serves the transport, then handles a deferred message.
void NetIdleAndHandle();
// Host: the join handshake with the first pending connection.
void ProcessPendingJoin();
// Sends a 2-byte message; 0 when sent, else a network error or result code.
int SendShortMessage(NetEndpoint* endpoint, int messageType);
// Client: tells the host this computer's orders are done; 0 when sent.
int SendOrdersDone();
// Host: collects, merges and hands out every player's orders; 0 on success.
int RunOrdersExchange();
// Host: sends the situation to one player, or to all with null.
void SendSituationUpdate(NetPlayer* player);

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
