// The network role and connection state of this computer, read by the menus and the status bar.
#pragma once
#include <cstdint>
#include <string>

constexpr int16_t NET_STATE_IDLE = 0;       // no connection (a listening host, or nothing open)
constexpr int16_t NET_STATE_CONNECTED = 1;
constexpr int16_t NET_STATE_DIED = 2;       // a connection died; the next idle pass reports it

extern int16_t g_isClient;  // this computer joined a network game
extern int16_t g_netState;  // NET_STATE_IDLE without a connection
extern int16_t g_gamePaused;
// A player's seat that the host has paused (the umpire's pause, or an update, exchange or
// collection under way): no window gives orders, an open one neither.
bool PlayerAccessBlocked();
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
extern char g_joinProblemText[256];     // shown by the orders loop in an alert, then emptied
extern int16_t g_combatStartMode;  // 0 none, 1 collect orders, 2 without them, 3 host only
extern int16_t g_situationUpdateRequested;  // host: a situation update to all was asked for
extern int16_t g_ordersCollectionRequested;  // host: every player's orders were asked for in a wait
extern int16_t g_netCancel;  // the player cancelled a network wait

// Records a newly accepted connection as a pending participant (observer PIN, join pending).
// The transport calls it for every connection it accepts.
void AddPendingConnection(NetEndpoint* endpoint);
// Closes and unlinks a participant after this computer's own record and tells it on the message
// line; with `report` set it is also kept in the network error list.
void DisconnectPlayer(NetPlayer* player, int report);
// Serves the transport, then handles a deferred message.
void NetIdleAndHandle();
// Host: asks every pending connection that was not yet asked to identify itself, and closes
// those whose time to answer ran out. Never waits.
void ServePendingConnections();
// Host: the umpire decides on the first pending connection whose join record came (the accept
// dialog); nothing when none has come or a decision is already open.
void ProcessPendingJoin();
// Host: a connection that never joined was closed or refused; the status line shows it.
void NoteDroppedConnection(const std::string& label);
// Sends a 2-byte message; 0 when sent, else a network error or result code.
int SendShortMessage(NetEndpoint* endpoint, int messageType);
// Client: tells the host this computer's orders are done; 0 when sent.
int SendOrdersDone();
// Host: collects, merges and hands out every player's orders; 0 on success.
int RunOrdersExchange();
// Host: sends the situation to one player, or to all with null; 0 or NET_RESULT_CANCELLED.
// Asked for inside a wait (a command of the umpire's there), it does not run inside the operation
// that waits: it is noted, and the orders loop runs it once no wait runs (RunAskedOperations).
int SendSituationUpdate(NetPlayer* player);
// Host: whether an operation asked for now is noted for later instead (a wait runs).
bool HostOperationWaits();

// Closes every connection of this computer.
void CloseAllConnections();
// Serves the transport in waits and loops of network games; a stored chat message is handled,
// any other deferred message waits (callers read g_pendingMessageType).
void NetIdle();
// The new-game reset of the network's flags, texts and error list.
void ResetNetworkGlobals();
// The start of a combat phase: every participant's per-turn flags clear (observers count as
// done), and in a play-by-mail game the orders flags clear.
void ResetNetworkTurnFlags();
// The end of this computer's combat phase: on the host the others are still in theirs unless
// the host played it alone (start mode 3); reports that came already stay counted.
void MarkCombatPhaseEnded();
// Host: Pause Game; blocks or restores every joined player's access.
void TogglePause();
// The IP port of the log-on (not kept in the preferences).
extern int g_netPort;

// The network error list: players disconnected during one data flow.
struct NetErrorEntry {
  NetErrorEntry* next = nullptr;
  char callSign[16] = {};
  uint8_t pin = 0;
};
extern NetErrorEntry* g_netErrorList;
void AddNetError(const NetPlayer* player);
void FreeNetErrors();
// The alert sound, the status bar's lines flashing, and the text on the first line.
void ShowDisconnectMessage(const char* text);

// Creates or raises the Communications window (received text or null).
void OpenCommsWindow(const char* received);
// Tells the host that `count` players need a situation update.
void WarnPlayersNeedUpdate(int count);
