#include "network/net_state.h"

#include "network/transport.h"

int16_t g_isClient = 0;
int16_t g_netState = NET_IDLE;
int16_t g_gamePaused = 0;
int g_remoteCombatRunning = 1;
int16_t g_allowManualOrders = 0;
int16_t g_netTransferRunning = 0;
int16_t g_netIconKind = 0;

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
