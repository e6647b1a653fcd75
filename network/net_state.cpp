#include "network/net_state.h"

#include "network/transport.h"

int16_t g_isClient = 0;
int16_t g_netState = NET_IDLE;
int16_t g_gamePaused = 0;
int g_remoteCombatRunning = 1;
int16_t g_allowManualOrders = 0;
int16_t g_netTransferRunning = 0;
int16_t g_netIconKind = 0;
int16_t g_ownOrdersDone = 0;
int16_t g_allOrdersDone = 0;
NetEndpoint* g_pendingEndpoint = nullptr;
char g_joinProblemText[256] = {};
int16_t g_combatStartMode = 0;
int16_t g_situationUpdateRequested = 0;
int16_t g_netCancel = 0;

// Not yet built
void AddPendingConnection(NetEndpoint*) {}

// Not yet built
void DisconnectPlayer(NetPlayer*, int) {}

// Not yet built
void NetIdleAndHandle() {
  NetIdle();
  HandlePendingMessage();
}

// Not yet built
void ProcessPendingJoin() {}

// Not yet built: there is no connection to send on.
int SendShortMessage(NetEndpoint*, int) {
  return -9999;
}

// Not yet built: there is no host to tell.
int SendOrdersDone() {
  return -9999;
}

// Not yet built: with no players there is nothing to collect.
int RunOrdersExchange() {
  return 0;
}

// Not yet built
void SendSituationUpdate(NetPlayer*) {}

// Not yet built
void NetworkMenuCommand(int) {}

// Not yet built
void CloseAllConnections() {}

void NetIdle() {
  TransportIdle();
}

// Not yet built
void CommsWindowEvent() {}

// Not yet built
void OpenCommsWindow(const char*) {}

// Not yet built
void WarnPlayersNeedUpdate(int) {}

// Not yet built
void BeginCombatOptionsDialog(int) {}
